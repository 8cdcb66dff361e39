// tervala-datakit OUTDIR: writes the stand-in game folder.
#include <cstdio>

#include "datakit/DataKit.h"

// Takes exactly one argument, the output folder; a wrong argument count exits with 2, a failed
// write with 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tervala-datakit OUTDIR\n");
        return 2;
    }
    if (!writeGameFolder(argv[1])) {
        std::fprintf(stderr, "tervala-datakit: could not write the game folder into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
