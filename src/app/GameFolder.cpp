// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameFolder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/Settings.h"
#include "app/UserFolders.h"
#include "data/LoadOrder.h"

namespace {

constexpr char DATA_UNDER_BASE[] = "/tervala-mapeditor/gamedata";
// The last file the data kit writes and the start-up loads: a data set without it is not whole.
constexpr char LAST_STAND_IN_FILE[] = "/DATA/MIS5BOBS.LST";

bool isExecutable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

void removeAll(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

constexpr size_t ERRORS_KEPT = 4096;

// The child's exit status; -1 when it could not be started or did not exit by itself. What it
// writes to standard error goes into `errors` (its last 4 KiB), so that the reason for a
// failure can join the log line of the step instead of breaking into it.
int runProgram(const std::string& program, const std::vector<std::string>& arguments, std::string& errors) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) return -1;  // dup2 below gives the child its own open copy
    std::fflush(stdout);  // or the child would inherit, and print again, what is still buffered
    const pid_t child = fork();
    if (child < 0) {
        close(errorPipe[0]);
        close(errorPipe[1]);
        return -1;
    }
    if (child == 0) {
        dup2(errorPipe[1], STDERR_FILENO);
        close(errorPipe[0]);
        close(errorPipe[1]);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(errorPipe[1]);
    char buffer[512];
    for (;;) {
        const ssize_t got = read(errorPipe[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        errors.append(buffer, size_t(got));
        if (errors.size() > ERRORS_KEPT) errors.erase(0, errors.size() - ERRORS_KEPT);
    }
    close(errorPipe[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The last line a program wrote, without its line end.
std::string lastLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const size_t end = text.find_last_of('\n');
    return end == std::string::npos ? text : text.substr(end + 1);
}

}  // namespace

std::string standInDataFolder() {
    const std::string base = baseDirectory("XDG_DATA_HOME", "/.local/share");
    return base.empty() ? std::string() : base + DATA_UNDER_BASE;
}

std::string datakitBesideProgram() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "";
    const std::string self(buffer, size_t(length));
    const std::string folder = self.substr(0, self.find_last_of('/'));
    for (const std::string& candidate : {folder + "/tervala-datakit", folder + "/../tools/tervala-datakit"})
        if (isExecutable(candidate)) return candidate;
    return "";
}

bool writeStandInData(const std::string& folder, const std::string& datakit, std::string* failure) {
    if (folder.empty() || !isExecutable(datakit)) return false;
    const size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash))) return false;
    const std::string partial = folder + ".partial", old = folder + ".old";
    removeAll(partial);  // left by a start that was cut off
    removeAll(old);
    std::string errors;
    if (runProgram(datakit, {partial}, errors) != 0) {
        if (failure) *failure = lastLine(errors);
        removeAll(partial);
        return false;
    }
    // A folder of that name that is no whole data set (emptied by hand, say) makes way.
    if (access(folder.c_str(), F_OK) == 0 && rename(folder.c_str(), old.c_str()) != 0) {
        removeAll(partial);
        return false;
    }
    if (rename(partial.c_str(), folder.c_str()) != 0) {
        rename(old.c_str(), folder.c_str());
        removeAll(partial);
        return false;
    }
    removeAll(old);
    return true;
}

std::string desktopGameFolder(const Settings& settings, const std::string& datakit) {
    if (!settings.game.empty()) {
        if (isUsableFolder(settings.game)) return settings.game;
        startupLog(("\nGame folder " + settings.game + " from the settings cannot be used; the stand-in data set "
                    "is used instead")
                       .c_str());
    }
    const std::string folder = standInDataFolder();
    if (folder.empty()) {
        startupLog("\nNo folder for the stand-in data set (neither XDG_DATA_HOME nor HOME)...failure");
        return "";
    }
    if (isUsableFolder(folder) && access((folder + LAST_STAND_IN_FILE).c_str(), R_OK) == 0) return folder;
    startupLog(("\nWriting the stand-in data set into " + folder + "...").c_str());
    std::string why;
    if (!writeStandInData(folder, datakit, &why)) {
        if (datakit.empty()) why = "tervala-datakit not found beside the program";
        startupLog((why.empty() ? std::string("failure") : "failure (" + why + ")").c_str());
        return "";
    }
    return folder;
}

bool enterGameFolder(const std::string& folder) {
    startupLog(("\nGame folder: " + folder + "...").c_str());
    if (chdir(folder.c_str()) == 0) return true;
    startupLog("failure");
    return false;
}
