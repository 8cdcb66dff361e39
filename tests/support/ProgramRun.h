// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs one of the built programs as a child process, the way a user's shell would, and keeps
// what it printed. The child gets a fresh home and XDG folders inside a temporary folder (so
// nothing reaches the real home folder) and the dummy SDL drivers; it has no terminal input.
// The temporary folder goes when the ProgramRun does.
#include <cstdint>
#include <string>
#include <vector>

#include "support/TempFolder.h"

class ProgramRun {
public:
    ProgramRun() = default;
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The temporary folder: HOME, with XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_STATE_HOME
    // below it. It is the child's working directory unless `workingDir` is given.
    const std::string& home() const { return home_.path(); }

    // Runs `program` with `arguments` and waits for it. The exit status, or -1 when it did not
    // exit by itself (a child still running after a generous guard time is ended by SIGALRM:
    // a command that should answer at once must not hang the suite).
    int run(const std::string& program, const std::vector<std::string>& arguments,
            const std::string& workingDir = "");
    // Runs `program` until its standard output holds `awaited`, then sends it `signal` and
    // waits for it to end; its exit status as run() gives it. A program that ends first, or
    // prints nothing new for the guard time, is ended and reported as -1.
    int runUntil(const std::string& program, const std::vector<std::string>& arguments, const std::string& awaited,
                 int signal);
    // From the next run on, the child may write no file larger than `bytes` (RLIMIT_FSIZE),
    // with SIGXFSZ ignored, so that a write past it fails as on a full disk instead of
    // killing the program.
    void limitFileSize(uint64_t bytes) { fileSizeLimit_ = bytes; }
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    // Forks the child with its standard output into `outFd` (a file or a pipe); its pid.
    int start(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingDir,
              int outFd);
    int wait(int pid);
    TempFolder home_;
    std::string out_, err_;
    uint64_t fileSizeLimit_ = 0;  // 0: none
};

// The programs in the build folder.
std::string editorProgram();
std::string datakitProgram();
