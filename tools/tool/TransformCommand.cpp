// Placeholder until the transform subcommand arrives.
#include <cstdio>

#include "tool/Commands.h"

int transformCommand(int, char**) {
    std::fprintf(stderr, "tervala-tool transform: not available yet\n");
    return 1;
}
