// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempFolder.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "data/FilePath.h"

// Makes a uniquely named folder, lists it and removes it again, and can make it the working
// directory for a while. A failed creation leaves the path empty, which the destructor takes as
// nothing to remove.
TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the X's in place, so pattern then holds
    // the real name.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tervala-XXXXXX";
    if (mkdtemp(&pattern[0])) path_ = pattern;
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    namespace fs = std::filesystem;
    // The top folder is not among the entries the walk lists, so it is opened up separately.
    chmod(path_.c_str(), 0700);
    // Each folder is opened up as it is listed, before the walk goes into it.
    std::error_code walk, ignored;
    for (fs::recursive_directory_iterator at(path_, walk), end; !walk && at != end; at.increment(walk))
        if (at->is_directory(ignored) && !at->is_symlink(ignored)) chmod(at->path().c_str(), 0700);
    fs::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::entries() const {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path_.c_str())) {
        while (dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

TemporaryWorkingDir::TemporaryWorkingDir() : previous_(workingDirectory()) {
    if (path().empty()) {
        ADD_FAILURE() << "no temporary directory";
        return;
    }
    if (chdir(path().c_str()) != 0) ADD_FAILURE() << "could not enter " << path();
}

// The folder goes after this, once the working directory has left it.
TemporaryWorkingDir::~TemporaryWorkingDir() {
    if (chdir(previous_.c_str()) != 0) ADD_FAILURE() << "could not return to " << previous_;
}
