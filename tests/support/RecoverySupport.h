// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the autosave and recovery tests share: a state folder of their own (XDG_STATE_HOME
// pointed at a fresh temporary folder, restored and removed at the end), the copies in it,
// and a child process that runs the editor while the test signals or kills it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Recovery.h"
#include "support/FileBytes.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

// XDG_STATE_HOME at a fresh folder while this lives; the recovery folder lies below it.
class StateFolder {
public:
    StateFolder() : environment_({{"XDG_STATE_HOME", folder_.path()}}) {}
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;

    const std::string& path() const { return folder_.path(); }
    std::string recovery() const { return path() + "/tervala-mapeditor/recovery"; }

    // Every name in the recovery folder, sorted; empty when there is no folder.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        std::error_code error;
        for (const auto& e : std::filesystem::directory_iterator(recovery(), error))
            found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    std::string file(const std::string& name) const { return recovery() + "/" + name; }

private:
    TempFolder folder_;  // first: it goes after the variable is back as it was
    ScopedEnvironment environment_;
};

// The map file at the start of a recovery copy; empty when the copy does not check out.
inline std::vector<uint8_t> mapInCopy(const std::vector<uint8_t>& copy) {
    const RecoveryCopyInfo info = inspectRecoveryCopy(copy);
    if (!info.intact) return {};
    return std::vector<uint8_t>(copy.begin(), copy.begin() + long(info.mapSize));
}

// A forked child running `body(reportFd)`; its exit code is body's result. The child's
// output goes nowhere. It reports progress by writing bytes to reportFd, which the test
// reads with awaitReport; nothing here sleeps: every wait is for the child, with a timeout.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int(int)>& body) {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            _exit(body(fds[1]));
        }
        close(fds[1]);
        reports_ = fds[0];
    }
    ~ChildProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (reports_ >= 0) close(reports_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next byte the child reports; -1 when it ended or `timeoutMs` passed first.
    int awaitReport(int timeoutMs) {
        pollfd p{reports_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return -1;
        unsigned char byte;
        return read(reports_, &byte, 1) == 1 ? byte : -1;
    }

    void signal(int number) const { kill(pid_, number); }

    // Waits up to `timeoutMs` for the child to end (its end closes the report pipe); its wait
    // status, or -1 when it had not ended in time and was killed.
    int finish(int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const long left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            pollfd p{reports_, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, int(left)) <= 0) break;
            unsigned char byte;
            if (read(reports_, &byte, 1) <= 0) {  // closed: the child is gone
                int status = 0;
                waitpid(pid_, &status, 0);
                pid_ = -1;
                return status;
            }
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return -1;
    }

private:
    pid_t pid_ = -1;
    int reports_ = -1;
};

inline void report(int fd, char what) {
    if (write(fd, &what, 1) != 1) _exit(90);
}
