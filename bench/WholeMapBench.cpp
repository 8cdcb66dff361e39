// Whole-map work on maps of 256 x 256, 512 x 512 and 1024 x 1024 vertices (the sample
// continent's ground repeated), each against the floor measured in the same iteration: the
// map's file read into memory and its CRC-32 computed with zlib, one pass over its bytes. The
// Time column is the work; `ratio` is its total over the floor's total (targets in README.md).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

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
    view.createHistory();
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

// The durable save of the open map: encoded, written, flushed and renamed into place.
// `flush_floor_ms`: the same bytes written and flushed into a file with plain calls.
void BM_WholeMapWrite(benchmark::State& state) {
    const std::string path = mapFile(state);
    MapEditorView view;
    if (path.empty() || !openMap(view, path)) return state.SkipWithError("no map");
    const std::string out = path + ".out", plain = path + ".plain";
    double plainMs = 0;
    measure(state, path, nullptr, [&] { return writeMapFile(out.c_str(), FILE_MAP, view.map.get()); });
    const std::vector<uint8_t> bytes = encodeMap(*view.map);
    const int runs = 5;
    for (int k = 0; k < runs; ++k)
        plainMs += millisecondsOf([&] {
            const int fd = open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0) return;
            if (write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::perror("write");
            fsync(fd);
            close(fd);
        });
    state.counters["flush_floor_ms"] = plainMs / runs;
    std::remove(out.c_str());
    std::remove(plain.c_str());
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
                view->createHistory();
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
BENCHMARK(BM_WholeMapWrite)->Apply(sides);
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
