// tervala-datakit OUTDIR: writes the stand-in game folder. Exit status 0 done, 1 failed,
// 2 usage error.
#include <cstdio>
#include <cstring>

#include "app/Version.h"
#include "datakit/DataKit.h"

namespace {

const char USAGE[] =
    "usage: tervala-datakit OUTDIR\n"
    "       tervala-datakit --help | --version\n"
    "Writes the stand-in game folder (pictures, palettes, fonts, sample maps) into OUTDIR.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tervala-datakit %s\n", TERVALA_VERSION);
        return 0;
    }
    if (argc != 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    // A folder name that looks like an option is almost always a mistyped option.
    if (argv[1][0] == '-') {
        std::fprintf(stderr, "tervala-datakit: unknown option %s\n%s", argv[1], USAGE);
        return 2;
    }
    if (!writeGameFolder(argv[1])) {
        std::fprintf(stderr, "tervala-datakit: could not write the game folder into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
