// SPDX-License-Identifier: GPL-3.0-or-later
// Positions, normals, light factors and shading of the vertex grid, on the seams as inside.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "map/MapData.h"
#include "map/NewMap.h"
#include "render/VertexGeometry.h"

namespace {

// Checks the derived vertex values on small maps in three ways: against known numbers, against a
// whole-map recompute, and against the same landscape shifted across the seams. Tests start from
// flatMap or hillyMap, change heights, run the geometry functions and then compare. Setting a
// height updates only that vertex's position, so normals and light factors must be recomputed
// before they are compared. The zoom steps are global state shared by all maps, which is why the
// fixture resets them around each test.
std::unique_ptr<MapData> flatMap(int width, int height) {
    return std::unique_ptr<MapData>(createNewMap(width, height, 0, 8, 0, 8));
}

// Small deterministic generator for test heights.
struct Lcg {
    uint32_t state;
    // `range` must be 1..256: zero would divide by zero, and larger results would not fit the
    // byte. The upper half of the state is used because the low bits of such a generator repeat
    // after short periods.
    uint8_t next(int range) {
        state = state * 1664525u + 1013904223u;
        return uint8_t((state >> 16) % uint32_t(range));
    }
};

// The height is stored first because the position is computed from it.
void setHeight(MapData& map, int col, int row, int h) {
    map.at(col, row).h = uint8_t(h);
    vertexPosition(map, col, row);
}

// Heights 10..19: neighbours differ by up to 9, so every triangle is tilted its own way.
std::unique_ptr<MapData> hillyMap(int width, int height, uint32_t seed) {
    auto map = flatMap(width, height);
    Lcg rng{seed};
    // The fixed visiting order ties each vertex to one number of the sequence, so a seed always
    // gives the same landscape. Lighting is left to the caller.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) setHeight(*map, c, r, 10 + rng.next(10));
    return map;
}

// Stricter than comparing values: 0 and -0 count as different. Two results match only if their
// arithmetic agrees to the last bit.
bool sameBits(const float* a, const float* b) { return std::memcmp(a, b, 3 * sizeof(float)) == 0; }

std::string describe(const float* v) {
    char text[96];
    // Nine significant digits tell any two different floats apart, so vectors that fail sameBits
    // do not print alike.
    std::snprintf(text, sizeof text, "(%.9g, %.9g, %.9g)", v[0], v[1], v[2]);
    return text;
}

// Compares the derived lighting of two maps vertex by vertex; the maps may be shifted
// against each other by (dx, dy) so that a vertex near a seam is compared with one inside.
void expectSameLighting(const MapData& expected, const MapData& got, int dx = 0, int dy = 0) {
    for (int r = 0; r < expected.height; ++r) {
        for (int c = 0; c < expected.width; ++c) {
            const MapVertex& e = expected.at(c, r);
            // The remainder wraps the shifted vertex round the map: with width 7 and dx = 6,
            // column 3 is compared with column 2. Shifts must not be negative.
            const MapVertex& g = got.at((c + dx) % got.width, (r + dy) % got.height);
            SCOPED_TRACE(testing::Message() << "vertex (" << c << ", " << r << ")");
            EXPECT_TRUE(sameBits(e.flatVector, g.flatVector))
                << "flat " << describe(e.flatVector) << " vs " << describe(g.flatVector);
            EXPECT_TRUE(sameBits(e.vertexVector, g.vertexVector))
                << "vertex " << describe(e.vertexVector) << " vs " << describe(g.vertexVector);
            EXPECT_EQ(e.i, g.i);
        }
    }
}

// TearDown also runs after a failed ASSERT, so a test that stops halfway does not pass its zoom
// level on.
class VertexGeometry : public testing::Test {
protected:
    void SetUp() override { zoomReset(nullptr); }
    void TearDown() override { zoomReset(nullptr); }
};

TEST_F(VertexGeometry, FlatMapHasTheSameValuesOnEverySeamAsInside) {
    auto map = flatMap(8, 6);
    computeAllVertexVectors(*map);
    for (int r = 0; r < map->height; ++r) {
        for (int c = 0; c < map->width; ++c) {
            computeShading(*map, c, r);
            const MapVertex& v = map->at(c, r);
            SCOPED_TRACE(testing::Message() << "vertex (" << c << ", " << r << ")");
            // Odd rows sit half a triangle further right. Vertex (7, 1) therefore has x = 56 + 392
            // = 448, exactly the map's pixel width.
            EXPECT_EQ(v.x, (r % 2 == 0 ? 28 : 56) + 56 * c);
            EXPECT_EQ(v.y, 28 * r);
            EXPECT_EQ(v.z, 0);
            // Compared as values: the cross product of a flat triangle gives -0 in x.
            for (const float* n : {v.flatVector, v.vertexVector}) {
                EXPECT_TRUE(n[0] == 0.0f && n[1] == 0.0f && n[2] == 1.0f) << describe(n);
            }
            // The same number LightFactorTable expects for the normal (0, 0, 1).
            EXPECT_EQ(v.i, 68756);
            EXPECT_EQ(v.shading, 64);
        }
    }
    EXPECT_EQ(map->pixelWidth, 8u * 56);
    EXPECT_EQ(map->pixelHeight, 6u * 28);
}

// Moving the whole landscape by whole rows pairs and columns must move its lighting with it:
// a triangle across a seam is lit exactly like the same triangle inside the map.
TEST_F(VertexGeometry, LightingMovesWithTheLandscapeAcrossSeams) {
    const int w = 7, h = 6;
    auto original = hillyMap(w, h, 12345);
    computeAllVertexVectors(*original);
    // Every dy is even, since an odd one would put even rows on odd ones, which are offset by half
    // a triangle, and change the shape of the ground. Shifting by w - 1 or h - 2 equals moving one
    // column left or two rows up.
    const struct {
        int dx, dy;
    } shifts[] = {{1, 0}, {w - 1, 0}, {0, 2}, {0, h - 2}, {3, 4}};
    for (const auto& s : shifts) {
        SCOPED_TRACE(testing::Message() << "shift (" << s.dx << ", " << s.dy << ")");
        auto shifted = flatMap(w, h);
        // Only heights are carried over; the lighting is computed afresh at the new place, so
        // nothing is copied that the comparison should prove.
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) setHeight(*shifted, (c + s.dx) % w, (r + s.dy) % h, original->at(c, r).h);
        computeAllVertexVectors(*shifted);
        expectSameLighting(*original, *shifted, s.dx, s.dy);
    }
}

