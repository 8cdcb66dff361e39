// Placeholder until the render subcommand arrives.
#include <cstdio>

#include "tool/Commands.h"

int renderCommand(int, char**) {
    std::fprintf(stderr, "tervala-tool render: not available yet\n");
    return 1;
}
