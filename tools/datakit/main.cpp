// SPDX-License-Identifier: GPL-3.0-or-later
// tervala-datakit OUTDIR: writes the stand-in game folder. Exit status 0 done, 1 failed,
// 2 usage error.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Version.h"
#include "datakit/DataKit.h"

namespace {

// Checks the command line and hands the single folder argument to writeGameFolder, which does the
// writing. Help and version requests are answered first, on stdout with status 0. Usage errors and
// a failed write are reported on stderr, and nothing is written before the argument checks have
// passed.
const char USAGE[] =
    "usage: tervala-datakit OUTDIR\n"
    "       tervala-datakit --help | --version\n"
    "Writes the stand-in game folder into OUTDIR: pictures, palettes, fonts,\n"
    "textures, shading tables and four sample maps, the same bytes on every run.\n";

bool isOption(const char* argument, const char* shortForm, const char* longForm) {
    return std::strcmp(argument, shortForm) == 0 || std::strcmp(argument, longForm) == 0;
}

int usageError(const std::string& reason) {
    std::fprintf(stderr, "tervala-datakit: %s\n%s", reason.c_str(), USAGE);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && isOption(argv[1], "-h", "--help")) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc == 2 && isOption(argv[1], "-V", "--version")) {
        std::printf("tervala-datakit %s\n", TERVALA_VERSION);
        return 0;
    }
    if (argc < 2) return usageError("no OUTDIR given");
    // argc also counts the program name, so two arguments make argc 3 and are reported as 2. An
    // option with anything after it ends here too: "--help x" is refused because the option tests
    // above require argc to be exactly 2.
    if (argc > 2) return usageError("one OUTDIR only, got " + std::to_string(argc - 1) + " arguments");
    // A folder name that looks like an option is almost always a mistyped option.
    if (argv[1][0] == '-') return usageError(std::string("unknown option ") + argv[1]);
    std::string failure;
    if (!writeGameFolder(argv[1], &failure)) {
        std::fprintf(stderr, "tervala-datakit: could not write the game folder into %s: %s\n", argv[1],
                     failure.c_str());
        return 1;
    }
    return 0;
}
