// Which rows and columns the terrain walk visits for a view near or across the map's edges.
#include <gtest/gtest.h>

#include "render/TerrainFixture.h"
#include "render/TerrainRenderer.h"
#include "render/VertexGeometry.h"

using namespace terraintest;

namespace {

struct SweepCase {
    const char* name;
    int scrollX, scrollY;
    bool rows, columns;  // wrapped sweeps expected
    SweepRange wrappedRows, wrappedColumns;
};

std::string describe(const SweepRange& r) {
    return "rows " + std::to_string(r.firstRow) + ".." + std::to_string(r.lastRow) + ", columns " +
           std::to_string(r.firstColumn) + ".." + std::to_string(r.lastColumn);
}

}  // namespace

// A 64 x 64 map at normal zoom: 3584 x 1792 pixels; the view is 800 x 600.
TEST(TerrainSweeps, WrappedRowsAndColumnsFollowTheScrollPosition) {
    auto map = makeMap(64, 64);
    ASSERT_EQ(map->pixelWidth, 3584u);
    ASSERT_EQ(map->pixelHeight, 1792u);
    const SweepCase cases[] = {
        // well inside: scrollX >= TW, right edge inside, scrollY > 2 TH, bottom < pixelHeight - 8 TH
        {"inside", 1000, 300, false, false, {}, {}},
        {"scrollX -100", -100, 300, false, true, {}, {8, 40, 61, 63}},
        {"scrollX 0", 0, 300, false, true, {}, {8, 40, 62, 63}},
        {"scrollX below TW", 30, 300, false, true, {}, {8, 40, 62, 63}},
        {"past the right edge", 3000, 300, false, true, {}, {8, 40, 0, 4}},
        {"scrollY -60", 1000, -60, true, false, {60, 63, 16, 33}, {}},
        {"past the bottom", 1000, 1300, true, false, {0, 11, 16, 33}, {}},
        {"scrollY at 2 TH", 1000, 56, true, false, {61, 63, 16, 33}, {}},
        {"near the bottom", 1000, 1000, true, false, {0, 8, 16, 33}, {}},
        {"corner", -100, -60, true, true, {60, 63, 0, 13}, {0, 27, 61, 63}},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SweepPlan plan = planSweeps(*map, c.scrollX, c.scrollY, 800, 600);
        EXPECT_TRUE(plan.active[0]);
        EXPECT_EQ(plan.active[1], c.rows);
        EXPECT_EQ(plan.active[2], c.columns);
        EXPECT_EQ(plan.active[3], c.rows && c.columns);
        if (c.rows) {
            EXPECT_EQ(describe(plan.sweeps[1]), describe(c.wrappedRows));
        }
        if (c.columns) {
            EXPECT_EQ(describe(plan.sweeps[2]), describe(c.wrappedColumns));
        }
        if (c.rows && c.columns) {
            const SweepRange both{c.wrappedRows.firstRow, c.wrappedRows.lastRow, c.wrappedColumns.firstColumn,
                                  c.wrappedColumns.lastColumn};
            EXPECT_EQ(describe(plan.sweeps[3]), describe(both));
        }
    }
}

TEST(TerrainSweeps, ViewRangeHasMarginsForLiftedVertices) {
    auto map = makeMap(64, 64);
    const SweepPlan plan = planSweeps(*map, 1000, 300, 800, 600);
    // Two rows above, eight below, one column either side.
    EXPECT_EQ(describe(plan.sweeps[0]), describe(SweepRange{8, 40, 16, 33}));
    // Near the top the first row stops at 0.
    EXPECT_EQ(planSweeps(*map, 1000, 20, 800, 600).sweeps[0].firstRow, 0);
}
