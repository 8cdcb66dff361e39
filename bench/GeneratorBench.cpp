// SPDX-License-Identifier: GPL-3.0-or-later
// The world generator against world creation's flat map, in the same run: a 1024 x 1024 world
// with 7 players beside createNewMap of that size (target: at most 10 times), the peak resident
// size of a whole `tervala-tool generate` process of it against its file (target: at most 8
// times), and the Zufallswelt window's preview of 256 x 256: the world, its map check and its
// minimap picture (target: 60 ms).
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "editor/RandomWorld.h"
#include "editor/WorldGenerator.h"
#include "map/NewMap.h"

namespace {

using bench::millisecondsOf;

GeneratorParams large() {
    GeneratorParams p;
    p.seed = 20270105;
    p.width = p.height = 1024;
    p.players = 7;
    return p;
}

// Each iteration makes createNewMap's flat map of the size, then the world, so that both see
// the same load. Counters: `create_ms` the flat map's mean, `create_ratio` the world's time over
// it (the Time column is the world's).
void BM_Generate1024(benchmark::State& state) {
    const GeneratorParams p = large();
    double create = 0, generate = 0;
    for (auto _ : state) {
        create += millisecondsOf([&] {
            std::unique_ptr<MapData> flat(createNewMap(p.width, p.height, 0, 0x08, 0, 0x08));
            benchmark::DoNotOptimize(flat.get());
        });
        const double ms = millisecondsOf([&] { benchmark::DoNotOptimize(generateWorld(p)); });
        state.SetIterationTime(ms / 1000);
        generate += ms;
    }
    state.counters["create_ms"] = create / double(state.iterations());
    state.counters["create_ratio"] = create > 0 ? generate / create : 0;
}
BENCHMARK(BM_Generate1024)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// The tool beside this program in the build folder.
std::string toolProgram() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string path(self, size_t(n));
    path.erase(path.rfind('/'));
    return path.substr(0, path.rfind('/')) + "/tools/tervala-tool";
}

// The whole `generate` process, timed from outside: `rss_mb` its peak resident size (the
// kernel's count for the finished child), `file_mb` the map it wrote, `rss_file` the two's
// quotient.
void BM_GenerateProcess(benchmark::State& state) {
    const std::string tool = toolProgram();
    char folder[] = "/tmp/tervala-generate-XXXXXX";
    if (tool.empty() || access(tool.c_str(), X_OK) != 0 || !mkdtemp(folder)) {
        state.SkipWithError("no tervala-tool beside the benchmark");
        return;
    }
    const std::string out = std::string(folder) + "/world.swd";
    long peak = 0;
    for (auto _ : state) {
        struct rusage usage = {};
        int status = -1;
        const double ms = millisecondsOf([&] {
            const pid_t pid = fork();
            if (pid == 0) {
                if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
                execl(tool.c_str(), tool.c_str(), "generate", "--seed", "20270105", "--size", "1024x1024", "--players",
                      "7", out.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid > 0) wait4(pid, &status, 0, &usage);
        });
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("tervala-tool generate failed");
            break;
        }
        state.SetIterationTime(ms / 1000);
        peak = std::max(peak, usage.ru_maxrss);  // kilobytes
    }
    struct stat st = {};
    stat(out.c_str(), &st);
    unlink(out.c_str());
    rmdir(folder);
    const double file = double(st.st_size) / double(1 << 20);
    state.counters["rss_mb"] = double(peak) / 1024;
    state.counters["file_mb"] = file;
    state.counters["rss_file"] = file > 0 ? double(peak) / 1024 / file : 0;
}
BENCHMARK(BM_GenerateProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// What the window does on every change of a setting: the world, its check and its picture.
void BM_Preview256(benchmark::State& state) {
    GeneratorParams p;
    p.width = p.height = 256;
    p.players = 7;
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    if (!surface) {
        state.SkipWithError("no surface");
        return;
    }
    for (auto _ : state) {
        ++p.seed;
        const double ms = millisecondsOf([&] {
            WorldPreview preview = makeWorldPreview(p);
            drawWorldPreview(surface, preview, 0, 0);
            benchmark::DoNotOptimize(preview.report.players.size());
        });
        state.SetIterationTime(ms / 1000);
    }
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_Preview256)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
