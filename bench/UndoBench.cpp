// SPDX-License-Identifier: GPL-3.0-or-later
// Undo (Q) and redo (A) on a 1024 x 1024 map, each next to the action it takes back, measured
// in the same iterations: the whole-map steps (mirrors, the half turn, a landscape switch)
// against the action itself, a short stroke of the height tool against one map-view frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "editor/Undo.h"
#include "map/MapFile.h"
#include "render/Seam.h"
#include "render/VertexGeometry.h"

namespace {

constexpr int STROKE_X = 366, STROKE_Y = 514;  // the vertex under the middle of the view

using bench::largeMap;
using bench::millisecondsOf;

struct Phases {
    double action = 0, undo = 0, redo = 0, frame = 0;
    int frames = 0;
};

// The keys, as the map view takes them (whole-map actions, Q and A), with the windows they
// closed freed as the frame loop would.
void key(MapEditorView& view, SDLKey symbol) {
    view.onKey(symbol, true);
    view.onKey(symbol, false);
}
void endFrame() { bench::editor().app.frameLogic(); }

// The action's key, Q and A, then Q again untimed, so the history holds one step (the next
// action drops the step left to redo) and each action starts from the map before it. The Time
// column is the action.
void BM_UndoWholeMap(benchmark::State& state, SDLKey actionKey) {
    MapEditorView* view = largeMap(state);
    if (!view) return;
    const bench::Silence quiet;  // the landscape switches log what they load
    Phases p;
    for (auto _ : state) {
        const double action = millisecondsOf([&] { key(*view, actionKey); });
        endFrame();
        p.undo += millisecondsOf([&] { key(*view, SDLK_q); });
        endFrame();
        p.redo += millisecondsOf([&] { key(*view, SDLK_a); });
        endFrame();
        key(*view, SDLK_q);
        endFrame();
        p.action += action;
        state.SetIterationTime(action / 1000);
    }
    const double n = double(state.iterations());
    state.counters["undo_ms"] = p.undo / n;
    state.counters["redo_ms"] = p.redo / n;
    // Target: at most 1.
    state.counters["undo_action"] = p.undo / p.action;
    state.counters["redo_action"] = p.redo / p.action;
    view->clearHistory();
}

// How many vertices the step holds and how many of them the tool raised.
void countStroke(benchmark::State& state, const MapEditorView& view, const std::vector<uint8_t>& heightsBefore) {
    const UndoHistory& h = *view.history;
    if (!h.canUndo()) return;
    const UndoStep& step = h.steps[h.done - 1];
    int raised = 0;
    for (uint32_t index : step.vertices) raised += view.map->vertices[index].h != heightsBefore[index];
    state.counters["stored"] = double(step.vertices.size());
    state.counters["raised"] = raised;
}

// A raise with the smallest cursor but one (seven vertices) applied twice, the second time one
// column to the right: ten vertices raised by one step, recorded as one undo step. Each
// iteration draws one frame after the stroke, after its undo and after its redo; the Time
// column is the stroke itself.
void BM_UndoStroke(benchmark::State& state) {
    MapEditorView* view = largeMap(state);
    if (!view) return;
    MapEditorView& v = *view;
    v.mode = ModeRaise;
    v.cursorSize = 1;
    v.shapeCursor();
    auto moveCursor = [&v](int32_t x, int32_t y) { bench::moveCursor(v, x, y); };
    auto applyTool = [&v] { bench::applyToolNow(v); };
    auto frame = [&v] {
        v.render();
        benchmark::ClobberMemory();
    };
    // The program's first application only sets the tool's time stamp; this one edits nothing.
    v.mode = -1;
    applyTool();
    v.endStroke();
    v.mode = ModeRaise;
    std::vector<uint8_t> heights;
    for (const MapVertex& vertex : v.map->vertices) heights.push_back(vertex.h);

    Phases p;
    for (auto _ : state) {
        moveCursor(STROKE_X, STROKE_Y);
        const double stroke = millisecondsOf([&] {
            applyTool();
            moveCursor(STROKE_X + 1, STROKE_Y);
            applyTool();
            v.endStroke();
        });
        p.frame += millisecondsOf(frame);
        if (p.frames == 0) countStroke(state, v, heights);
        p.undo += millisecondsOf([&] { key(v, SDLK_q); });
        p.frame += millisecondsOf(frame);
        p.redo += millisecondsOf([&] { key(v, SDLK_a); });
        p.frame += millisecondsOf(frame);
        p.frames += 3;
        key(v, SDLK_q);
        p.action += stroke;
        state.SetIterationTime(stroke / 1000);
    }
    const double n = double(state.iterations());
    const double frameMs = p.frame / p.frames;
    state.counters["frame_ms"] = frameMs;
    state.counters["undo_ms"] = p.undo / n;
    state.counters["redo_ms"] = p.redo / n;
    // Target: at most 1.
    state.counters["undo_frame"] = p.undo / n / frameMs;
    state.counters["redo_frame"] = p.redo / n / frameMs;
    v.clearHistory();
}

// The process's resident bytes now, from /proc/self/statm; 0 where it cannot be read.
double residentMegabytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const bool read = std::fscanf(f, "%lu %lu", &size, &resident) == 2;
    std::fclose(f);
    return read ? double(resident) * double(sysconf(_SC_PAGESIZE)) / double(1 << 20) : 0;
}

