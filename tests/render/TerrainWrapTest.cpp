// The map is a torus: a view across any edge or corner must show what a map without edges
// would show there. The reference is the same map repeated 3 x 3 times and drawn well inside,
// where no wrapping is involved; its middle copy is the whole-map picture.
#include <gtest/gtest.h>

#include <sstream>

#include "render/TerrainFixture.h"
#include "render/TerrainRenderer.h"
#include "render/VertexGeometry.h"
#include "support/AppHarness.h"

using namespace terraintest;

namespace {

constexpr int W = 24, H = 32;

// Varied heights (within two units of NormalNull, so no triangle folds over) and textures. The rows and columns next to the seams share one texture:
// triangles on both sides of a seam are drawn in a different order than in the repeated
// map, and where they overlap on their common edge only equal colours make that invisible.
std::unique_ptr<MapData> makeTorusMap(uint8_t type) {
    auto map = makeMap(W, H, 8, type);
    const uint8_t textures[] = {0, 1, 3, 4, 9, 10, 11, 12, 13, 14, 18};
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) {
            setHeight(*map, c, r, 8 + int(next() % 5));
            MapVertex& v = map->at(c, r);
            const bool seamBand = c < 2 || c >= W - 2 || r < 2 || r >= H - 2;
            if (!seamBand) {
                v.rsuTexture = textures[(c / 3 + r / 2) % 11];
                v.usdTexture = textures[(c / 3 + r / 2 + (c % 2)) % 11];
            }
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

// Border strips reach up to five pixels beyond their triangle; at the view's own edges a strip
// of a triangle that lies just outside the view is missing. Those edges are not compared.
constexpr int MARGIN = 6;

void putRgb(SDL_Surface* s, int x, int y, uint32_t rgb) {
    reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = rgb;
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
        {"bottom on the map's bottom", 400, ph - vh - 2 * MARGIN},
        {"top-left corner", -100, -50},
        {"top-right corner", pw - vw + 60, -30},
        {"bottom-left corner", -40, ph - vh + 70},
        {"bottom-right corner", pw - 100, ph - 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr view = drawView(*torus, c.x, c.y, vw + 2 * MARGIN, vh + 2 * MARGIN);
        SurfacePtr got(makeSurface(vw, vh, 32)), expected(makeSurface(vw, vh, 32));
        for (int y = 0; y < vh; ++y)
            for (int x = 0; x < vw; ++x) {
                const int mx = ((c.x + MARGIN + x) % pw + pw) % pw, my = ((c.y + MARGIN + y) % ph + ph) % ph;
                putRgb(expected.get(), x, y, rgbPixel(whole.get(), mx, my));
                putRgb(got.get(), x, y, rgbPixel(view.get(), x + MARGIN, y + MARGIN));
            }
        EXPECT_EQ(firstDifference(expected.get(), got.get()), "") << "scroll " << c.x << ", " << c.y;
    }
}

INSTANTIATE_TEST_SUITE_P(BothShadingModes, TerrainWrap, ::testing::Values(32, 8),
                         [](const auto& info) { return "depth" + std::to_string(info.param); });
