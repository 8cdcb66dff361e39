// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "data/FilePath.h"

std::string absoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string homeFromUserDatabase() {
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r returns 0 even when the user has no entry, so `found` is tested as well. pw_dir
    // points into `buffer`, hence the copy into a string before returning.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) != 0 || !found || !found->pw_dir) return "";
    return found->pw_dir[0] == '/' ? std::string(found->pw_dir) : std::string();
}

std::string homeFolder() {
    const std::string home = absoluteEnvironmentPath("HOME");
    return home.empty() ? homeFromUserDatabase() : home;
}

std::string baseDirectory(const char* variable, const char* underHome) {
    const std::string base = absoluteEnvironmentPath(variable);
    if (!base.empty()) return base;
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + underHome;
}

std::string pathForDialogs(const std::string& absolute) {
    const std::string here = workingDirectory();
    // The slash test keeps "/games/map2/a" from counting as inside "/games/map". The folder itself
    // stays absolute, since its short name would be empty.
    if (!here.empty() && absolute.size() > here.size() + 1 && absolute.compare(0, here.size(), here) == 0 &&
        absolute[here.size()] == '/')
        return absolute.substr(here.size() + 1);
    return absolute;
}

bool makeFolders(const std::string& path) {
    // Starting at 1 skips the root: "/a/b/c" makes "/a", "/a/b" and then "/a/b/c".
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = slash == std::string::npos ? path : path.substr(0, slash);
        // EEXIST also comes back for a plain file, so the check after the loop decides whether the
        // path is a folder.
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && access(path.c_str(), W_OK | X_OK) == 0;
}

bool makePrivateFolder(const std::string& path, std::string& why) {
    why.clear();
    if (!makeFolders(path)) return false;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    // Ownership is checked before the chmod, and `why` stays empty for every other failure.
    if (info.st_uid != geteuid()) {
        why = "the folder belongs to another user";
        return false;
    }
    // The mask takes in the setuid, setgid and sticky bits, so a folder with mode 01700 is reset
    // too.
    return (info.st_mode & 07777) == 0700 || chmod(path.c_str(), 0700) == 0;
}

bool isUsableFolder(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           access(path.c_str(), R_OK | X_OK) == 0;
}
