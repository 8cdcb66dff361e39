// SPDX-License-Identifier: GPL-3.0-or-later
// Copy and paste of regions on the 1024 x 1024 map, against one whole recompute of that map
// measured in the same iterations.
#include <benchmark/benchmark.h>

#include "BenchScene.h"
#include "editor/Region.h"
#include "editor/RegionEdit.h"
#include "editor/EditorMode.h"
#include "editor/Undo.h"

namespace {

using bench::largeMap;
using bench::millisecondsOf;

// The whole map copied and pasted back shifted by (17, 10), all layers, so every vertex
// changes: the copy, the paste, the recompute of everything the map derives and the undo step.
// Against computeWholeMap of the same map (`recompute_ms`); `ratio` is the copy and paste over
// the recompute (target: at most 3). The paste is undone untimed after each iteration.
void BM_RegionCopyPasteWholeMap(benchmark::State& state) {
    MapEditorView* view = largeMap(state);
    if (!view) return;
    double work = 0, recompute = 0;
    bool ok = true;
    for (auto _ : state) {
        recompute += millisecondsOf([&] { view->document.recomputeAll(); });
        const double t = millisecondsOf([&] {
            const Region region = copyRegion(*view->map, 0, 0, view->map->width, view->map->height);
            ok = pasteIntoMap(view->document, region, 17, 10, LAYERS_ALL, 0, 60).done && ok;
        });
        work += t;
        state.SetIterationTime(t / 1000);
        view->undo();
    }
    view->clearHistory();
    if (!ok) return state.SkipWithError("the paste failed");
    state.counters["recompute_ms"] = recompute / double(state.iterations());
    state.counters["ratio"] = work / recompute;
}
BENCHMARK(BM_RegionCopyPasteWholeMap)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// One frame of the view with the paste's ghost of a 256 x 256 clipboard (copied from the map,
// trees and all) following the pointer a vertex a frame, against the same frame in the
// region tool without a ghost, measured in the same iterations (`frame_ms`); `ratio` is the
// ghost's frame over the plain one, `ghost_fps` the frames a second it leaves.
void BM_RegionGhostFollowsThePointer(benchmark::State& state) {
    MapEditorView* view = largeMap(state);
    if (!view) return;
    view->clipboard = copyRegion(*view->map, 300, 300, 256, 256);
    double ghost = 0, plain = 0;
    int step = 0;
    for (auto _ : state) {
        view->pickVertex(100 + 30 * (step % 8), 100);  // the ghost's corner near the view's, filling it
        ++step;
        view->mode = ModeSelect;
        plain += millisecondsOf([&] { view->render(); });
        view->mode = ModePaste;
        const double t = millisecondsOf([&] { view->render(); });
        ghost += t;
        state.SetIterationTime(t / 1000);
    }
    view->mode = ModeRaise;
    view->clipboard = Region();
    state.counters["frame_ms"] = plain / double(state.iterations());
    state.counters["ratio"] = ghost / plain;
    state.counters["ghost_fps"] = 1000.0 * double(state.iterations()) / ghost;
}
BENCHMARK(BM_RegionGhostFollowsThePointer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

}  // namespace
