// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG writer on its own: a 12,288 x 8,192 RGB picture (the size of `render --zoom 1` of the
// 1024 x 1024 map) written to a file in the benchmark's temporary folder, its rows one band of
// that map's terrain (512 rows across the whole width, drawn once, from the map's middle) given
// 16 times over in calls of 512 rows, as the tool gives them. Each iteration writes it twice:
// with one slice a band (`threads` 1, each slice deflated while the next is copied in) and with
// the writer's default (a band of one slice per processor, deflated on the worker pool).
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "render/Seam.h"
#include "render/TerrainRenderer.h"
#include "tool/PngWriter.h"
#include "tool/RgbConverter.h"
#include "tool/WholeMapPicture.h"

namespace {

constexpr int ZOOM = 1, EDITOR_ZOOM = 5, WIDTH = 12288, HEIGHT = 8192;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// The band of terrain rows, WIDTH x PICTURE_TILE as RGB; empty when it could not be drawn.
std::vector<uint8_t> terrainBand(MapEditorView& view) {
    MapData& map = *view.map;
    setPictureZoom(map, ZOOM);
    view.computeDerivedValues();
    const TerrainAnimation animation = terrainAnimation;
    terrainAnimation = TerrainAnimation();
    seam::installFake(0);
    std::vector<uint8_t> rows(size_t(WIDTH) * 3 * PICTURE_TILE);
    std::unique_ptr<SDL_Surface, SurfaceDeleter> tile(createTerrainSurface(PICTURE_TILE, PICTURE_TILE, 32));
    const int bandY = std::max(0, int(map.pixelHeight) / 2 / PICTURE_TILE * PICTURE_TILE);
    if (tile && int(map.pixelWidth) >= WIDTH) {
        const RgbConverter toRgb(*tile->format);
        for (int x = 0; x < WIDTH; x += PICTURE_TILE) {
            drawTerrain(tile.get(), map, x, bandY, PICTURE_TILE, PICTURE_TILE, view);
            SDL_LockSurface(tile.get());
            toRgb.convert(*tile, 0, 0, PICTURE_TILE, PICTURE_TILE, rows.data() + size_t(x) * 3, size_t(WIDTH) * 3);
            SDL_UnlockSurface(tile.get());
        }
    } else {
        rows.clear();
    }
    seam::removeFake();
    terrainAnimation = animation;
    setPictureZoom(map, EDITOR_ZOOM);
    view.computeDerivedValues();
    view.surfaceStale = true;
    return rows;
}

bool writePicture(const std::string& path, const std::vector<uint8_t>& band, int threads) {
    PngWriter out(path, WIDTH, HEIGHT, false, {threads, 0});
    for (int y = 0; y < HEIGHT; y += PICTURE_TILE)
        if (!out.writeRows(band.data(), PICTURE_TILE, size_t(WIDTH) * 3)) return false;
    return out.finish();
}

// Time: the picture written with the default threads. `one_thread_s`, with one slice a band;
// `pool_s`, with the default; `speedup` = one thread / default; `mb_s`, the picture's RGB bytes
// per second with the default; `png_mb`, the file's size.
void BM_PngWriter(benchmark::State& state) {
    MapEditorView* view = bench::largeMap(state);
    if (!view) return;
    const std::vector<uint8_t> band = terrainBand(*view);
    if (band.empty()) return state.SkipWithError("the terrain band could not be drawn");
    const std::string path = bench::editor().folder + "/png-writer.png";

    double one = 0, pool = 0;
    bool ok = true;
    for (auto _ : state) {
        one += bench::millisecondsOf([&] { ok = writePicture(path, band, 1) && ok; });
        const double timed = bench::millisecondsOf([&] { ok = writePicture(path, band, 0) && ok; });
        pool += timed;
        state.SetIterationTime(timed / 1000);
    }
    struct stat file {};
    const bool written = stat(path.c_str(), &file) == 0;
    std::remove(path.c_str());
    if (!ok || !written) return state.SkipWithError("the picture could not be written");

    const double n = double(state.iterations());
    state.counters["one_thread_s"] = one / n / 1000;
    state.counters["pool_s"] = pool / n / 1000;
    state.counters["speedup"] = one / pool;
    state.counters["mb_s"] = double(WIDTH) * HEIGHT * 3 / 1e6 / (pool / n / 1000);
    state.counters["png_mb"] = double(file.st_size) / 1e6;
}
BENCHMARK(BM_PngWriter)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
