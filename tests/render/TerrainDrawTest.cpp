// SPDX-License-Identifier: GPL-3.0-or-later
// What the terrain renderer puts on screen: texture choice, shading, winter ice, border
// strips, overlays, animation, and the edge cases of the wrapped view.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "render/Seam.h"
#include "data/PictureStore.h"
#include "render/TerrainFixture.h"
#include "render/TerrainRenderer.h"
#include "render/VertexGeometry.h"
#include "support/AppHarness.h"

using namespace terraintest;

namespace {

// 32-bit colour of palette index k scaled by a light factor, as the faded spans compute it.
uint32_t scaled(int k, int32_t light) {
    const uint32_t c = paletteColour(k);
    auto ch = [light](uint32_t v) {
        int64_t s = int64_t(v) * light / 65536;
        return uint32_t(s < 0 ? 0 : s > 255 ? 255 : s);
    };
    return ch(c >> 16) << 16 | ch((c >> 8) & 0xFF) << 8 | ch(c & 0xFF);
}

// The texture index a pixel was drawn from, undoing the shading: at 8 bits the greenland table
// shifts indices by 2 * (shading - 64), at 32 bits the colour is scaled by `light`. -1 if none fits.
int sourceIndex(SDL_Surface* s, int x, int y, int shading, int32_t light) {
    if (s->format->BytesPerPixel == 1) return (int(rawPixel(s, x, y)) - 2 * (shading - 64)) & 0xFF;
    const uint32_t rgb = rgbPixel(s, x, y);
    for (int k = 0; k < 256; ++k)
        if (scaled(k, light) == rgb) return k;
    return -1;
}

class TerrainDraw : public ::testing::Test {
protected:
    void SetUp() override { terrainAnimation = TerrainAnimation(); }

    SurfacePtr draw(MapEditorView& view, int scrollX, int scrollY, int w, int h) {
        SurfacePtr s(makeSurface(w, h, view.colourDepth));
        drawTerrain(s.get(), *view.map, scrollX, scrollY, w, h, view);
        return s;
    }

    AppHarness harness;
    TerrainPictures pictures;
};

// Vertex X = (3, 2) on a flat 8 x 8 map drawn from (0, 0): X at (196, 56), LL (168, 84),
// LR (224, 84), R (252, 56).
constexpr int RSU_X = 196, RSU_Y = 75;  // centroid of RSU(X)
constexpr int USD_X = 224, USD_Y = 65;  // centroid of USD(X)

}  // namespace

TEST_F(TerrainDraw, TextureByteChoosesSourceAndWhetherItIsShaded) {
    struct Case {
        uint8_t byte;
        int lo, hi;  // texture indices the source triangle covers
        bool shaded;
    } cases[] = {
        {0x45, WATER_BASE, WATER_BASE + 39, true},        // water with the harbour mark: shaded
        {5, WATER_BASE, WATER_BASE + 39, false},          // plain water: never shaded
        {6, WATER_BASE, WATER_BASE + 39, true},           {19, WATER_BASE, WATER_BASE + 39, true},
        {16, REGION16_BASE, REGION16_BASE + 39, false},   {0x50, REGION16_BASE, REGION16_BASE + 39, true},
        {0x48, cellIndex(1, 2), cellIndex(1, 2), true},   {0xC0, cellIndex(1, 0), cellIndex(1, 0), true},
        {0xC4, cellIndex(1, 0), cellIndex(1, 0), true},   {7, cellIndex(1, 0), cellIndex(1, 0), true},
        {0x81, cellIndex(3, 0), cellIndex(3, 0), true},   {17, cellIndex(3, 0), cellIndex(3, 0), true},
        {14, cellIndex(0, 3), cellIndex(0, 3), true},     {18, cellIndex(1, 3), cellIndex(1, 3), true},
        {13, cellIndex(3, 1), cellIndex(3, 1), true},     {0, cellIndex(0, 2), cellIndex(0, 2), true},
    };
    for (int depth : {32, 8}) {
        for (const Case& c : cases) {
            std::ostringstream name;
            name << "depth " << depth << ", byte 0x" << std::hex << int(c.byte);
            SCOPED_TRACE(name.str());
            auto map = makeMap(8, 8);
            for (MapVertex& v : map->vertices) v.i = 32768, v.shading = 96;
            map->at(3, 2).rsuTexture = map->at(3, 2).usdTexture = c.byte;
            auto view = makeView(std::move(map), 448, 224, depth);
            SurfacePtr s = draw(*view, 0, 0, 448, 224);
            for (auto [x, y] : {std::pair{RSU_X, RSU_Y}, std::pair{USD_X, USD_Y}}) {
                const int k = c.shaded ? sourceIndex(s.get(), x, y, 96, 32768) : sourceIndex(s.get(), x, y, 64, 65536);
                EXPECT_TRUE(k >= c.lo && k <= c.hi) << "at (" << x << ", " << y << ") source index " << k
                                                    << ", expected " << c.lo << ".." << c.hi;
            }
        }
    }
}

