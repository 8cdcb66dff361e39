// SPDX-License-Identifier: GPL-3.0-or-later
// Copy and paste of regions on the 1024 x 1024 map, against one whole recompute of that map
// measured in the same iterations.
#include <benchmark/benchmark.h>

#include "BenchScene.h"
#include "editor/Region.h"
#include "editor/RegionEdit.h"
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

}  // namespace
