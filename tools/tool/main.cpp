// tervala-tool: the companion command-line program for modders and for checking the
// editor's loaders from outside. Exit status 0 done, 1 failed, 2 usage error.
#include <cstdio>
#include <cstring>
#include <new>

#include "app/Version.h"
#include "formats/StoreDump.h"
#include "tool/Commands.h"

namespace {

struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* synopsis;
};

const Subcommand SUBCOMMANDS[] = {
    {"dump", dumpCommand, formats::DUMP_USAGE},
    {"export", exportCommand, "export FILE DIR"},
    {"new", newMapCommand, "new W H TYPE BASE BORDERWIDTH BORDERTEXTURE OUT"},
    {"refresh", refreshCommand, "refresh IN OUT"},
    {"info", infoCommand, "info FILE"},
    {"render", renderCommand, "render [--data DIR] [--depth 8|32] [--zoom 1..10] [--build-help] MAP OUT.png"},
    {"transform", transformCommand, "transform OP IN OUT"},
};

void listSubcommands(FILE* to) {
    std::fprintf(to, "usage: tervala-tool COMMAND ...\n       tervala-tool --help | --version\ncommands:\n");
    for (const Subcommand& command : SUBCOMMANDS) std::fprintf(to, "  %s\n", command.synopsis);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        listSubcommands(stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        listSubcommands(stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("tervala-tool %s\n", TERVALA_VERSION);
        return 0;
    }
    for (const Subcommand& command : SUBCOMMANDS) {
        if (std::strcmp(argv[1], command.name) != 0) continue;
        // The loaders turn a failed allocation into a failed load themselves; this catches
        // the rest of a command's work on a map that only just fitted.
        try {
            return command.run(argc - 2, argv + 2);
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "tervala-tool %s: out of memory\n", command.name);
            return 1;
        }
    }
    std::fprintf(stderr, "tervala-tool: unknown command %s\n", argv[1]);
    listSubcommands(stderr);
    return 2;
}