TEST_F(VertexGeometry, LocalRecomputeEqualsWholeMapRecompute) {
    const int w = 8, h = 6;
    // The flat cases raise a vertex inside, on each edge and in each corner. The hilly ones repeat
    // seam positions where neighbouring normals all differ, so a neighbour taken from the wrong
    // place shows up.
    const struct {
        int col, row;
        bool hilly;
    } cases[] = {
        {3, 2, false},     {0, 2, false},     {w - 1, 2, false}, {4, 0, false},     {4, h - 1, false},
        {0, 0, false},     {w - 1, 0, false}, {0, h - 1, false}, {w - 1, h - 1, false}, {0, 3, true},
        {w - 1, 3, true},  {2, 0, true},      {5, h - 1, true},  {w - 1, h - 1, true}, {0, 0, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "raised (" << k.col << ", " << k.row << ")" << (k.hilly ? " hilly" : ""));
        auto local = k.hilly ? hillyMap(w, h, 99) : flatMap(w, h);
        computeAllVertexVectors(*local);
        MapVertex& v = local->at(k.col, k.row);
        // Kept because `v` refers to the vertex in the map and changes with it.
        const int32_t y0 = v.y, z0 = v.z;
        // Raised the way the height tools raise: h, z and y together.
        v.h += 1;
        v.z += heightStep;
        v.y -= heightStep;
        // Comes after h, z and y have all changed, because the normals must reflect the raised
        // position.
        updateVertexVectorsAround(*local, k.col, k.row);
        // At zoom level 5 one height unit is 5 pixels. This also shows that the update did not
        // move the vertex a second time.
        EXPECT_EQ(v.y, y0 - 5);
        EXPECT_EQ(v.z, z0 + 5);

        // The full recompute runs on a copy; on `local` itself it would overwrite the results
        // under test.
        auto whole = std::make_unique<MapData>(*local);
        computeAllVertexVectors(*whole);
        expectSameLighting(*whole, *local);
    }
}

TEST_F(VertexGeometry, LightFactorTable) {
    float light[3] = {-10.0f, 5.0f, 0.5f};
    normalize(light);
    EXPECT_FLOAT_EQ(light[0], -0.893534f);
    EXPECT_FLOAT_EQ(light[1], 0.446767f);
    EXPECT_FLOAT_EQ(light[2], 0.0446767f);
    const float away[3] = {-light[0], -light[1], -light[2]};
    const float up[3] = {0, 0, 1};
    // All three values fit 65536 * (1 + 1.1 * d), cut toward zero, where d is the dot product of
    // the normal and the light. For `up`, d = 0.0446767 gives 68756; d = 1 gives 137625 and d = -1
    // gives -6553.
    const struct {
        const char* name;
        const float* normal;
        int32_t expected;
    } cases[] = {{"flat", up, 68756}, {"towards the light", light, 137625}, {"away from the light", away, -6553}};
    for (const auto& k : cases) EXPECT_EQ(lightFactor(k.normal), k.expected) << k.name;
}