TEST_F(TerrainDraw, CornerOrderDecidesWhichTextureByteIsUsed) {
    auto view = makeView(makeMap(8, 8), 200, 100);
    MapVertex apex, left, right;
    apex.rsuTexture = 12, apex.usdTexture = 13;
    left.rsuTexture = 9, left.usdTexture = 10;
    right.rsuTexture = right.usdTexture = 0;
    for (MapVertex* v : {&apex, &left, &right}) v->i = FLAT_LIGHT;
    struct Case {
        const char* name;
        int apexY, baseY;
        int expected;
    } cases[] = {
        {"corner 1 above corner 2: RSU byte of corner 1", 20, 60, cellIndex(2, 1)},
        {"corner 1 below corner 2: USD byte of corner 2", 60, 20, cellIndex(3, 2)},
    };
    terrainPass = PASS_TEXTURES;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr s(makeSurface(200, 100, 32));
        apex.x = 100, apex.y = c.apexY;
        left.x = 70, left.y = c.baseY;
        right.x = 130, right.y = c.baseY;
        drawTriangle(s.get(), *view->map, *view, 0, 0, 200, 100, apex, left, right);
        EXPECT_EQ(indexAt(s.get(), 100, (c.apexY + 2 * c.baseY) / 3), c.expected);
    }
}

TEST_F(TerrainDraw, BothShadingModesUseTheirOwnLightValue) {
    // Light factors drive the 32-bit view, shading bytes and the landscape's table the 8-bit
    // view; each mode ignores the other's value.
    for (int depth : {32, 8}) {
        for (uint8_t type : {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(7)}) {
            SCOPED_TRACE("depth " + std::to_string(depth) + ", type " + std::to_string(type));
            auto map = makeMap(8, 8, 9, type);
            for (MapVertex& v : map->vertices) v.i = depth == 32 ? 98304 : 65536, v.shading = depth == 8 ? 100 : 64;
            auto view = makeView(std::move(map), 448, 224, depth);
            SurfacePtr s = draw(*view, 0, 0, 448, 224);
            const int tableType = type <= 2 ? type : 0;  // unknown types use the greenland table
            if (depth == 32)
                EXPECT_EQ(rgbPixel(s.get(), RSU_X, RSU_Y), scaled(cellIndex(2, 2), 98304));
            else
                EXPECT_EQ(int(rawPixel(s.get(), RSU_X, RSU_Y)), cellIndex(2, 2) + (2 + tableType) * (100 - 64));
        }
    }
}

TEST_F(TerrainDraw, WinterIceShowsMovingWaterThroughItsKeyColours) {
    for (int depth : {32, 8}) {
        for (uint8_t type : {uint8_t(2), uint8_t(0)}) {
            SCOPED_TRACE("depth " + std::to_string(depth) + ", type " + std::to_string(type));
            terrainAnimation = TerrainAnimation();
            auto view = makeView(makeMap(8, 8, 8, type), 448, 224, depth);
            view->map->at(3, 2).rsuTexture = 2;
            auto sample = [&] {
                SurfacePtr s = draw(*view, 0, 0, 448, 224);
                std::vector<int> indices;
                for (int y = RSU_Y - 3; y <= RSU_Y + 3; ++y)
                    for (int x = RSU_X - 5; x <= RSU_X + 5; ++x) indices.push_back(indexAt(s.get(), x, y));
                return indices;
            };
            const std::vector<int> first = sample();
            int water = 0, ice = 0, key = 0;
            for (int k : first) {
                if (k >= WATER_BASE && k < WATER_BASE + 40) ++water;
                else if (k == cellIndex(0, 0)) ++ice;
                else if (k == ICE_KEY_INDEX || k == -1) ++key;  // a 32-bit key pixel has no palette index
            }
            EXPECT_GT(ice, 20);
            if (type == 2) {
                EXPECT_GT(water, 20) << "no water under the ice";
                EXPECT_EQ(key, 0);
                seam::advanceTicks(171);
                EXPECT_NE(sample(), first) << "the water under the ice does not move";
            } else {
                EXPECT_EQ(water, 0);
                EXPECT_GT(key, 20) << "greenland draws the key colours as they are";
            }
        }
    }
}

