// Program entry. Standard output already reaches the console here, so the start-up log needs
// no reopening of it. The exit code is 0 in every case, also after a failed start: the log
// says which step failed.
#include <cstdio>

#include "app/EditorApp.h"

int main(int, char**) {
    try {
        EditorApp app;
        app.run();
    } catch (...) {
        std::fputs("Unhandled Exception\n", stdout);
        std::fflush(stdout);
    }
    return 0;
}