TEST_F(VertexGeometry, NormalizeOfZeroVectorPointsUp) {
    float zero[3] = {0, 0, 0};
    // Dividing by the zero length would give NaN, so this input needs its own result. sameBits
    // also demands that x and y are +0.
    normalize(zero);
    const float up[3] = {0, 0, 1};
    EXPECT_TRUE(sameBits(zero, up)) << describe(zero);
    float v[3] = {3, 0, 4};
    normalize(v);
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_FLOAT_EQ(v[2], 0.8f);
}

TEST_F(VertexGeometry, ShadingFollowsTheNeighbourHeights) {
    // Vertex (4, 2) on an even row: UR (4, 1), LLL (2, 3), L2 (2, 2), L (3, 2).
    const struct {
        int col, row, h;
        int expected;
    } cases[] = {
        {4, 1, 11, 73},  // upper-right higher: 3 * 3 + 64
        {4, 2, 11, 73},  // the vertex itself
        {2, 3, 11, 55},  // left of lower-left higher
        {2, 2, 11, 61},  // two to the left
        {3, 2, 11, 58},  // left
        {4, 1, 60, 128}, // limited at the top
        {3, 2, 60, 0},   // and at the bottom
    };
    for (const auto& k : cases) {
        // A fresh map per case, so that raised vertices do not add up.
        auto map = flatMap(8, 6);
        setHeight(*map, k.col, k.row, k.h);
        computeShading(*map, 4, 2);
        EXPECT_EQ(map->at(4, 2).shading, k.expected) << "raised (" << k.col << ", " << k.row << ") to " << k.h;
    }
}

TEST_F(VertexGeometry, ShadingStaysInRangeOnAnyHeights) {
    auto map = flatMap(8, 6);
    Lcg rng{7};
    // All heights are set before any shading is computed, because each value depends on its
    // neighbours. Steps of 60 between neighbours push the sum far past both limits.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 8; ++c) setHeight(*map, c, r, rng.next(2) ? 60 : 0);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 8; ++c) {
            computeShading(*map, c, r);
            EXPECT_LE(map->at(c, r).shading, 128) << "vertex (" << c << ", " << r << ")";
        }
    }
}

TEST_F(VertexGeometry, ZoomLevelsAndLimits) {
    auto map = flatMap(8, 6);
    // Two units above the flat height 10, so z and y must change with heightStep at every level.
    setHeight(*map, 3, 3, 12);
    auto expectLevel = [&](int level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        EXPECT_EQ(heightStep, level);
        EXPECT_EQ(triangleWidth, 11 * level + 1);
        EXPECT_EQ(triangleHeight, 5 * level + 3);
        EXPECT_EQ(map->pixelWidth, 8u * triangleWidth);
        EXPECT_EQ(map->pixelHeight, 6u * triangleHeight);
        const MapVertex& v = map->at(3, 3);
        // Row 3 is odd, hence the full triangle width as offset. At level 6 the vertex has x = 67
        // + 201 = 268 and y = 99 - 12 = 87.
        EXPECT_EQ(v.x, triangleWidth + 3 * triangleWidth);
        EXPECT_EQ(v.z, 2 * level);
        EXPECT_EQ(v.y, 3 * triangleHeight - 2 * level);
        EXPECT_EQ(v.h, 12);
    };
    for (int level = 6; level <= 10; ++level) {
        zoomIn(map.get());
        expectLevel(level);
    }
    // Level 10 is the upper limit; a further step must leave both the globals and the map as they
    // are.
    zoomIn(map.get());
    expectLevel(10);
    for (int level = 9; level >= 1; --level) {
        zoomOut(map.get());
        expectLevel(level);
    }
    zoomOut(map.get());
    expectLevel(1);
    zoomReset(map.get());
    expectLevel(5);
    EXPECT_EQ(triangleWidth, 56);
    EXPECT_EQ(triangleHeight, 28);
}

TEST_F(VertexGeometry, LargestMapKeepsItsPixelSizeAtTheLargestZoom) {
    auto map = flatMap(1024, 1024);
    ASSERT_TRUE(map);
    // Without a map only the global steps change, so `map` keeps its level 5 positions while the
    // zoom reaches 10.
    for (int k = 0; k < 5; ++k) zoomIn(nullptr);
    zoomIn(map.get());  // at the limit: nothing changes, the map is not recomputed
    EXPECT_EQ(map->pixelWidth, 1024u * 56);
    zoomReset(nullptr);
    // Stops at level 9 so that the next call, given the map, is a real step and recomputes it at
    // level 10.
    for (int k = 0; k < 4; ++k) zoomIn(nullptr);
    zoomIn(map.get());
    EXPECT_EQ(triangleWidth, 111);
    // 1024 * 111 = 113664 does not fit in 16 bits, so pixel sizes and positions need wider types.
    EXPECT_EQ(map->pixelWidth, 1024u * 111);
    EXPECT_EQ(map->pixelHeight, 1024u * 53);
    EXPECT_EQ(map->at(1023, 1023).x, 111 + 1023 * 111);
    EXPECT_EQ(map->at(1023, 1023).y, 1023 * 53);
}

}  // namespace
