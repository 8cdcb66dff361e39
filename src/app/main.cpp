// Program entry: the console already shows standard output here, so the start-up log
// needs no reopening. Always exits with 0, as the game's own tools do.
#include <cstdio>
#include <exception>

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
