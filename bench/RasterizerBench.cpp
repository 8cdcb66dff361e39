// SPDX-License-Identifier: GPL-3.0-or-later
// A full 1024 x 768 screen tiled with terrain-sized triangles (56 x 28, both triangles of every
// vertex), drawn by each trigon operation, next to SDL_gfx's texturedPolygon filling the same
// triangles with the same texture and a memset of the same screen.
#include <SDL.h>
#include <SDL_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ShadingTable.h"
#include "render/Rasterizer.h"

namespace {

constexpr int SCREEN_W = 1024, SCREEN_H = 768;
constexpr int TRIANGLE_W = 56, TRIANGLE_H = 28;
constexpr double SCREEN_PIXELS = double(SCREEN_W) * SCREEN_H;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct Corner {
    Sint16 x, y, sx, sy;
    Sint32 light;      // 16.16 factor
    Uint16 tableLight; // shading byte * 256
};

struct Triangle {
    Corner c[3];
};

Surface makeSurface(int depth, int w, int h) {
    Surface s(depth == 8
                  ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0)
                  : SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0));
    if (depth == 8) {
        SDL_Color colors[256];
        for (int i = 0; i < 256; ++i) colors[i] = {Uint8(i), Uint8(i * 3), Uint8(255 - i), 0};
        SDL_SetColors(s.get(), colors, 0, 256);
    }
    return s;
}

// One scene per depth: the screen, a 256 x 256 texture picture and the triangles covering
// the screen, as the terrain lays them out (odd rows shifted by half a triangle).
struct Scene {
    Surface screen, texture;
    // The texture with a colour key that (nearly) no texel has: texturedPolygon fills with a
    // keyed picture about twice as fast as with a plain one, though it draws the same.
    Surface keyedTexture;
    std::vector<Triangle> triangles;
    ShadingTable table;
    Uint32 keys[5] = {0x376F, 0x3773, 0x336F, 0x3367, 0x2B6F};

    explicit Scene(int depth)
        : screen(makeSurface(depth, SCREEN_W, SCREEN_H)), texture(makeSurface(depth, 256, 256)) {
        unsigned state = 12345;
        auto next = [&] { return (state = state * 1103515245u + 12345u) >> 8; };
        for (int y = 0; y < 256; ++y) {
            Uint8* row = static_cast<Uint8*>(texture->pixels) + y * texture->pitch;
            for (int x = 0; x < 256; ++x) {
                if (depth == 8)
                    row[x] = Uint8(next());
                else
                    reinterpret_cast<Uint32*>(row)[x] = next() & 0xFFFFFF;
            }
        }
        keyedTexture.reset(SDL_ConvertSurface(texture.get(), texture->format, SDL_SWSURFACE));
        if (keyedTexture) SDL_SetColorKey(keyedTexture.get(), SDL_SRCCOLORKEY, depth == 8 ? 0 : 0x010203);
        texture->format->colorkey = 0xFFFFFFFF;
        for (int r = 0; r < 256; ++r)
            for (int i = 0; i < 256; ++i) table.rows[r][i] = Uint8((i * r) >> 6);

        const int cellX[] = {0, 48, 96, 144}, cellY[] = {0, 48, 96, 144};
        auto vertex = [&](int col, int row, int sx, int sy) {
            const unsigned h = unsigned(col * 7919 + row * 104729);
            Corner c;
            c.x = Sint16(col * TRIANGLE_W + (row & 1) * TRIANGLE_W / 2);
            c.y = Sint16(row * TRIANGLE_H);
            c.sx = Sint16(sx);
            c.sy = Sint16(sy);
            c.light = Sint32(40000 + h % 60000);
            c.tableLight = Uint16((30 + h % 60) * 256);
            return c;
        };
        for (int row = -1; row <= SCREEN_H / TRIANGLE_H; ++row) {
            for (int col = -1; col <= SCREEN_W / TRIANGLE_W; ++col) {
                const unsigned h = unsigned(col * 31 + row * 17 + 1000);
                const int cx = cellX[h % 4], cy = cellY[(h / 4) % 4];
                // Lower neighbours: LL and LR; an odd row's lower row starts half a cell left.
                const int lowLeft = (row & 1) ? col : col - 1;
                const Corner x = vertex(col, row, cx + 17, cy);
                const Corner ll = vertex(lowLeft, row + 1, cx, cy + 30);
                const Corner lr = vertex(lowLeft + 1, row + 1, cx + 35, cy + 30);
                triangles.push_back({{x, ll, lr}});
                // USD: LR, X, R with the same picture triangle upside down.
                Corner apex = vertex(lowLeft + 1, row + 1, cx + 17, cy);
                Corner top = vertex(col, row, cx, cy + 30);
                Corner right = vertex(col + 1, row, cx + 35, cy + 30);
                triangles.push_back({{apex, top, right}});
            }
        }
    }
};