TEST_F(TerrainDraw, BorderStripsGoIntoTheLosersTriangle) {
    // The edge between RSU(X) and USD(X) at y = 70 runs through x = 210; the probes lie three
    // pixels inside either triangle, within a strip's five pixels.
    constexpr int LEFT = 207, RIGHT = 213, Y = 70;
    constexpr int none = -1;
    auto expectSide = [](int got, int border, int texture, const char* side) {
        if (border != none)
            EXPECT_EQ(got, BORDER_BASE + border) << side;
        else if (texture >= 0)
            EXPECT_EQ(got, texture) << side;
        else
            EXPECT_LT(got, BORDER_BASE) << side;
    };
    struct Case {
        uint8_t rsu, usd;
        int leftBorder, rightBorder;  // border rectangle 0..4 expected, or none
        int leftTexture, rightTexture;  // texture index where no strip is expected; -1: any texture
    } cases[] = {
        {2, 8, none, 0, -1, 0},                                  // 2 wins: strip into the 8 on the right
        {8, 2, 0, none, 0, -1},                                  // and into the 8 on the left
        {8, 9, none, none, cellIndex(1, 2), cellIndex(2, 2)},    // both light ground: none
        {5, 0, 3, none, 0, cellIndex(0, 2)},                     // a later group beats water
        {14, 4, 2, none, 0, cellIndex(1, 0)},
        {1, 12, none, none, cellIndex(0, 1), cellIndex(2, 1)},   // both meadow: none
        {0x48, 0x4A, none, none, cellIndex(1, 2), cellIndex(3, 2)},
        {20, 21, none, none, cellIndex(3, 0), cellIndex(3, 0)},  // in no group: none
        {18, 0x52, none, 1, cellIndex(1, 3), 0},                 // same group: the first side wins
        {3, 0x4E, 2, none, 0, cellIndex(0, 3)},
    };
    for (int depth : {32, 8}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("depth " + std::to_string(depth) + ", bytes " + std::to_string(c.rsu) + " / " +
                         std::to_string(c.usd));
            auto view = makeView(makeMap(8, 8), 448, 224, depth);
            view->map->at(3, 2).rsuTexture = c.rsu;
            view->map->at(3, 2).usdTexture = c.usd;
            SurfacePtr s = draw(*view, 0, 0, 448, 224);
            const int left = indexAt(s.get(), LEFT, Y), right = indexAt(s.get(), RIGHT, Y);
            expectSide(left, c.leftBorder, c.leftTexture, "left of the edge");
            expectSide(right, c.rightBorder, c.rightTexture, "right of the edge");
        }
    }
}

TEST_F(TerrainDraw, OverlaysAtEveryVertexAndOnlyOverlaysWithBordersOff) {
    constexpr uint32_t OBJECT = 0xABCDEF;
    setSolidPicture(2853, 1, 1, OBJECT);  // landscape object 0xC8 / 1
    for (bool borders : {true, false}) {
        SCOPED_TRACE(borders ? "borders on" : "borders off");
        auto map = makeMap(16, 16);
        for (MapVertex& v : map->vertices) v.objectInfo = 0xC8, v.objectType = 1;
        map->at(5, 4).rsuTexture = 2;  // a strip on the left of its edge to USD(5, 4)
        auto view = makeView(std::move(map), 300, 200);
        view->bordersVisible = borders;
        SurfacePtr s = draw(*view, 100, 50, 300, 200);

        std::set<std::pair<int, int>> vertices;
        for (const MapVertex& v : view->map->vertices) {
            const int x = v.x - 100, y = v.y - 50;
            if (x >= 0 && x < 300 && y >= 0 && y < 200) vertices.insert({x, y});
        }
        ASSERT_FALSE(vertices.empty());
        std::string wrong;
        for (int y = 0; y < 200 && wrong.empty(); ++y)
            for (int x = 0; x < 300 && wrong.empty(); ++x)
                if ((rgbPixel(s.get(), x, y) == OBJECT) != (vertices.count({x, y}) == 1))
                    wrong = "at (" + std::to_string(x) + ", " + std::to_string(y) + ")" +
                            (vertices.count({x, y}) ? ": no overlay on the vertex" : ": overlay off any vertex");
        EXPECT_EQ(wrong, "");
        // X = (5, 4) at (308, 112); the edge to its USD triangle at y = 126 runs through x = 322.
        EXPECT_EQ(indexAt(s.get(), 322 - 100 + 3, 126 - 50), borders ? BORDER_BASE : cellIndex(1, 2));
    }
}

TEST_F(TerrainDraw, AnimationCountersStepAfterTheirIntervals) {
    struct Step {
        uint32_t now;
        int terrainFrame, objectFrame;
    } steps[] = {
        {1000, 0, 0},  // the first triangle only starts the clocks
        {1030, 0, 0},  // 30 ms is not more than 30
        {1031, 0, 1}, {1100, 0, 2}, {1170, 0, 3}, {1171, 1, 3},
        {1341, 1, 4},  // 170 ms after the last terrain step: not yet
        {1342, 2, 4},
    };
    TerrainAnimation a;
    for (const Step& s : steps) {
        a.advance(s.now);
        EXPECT_EQ(a.terrainFrame, s.terrainFrame) << "at " << s.now;
        EXPECT_EQ(a.objectFrame, s.objectFrame) << "at " << s.now;
    }
    a.terrainFrame = 14, a.objectFrame = 7;
    a.advance(5000);
    EXPECT_EQ(a.terrainFrame, 0);
    EXPECT_EQ(a.objectFrame, 0);
}

