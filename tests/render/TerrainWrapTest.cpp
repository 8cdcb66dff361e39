// SPDX-License-Identifier: GPL-3.0-or-later
// The map is a torus: a view across any edge or corner must show what a map without edges
// would show there. The reference is the same map repeated 3 x 3 times and drawn well inside,
// where no wrapping is involved; its middle copy is the whole-map picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

#include "render/TerrainFixture.h"
#include "render/TerrainRenderer.h"
#include "render/VertexGeometry.h"
#include "support/AppHarness.h"

using namespace terraintest;

namespace {

constexpr int W = 24, H = 32;

// Varied heights (within two units of NormalNull, so no triangle folds over) and textures,
// right up to the seams.
std::unique_ptr<MapData> makeTorusMap(uint8_t type) {
    auto map = makeMap(W, H, 8, type);
    const uint8_t textures[] = {0, 1, 3, 4, 9, 10, 11, 12, 13, 14, 18};
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) {
            setHeight(*map, c, r, 8 + int(next() % 5));
            MapVertex& v = map->at(c, r);
            v.rsuTexture = textures[(c / 3 + r / 2) % 11];
            v.usdTexture = textures[(c / 3 + r / 2 + (c % 2)) % 11];
        }
    return map;
}

std::unique_ptr<MapData> repeatMap(const MapData& m) {
    auto big = makeMap(3 * W, 3 * H, 8, m.type);
    for (int r = 0; r < 3 * H; ++r)
        for (int c = 0; c < 3 * W; ++c) {
            MapVertex& v = big->at(c, r);
            const MapVertex& src = m.at(c % W, r % H);
            v.rsuTexture = src.rsuTexture;
            v.usdTexture = src.usdTexture;
            setHeight(*big, c, r, src.h);
        }
    return big;
}

SurfacePtr drawView(MapEditorView& view, int scrollX, int scrollY, int w, int h) {
    SurfacePtr s(makeSurface(w, h, view.colourDepth));
    drawTerrain(s.get(), *view.map, scrollX, scrollY, w, h, view);
    return s;
}

class TerrainWrap : public ::testing::TestWithParam<int> {
protected:
    AppHarness harness;
    TerrainPictures pictures;
};

}  // namespace