Scene& scene(int depth) {
    static Scene scene8(8), scene32(32);
    return depth == 8 ? scene8 : scene32;
}

enum class Kind { Textured, Faded, Table, FadedKeys, TableKeys, Gfx, GfxKeyed, Memset };

void drawScreen(Kind kind, Scene& s) {
    SDL_Surface* d = s.screen.get();
    SDL_Surface* t = s.texture.get();
    if (kind == Kind::Memset) {
        std::memset(d->pixels, 0x5A, size_t(d->pitch) * d->h);
        return;
    }
    for (const Triangle& tri : s.triangles) {
        const Corner& a = tri.c[0];
        const Corner& b = tri.c[1];
        const Corner& c = tri.c[2];
        switch (kind) {
            case Kind::Textured:
                sge_TexturedTrigon(d, a.x, a.y, b.x, b.y, c.x, c.y, t, a.sx, a.sy, b.sx, b.sy,
                                   c.sx, c.sy);
                break;
            case Kind::Faded:
                sge_FadedTexturedTrigon(d, a.x, a.y, b.x, b.y, c.x, c.y, t, a.sx, a.sy, b.sx,
                                        b.sy, c.sx, c.sy, a.light, b.light, c.light);
                break;
            case Kind::Table:
                sge_PreCalcFadedTexturedTrigon(d, a.x, a.y, b.x, b.y, c.x, c.y, t, a.sx, a.sy,
                                               b.sx, b.sy, c.sx, c.sy, a.tableLight, b.tableLight,
                                               c.tableLight, &s.table);
                break;
            case Kind::FadedKeys:
                sge_FadedTexturedTrigonColorKeys(d, a.x, a.y, b.x, b.y, c.x, c.y, t, a.sx, a.sy,
                                                 b.sx, b.sy, c.sx, c.sy, a.light, b.light,
                                                 c.light, s.keys, 5);
                break;
            case Kind::TableKeys:
                sge_PreCalcFadedTexturedTrigonColorKeys(
                    d, a.x, a.y, b.x, b.y, c.x, c.y, t, a.sx, a.sy, b.sx, b.sy, c.sx, c.sy,
                    a.tableLight, b.tableLight, c.tableLight, &s.table, s.keys, 5);
                break;
            case Kind::Gfx:
            case Kind::GfxKeyed: {
                const Sint16 vx[3] = {a.x, b.x, c.x}, vy[3] = {a.y, b.y, c.y};
                texturedPolygon(d, vx, vy, 3, kind == Kind::Gfx ? t : s.keyedTexture.get(), a.sx - a.x,
                                a.sy - a.y);
                break;
            }
            case Kind::Memset: break;
        }
    }
    benchmark::ClobberMemory();
}

double cpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// CPU seconds per screen of a reference kind, measured once per run: the best of twenty
// batches of at least 20 ms each, short enough that some fall between the bursts of other work
// on a shared machine, which slow the memset far more than the rasterizer.
double baselineSeconds(Kind kind, int depth) {
    static std::map<std::pair<Kind, int>, double> measured;
    const auto key = std::make_pair(kind, depth);
    auto found = measured.find(key);
    if (found != measured.end()) return found->second;
    Scene& s = scene(depth);
    double best = 1e9;
    for (int batch = 0; batch < 20; ++batch) {
        int calls = 0;
        const double start = cpuSeconds();
        double elapsed = 0;
        do {
            drawScreen(kind, s);
            ++calls;
            elapsed = cpuSeconds() - start;
        } while (elapsed < 0.02);
        best = std::min(best, elapsed / calls);
    }
    return measured[key] = best;
}

// Runs the benchmark loop and reports, from its own CPU time, nanoseconds per screen pixel.
template <class Draw>
double timedLoop(benchmark::State& state, Draw&& draw) {
    const double start = cpuSeconds();
    for (auto _ : state) draw();
    const double perScreen = (cpuSeconds() - start) / double(state.iterations());
    state.counters["ns_per_px"] = perScreen * 1e9 / SCREEN_PIXELS;
    return perScreen;
}

void BM_Screen(benchmark::State& state, Kind kind, int depth) {
    Scene& s = scene(depth);
    const bool rasterizer = kind != Kind::Gfx && kind != Kind::GfxKeyed && kind != Kind::Memset;
    const double gfx = rasterizer ? baselineSeconds(Kind::Gfx, depth) : 0;
    const double gfxKeyed = rasterizer ? baselineSeconds(Kind::GfxKeyed, depth) : 0;
    const double memsetTime = rasterizer ? baselineSeconds(Kind::Memset, depth) : 0;
    const double perScreen = timedLoop(state, [&] { drawScreen(kind, s); });
    if (!rasterizer) return;
    // How many times faster than texturedPolygon, and how many memsets of the screen it costs.
    state.counters["gfx_speedup"] = gfx / perScreen;
    state.counters["gfx_keyed_speedup"] = gfxKeyed / perScreen;
    state.counters["memset_ratio"] = perScreen / memsetTime;
}

// The start-up splash: a 640 x 480 picture stretched over the whole screen.
void BM_SplashStretch(benchmark::State& state, int depth) {
    Scene& s = scene(depth);
    Surface picture = makeSurface(depth, 640, 480);
    picture->format->colorkey = 0xFFFFFFFF;
    timedLoop(state, [&] {
        sge_TexturedRect(s.screen.get(), 0, 0, SCREEN_W - 1, 0, 0, SCREEN_H - 1, SCREEN_W - 1,
                         SCREEN_H - 1, picture.get(), 0, 0, 639, 0, 0, 479, 639, 479);
        benchmark::ClobberMemory();
    });
}

#define SCREEN_BENCH(name, kind)                                              \
    BENCHMARK_CAPTURE(BM_Screen, name##_32bit, kind, 32)->Unit(benchmark::kMicrosecond); \
    BENCHMARK_CAPTURE(BM_Screen, name##_8bit, kind, 8)->Unit(benchmark::kMicrosecond)

SCREEN_BENCH(memset, Kind::Memset);
SCREEN_BENCH(gfx_texturedPolygon, Kind::Gfx);
SCREEN_BENCH(gfx_texturedPolygon_keyed, Kind::GfxKeyed);
SCREEN_BENCH(sge_TexturedTrigon, Kind::Textured);
SCREEN_BENCH(sge_FadedTexturedTrigon, Kind::Faded);
SCREEN_BENCH(sge_PreCalcFadedTexturedTrigon, Kind::Table);
SCREEN_BENCH(sge_FadedTexturedTrigonColorKeys, Kind::FadedKeys);
SCREEN_BENCH(sge_PreCalcFadedTexturedTrigonColorKeys, Kind::TableKeys);
BENCHMARK_CAPTURE(BM_SplashStretch, sge_TexturedRect_32bit, 32)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SplashStretch, sge_TexturedRect_8bit, 8)->Unit(benchmark::kMicrosecond);

}  // namespace
