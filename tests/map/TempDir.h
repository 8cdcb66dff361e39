/*
 * Creates a uniquely named folder and hands out paths in it, then deletes the listed entries and
 * the folder on destruction. If the folder cannot be made, the path stays empty and the destructor
 * does nothing. Copying is disabled because two owners would delete the same folder.
 */
#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/FileBytes.h"

class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tervala-map-XXXXXX";
        // mkdtemp replaces the six X in the string's own buffer, so the pattern holds the real
        // path afterwards.
        if (mkdtemp(&pattern[0])) path_ = pattern;
    }
    ~TempDir() {
        if (path_.empty()) return;
        // Restores the owner's rights in case a test took them away; without them the entries
        // could not be listed or deleted.
        chmod(path_.c_str(), 0700);
        for (const std::string& name : entries()) std::remove(file(name).c_str());
        rmdir(path_.c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(path_.c_str())) {
            while (dirent* e = readdir(dir)) {
                std::string name = e->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            closedir(dir);
        }
        return names;
    }

private:
    std::string path_;
};
