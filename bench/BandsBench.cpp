// SPDX-License-Identifier: GPL-3.0-or-later
// Each kind of whole-map pass on one thread and split into bands on the worker pool, in turn
// within every iteration, on maps of 64 to 1024 vertices a side: where threads start to pay is
// where map/RowBands.h splits. Before each timed run the pass runs once on the calling thread,
// so that every run finds the map in the same caches (a run after a threaded one would find
// it spread over other cores' caches). `single_us` and `threaded_us` are the medians of the two over the
// iterations; `threaded_single` their ratio (below 1: the threads pay); `measured_single`, the
// pass as the thresholds choose, against one thread (never above 1 by much, or a threshold is
// wrong).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "data/GameFile.h"
#include "data/GameFileReaders.h"
#include "editor/WholeMapPass.h"
#include "editor/MapEditorView.h"
#include "map/MapFile.h"
#include "map/NewMap.h"
#include "map/RowBands.h"

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Pass {
    PassCost cost;
    // Prepares once per side; returns the pass to time, or null when it cannot run.
    std::function<std::function<void()>(int side)> make;
    std::function<void()> before = nullptr;  // untimed, before each run
};

std::unique_ptr<MapData> sampleMap(int side) {
    const std::string path = bench::sampleMapFile(side);
    std::vector<uint8_t> bytes;
    if (path.empty() || !readWholeFile(path.c_str(), bytes)) return nullptr;
    return std::unique_ptr<MapData>(readMapFile(bytes.data(), bytes.size()));
}

std::vector<uint8_t> fileOf(int side) {
    std::vector<uint8_t> bytes;
    const std::string path = bench::sampleMapFile(side);
    if (!path.empty()) readWholeFile(path.c_str(), bytes);
    return bytes;
}

void timePass(benchmark::State& state, const Pass& pass) {
    const int side = int(state.range(0));
    const std::function<void()> run = pass.make(side);
    if (!run) return state.SkipWithError("no sample map");
    std::vector<double> single, threaded, measured;
    const auto timed = [&](BandMode mode) {
        // Every run starts from the same caches: the pass run once on this thread, untimed.
        setBandModeForBench(pass.cost, BandMode::Single);
        run();
        if (pass.before) pass.before();
        setBandModeForBench(pass.cost, mode);
        const double us = 1000 * bench::millisecondsOf(run);
        setBandModeForBench(pass.cost, BandMode::Measured);
        return us;
    };
    setBandModeForBench(pass.cost, BandMode::Threaded);
    run();  // the pool made
    for (auto _ : state) {
        single.push_back(timed(BandMode::Single));
        threaded.push_back(timed(BandMode::Threaded));
        measured.push_back(timed(BandMode::Measured));
        state.SetIterationTime(threaded.back() / 1e6);
    }
    state.counters["single_us"] = median(single);
    state.counters["threaded_us"] = median(threaded);
    state.counters["threaded_single"] = median(threaded) / median(single);
    state.counters["measured_single"] = median(measured) / median(single);
}

void BM_BandsDerive(benchmark::State& state) {
    std::shared_ptr<MapData> map;
    timePass(state, {PassCost::Derive, [&](int side) -> std::function<void()> {
                         map = sampleMap(side);
                         if (!map) return nullptr;
                         return [&] { computeWholeMap(*map, WholeMapPositions::Computed); };
                     }});
}

// The reader places every vertex it reads; the vertex array's pages are first touched on one
// thread here, so that only the placing differs.
void BM_BandsPlacing(benchmark::State& state) {
    std::vector<uint8_t> file;
    timePass(state, {PassCost::Placing, [&](int side) -> std::function<void()> {
                         file = fileOf(side);
                         if (file.empty()) return nullptr;
                         setBandModeForBench(PassCost::Pages, BandMode::Single);
                         return [&] { delete readMapFile(file.data(), file.size()); };
                     }});
    setBandModeForBench(PassCost::Pages, BandMode::Measured);
}

void BM_BandsEncode(benchmark::State& state) {
    std::shared_ptr<MapData> map;
    timePass(state, {PassCost::Encode, [&](int side) -> std::function<void()> {
                         map = sampleMap(side);
                         if (!map) return nullptr;
                         return [&] { benchmark::DoNotOptimize(encodeMap(*map).data()); };
                     }});
}

void BM_BandsScan(benchmark::State& state) {
    std::shared_ptr<MapData> map;
    timePass(state, {PassCost::Scan, [&](int side) -> std::function<void()> {
                         map = sampleMap(side);
                         if (!map) return nullptr;
                         return [&] {
                             uint16_t x[PLAYER_NUMBERS], y[PLAYER_NUMBERS];
                             benchmark::DoNotOptimize(findHeadquarters(*map, x, y));
                         };
                     }});
}

// A vertex array of fresh pages each time, as a reader or a new map of a process allocates
// it: the memory freed by the run before is given back to the system first, or the allocator
// would hand out pages touched already.
void BM_BandsPages(benchmark::State& state) {
    size_t count = 0;
    timePass(state, {PassCost::Pages,
                     [&](int side) -> std::function<void()> {
                         count = size_t(side) * size_t(side);
                         return [&] {
                             std::vector<MapVertex> vertices;
                             benchmark::DoNotOptimize(reserveVertices(vertices, count));
                         };
                     },
                     [] { malloc_trim(0); }});
}

void sides(benchmark::internal::Benchmark* b) {
    b->ArgName("side")->Arg(64)->Arg(80)->Arg(96)->Arg(128)->Arg(160)->Arg(192)->Arg(256)->Arg(384)->Arg(512)->Arg(1024);
    b->UseManualTime()->MinTime(0.3)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_BandsDerive)->Apply(sides);
BENCHMARK(BM_BandsPlacing)->Apply(sides);
BENCHMARK(BM_BandsEncode)->Apply(sides);
BENCHMARK(BM_BandsScan)->Apply(sides);
BENCHMARK(BM_BandsPages)->Apply(sides);
