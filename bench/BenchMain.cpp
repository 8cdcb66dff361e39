// SPDX-License-Identifier: GPL-3.0-or-later
// The one entry point of tervala-bench; every bench/*.cpp registers its benchmarks.
// `tervala-bench --process-folder DIR` instead writes the stand-in game folder with the sample
// maps into DIR and exits, for timing whole tool processes on them (README.md).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "BenchScene.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--process-folder") == 0) {
        if (bench::writeProcessFolder(argv[2])) return 0;
        std::fprintf(stderr, "tervala-bench: could not write the game folder and maps into %s\n", argv[2]);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
