// SPDX-License-Identifier: GPL-3.0-or-later
// Raising and lowering with limits and the slope rule, planing, castle and harbour flattening.
#include <algorithm>
#include <cstdlib>

#include "editor/EditorFixture.h"

using editortest::makeView;
using editortest::setHeight;

namespace {

// Largest height difference between any vertex and its six neighbours.
int steepestSlope(const MapData& map) {
    int steepest = 0;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            for (int k = NB_UL; k <= NB_LR; ++k) {
                // neighbourAt() wraps, so slopes across the map's edges count too. Starting at
                // NB_UL leaves out the vertex itself.
                GridPos n = neighbourAt(map.width, map.height, x, y, k);
                int d = std::abs(int(map.at(x, y).h) - int(map.at(n.x, n.y).h));
                if (d > steepest) steepest = d;
            }
    return steepest;
}

// The slope rule as its recursive definition reads, for comparison with the tool.
void recursiveStep(MapData& map, int x, int y, int direction, int maxHeight, int minHeight) {
    MapVertex& v = map.at(x, y);
    const int step = heightStep;
    // The limits are tested on z, which is the height above 10 times the step. With maxHeight 20 a
    // vertex stops at 10 steps, and 50 steps is height 60, a ceiling no setting can lift. A
    // blocked vertex returns before any change, so the cascade ends there even if the slope stays
    // steep.
    if (direction > 0 && (v.z >= step * (maxHeight - 10) || v.z >= step * 50)) return;
    if (direction < 0 && (v.z <= step * (minHeight - 10) || v.z <= -10 * step)) return;
    // The checks above keep the height within the byte: a vertex at 0 is never lowered, and one at
    // 60 is never raised.
    v.h = uint8_t(v.h + direction);
    v.z += direction * step;
    v.y -= direction * step;
    updateVertexVectorsAround(map, x, y);
    for (int k = NB_UL; k <= NB_LR; ++k) {
        GridPos n = neighbourAt(map.width, map.height, x, y, k);
        // Both values are read afresh for each neighbour, because the call for an earlier
        // neighbour may already have moved this one.
        const int z = map.at(x, y).z, nz = map.at(n.x, n.y).z;
        // The comparison is strict: a difference of five units is allowed. Raising 15 to 16 beside
        // a 10 gives six, so the 10 follows to 11. Each call moves a vertex by one unit, so a
        // steeper slope is eased but not removed.
        if (direction > 0 ? nz < z - 5 * step : nz > z + 5 * step)
            recursiveStep(map, n.x, n.y, direction, maxHeight, minHeight);
    }
    // Build values and shading are redone after the recursion, so inner calls finish theirs before
    // outer ones. The comparison with the tool includes both fields, so this order belongs to the
    // reference.
    for (int k = 0; k < NEIGHBOURHOOD_RADIUS2; ++k) {
        GridPos p = neighbourAt(map.width, map.height, x, y, k);
        computeBuildValue(map, p.x, p.y);
        computeShading(map, p.x, p.y);
    }
}

}  // namespace

TEST(RaiseLower, OneUnitWithinTheLimits) {
    struct LimitCase {
        bool raise;
        int height, minHeight, maxHeight;
        int expect;
    };
    // A maxHeight of 255 still stops at 60. Limits that already exclude the height only block the
    // move: 10 with maxHeight 0 stays 10, and 30 with minHeight 60 is not lifted towards it.
    const LimitCase cases[] = {
        {true, 20, 0, 20, 20},  {true, 19, 0, 20, 20}, {true, 60, 0, 60, 60},  {true, 60, 0, 255, 60},
        {true, 59, 0, 255, 60}, {true, 10, 0, 0, 10},  {false, 5, 5, 60, 5},   {false, 6, 5, 60, 5},
        {false, 0, 0, 60, 0},   {false, 1, 0, 60, 0},  {false, 30, 60, 60, 30},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.raise ? "raise " : "lower ") << c.height << " within "
                                          << c.minHeight << ".." << c.maxHeight);
        auto view = makeView(32, 32);
        // Neighbours at the same height, so the slope rule stays out of it.
        for (auto& v : view->map->vertices) {
            v.h = uint8_t(c.height);
            vertexPosition(*view->map, v.column, v.row);
        }
        view->minHeight = uint8_t(c.minHeight);
        view->maxHeight = uint8_t(c.maxHeight);
        // This has to be a copy, since the tool edits the record in place.
        const MapVertex before = view->map->at(7, 9);
        if (c.raise)
            view->raiseVertex(7, 9);
        else
            view->lowerVertex(7, 9);
        const MapVertex& after = view->map->at(7, 9);
        EXPECT_EQ(c.expect, after.h);
        // The move is 1, 0 or -1. From 19 to 20 it is 1, so z grows by 5 and y shrinks by 5.
        const int moved = c.expect - c.height;
        EXPECT_EQ(before.z + 5 * moved, after.z) << "z follows h by one height step";
        EXPECT_EQ(before.y - 5 * moved, after.y) << "y moves against z";
    }
}

