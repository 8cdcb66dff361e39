// tervala-datakit OUTDIR: writes the stand-in game folder.
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tervala-datakit OUTDIR\n");
        return 2;
    }
    return 0;
}
