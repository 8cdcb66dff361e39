// SPDX-License-Identifier: GPL-3.0-or-later
// `tervala-tool render --zoom 1` of a 1024 x 1024 map (12,288 x 8,192 pixels), in the same
// iteration: drawing every tile on one thread, writing the PNG from those tiles drawn already,
// and the two together as the tool runs them (a band of tiles drawn on the worker pool while
// the band before is handed to the writer and the ones before it are deflated), on one thread
// (`threads` 1) or the pool's (0).
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "render/Seam.h"
#include "render/TerrainRenderer.h"
#include "tool/WholeMapPicture.h"

namespace {

constexpr int ZOOM = 1, EDITOR_ZOOM = 5;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Time: the tool's whole picture. `draw_s`, every tile drawn on one thread; `write_s`, the PNG
// written from the drawn tiles (rows converted to RGB, deflated, written to a file); `whole_s`,
// both as the tool does them; `write_draw` = write / draw (target: at most 1); `whole_draw` =
// whole / draw; `png_mb`, the file's size.
void BM_WholeMapPicture(benchmark::State& state) {
    const int depth = int(state.range(0)), threads = int(state.range(1));
    MapEditorView* view = bench::largeMap(state);
    if (!view) return;
    MapData& map = *view->map;
    view->colourDepth = depth;
    setPictureZoom(map, ZOOM);
    view->computeDerivedValues();
    // One animation frame, the first, as the tool draws in a process of its own.
    const TerrainAnimation animation = terrainAnimation;
    terrainAnimation = TerrainAnimation();
    seam::installFake(0);

    const int pw = int(map.pixelWidth), ph = int(map.pixelHeight);
    const int columns = (pw + PICTURE_TILE - 1) / PICTURE_TILE, rows = (ph + PICTURE_TILE - 1) / PICTURE_TILE;
    // Every tile kept, each touched once before timing so that no page is first met inside it.
    std::vector<SurfacePtr> tiles;
    for (int k = 0; k < columns * rows; ++k) {
        tiles.emplace_back(createTerrainSurface(PICTURE_TILE, PICTURE_TILE, depth));
        if (!tiles.back()) return state.SkipWithError("no surface for a tile");
        std::memset(tiles.back()->pixels, 0, size_t(tiles.back()->pitch) * PICTURE_TILE);
    }
    const auto tileAt = [&](int x, int y) { return tiles[size_t(y / PICTURE_TILE) * columns + x / PICTURE_TILE].get(); };
    const std::string path = bench::editor().folder + "/whole-map.png";

    double draw = 0, write = 0, whole = 0;
    bool ok = true;
    WriteError refusal = WriteError::None;
    for (auto _ : state) {
        draw += bench::millisecondsOf([&] {
            for (int y = 0; y < ph; y += PICTURE_TILE)
                for (int x = 0; x < pw; x += PICTURE_TILE)
                    drawTerrain(tileAt(x, y), map, x, y, PICTURE_TILE, PICTURE_TILE, *view);
        });
        write += bench::millisecondsOf([&] { ok = writeTiledPicture(path, pw, ph, tileAt, refusal) && ok; });
        const double both = bench::millisecondsOf([&] { ok = writeWholeMap(*view->map, *view, path, refusal, threads) && ok; });
        whole += both;
        state.SetIterationTime(both / 1000);
    }
    struct stat file {};
    const bool written = stat(path.c_str(), &file) == 0;
    std::remove(path.c_str());
    seam::removeFake();
    terrainAnimation = animation;
    setPictureZoom(map, EDITOR_ZOOM);
    view->computeDerivedValues();
    view->colourDepth = 32;
    view->surfaceStale = true;
    if (!ok || !written) return state.SkipWithError("the picture could not be written");

    const double n = double(state.iterations());
    state.counters["draw_s"] = draw / n / 1000;
    state.counters["write_s"] = write / n / 1000;
    state.counters["whole_s"] = whole / n / 1000;
    state.counters["write_draw"] = write / draw;
    state.counters["whole_draw"] = whole / draw;
    state.counters["png_mb"] = double(file.st_size) / 1e6;
}
BENCHMARK(BM_WholeMapPicture)
    ->ArgNames({"depth", "threads"})
    ->Args({32, 1})
    ->Args({32, 0})
    ->Args({8, 1})
    ->Args({8, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
