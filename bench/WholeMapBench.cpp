// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-map work on maps of 256 x 256, 512 x 512 and 1024 x 1024 vertices (the sample
// continent's ground repeated), each against the floor measured in the same iteration: the
// map's file read into memory and its CRC-32 computed with zlib, one pass over its bytes. The
// Time column is the work; `ratio` is its total over the floor's total (targets in README.md).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "data/GameFile.h"
#include "data/GameFileReaders.h"
#include "editor/Undo.h"
#include "map/MapFile.h"
#include "map/MapSummary.h"
#include "map/NewMap.h"

namespace {

using bench::millisecondsOf;

// The floor: read with one read() into a buffer of the file's size, as fast as the bytes come.
uint32_t readAndChecksum(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    const off_t size = lseek(fd, 0, SEEK_END);
    std::vector<uint8_t> bytes(size_t(size > 0 ? size : 0));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n <= 0) break;
        done += size_t(n);
    }
    close(fd);
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), bytes.data(), uInt(done)));
}

MapData* readMap(const std::string& path) {
    installMapFileReader();
    return reinterpret_cast<MapData*>(loadGameFile(path.c_str(), FILE_MAP, false));
}

// What opening a map does besides its graphics: the file read, every derived value, the
// headquarters scan, the file image and a history.
bool openMap(MapEditorView& view, const std::string& path) {
    view.map.reset(readMap(path));
    if (!view.map) return false;
    view.computeDerivedValues();
    view.fileImage.rebuild(*view.map);
    view.document.createHistory();
    view.scanHeadquarters();
    return true;
}

// Runs `work` once per iteration after `prepare` (untimed), each next to the floor.
void measure(benchmark::State& state, const std::string& path, const std::function<void()>& prepare,
             const std::function<bool()>& work) {
    if (path.empty()) {
        state.SkipWithError("the stand-in game data could not be written");
        return;
    }
    double total = 0, floor = 0;
    uint32_t checksums = 0;
    for (auto _ : state) {
        if (prepare) prepare();
        floor += millisecondsOf([&] { checksums ^= readAndChecksum(path); });
        bool ok = true;
        const double t = millisecondsOf([&] { ok = work(); });
        if (!ok) {
            state.SkipWithError("the work failed");
            return;
        }
        total += t;
        state.SetIterationTime(t / 1000);
    }
    benchmark::DoNotOptimize(checksums);
    state.counters["floor_ms"] = floor / double(state.iterations());
    state.counters["ratio"] = total / floor;
}

std::string mapFile(benchmark::State& state) { return bench::sampleMapFile(int(state.range(0))); }

void BM_WholeMapRead(benchmark::State& state) {
    const std::string path = mapFile(state);
    measure(state, path, nullptr, [&] { return std::unique_ptr<MapData>(readMap(path)) != nullptr; });
}

void BM_WholeMapOpen(benchmark::State& state) {
    const std::string path = mapFile(state);
    std::unique_ptr<MapEditorView> view;
    measure(state, path, [&] { view.reset(new MapEditorView); }, [&] { return openMap(*view, path); });
}

