// Program entry. Standard output already reaches the console here, so the start-up log needs
// no reopening of it. The exit code is 0 in every case, also after a failed start (the log
// says which step failed) and after SIGTERM, SIGHUP or SIGINT.
#include <cstdio>

#include "app/EditorApp.h"
#include "app/Termination.h"

int main(int, char**) {
    installTerminationHandlers();  // before SDL starts, so that SDL leaves them alone
    try {
        EditorApp app;
        app.run();
    } catch (...) {
        std::fputs("Unhandled Exception\n", stdout);
        std::fflush(stdout);
    }
    return 0;
}