TEST(RaiseLower, SlopeRulePullsNeighboursAlongAtEveryEdge) {
    // One vertex lies inside the map and three lie in corners, where some neighbours are on the
    // opposite edges. Rows of both parities occur.
    for (const GridPos& p : {GridPos{20, 21}, GridPos{0, 0}, GridPos{31, 31}, GridPos{0, 31}}) {
        for (bool raise : {true, false}) {
            SCOPED_TRACE(::testing::Message() << (raise ? "raise" : "lower") << " (" << p.x << ", " << p.y << ")");
            auto view = makeView(32, 32);
            // Five steps from 10 reach 15 or 5, which the slope rule still allows. The sixth makes
            // the difference six, so the neighbours move to 11 or 9, and the ring beyond is only
            // one unit away and stays.
            for (int n = 0; n < 6; ++n) raise ? view->raiseVertex(p.x, p.y) : view->lowerVertex(p.x, p.y);
            const MapData& map = *view->map;
            EXPECT_EQ(raise ? 16 : 4, map.at(p.x, p.y).h);
            for (int k = NB_UL; k <= NB_LR; ++k) {
                GridPos n = neighbourAt(map.width, map.height, p.x, p.y, k);
                EXPECT_EQ(raise ? 11 : 9, map.at(n.x, n.y).h) << "neighbour " << k;
            }
            int moved = 0;
            for (const MapVertex& v : map.vertices) moved += v.h != 10;
            EXPECT_EQ(7, moved) << "only the vertex and its six neighbours moved";
            EXPECT_EQ(5, steepestSlope(map));
        }
    }
}

TEST(RaiseLower, WorkListGivesTheResultOfTheRecursiveRule) {
    // Rough random ground makes long, branching cascades whose order shows in the result.
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        auto view = makeView(24, 24);
        std::srand(seed);
        // Heights from 0 to 60 are set without the slope rule, so neighbours can start far more
        // than five apart.
        for (auto& v : view->map->vertices) setHeight(*view, v.column, v.row, std::rand() % 61);
        editortest::refresh(*view);
        // The copy is taken after the refresh, so both maps start with the same derived values.
        MapData reference = *view->map;
        for (int n = 0; n < 300; ++n) {
            const int x = std::rand() % 24, y = std::rand() % 24;
            const bool raise = std::rand() % 2 == 0;
            // The limits change at every step, minHeight between 0 and 7 and maxHeight between 52
            // and 60, so some vertices already lie outside them when a cascade arrives.
            view->minHeight = uint8_t(std::rand() % 8);
            view->maxHeight = uint8_t(52 + std::rand() % 9);
            raise ? view->raiseVertex(x, y) : view->lowerVertex(x, y);
            recursiveStep(reference, x, y, raise ? 1 : -1, view->maxHeight, view->minHeight);
            // An ASSERT stops at the first difference, as later steps would only build on it.
            ASSERT_TRUE(editortest::sameVertices(reference, *view->map)) << "after step " << n;
        }
    }
}

