// SPDX-License-Identifier: GPL-3.0-or-later
// tervala-tool: the companion command-line program for modders and for checking the
// editor's loaders from outside. Exit status 0 done, 1 failed, 2 usage error.
#include <cstdio>
#include <cstring>
#include <new>

#include "app/Version.h"
#include "tool/Commands.h"

namespace {

void listCommands(FILE* to) {
    std::fprintf(to,
                 "usage: tervala-tool COMMAND ...\n"
                 "       tervala-tool COMMAND --help\n"
                 "       tervala-tool --help | --version\n"
                 "commands:\n");
    int count = 0;
    const ToolCommand* commands = toolCommands(count);
    for (int k = 0; k < count; ++k) std::fputs(wrappedSynopsis("  ", commands[k].synopsis).c_str(), to);
}

bool isOption(const char* argument, const char* shortForm, const char* longForm) {
    return std::strcmp(argument, shortForm) == 0 || std::strcmp(argument, longForm) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "tervala-tool: no command given\n");
        listCommands(stderr);
        return 2;
    }
    if (isOption(argv[1], "-h", "--help")) {
        listCommands(stdout);
        return 0;
    }
    if (isOption(argv[1], "-V", "--version")) {
        std::printf("tervala-tool %s\n", TERVALA_VERSION);
        return 0;
    }
    const ToolCommand* command = findToolCommand(argv[1]);
    if (!command) {
        std::fprintf(stderr, "tervala-tool: unknown command %s\n", argv[1]);
        listCommands(stderr);
        return 2;
    }
    for (int k = 2; k < argc; ++k) {
        if (isOption(argv[k], "-h", "--help")) {
            std::fputs(usageLine(command->synopsis).c_str(), stdout);
            std::fputs(command->details, stdout);
            return 0;
        }
    }
    // The loaders turn a failed allocation into a failed load themselves; this catches
    // the rest of a command's work on a map that only just fitted.
    try {
        return command->run(argc - 2, argv + 2);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tervala-tool %s: out of memory\n", command->name);
        return 1;
    }
}
