// SPDX-License-Identifier: GPL-3.0-or-later
// Maps wider or higher than 32767 vertices draw, far along their length, what their narrow
// equivalents draw: the same ground, the same border strips and light.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/TerrainFixture.h"
#include "render/TerrainRenderer.h"
#include "render/VertexGeometry.h"
#include "support/AppHarness.h"

using namespace terraintest;

namespace {

struct DrawCase {
    int width, height;
    int periodX, periodY;        // the narrow map, repeated; periods of rows are even or the whole height
    int farColumn, farRow;       // a whole number of periods in
};
const DrawCase CASES[] = {
    {40000, 4, 40, 4, 35520, 0},   // columns 35535-35549 in view
    {40000, 2, 40, 2, 39960, 0},
    {4, 40000, 4, 40, 0, 35520},
    {65535, 1, 51, 1, 65280, 0},
};

// Textures that change every few vertices (border strips everywhere) on gentle slopes.
std::unique_ptr<MapData> stripedMap(int width, int height, int periodX, int periodY) {
    auto map = makeMap(width, height);
    const uint8_t textures[] = {0, 1, 3, 4, 9, 10, 11, 12, 13, 14, 18};
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const int x = c % periodX, y = r % periodY;
            MapVertex& v = map->at(c, r);
            v.rsuTexture = textures[(x / 3 + y / 2) % 11];
            v.usdTexture = textures[(x / 4 + y) % 11];
            setHeight(*map, c, r, 9 + (x * 3 + y) % 4);
        }
    return map;
}

SurfacePtr drawAt(MapEditorView& view, int scrollX, int scrollY) {
    SurfacePtr s(makeSurface(400, 120, 32));
    drawTerrain(s.get(), *view.map, scrollX, scrollY, s->w, s->h, view);
    return s;
}

}  // namespace

TEST(WideMapDraw, FarColumnsAndRowsLookLikeTheNarrowMap) {
    AppHarness harness;
    TerrainPictures pictures;
    for (const DrawCase& d : CASES) {
        SCOPED_TRACE(std::to_string(d.width) + " x " + std::to_string(d.height));
        ViewPtr wide = makeView(stripedMap(d.width, d.height, d.periodX, d.periodY), 400, 120);
        ViewPtr narrow = makeView(stripedMap(d.periodX, d.periodY, d.periodX, d.periodY), 400, 120);
        wide->computeDerivedValues();
        narrow->computeDerivedValues();
        const int tw = triangleWidth, th = triangleHeight;
        // Away from the narrow map's own seams, where it wraps onto itself.
        const int offsetX = d.periodX > 20 ? (d.periodX / 2 - 3) * tw : 0;
        const int offsetY = d.periodY > 20 ? (d.periodY / 2 - 2) * th : 0;
        SurfacePtr got = drawAt(*wide, d.farColumn * tw + offsetX, d.farRow * th + offsetY);
        SurfacePtr expected = drawAt(*narrow, offsetX, offsetY);
        EXPECT_EQ("", firstDifference(expected.get(), got.get()));
    }
}
