// A map wider than 32767 vertices draws, far along its width, what its narrow equivalent
// draws: the same ground, the same border strips and light.
#include <gtest/gtest.h>

#include <memory>

#include "render/TerrainFixture.h"
#include "render/TerrainRenderer.h"
#include "render/VertexGeometry.h"
#include "support/AppHarness.h"

using namespace terraintest;

namespace {

constexpr int PERIOD = 40, ROWS = 4;

// Textures that change every few columns (border strips everywhere) on gentle slopes.
std::unique_ptr<MapData> stripedMap(int width) {
    auto map = makeMap(width, ROWS);
    const uint8_t textures[] = {0, 1, 3, 4, 9, 10, 11, 12, 13, 14, 18};
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < width; ++c) {
            const int x = c % PERIOD;
            MapVertex& v = map->at(c, r);
            v.rsuTexture = textures[(x / 3 + r) % 11];
            v.usdTexture = textures[(x / 4 + 2 * r) % 11];
            setHeight(*map, c, r, 9 + (x * 3 + r) % 4);
        }
    return map;
}

SurfacePtr drawAt(MapEditorView& view, int scrollX) {
    SurfacePtr s(makeSurface(400, 120, 32));
    drawTerrain(s.get(), *view.map, scrollX, 0, s->w, s->h, view);
    return s;
}

}  // namespace

TEST(WideMapDraw, ColumnsPast32767LookLikeTheNarrowMap) {
    AppHarness harness;
    TerrainPictures pictures;
    ViewPtr wide = makeView(stripedMap(40000), 400, 120);
    ViewPtr narrow = makeView(stripedMap(PERIOD), 400, 120);
    wide->computeDerivedValues();
    narrow->computeDerivedValues();
    const int tw = triangleWidth;
    // Column 35520 is a whole number of periods in, and 35535-35549 lie in the view.
    for (int column : {35520, 39960}) {
        SCOPED_TRACE(column);
        const int offset = 10 * tw;
        SurfacePtr got = drawAt(*wide, column * tw + offset);
        SurfacePtr expected = drawAt(*narrow, offset);
        EXPECT_EQ("", firstDifference(expected.get(), got.get()));
    }
}