// Fifty whole-map keys, a mix of X, Y, R and the landscape switches, each changing what the ones
// before it left, then fifty Q. Counters: `steps` the history kept of them, `history_mb` its
// bytes, `rss_mb` the process's resident memory after the keys and `rss_file` that over the
// map's file size (target: at most 10), `undone` 1 when the fifty Q gave back the map's bytes.
// The Time column is the fifty keys.
void BM_UndoFiftyWholeMapKeys(benchmark::State& state) {
    MapEditorView* view = largeMap(state);
    if (!view) return;
    const bench::Silence quiet;
    static const SDLKey KEYS[] = {SDLK_x, SDLK_r, SDLK_o, SDLK_y, SDLK_r, SDLK_w, SDLK_x, SDLK_y, SDLK_g};
    constexpr int COUNT = 50;
    const double file = double(mapFileSize(view->map->width, view->map->height)) / double(1 << 20);
    for (auto _ : state) {
        const std::vector<uint8_t> before = encodeMap(*view->map);
        const double rssBefore = residentMegabytes();
        const double keys = millisecondsOf([&] {
            for (int k = 0; k < COUNT; ++k) {
                key(*view, KEYS[k % (sizeof KEYS / sizeof KEYS[0])]);
                endFrame();
            }
        });
        state.SetIterationTime(keys / 1000);
        const double rss = residentMegabytes();
        state.counters["steps"] = double(view->history->done);
        state.counters["history_mb"] = double(view->history->memory) / double(1 << 20);
        state.counters["rss_before_mb"] = rssBefore;
        state.counters["rss_mb"] = rss;
        state.counters["rss_file"] = rss / file;
        for (int k = 0; k < COUNT; ++k) {
            key(*view, SDLK_q);
            endFrame();
        }
        state.counters["undone"] = before == encodeMap(*view->map) ? 1 : 0;
        view->clearHistory();
    }
}

// The undo bookkeeping of a whole-map key as the history kept it before its steps were packed,
// the baseline of BM_UndoPacking: every vertex's 14 bytes copied before the action, compared
// after it, and kept whole, or only the changed vertices' when those take less.
struct CopiedStep {
    std::vector<uint32_t> vertices;
    std::vector<VertexBytes> before;
};
void copyBefore(const MapData& m, std::vector<VertexBytes>& before) {
    before.resize(m.vertices.size());
    VertexBytes* out = before.data();
    for (const MapVertex& v : m.vertices) std::memcpy((out++)->bytes, fileBytesOf(v), sizeof out->bytes);
}
void keepChanges(const MapData& m, std::vector<VertexBytes>& before, CopiedStep& step) {
    auto same = [&](size_t k) { return std::memcmp(fileBytesOf(m.vertices[k]), before[k].bytes, sizeof before[k].bytes) == 0; };
    size_t changed = 0;
    for (size_t k = 0; k < before.size(); ++k) changed += !same(k);
    if (changed * (sizeof(uint32_t) + sizeof(VertexBytes)) >= before.size() * sizeof(VertexBytes)) {
        step.before = std::move(before);
        return;
    }
    step.vertices.reserve(changed);
    step.before.reserve(changed);
    for (size_t k = 0; k < before.size(); ++k)
        if (!same(k)) {
            step.vertices.push_back(uint32_t(k));
            step.before.push_back(before[k]);
        }
}

