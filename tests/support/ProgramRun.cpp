#include "support/ProgramRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "support/AppHarness.h"

namespace {

constexpr unsigned GUARD_SECONDS = 60;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ProgramRun::ProgramRun() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tervala-run-XXXXXX";
    if (mkdtemp(&pattern[0])) home_ = pattern;
}

ProgramRun::~ProgramRun() {
    std::error_code ignored;
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
}

int ProgramRun::run(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingDir) {
    out_.clear();
    err_.clear();
    if (home_.empty()) return -1;
    const std::string outPath = home_ + "/.stdout", errPath = home_ + "/.stderr";
    std::vector<std::string> environment = {
        "HOME=" + home_,
        "XDG_CONFIG_HOME=" + home_ + "/.config",
        "XDG_DATA_HOME=" + home_ + "/.local/share",
        "XDG_STATE_HOME=" + home_ + "/.local/state",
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
    for (std::string& e : environment) envp.push_back(&e[0]);
    envp.push_back(nullptr);

    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        if (chdir(workingDir.empty() ? home_.c_str() : workingDir.c_str()) != 0) _exit(126);
        alarm(GUARD_SECONDS);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    out_ = fileText(outPath);
    err_ = fileText(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string editorProgram() { return buildDir() + "/src/tervala-mapeditor"; }
std::string datakitProgram() { return buildDir() + "/tools/tervala-datakit"; }