TEST(RaiseLower, HugeMapAtTheExtremeLimitsFinishesWithGentleSlopes) {
    auto view = makeView(1024, 1024);
    MapData& map = *view->map;
    // Ramps from 0 to 60 and back, five units per column and seamless across the edge:
    // every lift or cut on a ramp cascades all the way along it.
    for (auto& v : map.vertices) {
        // Columns 0 to 12 climb from 0 to 60, columns 12 to 20 stay at 60, and column 31 is back
        // at 5 beside the next 0.
        const int phase = v.column % 32;
        setHeight(*view, v.column, v.row, 5 * std::min({12, phase, 32 - phase}));
    }
    ASSERT_EQ(5, steepestSlope(map));
    editortest::refresh(*view);
    editortest::FakeSeam seam(1000);
    editortest::primeToolClock(*view);
    view->cursorSize = 10;
    view->shapeCursor();
    view->toolHeld = true;

    struct Press {
        int mode, minHeight, maxHeight, x, y;
    };
    // With minHeight 60 and maxHeight 0 neither direction can move anything, so the castle tool
    // must give up by itself. With both at 0 ground can only go down, with both at 60 only up.
    const Press presses[] = {
        {ModeRaise, 0, 60, 100, 100},   {ModeLower, 0, 60, 1020, 1023}, {ModeRaise, 0, 60, 0, 0},
        {ModeLower, 0, 60, 512, 2},     {ModeRaise, 60, 0, 300, 300},   {ModeLower, 60, 0, 600, 600},
        {ModeCastle, 60, 0, 12, 40},    {ModeHarbour, 0, 0, 700, 41},  {ModeCastle, 60, 60, 24, 40},
        {ModePlane, 0, 60, 400, 900},
    };
    for (const Press& p : presses) {
        view->mode = p.mode;
        view->minHeight = uint8_t(p.minHeight);
        view->maxHeight = uint8_t(p.maxHeight);
        view->cursorVertexX = p.x;
        view->cursorVertexY = p.y;
        // The cells have to be moved to the new cursor vertex before the tool runs.
        view->placeCursor();
        for (int frame = 0; frame < 15; ++frame) {
            // 20 ms is well past the throttle, so each of the 15 frames applies the tool.
            seam::advanceTicks(20);
            view->applyTool();
        }
    }
    EXPECT_LE(steepestSlope(map), 5);
    int lowest = 255, highest = 0;
    // Heights are unsigned bytes, so one that slipped below 0 would show up as 255 in the maximum.
    for (const MapVertex& v : map.vertices) {
        lowest = std::min<int>(lowest, v.h);
        highest = std::max<int>(highest, v.h);
    }
    EXPECT_EQ(0, lowest);
    EXPECT_EQ(60, highest);
}

TEST(Plane, LevelsActiveCellsTowardsTheirAverage) {
    auto view = makeView(64, 64);
    const GridPos cells[] = {{5, 5}, {20, 5}, {40, 20}};
    setHeight(*view, 40, 20, 13);
    editortest::refresh(*view);
    editortest::activateOnly(*view, {cells[0], cells[1], cells[2]});
    // The heights 10, 10 and 13 average 11, and each cell moves one unit towards that, giving 11,
    // 11 and 12. Their sum of 34 again counts as an average of 11, so the last cell follows, and
    // the third pass finds nothing to do.
    const int expected[][3] = {{11, 11, 12}, {11, 11, 11}, {11, 11, 11}};
    for (const auto& row : expected) {
        view->plane();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(row[k], view->map->at(cells[k].x, cells[k].y).h) << "cell " << k;
    }
}

// An average over no cells would divide by zero, so plane() has to cope with a count of zero.
TEST(Plane, NoActiveCellChangesNothing) {
    auto view = makeView(32, 32);
    setHeight(*view, 10, 10, 15);
    editortest::refresh(*view);
    editortest::activateOnly(*view, {});
    const MapData before = *view->map;
    view->plane();
    EXPECT_TRUE(editortest::sameVertices(before, *view->map));
}

