// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh folder under $TMPDIR (or /tmp), made with mkdtemp and removed with everything in it
// when this goes; folders inside it that a test made read-only or closed are opened up first so
// that they can be removed. The tests' other temporary folders are thin users of it: the
// working directory below, StateFolder and EditorStart (XDG_* pointed into it), ProgramRun's
// home.
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // The names directly inside, in the order the folder lists them.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

// A fresh empty directory that becomes the working directory; the previous working
// directory comes back and the directory is removed with everything in it at the end.
class TemporaryWorkingDir {
public:
    TemporaryWorkingDir();
    ~TemporaryWorkingDir();
    TemporaryWorkingDir(const TemporaryWorkingDir&) = delete;
    TemporaryWorkingDir& operator=(const TemporaryWorkingDir&) = delete;
    const std::string& path() const { return folder_.path(); }

private:
    TempFolder folder_;
    std::string previous_;
};
