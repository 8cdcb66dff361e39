// Placeholder until the map subcommands arrive.
#include <cstdio>

#include "tool/Commands.h"

static int notAvailable(const char* name) {
    std::fprintf(stderr, "tervala-tool %s: not available yet\n", name);
    return 1;
}

int dumpMapCommand(const char*) { return notAvailable("dump (map files)"); }
int newMapCommand(int, char**) { return notAvailable("new"); }
int refreshCommand(int, char**) { return notAvailable("refresh"); }
int infoCommand(int, char**) { return notAvailable("info"); }
