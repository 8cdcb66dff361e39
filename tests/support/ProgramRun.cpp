// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/AppHarness.h"

namespace {

// Runs a program in a child process with its own environment and collects its output and exit
// status. run sends standard output to a file, while runUntil reads it from a pipe so that it can
// react to a text as it appears. Both clear the earlier output, fork through start and reap
// through wait, which also picks up the error output from a file in the home folder. This limit
// bounds the child's whole life and each wait for new output.
constexpr unsigned GUARD_SECONDS = 60;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int ProgramRun::start(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingDir, int outFd) {
    // This is the child's entire environment; nothing else is inherited from the test. It is built
    // before the fork, so the child only has to use it.
    std::vector<std::string> environment = {
        "HOME=" + home(),
        "XDG_CONFIG_HOME=" + home() + "/.config",
        "XDG_DATA_HOME=" + home() + "/.local/share",
        "XDG_STATE_HOME=" + home() + "/.local/state",
        "SDL_VIDEODRIVER=dummy",
        "SDL_AUDIODRIVER=dummy",
        "PATH=/usr/bin:/bin",
    };
    // The sanitizers' settings reach the child, so a fault in it fails the run.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TMPDIR"})
        if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // The pointers lead into the strings themselves, so environment must not grow or change from
    // here on.
    for (std::string& e : environment) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    const std::string errPath = home() + "/.stderr";

    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    // The parent leaves here with the pid, or with -1 when fork failed; everything below runs in
    // the child and must end in execve or _exit.
    if (child != 0) return child;
    const int in = open("/dev/null", O_RDONLY);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Status 126 means the setup failed, 127 below that the program could not be started. The
    // copies made by dup2 stay open across execve although outFd itself is close-on-exec.
    if (in < 0 || err < 0 || dup2(in, 0) < 0 || dup2(outFd, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    if (chdir(workingDir.empty() ? home().c_str() : workingDir.c_str()) != 0) _exit(126);
    if (fileSizeLimit_) {
        const rlimit limit = {rlim_t(fileSizeLimit_), rlim_t(fileSizeLimit_)};
        // An ignored signal stays ignored across execve, so the setting reaches the program.
        if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    // A pending alarm survives execve too, and SIGALRM ends a program that does not handle it.
    alarm(GUARD_SECONDS);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
}

int ProgramRun::wait(int pid) {
    int status = 0;
    // A signal arriving in the test can interrupt the wait without the child having ended, so it
    // is tried again.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    err_ = fileText(home() + "/.stderr");
    std::remove((home() + "/.stderr").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ProgramRun::run(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingDir) {
    out_.clear();
    err_.clear();
    if (home().empty()) return -1;
    const std::string outPath = home() + "/.stdout";
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) return -1;
    const int pid = start(program, arguments, workingDir, out);
    close(out);
    if (pid < 0) return -1;
    // The output file is read only after the child has ended, when it is complete.
    const int status = wait(pid);
    out_ = fileText(outPath);
    std::remove(outPath.c_str());
    return status;
}

int ProgramRun::runUntil(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& awaited, int signal) {
    out_.clear();
    err_.clear();
    int fds[2];
    if (home().empty() || pipe2(fds, O_CLOEXEC) != 0) return -1;
    const int pid = start(program, arguments, "", fds[1]);
    // While the parent held this end open, reading would never meet the end of the output.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    bool seen = false;
    while (!seen) {
        pollfd p{fds[0], POLLIN, 0};
        char buffer[4096];
        ssize_t n = 0;
        if (poll(&p, 1, int(GUARD_SECONDS * 1000)) <= 0 || (n = read(fds[0], buffer, sizeof buffer)) <= 0) break;
        out_.append(buffer, size_t(n));
        // The search covers everything gathered so far, so a text split over two reads is still
        // found.
        seen = out_.find(awaited) != std::string::npos;
    }
    // The child has not been reaped yet, so the pid is still its own even if it has already ended.
    kill(pid, seen ? signal : SIGKILL);
    // The rest of its output, up to its end, so it never blocks on a full pipe.
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out_.append(buffer, size_t(n));
    close(fds[0]);
    const int status = wait(pid);
    return seen ? status : -1;
}

std::string editorProgram() { return buildDir() + "/src/tervala-mapeditor"; }
std::string datakitProgram() { return buildDir() + "/tools/tervala-datakit"; }
