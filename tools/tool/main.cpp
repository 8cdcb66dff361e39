// tervala-tool: the companion command-line program for modders.
#include <cstdio>
#include <cstring>

#include "tool/Commands.h"

int dumpCommand(int, char**) { return 1; }
int exportCommand(int, char**) { return 1; }

int main(int, char**) {
    std::fprintf(stderr, "usage: tervala-tool COMMAND ...\n");
    return 2;
}