// A whole-map action with the undo bookkeeping it takes now (the map's kept bytes copied before
// it, packed after it) and, in the same iteration, the bookkeeping it took before (copyBefore,
// keepChanges), in turns first and second; then the file image encoded afresh, as the key does,
// and the action undone from the packed step (untimed), checked against the copy. Time is the
// action itself. Counters: `pack_ms` and `copy_ms` the two bookkeepings, `pack_copy` their
// ratio, `key_ratio` = (action + image + pack) / (action + image + copy), what the key takes now
// against before (target: at most 1.1); `packed_kb` and `copied_kb` the step's bytes.
void BM_UndoPacking(benchmark::State& state, UndoKind kind) {
    MapEditorView* view = largeMap(state);
    if (!view) return;
    MapData& m = *view->map;
    double action = 0, image = 0, pack = 0, copy = 0, packedBytes = 0, copiedBytes = 0;
    size_t n = 0;
    for (auto _ : state) {
        std::vector<VertexBytes> before;
        CopiedStep copied;
        WholeMapCapture capture;
        PackedMap packed;
        bool moved = false;
        const bool copyFirst = n++ % 2 == 0;
        // Both ways, in turns first: the second finds the map's bytes in the cache more often.
        auto inTurns = [&](const std::function<void()>& copyWay, const std::function<void()>& packWay) {
            const double first = millisecondsOf(copyFirst ? copyWay : packWay);
            const double second = millisecondsOf(copyFirst ? packWay : copyWay);
            copy += copyFirst ? first : second;
            pack += copyFirst ? second : first;
        };
        inTurns([&] { copyBefore(m, before); }, [&] { captureWholeMap(m, kind == UndoKind::HalfTurn, capture); });
        const double a = millisecondsOf([&] {
            switch (kind) {
            case UndoKind::MirrorX: view->mirrorX(); break;
            case UndoKind::MirrorY: view->mirrorY(); break;
            default: view->rotateHalf(); break;
            }
        });
        inTurns([&] { keepChanges(m, before, copied); },
                [&] { packWholeMap(m, kind == UndoKind::HalfTurn, capture, packed, moved); });
        image += millisecondsOf([&] { view->fileImage.rebuild(m); });
        action += a;
        state.SetIterationTime(a / 1000);
        packedBytes += double(packed.memory());
        copiedBytes += double(copied.before.capacity() * sizeof(VertexBytes) + copied.vertices.capacity() * sizeof(uint32_t));

        if (!unpackWholeMap(m, kind == UndoKind::HalfTurn, packed)) return state.SkipWithError("not unpacked");
        view->document.recomputeAll();
        for (size_t k = 0; k < copied.before.size(); ++k) {
            const size_t at = copied.vertices.empty() ? k : copied.vertices[k];
            if (std::memcmp(fileBytesOf(m.vertices[at]), copied.before[k].bytes, MAP_VERTEX_FILE_BYTES) != 0)
                return state.SkipWithError("the packed step undid to other bytes than the copy holds");
        }
        view->fileImage.rebuild(m);
    }
    const double iterations = double(state.iterations());
    state.counters["pack_ms"] = pack / iterations;
    state.counters["copy_ms"] = copy / iterations;
    state.counters["pack_copy"] = pack / copy;
    state.counters["key_ratio"] = (action + image + pack) / (action + image + copy);
    state.counters["packed_kb"] = packedBytes / iterations / 1024;
    state.counters["copied_kb"] = copiedBytes / iterations / 1024;
    view->scanHeadquarters();
}

// At least two seconds of actions: three half turns, each with its undo and redo.
BENCHMARK_CAPTURE(BM_UndoWholeMap, mirrorX, SDLK_x)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoWholeMap, mirrorY, SDLK_y)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoWholeMap, halfTurn, SDLK_r)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoWholeMap, wasteland, SDLK_o)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoStroke)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoPacking, mirrorX, UndoKind::MirrorX)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoPacking, mirrorY, UndoKind::MirrorY)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoPacking, halfTurn, UndoKind::HalfTurn)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoFiftyWholeMapKeys)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
