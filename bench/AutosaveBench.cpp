// SPDX-License-Identifier: GPL-3.0-or-later
// One autosave of a 1024 x 1024 map: how long it holds the main loop, next to one map-view
// frame of the same run, and how long the copy takes on its thread to be on disk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "app/Recovery.h"
#include "editor/Undo.h"

namespace {

constexpr int STROKE_X = 366, STROKE_Y = 514;  // the vertex under the middle of the view

// A raise or, the next time, a lowering with the smallest cursor but one at the middle of the
// view, recorded as one step: the file image follows it vertex by vertex, as it follows every
// stroke. Taking turns keeps the ground from reaching the height limit.
void stroke(MapEditorView& v) {
    v.mode = v.mode == ModeRaise ? ModeLower : ModeRaise;
    bench::moveCursor(v, STROKE_X, STROKE_Y);
    bench::applyToolNow(v);
    v.endStroke();
}

// Each iteration changes the map by one stroke and runs two autosave ticks: the one that sees
// the change, then the one an interval later that starts the copy (the Time column: taking the
// file's bytes and starting the thread). One frame is drawn while the copy is written
// (`busy_frame_ms`), then the test waits for it, and one ordinary frame is drawn (`frame_ms`).
// Counters: `pause_frame` = pause / ordinary frame (target: at most 1); `write_ms`, the copy's
// time from the tick to the disk; `cow_ms`, the extra time of a stroke
// that ends while a copy still shares the file image (the view then works on its own copy of
// it; the writing thread gives the image back as soon as it has copied it itself); `now_ms`,
// the copy written at once on the main thread when the program is told to end.
void BM_AutosavePause(benchmark::State& state) {
    MapEditorView* view = bench::largeMap(state);
    if (!view) return;
    MapEditorView& v = *view;
    const std::string stateFolder = bench::editor().folder + "/state";
    setenv("XDG_STATE_HOME", stateFolder.c_str(), 1);
    v.mode = ModeRaise;
    v.cursorSize = 1;
    v.shapeCursor();
    // The program's first application only sets the tool's time stamp; this one edits nothing.
    v.mode = -1;
    bench::applyToolNow(v);
    v.endStroke();
    v.mode = ModeRaise;

    const bench::Silence quiet;  // the line each termination copy writes
    double pause = 0, frame = 0, frameDuringWrite = 0, write = 0, shared = 0, alone = 0, now = 0;
    auto drawFrame = [&v] {
        v.render();
        benchmark::ClobberMemory();
    };
    uint32_t tick = 0;
    for (auto _ : state) {
        alone += bench::millisecondsOf([&] { stroke(v); });
        autosaveTick(&v, tick);
        tick += AUTOSAVE_INTERVAL_MS;
        const double thisPause = bench::millisecondsOf([&] { autosaveTick(&v, tick); });
        double started = thisPause;
        const double busyFrame = bench::millisecondsOf(drawFrame);
        started += busyFrame + bench::millisecondsOf([] { autosaveFinish(); });
        frameDuringWrite += busyFrame;
        write += started;
        pause += thisPause;
        frame += bench::millisecondsOf(drawFrame);

        // A stroke ending while the image is shared, as with a copy that has not taken its bytes yet.
        {
            const auto held = v.fileImage.bytes(*v.map);
            shared += bench::millisecondsOf([&] { stroke(v); });
        }
        now += bench::millisecondsOf([&] { writeRecoveryCopyNow(&v); });
        state.SetIterationTime(thisPause / 1000);
    }
    const double n = double(state.iterations());
    state.counters["frame_ms"] = frame / n;
    state.counters["pause_frame"] = pause / frame;  // target: at most 1
    state.counters["busy_frame_ms"] = frameDuringWrite / n;
    state.counters["write_ms"] = write / n;
    state.counters["cow_ms"] = (shared - alone) / n;
    state.counters["now_ms"] = now / n;
    v.clearHistory();
}

BENCHMARK(BM_AutosavePause)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