// The same bytes written plainly into a new file beside `target`, flushed and renamed over it:
// what any durable replacement of a file costs at least.
bool plainReplace(const std::string& target, const std::vector<uint8_t>& bytes) {
    const std::string temp = target + ".new";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    return std::rename(temp.c_str(), target.c_str()) == 0 && ok;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The durable save of the open map (`writeMapFile`: encoded, written, flushed, renamed into
// place, the folder flushed) against the plain replacement of a file by the same bytes in the
// same folder, the two in turn in every iteration, each over a file it wrote before. Time is
// the save; `plain_ms`, the plain replacement; `plain_ratio`, the median over the iterations of
// save / plain (target: at most 1.3); `bytes_ratio`, the same for `writeMapFileBytes` of bytes
// encoded already (what autosave and recovery copies write); `ratio`, the save against the
// floor. A disk shared with other work makes single flushes slow, so the ratios are medians.
void BM_WholeMapWrite(benchmark::State& state) {
    const std::string path = mapFile(state);
    MapEditorView view;
    if (path.empty() || !openMap(view, path)) return state.SkipWithError("no map");
    const std::string out = path + ".out", plain = path + ".plain", image = path + ".image";
    const std::vector<uint8_t> bytes = encodeMap(*view.map);
    bool ok = writeMapFile(out.c_str(), FILE_MAP, view.map.get()) && plainReplace(plain, bytes) &&
              writeMapFileBytes(image.c_str(), bytes);
    std::vector<double> saves, plains, ratios, imageRatios;
    double save = 0, floor = 0;
    uint32_t checksums = 0;
    for (auto _ : state) {
        floor += millisecondsOf([&] { checksums ^= readAndChecksum(path); });
        double s = 0, p = 0;
        const auto timeSave = [&] { s = millisecondsOf([&] { ok = writeMapFile(out.c_str(), FILE_MAP, view.map.get()) && ok; }); };
        const auto timePlain = [&] { p = millisecondsOf([&] { ok = plainReplace(plain, bytes) && ok; }); };
        if (saves.size() % 2 == 0) timeSave(), timePlain();
        else timePlain(), timeSave();
        const double i = millisecondsOf([&] { ok = writeMapFileBytes(image.c_str(), bytes) && ok; });
        saves.push_back(s);
        plains.push_back(p);
        ratios.push_back(s / p);
        imageRatios.push_back(i / p);
        save += s;
        state.SetIterationTime(s / 1000);
    }
    benchmark::DoNotOptimize(checksums);
    std::remove(out.c_str());
    std::remove(plain.c_str());
    std::remove(image.c_str());
    if (!ok) return state.SkipWithError("a write failed");
    state.counters["floor_ms"] = floor / double(state.iterations());
    state.counters["ratio"] = save / floor;
    state.counters["save_ms"] = median(saves);
    state.counters["plain_ms"] = median(plains);
    state.counters["plain_ratio"] = median(ratios);
    state.counters["bytes_ratio"] = median(imageRatios);
}

// The bytes of the file alone, as a save without the file image encodes them.
void BM_WholeMapEncode(benchmark::State& state) {
    const std::string path = mapFile(state);
    MapEditorView view;
    if (path.empty() || !openMap(view, path)) return state.SkipWithError("no map");
    measure(state, path, nullptr, [&] { return !encodeMap(*view.map).empty(); });
}

void BM_WholeMapInfo(benchmark::State& state) {
    const std::string path = mapFile(state);
    measure(state, path, nullptr, [&] {
        std::vector<uint8_t> bytes;
        MapSummary summary;
        return readWholeFile(path.c_str(), bytes) && summarizeMapFile(bytes.data(), bytes.size(), summary);
    });
}

// A new flat map as world creation makes it, besides the landscape's graphics (its file image
// is encoded when the map is first saved).
void BM_WholeMapCreate(benchmark::State& state) {
    const std::string path = mapFile(state);
    const int side = int(state.range(0));
    std::unique_ptr<MapEditorView> view;
    measure(state, path, [&] { view.reset(new MapEditorView); },
            [&] {
                view->map.reset(createNewMap(side, side, 0, 8, 4, 5));
                if (!view->map) return false;
                view->computeDerivedValues();
                view->fileImage.invalidate();
                view->document.createHistory();
                view->scanHeadquarters();
                return true;
            });
}

// One whole-map operation on the open map, with everything it recomputes. `keyed` runs it as
// its key does: as an undo step (the map's bytes kept and compared) with the file image made
// again.
void wholeMapOperation(benchmark::State& state, UndoKind kind, bool keyed) {
    const std::string path = mapFile(state);
    MapEditorView view;
    if (path.empty() || !openMap(view, path)) return state.SkipWithError("no map");
    int landscape = 0;
    measure(state, path, [&] { view.clearHistory(); },
            [&] {
                if (keyed) {
                    landscape = (landscape + 1) % 3;
                    view.wholeMapAction(kind, landscape);
                    return true;
                }
                switch (kind) {
                case UndoKind::MirrorX: view.mirrorX(); break;
                case UndoKind::MirrorY: view.mirrorY(); break;
                case UndoKind::HalfTurn: return view.rotateHalf();
                default: break;
                }
                return true;
            });
}

void BM_WholeMapMirrorX(benchmark::State& state) { wholeMapOperation(state, UndoKind::MirrorX, false); }
void BM_WholeMapMirrorY(benchmark::State& state) { wholeMapOperation(state, UndoKind::MirrorY, false); }
void BM_WholeMapHalfTurn(benchmark::State& state) { wholeMapOperation(state, UndoKind::HalfTurn, false); }
void BM_WholeMapKeyMirrorX(benchmark::State& state) { wholeMapOperation(state, UndoKind::MirrorX, true); }
void BM_WholeMapKeyMirrorY(benchmark::State& state) { wholeMapOperation(state, UndoKind::MirrorY, true); }
void BM_WholeMapKeyHalfTurn(benchmark::State& state) { wholeMapOperation(state, UndoKind::HalfTurn, true); }
void BM_WholeMapKeyLandscape(benchmark::State& state) { wholeMapOperation(state, UndoKind::Landscape, true); }

void sides(benchmark::internal::Benchmark* b) {
    // A fixed count: the untimed floor and preparation would make time-driven runs of the
    // quick steps (the landscape switch) last for ever.
    b->ArgName("side")->Arg(256)->Arg(512)->Arg(1024)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_WholeMapRead)->Apply(sides);
BENCHMARK(BM_WholeMapOpen)->Apply(sides);
BENCHMARK(BM_WholeMapWrite)->Apply(sides)->Iterations(21);
BENCHMARK(BM_WholeMapEncode)->Apply(sides);
BENCHMARK(BM_WholeMapInfo)->Apply(sides);
BENCHMARK(BM_WholeMapCreate)->Apply(sides);
BENCHMARK(BM_WholeMapMirrorX)->Apply(sides);
BENCHMARK(BM_WholeMapMirrorY)->Apply(sides);
BENCHMARK(BM_WholeMapHalfTurn)->Apply(sides);
BENCHMARK(BM_WholeMapKeyMirrorX)->Apply(sides);
BENCHMARK(BM_WholeMapKeyMirrorY)->Apply(sides);
BENCHMARK(BM_WholeMapKeyHalfTurn)->Apply(sides);
BENCHMARK(BM_WholeMapKeyLandscape)->Apply(sides);
