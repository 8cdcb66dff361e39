// SPDX-License-Identifier: GPL-3.0-or-later
// One whole map-view frame (render(): terrain with trees, overlays, cursor, texts, frame and
// bars) of the 256 x 256 sample continent, next to SDL_gfx's texturedPolygon filling the same
// terrain triangles and one full-screen SDL_BlitSurface, all measured in the same run.
#include <SDL.h>
#include <SDL_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BenchScene.h"
#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "editor/MapEditorView.h"
#include "render/TerrainRenderer.h"
#include "render/VertexGeometry.h"

namespace {

constexpr int SCROLL_X = 3000, SCROLL_Y = 2000;  // well inside the map: no wrapped sweeps

// The 256 x 256 sample continent in the shared view, scrolled well inside the map, drawn once
// at this size and depth; null (the benchmark skipped) without the game data.
MapEditorView* sceneAt(benchmark::State& state, int w, int h, int depth) {
    MapEditorView* view = bench::viewWith("kontinent", [](MapEditorView& v) {
        if (!v.openView("WORLDS/kontinent.swd", 32, 32, 0, 8, 4, 5) || v.map->width != 256) return false;
        v.scrollX = SCROLL_X;
        v.scrollY = SCROLL_Y;
        return true;
    });
    if (!view) {
        state.SkipWithError("the stand-in game data or the sample map could not be loaded");
        return nullptr;
    }
    bench::editor().app.screenWidth = w;
    bench::editor().app.screenHeight = h;
    if (view->colourDepth != depth) view->surfaceStale = true;
    view->colourDepth = depth;
    view->render();
    return view;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The view's own terrain triangles (both triangles of every vertex of the walked rows and
// columns that touch the view), in screen coordinates.
std::vector<std::array<Sint16, 6>> terrainTriangles(const MapEditorView& view, int w, int h) {
    const MapData& map = *view.map;
    std::vector<std::array<Sint16, 6>> out;
    const SweepRange r = terrainRange(map, SCROLL_X, SCROLL_Y, w, h, view);
    for (int row = std::max(r.firstRow, 0); row <= r.lastRow && row < map.height - 1; ++row) {
        const int e = row % 2 == 0 ? 1 : 0;
        for (int col = std::max(r.firstColumn, 1); col <= r.lastColumn && col < map.width - 1; ++col) {
            const MapVertex* rsu[3] = {&map.at(col, row), &map.at(col - e, row + 1), &map.at(col - e + 1, row + 1)};
            const MapVertex* usd[3] = {&map.at(col - e + 1, row + 1), &map.at(col, row), &map.at(col + 1, row)};
            for (const MapVertex* const* t : {rsu, usd}) {
                std::array<Sint16, 6> s;
                int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
                for (int k = 0; k < 3; ++k) {
                    s[2 * k] = Sint16(t[k]->x - SCROLL_X);
                    s[2 * k + 1] = Sint16(t[k]->y - SCROLL_Y);
                    minX = std::min(minX, int(s[2 * k])), maxX = std::max(maxX, int(s[2 * k]));
                    minY = std::min(minY, int(s[2 * k + 1])), maxY = std::max(maxY, int(s[2 * k + 1]));
                }
                if (maxX >= 0 && minX < w && maxY >= 0 && minY < h) out.push_back(s);
            }
        }
    }
    return out;
}

double secondsOf(const std::function<void()>& fn) {
    using Clock = std::chrono::steady_clock;
    double best = 1e9;
    for (int batch = 0; batch < 5; ++batch) {
        int calls = 0;
        const auto start = Clock::now();
        double elapsed = 0;
        do {
            fn();
            ++calls;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        } while (elapsed < 0.05);
        best = std::min(best, elapsed / calls);
    }
    return best;
}

// texturedPolygon over the frame's terrain triangles with the map's texture of that depth:
// the picture as the store holds it (with its colour key), or a copy without the key, which
// texturedPolygon fills about 2.5 times slower (as in the rasterizer screens).
double texturedPolygonSeconds(MapEditorView& view, int w, int h, int depth, bool keyed) {
    static std::map<std::tuple<int, int, int, bool>, double> measured;
    const auto key = std::make_tuple(w, h, depth, keyed);
    if (measured.count(key)) return measured[key];
    const auto triangles = terrainTriangles(view, w, h);
    SDL_Surface* stored = PictureStore[PIC_TEX_GREENLAND + (depth == 32 ? 1 : 0)].surface;
    Surface copy(SDL_ConvertSurface(stored, stored->format, 0));
    if (!copy) return 0;
    SDL_SetColorKey(copy.get(), 0, 0);
    SDL_Surface* texture = keyed ? stored : copy.get();
    SDL_Surface* target = view.viewSurface;
    return measured[key] = secondsOf([&] {
        for (const auto& t : triangles) {
            const Sint16 vx[3] = {t[0], t[2], t[4]}, vy[3] = {t[1], t[3], t[5]};
            texturedPolygon(target, vx, vy, 3, texture, 0, 0);
        }
        benchmark::ClobberMemory();
    });
}

double blitSeconds(int w, int h) {
    static std::map<std::pair<int, int>, double> measured;
    const auto key = std::make_pair(w, h);
    if (measured.count(key)) return measured[key];
    Surface from(SDL_CreateRGBSurface(0, w, h, 32, 0, 0, 0, 0)), to(SDL_CreateRGBSurface(0, w, h, 32, 0, 0, 0, 0));
    return measured[key] = secondsOf([&] {
        SDL_BlitSurface(from.get(), nullptr, to.get(), nullptr);
        benchmark::ClobberMemory();
    });
}

void BM_MapViewFrame(benchmark::State& state, int w, int h, int depth) {
    MapEditorView* view = sceneAt(state, w, h, depth);
    if (!view) return;
    const double gfx = texturedPolygonSeconds(*view, w, h, depth, true);
    const double gfxPlain = texturedPolygonSeconds(*view, w, h, depth, false);
    const double blit = blitSeconds(w, h);
    for (auto _ : state) {
        view->render();
        benchmark::ClobberMemory();
    }
    // gfx_x, gfx_plain_x: how many times faster than texturedPolygon on the same triangles
    // with the keyed or the unkeyed texture (target >= 6); blit_x: how many full-screen blits
    // one frame costs (target <= 40).
    state.counters["gfx_x"] = benchmark::Counter(gfx, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["gfx_plain_x"] = benchmark::Counter(gfxPlain, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["blit_x"] =
        benchmark::Counter(blit, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["triangles"] = double(terrainTriangles(*view, w, h).size());
}

// The terrain alone (both passes, with the trees and other overlays), for the breakdown of a
// frame.
void BM_MapViewTerrain(benchmark::State& state, int w, int h, int depth) {
    MapEditorView* view = sceneAt(state, w, h, depth);
    if (!view) return;
    for (auto _ : state) {
        drawTerrain(view->viewSurface, *view->map, SCROLL_X, SCROLL_Y, w, h, *view);
        benchmark::ClobberMemory();
    }
    state.counters["gfx_x"] = benchmark::Counter(texturedPolygonSeconds(*view, w, h, depth, true),
                                                 benchmark::Counter::kIsIterationInvariantRate);
    state.counters["gfx_plain_x"] = benchmark::Counter(texturedPolygonSeconds(*view, w, h, depth, false),
                                                       benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(BM_MapViewFrame, 1024x768_32bit, 1024, 768, 32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapViewFrame, 1024x768_8bit, 1024, 768, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapViewFrame, 1920x1080_32bit, 1920, 1080, 32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapViewFrame, 1920x1080_8bit, 1920, 1080, 8)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_MapViewTerrain, 1024x768_32bit, 1024, 768, 32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapViewTerrain, 1024x768_8bit, 1024, 768, 8)->Unit(benchmark::kMillisecond);

}  // namespace

// The terrain at the farthest zoom, where a view holds the most (and the smallest) triangles.
void BM_MapViewTerrainZoomedOut(benchmark::State& state, int w, int h, int depth) {
    MapEditorView* view = sceneAt(state, w, h, depth);
    if (!view) return;
    view->render();  // makes the view surface at this size
    for (int k = 0; k < 4; ++k) zoomOut(view->map.get());
    for (auto _ : state) {
        drawTerrain(view->viewSurface, *view->map, 1000, 600, w, h, *view);
        benchmark::ClobberMemory();
    }
    zoomReset(view->map.get());
}
BENCHMARK_CAPTURE(BM_MapViewTerrainZoomedOut, 1024x768_32bit, 1024, 768, 32)->Unit(benchmark::kMillisecond);