TEST_P(TerrainWrap, ViewAcrossEveryEdgeMatchesTheWholeMapPicture) {
    const int depth = GetParam();
    auto torus = makeView(makeTorusMap(0), 0, 0, depth);
    const int pw = int(torus->map->pixelWidth), ph = int(torus->map->pixelHeight);
    auto repeated = makeView(repeatMap(*torus->map), 0, 0, depth);
    SurfacePtr whole = drawView(*repeated, pw, ph, pw, ph);

    const int vw = 320, vh = 240;
    struct Case {
        const char* name;
        int x, y;
    } cases[] = {
        {"inside", 500, 300},
        {"left of the map", -100, 300},
        {"left, small", -10, 300},
        {"origin", 0, 0},
        {"below one triangle", 30, 20},
        {"at two rows", 300, 56},
        {"above the map", 400, -60},
        {"past the right edge", pw - vw + 40, 300},
        {"past the bottom", 400, ph - vh + 50},
        {"near the bottom", 400, ph - vh - 100},
        {"bottom on the map's bottom", 400, ph - vh},
        {"top-left corner", -100, -50},
        {"top-right corner", pw - vw + 60, -30},
        {"bottom-left corner", -40, ph - vh + 70},
        {"bottom-right corner", pw - 100, ph - 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr view = drawView(*torus, c.x, c.y, vw, vh);
        SurfacePtr got(makeSurface(vw, vh, 32)), expected(makeSurface(vw, vh, 32));
        for (int y = 0; y < vh; ++y)
            for (int x = 0; x < vw; ++x) {
                const int mx = ((c.x + x) % pw + pw) % pw, my = ((c.y + y) % ph + ph) % ph;
                putRgb(expected.get(), x, y, rgbPixel(whole.get(), mx, my));
                putRgb(got.get(), x, y, rgbPixel(view.get(), x, y));
            }
        EXPECT_EQ(firstDifference(expected.get(), got.get()), "") << "scroll " << c.x << ", " << c.y;
    }
}

INSTANTIATE_TEST_SUITE_P(BothShadingModes, TerrainWrap, ::testing::Values(32, 8),
                         [](const auto& info) { return "depth" + std::to_string(info.param); });

namespace {

// The sample map repeated `k` x `k` times, every vertex a copy with its derived values and
// its position moved by whole map sizes: its middle copies lie far from its own edges.
std::unique_ptr<MapData> repeatWithDerivedValues(const MapData& m, int k) {
    auto big = std::make_unique<MapData>();
    big->type = m.type;
    big->width = uint16_t(k * m.width);
    big->height = uint16_t(k * m.height);
    big->pixelWidth = uint32_t(k) * m.pixelWidth;
    big->pixelHeight = uint32_t(k) * m.pixelHeight;
    big->vertices.resize(size_t(big->width) * big->height);
    for (int r = 0; r < big->height; ++r)
        for (int c = 0; c < big->width; ++c) {
            MapVertex v = m.at(c % m.width, r % m.height);
            v.column = int16_t(c), v.row = int16_t(r);
            v.x += int32_t(c / m.width) * int32_t(m.pixelWidth);
            v.y += int32_t(r / m.height) * int32_t(m.pixelHeight);
            big->at(c, r) = v;
        }
    return big;
}

// Pixels whose raw values differ between two surfaces of one size and format.
int differingPixels(SDL_Surface* a, SDL_Surface* b) {
    const int bytes = a->format->BytesPerPixel;
    int count = 0;
    for (int y = 0; y < a->h; ++y) {
        const Uint8* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const Uint8* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        if (std::memcmp(pa, pb, size_t(a->w) * bytes) == 0) continue;
        for (int x = 0; x < a->w; ++x) count += std::memcmp(pa + x * bytes, pb + x * bytes, bytes) != 0;
    }
    return count;
}

void setZoomLevel(int level) {
    zoomReset(nullptr);
    for (int k = 5; k < level; ++k) zoomIn(nullptr);
    for (int k = 5; k > level; --k) zoomOut(nullptr);
}

class TerrainRepeat : public ::testing::TestWithParam<const char*> {};

}  // namespace

// Scrolled anywhere, across every edge and corner, and on maps smaller than the view, the view
// shows exactly what the endless plane of repeated maps shows there: terrain, strips, objects,
// resources, animals and build help, and no pixel of whatever the surface held before.
TEST_P(TerrainRepeat, ViewEqualsTheRepeatedMapEverywhere) {
    AppHarness harness;
    LOAD_GAME_DATA_OR_SKIP(harness);
    terrainAnimation = TerrainAnimation();
    MapEditorView torus;
    CapturedStdout quiet;
    ASSERT_TRUE(torus.openView(GetParam(), 32, 32, 0, 8, 4, 5));
    quiet.finish();
    torus.buildHelpVisible = true;

    // At the farthest zoom the view holds five times the triangles and three copies of the
    // smaller maps: a few places suffice there.
    const struct {
        int zoom, viewWidth, viewHeight;
        bool fewPlaces;
    } zooms[] = {{1, 800, 600, true}, {5, 400, 300, false}, {10, 320, 240, false}};
    for (const auto& z : zooms) {
        setZoomLevel(z.zoom);
        computeAllPositions(*torus.map);
        computeAllVertexVectors(*torus.map);
        const int pw = int(torus.map->pixelWidth), ph = int(torus.map->pixelHeight);
        const int vw = z.viewWidth, vh = z.viewHeight;
        // Enough copies that the view, placed one copy in from the top-left, stays inside.
        const int k = 3 + std::max((vw + pw - 1) / pw, (vh + ph - 1) / ph);
        MapEditorView repeated;
        repeated.map = repeatWithDerivedValues(*torus.map, k);
        repeated.buildHelpVisible = true;

        // Across each edge and corner, just inside them, and in the middle.
        std::vector<int> xs{-vw / 2, 3, pw - vw / 2}, ys{-vh / 2, 2, ph - vh / 2};
        if (!z.fewPlaces) {
            xs.insert(xs.end(), {-vw - 37, -11, (pw - vw) / 2, pw + 13});
            ys.insert(ys.end(), {-vh - 29, -7, (ph - vh) / 2, ph + 17});
        }
        for (int depth : {32, 8}) {
            torus.colourDepth = repeated.colourDepth = depth;
            SurfacePtr got(makeSurface(vw, vh, depth)), again(makeSurface(vw, vh, depth)),
                expected(makeSurface(vw, vh, depth));
            for (int sx : xs)
                for (int sy : ys) {
                    SCOPED_TRACE(std::string(GetParam()) + ", zoom " + std::to_string(z.zoom) + ", depth " +
                                 std::to_string(depth) + ", scroll " + std::to_string(sx) + ", " + std::to_string(sy));
                    SDL_FillRect(got.get(), nullptr, 0);
                    drawTerrain(got.get(), *torus.map, sx, sy, vw, vh, torus);
                    if (depth == 32) {  // the same triangles cover the view at either depth
                        SDL_FillRect(again.get(), nullptr, 0xFFFFFFFFu);
                        drawTerrain(again.get(), *torus.map, sx, sy, vw, vh, torus);
                        EXPECT_EQ(differingPixels(got.get(), again.get()), 0) << "pixels left from before the frame";
                    }

                    const int rx = ((sx % pw) + pw) % pw + pw, ry = ((sy % ph) + ph) % ph + ph;
                    SDL_FillRect(expected.get(), nullptr, 0);
                    drawTerrain(expected.get(), *repeated.map, rx, ry, vw, vh, repeated);
                    if (differingPixels(expected.get(), got.get()) != 0)
                        ADD_FAILURE() << firstDifference(expected.get(), got.get());
                }
        }
    }
    zoomReset(nullptr);
}

INSTANTIATE_TEST_SUITE_P(SampleMaps, TerrainRepeat,
                         ::testing::Values("WORLDS/insel.swd", "WORLDS/winter.swd", "WORLDS/canyon.swd",
                                           "WORLDS/kontinent.swd"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(7, name.size() - 11);
                         });

// Whatever the ground and the zoom, drawing the terrain writes every pixel of the view: where
// ground folds over, the gaps the rasterizer leaves come out black.
TEST(TerrainCoverage, NoPixelKeepsWhatTheSurfaceHeldBefore) {
    AppHarness harness;
    TerrainPictures pictures;
    uint32_t seed = 7;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int trial = 0; trial < 300; ++trial) {
        const int zoom = 1 + int(next() % 10), range = 1 + int(next() % 30);
        setZoomLevel(zoom);
        auto map = makeMap(24, 24, 8, 0);
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < 24; ++c) setHeight(*map, c, r, 10 + int(next() % range));
        auto view = makeView(std::move(map), 0, 0, trial % 2 ? 8 : 32);
        const int scrollX = int(next() % 2000) - 1000, scrollY = int(next() % 1000) - 500;
        SurfacePtr a(makeSurface(300, 200, view->colourDepth)), b(makeSurface(300, 200, view->colourDepth));
        SDL_FillRect(a.get(), nullptr, 0);
        SDL_FillRect(b.get(), nullptr, 0xFFFFFFFFu);
        drawTerrain(a.get(), *view->map, scrollX, scrollY, 300, 200, *view);
        drawTerrain(b.get(), *view->map, scrollX, scrollY, 300, 200, *view);
        EXPECT_EQ(differingPixels(a.get(), b.get()), 0)
            << "zoom " << zoom << ", heights 10.." << 9 + range << ", scroll " << scrollX << ", " << scrollY;
    }
    zoomReset(nullptr);
}