TEST_F(TerrainDraw, WaterMovesWithTheTerrainFrame) {
    auto view = makeView(makeMap(8, 8, 5), 448, 224);
    auto probe = [&] {
        SurfacePtr s = draw(*view, 0, 0, 448, 224);
        return indexAt(s.get(), RSU_X, RSU_Y);
    };
    const int start = probe();
    seam::advanceTicks(170);
    EXPECT_EQ(probe(), start) << "moved before 170 ms had passed";
    seam::advanceTicks(1);
    const int moved = probe();
    EXPECT_NE(moved, start);
    EXPECT_EQ(terrainAnimation.terrainFrame, 1);
    // The source slides one pixel left and down per frame: x - y falls by 2.
    EXPECT_EQ((start - WATER_BASE - (moved - WATER_BASE) + 40) % 40, 2);
}

// scrollY = 0 with row 0 below NormalNull: the triangles between the last row and row 0
// lie beyond pixelHeight and are moved up to fill the top of the view.
TEST_F(TerrainDraw, SunkenFirstRowIsCoveredByTheLastRowFromAbove) {
    auto map = makeMap(24, 32);
    for (int c = 0; c < 24; ++c) {
        setHeight(*map, c, 0, 7);  // 15 pixels below its baseline
        map->at(c, 31).rsuTexture = map->at(c, 31).usdTexture = 1;
    }
    auto view = makeView(std::move(map), 320, 240);
    SurfacePtr s = draw(*view, 300, 0, 320, 240);
    for (int x = 0; x < 320; x += 10)
        for (int y = 0; y < 10; ++y) ASSERT_EQ(indexAt(s.get(), x, y), cellIndex(0, 1)) << "at (" << x << ", " << y << ")";
}

// scrollX = -100 on a 64-column map: the map's right edge shows at the view's left.
TEST_F(TerrainDraw, NegativeScrollShowsTheRightEdgeOnTheLeft) {
    auto map = makeMap(64, 64);
    for (int r = 0; r < 64; ++r) map->at(63, r).rsuTexture = map->at(63, r).usdTexture = 3;
    auto view = makeView(std::move(map), 320, 240);
    SurfacePtr s = draw(*view, -100, 300, 320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_NE(rgbPixel(s.get(), x, y), 0u) << "nothing drawn at (" << x << ", " << y << ")";
    // RSU of (63, 11): apex at x = 3584 - 3584 = 0 + 100 on screen, y = 308 - 300.
    EXPECT_EQ(indexAt(s.get(), 100, 30), cellIndex(2, 0));
}

TEST_F(TerrainDraw, MissingOrTooSmallTextureDrawsOnlyOverlays) {
    setSolidPicture(2853, 1, 1, 0xABCDEF);
    auto map = makeMap(8, 8);
    map->at(3, 2).objectInfo = 0xC8, map->at(3, 2).objectType = 1;
    auto view = makeView(std::move(map), 448, 224);
    setSolidPicture(2670, 100, 100, 0x123456);  // smaller than the source triangles reach
    SurfacePtr s = draw(*view, 0, 0, 448, 224);
    EXPECT_EQ(rgbPixel(s.get(), RSU_X, RSU_Y), 0u);
    EXPECT_EQ(rgbPixel(s.get(), 196, 56), 0xABCDEFu);
}

TEST_F(TerrainDraw, DrawsAtAndPastTheEdgesOfATinySurfaceAndOnTinyMaps) {
    // Under the sanitizers: nothing is written outside a 3 x 2 surface, whatever the scroll,
    // and maps of one or two columns or rows are walked without leaving their vertices.
    setSolidPicture(2853, 40, 40, 0xABCDEF, 20, 20);
    for (auto [w, h] : {std::pair{4, 4}, std::pair{1, 2}, std::pair{2, 1}, std::pair{3, 2}}) {
        auto view = makeView(makeMap(w, h, 2, 2), 3, 2, 32);
        for (MapVertex& v : view->map->vertices) v.objectInfo = 0xC8, v.objectType = 1, v.resource = 0x47;
        for (int depth : {32, 8}) {
            view->colourDepth = depth;
            for (int sx : {-300, -1, 0, 1, 100, 223, 224}) {
                for (int sy : {-300, -1, 0, 1, 50, 111, 112}) {
                    SurfacePtr s = draw(*view, sx, sy, 3, 2);
                    ASSERT_TRUE(s);
                }
            }
        }
    }
}