TEST(Castle, FlattensTheGroundABuildingNeeds) {
    struct CastleCase {
        const char* name;
        int entry;  // neighbourhood entry given another height
        int height;
        int expect;
    };
    // The tolerance depends on the place. The lower-right neighbour may be one higher or three
    // lower than the centre, the left one up to three higher, the upper-left one up to three
    // lower, and the outer ring two either way. Whatever lies beyond is moved just to the
    // tolerance, so 14 on the left becomes 13.
    const CastleCase cases[] = {
        {"flat ground", NB_SELF, 10, 10},
        {"lower-right two higher", NB_LR, 12, 11},
        {"lower-right one higher stays", NB_LR, 11, 11},
        {"lower-right four lower", NB_LR, 6, 7},
        {"left four higher", NB_L, 14, 13},
        {"left three higher stays", NB_L, 13, 13},
        {"upper-left four lower", NB_UL, 6, 7},
        {"ring three higher", 8, 13, 12},
        {"ring three lower", 16, 7, 8},
        {"ring two higher stays", 12, 12, 12},
    };
    for (const CastleCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeView(32, 32);
        const GridPos p = neighbourAt(32, 32, 9, 9, c.entry);
        setHeight(*view, p.x, p.y, c.height);
        editortest::refresh(*view);
        view->flattenForCastle(9, 9);
        EXPECT_EQ(c.expect, view->map->at(p.x, p.y).h);
        // The surroundings are fitted to the centre, which keeps its own height.
        EXPECT_EQ(10, view->map->at(9, 9).h);
    }
}

TEST(Castle, EndsWhenALimitStopsTheLoop) {
    struct StuckCase {
        const char* name;
        int centre, around, minHeight, maxHeight;
    };
    // In each case the surroundings are ten units off the centre and would have to move, but the
    // limit refuses every step. A loop that waits for the heights to fit, without noticing that
    // nothing moved, would never end.
    const StuckCase cases[] = {
        {"raise blocked by maxHeight", 30, 20, 0, 20},
        {"lower blocked by minHeight", 10, 20, 20, 60},
        {"raise blocked at 60 under a higher vertex", 70, 60, 0, 255},
    };
    for (const StuckCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeView(32, 32);
        for (auto& v : view->map->vertices) setHeight(*view, v.column, v.row, c.around);
        setHeight(*view, 9, 9, c.centre);
        editortest::refresh(*view);
        view->minHeight = uint8_t(c.minHeight);
        view->maxHeight = uint8_t(c.maxHeight);
        const MapData before = *view->map;
        view->flattenForCastle(9, 9);
        EXPECT_TRUE(editortest::sameVertices(before, *view->map));
    }
}

TEST(Castle, HarbourMarksComeAndGo) {
    struct MarkCase {
        bool harbour;
        uint8_t texture, expect;
    };
    // The harbour mark is the bit 0x40 on top of the texture: 0x08 becomes 0x48, and marking it
    // again changes nothing. Texture 0x05 takes no mark. The castle tool turns 0x52 back into 0x12
    // but leaves 0x4B alone, so having the bit is not enough for it to be removed.
    const MarkCase cases[] = {
        {true, 0x08, 0x48},  {true, 0x05, 0x05},  {true, 0x48, 0x48}, {true, 0x00, 0x40}, {true, 0x12, 0x52},
        {false, 0x48, 0x08}, {false, 0x52, 0x12}, {false, 0x05, 0x05}, {false, 0x08, 0x08}, {false, 0x4B, 0x4B},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.harbour ? "harbour" : "castle") << " on 0x" << std::hex
                                          << int(c.texture));
        auto view = makeView(32, 32);
        view->map->at(9, 9).rsuTexture = c.texture;
        const uint8_t usd = view->map->at(9, 9).usdTexture;
        c.harbour ? view->flattenForHarbour(9, 9) : view->flattenForCastle(9, 9);
        EXPECT_EQ(c.expect, view->map->at(9, 9).rsuTexture);
        EXPECT_EQ(usd, view->map->at(9, 9).usdTexture) << "only the RSU triangle carries the mark";
    }
}
