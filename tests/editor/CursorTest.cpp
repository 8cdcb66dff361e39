// SPDX-License-Identifier: GPL-3.0-or-later
// The editing cursor: which vertices and triangles it covers, random activity, the placement
// of its cells with wrap-around, and picking the vertex under the pointer.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <tuple>
#include <utility>

#include "editor/EditorFixture.h"

using editortest::makeView;

namespace {

// dy and j of every cell in storage order.
std::vector<std::pair<int, int>> cellOffsets() {
    // Must match the order of `view->cursor`, because tests pair both by index. The 11 even rows
    // have 21 cells and the 10 odd rows 20, which makes 431. Odd rows are drawn 28 pixels further
    // right, so j from -10 to 9 spans -532 to 532 and stays centred on the cursor.
    std::vector<std::pair<int, int>> out;
    for (int dy = -10; dy <= 10; ++dy)
        for (int j = -10; j <= (dy % 2 == 0 ? 10 : 9); ++j) out.push_back({dy, j});
    return out;
}

// The counts follow from the shape. A hexagon of size n has 1 + 3n(n + 1) vertices, so 19 for n =
// 2, and 6n * n triangles, so 24. A square of size 2 has rows of 5, 4, 5, 4 and 5 vertices, 23 in
// all, and 7 triangles in each of the 4 strips between them. Size 0 is the exception, with one
// vertex and two triangles.
struct ShapeCase {
    int size;
    bool hexagon;
    int vertices;
    int triangles;
};

}  // namespace

TEST(CursorShape, CoversVerticesAndOnlyTrianglesWithAllCornersInside) {
    const ShapeCase cases[] = {
        {0, true, 1, 2},     {1, true, 7, 6},     {2, true, 19, 24},    {10, true, 331, 600},
        {0, false, 1, 2},    {1, false, 7, 6},    {2, false, 23, 28},   {10, false, 431, 780},
    };
    // At 64 x 64 the map is wider and higher than the 21-cell cursor, so two cells never stand for
    // the same vertex.
    auto view = makeView(64, 64);
    MapData& map = *view->map;
    for (const ShapeCase& c : cases) {
        for (int cursorRow : {10, 11}) {  // both row parities
            SCOPED_TRACE(::testing::Message() << "size " << c.size << (c.hexagon ? " hexagon" : " square")
                                              << ", cursor row " << cursorRow);
            view->cursorVertexX = 20;
            view->cursorVertexY = cursorRow;
            view->cursorSize = c.size;
            view->hexagonCursor = c.hexagon;
            // `placeCursor` provides the map coordinates and `shapeCursor` the active flags; the
            // checks below need both for the current row and size.
            view->placeCursor();
            view->shapeCursor();

            // A set of coordinates, so a vertex covered by two cells would count once and make the
            // total too small.
            std::set<std::pair<int, int>> covered;
            for (int k = 0; k < CURSOR_CELLS; ++k)
                if (view->cursor[k].vertexActive) covered.insert({view->cursor[k].x, view->cursor[k].y});
            EXPECT_EQ(c.vertices, int(covered.size()));
            auto inside = [&](GridPos p) { return covered.count({p.x, p.y}) > 0; };

            int triangles = 0;
            for (int k = 0; k < CURSOR_CELLS; ++k) {
                const CursorEntry& cell = view->cursor[k];
                triangles += cell.rsuActive + cell.usdActive;
                if (!cell.vertexActive) {
                    // Triangles belong to the cell of their upper or left vertex. If that vertex
                    // is not covered, neither triangle may be active.
                    EXPECT_FALSE(cell.rsuActive || cell.usdActive) << "uncovered cell " << k;
                    continue;
                }
                // Together with the cell's own vertex, the RSU triangle has the lower-left and
                // lower-right neighbours as corners, and the USD triangle the right and
                // lower-right ones.
                const GridPos lowerLeftCorner = lowerLeft(map.width, map.height, cell.x, cell.y);
                const GridPos lowerRightCorner = lowerRight(map.width, map.height, cell.x, cell.y);
                const GridPos rightCorner = rightOf(map.width, map.height, cell.x, cell.y);
                // A single-vertex cursor keeps both of its own triangles.
                const bool rsu = c.size == 0 || (inside(lowerLeftCorner) && inside(lowerRightCorner));
                const bool usd = c.size == 0 || (inside(rightCorner) && inside(lowerRightCorner));
                EXPECT_EQ(rsu, cell.rsuActive) << "RSU of (" << cell.x << ", " << cell.y << ")";
                EXPECT_EQ(usd, cell.usdActive) << "USD of (" << cell.x << ", " << cell.y << ")";
            }
            EXPECT_EQ(c.triangles, triangles);
        }
    }
}

TEST(CursorShape, RandomFlagsDrawFromTheGeneratorInCellOrder) {
    struct FlagCase {
        bool randomVertices, randomTriangles, paintRsu, paintUsd;
    };
    const FlagCase cases[] = {
        {true, false, true, true},  {false, true, false, false}, {false, true, true, false},
        {true, true, false, true},  {true, true, false, false},  {false, false, false, false},
    };
    auto view = makeView(64, 64);
    // The default hexagon at size 3 covers 1 + 3 * 3 * 4 = 37 vertices.
    view->cursorSize = 3;
    // The trimmed shape with every flag on: the mask the random draws are cut by.
    view->shapeCursor();
    // A copy, because each later `shapeCursor` call overwrites the flags in the view's cells.
    std::vector<CursorEntry> mask(view->cursor.get(), view->cursor.get() + CURSOR_CELLS);

    for (const FlagCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "randomVertices " << c.randomVertices << " randomTriangles "
                                          << c.randomTriangles << " paintRsu " << c.paintRsu << " paintUsd "
                                          << c.paintUsd);
        view->randomVertices = c.randomVertices;
        view->randomTriangles = c.randomTriangles;
        view->paintRsu = c.paintRsu;
        view->paintUsd = c.paintUsd;
        // The same seed is set again below, so the test can replay the numbers that `shapeCursor`
        // consumed.
        std::srand(77);
        view->shapeCursor();
        // The value that follows the shape's last draw. It marks how far the generator advanced
        // and is compared after the replay.
        const int nextAfterShape = std::rand();

        std::srand(77);
        for (int k = 0; k < CURSOR_CELLS; ++k) {
            const CursorEntry& cell = view->cursor[k];
            // Uncovered cells are skipped before any draw, so they must not use up a random
            // number.
            if (!mask[k].vertexActive) {
                EXPECT_FALSE(cell.vertexActive || cell.rsuActive || cell.usdActive) << "cell " << k;
                continue;
            }
            // The order within a cell is vertex, RSU, USD, and a draw happens only where the flags
            // call for one. Vertices alone at random take 37 draws for this cursor; with both
            // triangle kinds random as well it is 3 * 37 = 111.
            const bool vertex = c.randomVertices ? (std::rand() & 1) : true;
            // The short circuit matters: with `paintRsu` on, the triangle is active without a
            // draw.
            const bool rsu = c.paintRsu || (c.randomTriangles && (std::rand() & 1));
            const bool usd = c.paintUsd || (c.randomTriangles && (std::rand() & 1));
            EXPECT_EQ(vertex, cell.vertexActive) << "cell " << k;
            // The mask is applied after the draw, so a triangle trimmed off at the rim still uses
            // up its random value.
            EXPECT_EQ(rsu && mask[k].rsuActive, cell.rsuActive) << "cell " << k;
            EXPECT_EQ(usd && mask[k].usdActive, cell.usdActive) << "cell " << k;
        }
        // Equal only if the replay took exactly as many values as the shape did.
        EXPECT_EQ(std::rand(), nextAfterShape) << "the shape drew a different number of random values";
    }
}

TEST(CursorShape, RandomActivityIsDrawnAgainOnEveryMove) {
    editortest::FakeSeam seam;
    auto view = makeView(64, 64);
    // Snapshots the vertex flags by cell index, independent of where the cursor stands.
    auto pattern = [&] {
        std::vector<bool> out;
        for (int k = 0; k < CURSOR_CELLS; ++k) out.push_back(view->cursor[k].vertexActive);
        return out;
    };
    view->cursorSize = 5;
    view->shapeCursor();
    // The first move brings the cursor to the pointer; the second, to the same place, is the one
    // compared.
    view->onMouseMotion(400, 300, 0, 0);
    const std::vector<bool> fixed = pattern();
    view->onMouseMotion(400, 300, 0, 0);
    EXPECT_EQ(fixed, pattern()) << "without random activity a move keeps the pattern";

    view->randomVertices = true;
    // A fixed seed makes both random patterns repeatable, so the comparison below cannot fail by
    // chance from run to run.
    std::srand(5);
    view->onMouseMotion(400, 300, 0, 0);
    const std::vector<bool> first = pattern();
    view->onMouseMotion(400, 300, 0, 0);  // the same vertex again
    const std::vector<bool> second = pattern();
    EXPECT_NE(first, second);
    int active = 0;
    for (bool b : second) active += b;
    // Neither an empty nor a full pattern passes; the size 5 hexagon has 1 + 3 * 5 * 6 = 91
    // vertices.
    EXPECT_GT(active, 0);
    EXPECT_LT(active, 91) << "a 91-vertex cursor with every vertex active is no coin flip";
}

TEST(CursorCells, WrapAcrossEveryEdgeAndFollowTheCursorOnScreen) {
    auto view = makeView(64, 64);
    const MapData& map = *view->map;
    // The four corners, two cursors close to an edge and one well inside (5, 6). Rows of both
    // parities occur, and near the edges the 21 x 21 block has to wrap in one or both directions.
    const GridPos cursors[] = {{0, 0}, {63, 0}, {0, 63}, {63, 63}, {5, 62}, {60, 3}, {5, 6}};
    const auto offsets = cellOffsets();
    for (const GridPos& c : cursors) {
        SCOPED_TRACE(::testing::Message() << "cursor (" << c.x << ", " << c.y << ")");
        view->cursorVertexX = c.x;
        view->cursorVertexY = c.y;
        // The cursor's screen position has to be set before `placeCursor`, as the cells' screen
        // positions are checked relative to it.
        view->vertexScreenPosition(c.x, c.y, view->cursorScreenX, view->cursorScreenY);
        view->placeCursor();
        for (int k = 0; k < CURSOR_CELLS; ++k) {
            const int dy = offsets[k].first, j = offsets[k].second;
            // Compared with 0 and not with 1, because in C++ the remainder of a negative odd
            // number is -1.
            const bool oddRow = dy % 2 != 0;
            // Odd rows are drawn half a column to the right. Going from an odd row to an even one,
            // the vertex 28 pixels to the right therefore has a column number one higher. For
            // cursor (63, 63) the cell dy = 1, j = 0 is column 64, row 64, which wraps to (0, 0).
            const int shift = oddRow && c.y % 2 != 0 ? 1 : 0;
            const CursorEntry& cell = view->cursor[k];
            EXPECT_EQ(wrapIndex(c.x + j + shift, map.width), cell.x) << "cell " << k;
            EXPECT_EQ(wrapIndex(c.y + dy, map.height), cell.y) << "cell " << k;
            // Flat ground, scroll 0: cells keep their distance from the cursor on screen.
            EXPECT_EQ(view->cursorScreenX + 56 * j + (oddRow ? 28 : 0), cell.screenX) << "cell " << k;
            EXPECT_EQ(view->cursorScreenY + 28 * dy, cell.screenY) << "cell " << k;
        }
    }
}

// At the view's edges, and on a map smaller than the view, the cells lie around the cursor on
// screen, in the copy of the repeated map the pointer is over, not a map width away.
TEST(CursorCells, StayAroundTheCursorAtTheViewsEdges) {
    const auto offsets = cellOffsets();
    const struct {
        const char* name;
        int mapWidth, mapHeight, scrollX, scrollY, mouseX, mouseY;
    } cases[] = {
        {"top-left corner of the view", 64, 64, 1000, 600, 3, 3},
        {"bottom-right corner of the view", 64, 64, 1000, 600, 1020, 760},
        {"a map smaller than the view, second copy", 8, 8, 0, 0, 700, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeView(c.mapWidth, c.mapHeight);
        view->viewWidth = 1024, view->viewHeight = 768;
        view->scrollX = c.scrollX, view->scrollY = c.scrollY;
        // Picking also moves the cursor and places the cells, so no separate `placeCursor` call is
        // needed here.
        view->pickVertex(c.mouseX, c.mouseY);
        // On flat ground the nearest vertex is at most half a column, 28 pixels, away. The 8 x 8
        // map is 448 pixels wide, so at pointer x = 700 a position in the first copy would miss by
        // far more than that.
        EXPECT_LE(std::abs(view->cursorScreenX - c.mouseX), 28);
        EXPECT_LE(std::abs(view->cursorScreenY - c.mouseY), 28);
        for (int k = 0; k < CURSOR_CELLS; ++k) {
            const int dy = offsets[k].first, j = offsets[k].second;
            const bool oddRow = dy % 2 != 0;
            // The distances must hold even for cells that lie outside the view.
            EXPECT_EQ(view->cursorScreenX + 56 * j + (oddRow ? 28 : 0), view->cursor[k].screenX) << "cell " << k;
            EXPECT_EQ(view->cursorScreenY + 28 * dy, view->cursor[k].screenY) << "cell " << k;
        }
    }
}

TEST(PickVertex, TakesTheVertexDrawnNearestThePointer) {
    // A flat 64 x 64 map: vertex (c, r) is drawn at x = 28 + 56c (even r) or 56 + 56c (odd r),
    // y = 28r, less 5 pixels per height unit above 10.
    struct Lift {
        // Sets a single vertex, or all of them, to height h before the pick.
        int x, y, h;  // x -1: every vertex
    };
    struct PickCase {
        const char* name;
        int mouseX, mouseY, scrollX, scrollY;
        Lift lift;  // h 10: flat
        int expectX, expectY;
    };
    // The positions can be worked out by hand. Vertex (2, 6) raised to 30 is drawn at x = 140 and
    // y = 168 - 5 * 20 = 68, two pixels from the pointer at (140, 66). Pointer (84, 28) is 28
    // pixels from (1, 0), (0, 1), (1, 1) and (1, 2), and the tie goes to the topmost. Scrolled to
    // 3574, pointer x = 20 is map x 3594, which wraps to 10.
    const PickCase cases[] = {
        {"on vertex (0, 0) of an even row", 28, 0, 0, 0, {0, 0, 10}, 0, 0},
        {"27 pixels right of (1, 2)", 111, 56, 0, 0, {0, 0, 10}, 1, 2},
        {"29 pixels right of (1, 2) is nearer (2, 2)", 113, 56, 0, 0, {0, 0, 10}, 2, 2},
        {"on vertex (1, 3) of an odd row", 112, 84, 0, 0, {0, 0, 10}, 1, 3},
        {"equally near four vertices: the upper one", 84, 28, 0, 0, {0, 0, 10}, 1, 0},
        {"a vertex of a lower row lifted above the pointer", 140, 66, 0, 0, {2, 6, 30}, 2, 6},
        {"a lowered vertex below its row", 140, 106, 0, 0, {2, 2, 0}, 2, 2},
        {"high ground everywhere", 196, 74, 0, 0, {-1, 0, 40}, 3, 8},
        {"left of the map wraps to the last columns", 50, 30, -100, 0, {0, 0, 10}, 62, 1},
        {"above the map wraps to the last row", 300, 20, 0, -50, {0, 0, 10}, 4, 63},
        {"below the last row is row 0", 300, 1790, 0, 0, {0, 0, 10}, 5, 0},
        {"row 0 lifted across the top edge is found at the bottom", 308, 300, 0, 1392, {5, 0, 30}, 5, 0},
        {"across the right edge", 20, 28, 3574, 0, {0, 0, 10}, 63, 1},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for every case, because a lift changes the map's heights.
        auto view = makeView(64, 64);
        if (c.lift.h != 10) {
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    if (c.lift.x < 0 || (x == c.lift.x && y == c.lift.y)) editortest::setHeight(*view, x, y, c.lift.h);
            // Runs once after all heights are set, so the pick works with the lifted positions.
            editortest::refresh(*view);
        }
        view->scrollX = c.scrollX;
        view->scrollY = c.scrollY;
        view->pickVertex(c.mouseX, c.mouseY);
        EXPECT_EQ(c.expectX, view->cursorVertexX);
        EXPECT_EQ(c.expectY, view->cursorVertexY);
        // The marker goes where the vertex is drawn under the pointer, in whichever copy of
        // the repeated map that is.
        const MapVertex& v = view->map->at(c.expectX, c.expectY);
        // Signed types, since `nearest` multiplies the size by negative copy numbers.
        const int pw = int(view->map->pixelWidth), ph = int(view->map->pixelHeight);
        // Tries the drawn position in five neighbouring copies of the map and keeps the one
        // closest to the pointer. In the case above the map, row 63 is drawn at 1764 + 50 = 1814;
        // one map height of 1792 less gives 22, next to the pointer at 20.
        auto nearest = [](int drawn, int pointer, int size) {
            int best = drawn;
            for (int k = -2; k <= 2; ++k)
                if (std::abs(drawn + k * size - pointer) < std::abs(best - pointer)) best = drawn + k * size;
            return best;
        };
        EXPECT_EQ(nearest(v.x - c.scrollX, c.mouseX, pw), view->cursorScreenX);
        EXPECT_EQ(nearest(v.y - c.scrollY, c.mouseY, ph), view->cursorScreenY);
        // Of the 431 cells, index 215 is dy = 0, j = 0: 205 cells lie in the ten rows above it and
        // ten to its left.
        EXPECT_EQ(c.expectX, view->cursor[CURSOR_CELLS / 2].x) << "the middle cell is the cursor vertex";
        EXPECT_EQ(c.expectY, view->cursor[CURSOR_CELLS / 2].y);
    }
}

TEST(PickVertex, AgreesWithASearchOfEveryDrawnVertex) {
    // Rough ground at three zoom levels, on maps so small that lifted vertices reach across
    // several copies of the map: the pick must name the vertex a search of every vertex in
    // every nearby copy finds, with the same order among equally near ones (upper, then left).
    struct Ground {
        // `highest` limits the random heights. On the 8 x 8 map, 255 lifts a vertex by several map
        // heights.
        int width, height, highest;
    };
    const Ground grounds[] = {{16, 16, 60}, {8, 8, 255}};
    const int levels[] = {1, 5, 10};
    // A fixed seed, so a failing pointer position comes up again in the next run.
    std::mt19937 random(17);
    for (const Ground& g : grounds) {
        auto view = makeView(g.width, g.height);
        MapData& map = *view->map;
        // Columns 0 to 2 stay flat at height 10, which keeps a regular part where vertices can be
        // equally near. The other columns get random heights from 0 to `highest`.
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                editortest::setHeight(*view, x, y, x < 3 ? 10 : int(random() % (g.highest + 1)));
        for (int level : levels) {
            // Starts every level from the standard zoom; the loops below then step until
            // `heightStep` has the wanted value.
            zoomReset(&map);
            while (heightStep < level) zoomIn(&map);
            while (heightStep > level) zoomOut(&map);
            // Read again at every level, because zooming changes the map's size in pixels.
            const int32_t pw = int32_t(map.pixelWidth), ph = int32_t(map.pixelHeight);
            // The number of map heights a lifted vertex can reach across, plus two to spare. For
            // the 8 x 8 map at 5 pixels per height unit this is 245 * 5 / 224 + 2 = 7.
            const int copiesY = (g.highest - 10) * heightStep / ph + 2;
            for (int k = 0; k < 1500; ++k) {
                const int mouseX = int(random() % 1024), mouseY = int(random() % 768);
                // Scroll values run from -1024 to pw - 1, so the view may start left of the map.
                // The cast comes before the subtraction, so that the result can be negative.
                view->scrollX = int(random() % (pw + 1024)) - 1024;
                view->scrollY = int(random() % (ph + 768)) - 768;
                // Brings the pointer into the base copy of the map. Sideways one copy on either
                // side is then enough, since heights move vertices vertically only.
                const int32_t px = wrapIndex(mouseX + view->scrollX, pw);
                const int32_t py = wrapIndex(mouseY + view->scrollY, ph);
                // Ordered by distance, drawn y, drawn x, and the lower row of the unrolled map first.
                std::tuple<int64_t, int32_t, int32_t, int32_t> best(INT64_MAX, 0, 0, 0);
                GridPos expect;
                for (int r = 0; r < g.height; ++r)
                    for (int c = 0; c < g.width; ++c)
                        for (int my = -copiesY; my <= copiesY; ++my)
                            for (int mx = -1; mx <= 1; ++mx) {
                                const int32_t x = map.at(c, r).x + mx * pw, y = map.at(c, r).y + my * ph;
                                // The squared distance orders vertices like the distance itself
                                // and stays exact; 64 bits keep the products from overflowing.
                                const int64_t d = int64_t(x - px) * (x - px) + int64_t(y - py) * (y - py);
                                // Tuples compare from the left: distance, then the smaller y, then
                                // the smaller x. The row is negated because the smallest key wins,
                                // so of two vertices drawn on the same point row 9 (-9) beats row
                                // 2 (-2).
                                const auto key = std::make_tuple(d, y, x, -(r + my * g.height));
                                if (key < best) {
                                    best = key;
                                    expect = GridPos{c, r};
                                }
                            }
                view->pickVertex(mouseX, mouseY);
                if (view->cursorVertexX != expect.x || view->cursorVertexY != expect.y) {
                    ADD_FAILURE() << g.width << " x " << g.height << " map, zoom level " << level << ", pointer ("
                                  << mouseX << ", " << mouseY << "), scroll (" << view->scrollX << ", "
                                  << view->scrollY << "): expected (" << expect.x << ", " << expect.y
                                  << "), got (" << view->cursorVertexX << ", " << view->cursorVertexY << ")";
                    // Leaves the pointer loop after the first mismatch, so one wrong level reports
                    // once while the remaining levels are still checked.
                    break;
                }
            }
        }
        // `heightStep` is shared by all maps, so the standard zoom is restored for the next ground
        // and the tests that follow.
        zoomReset(&map);
    }
}

TEST(PickVertex, StaysInsideAMapNarrowerThanTheView) {
    auto view = makeView(4, 4);  // 224 x 112 pixels under a 1024 x 768 view
    for (int x : {0, 500, 1023})
        for (int y : {0, 300, 767}) {
            // Pointers at the view's edges and in its middle, most of them over a repeated copy of
            // the map.
            view->pickVertex(x, y);
            EXPECT_TRUE(view->cursorVertexX >= 0 && view->cursorVertexX < 4) << x << ", " << y;
            EXPECT_TRUE(view->cursorVertexY >= 0 && view->cursorVertexY < 4) << x << ", " << y;
            // The cursor is 21 cells wide on a map of four columns, so offsets have to wrap over
            // more than one map width: column 0 with j = -10 becomes column 2.
            for (int k = 0; k < CURSOR_CELLS; ++k)
                ASSERT_TRUE(view->cursor[k].x < 4 && view->cursor[k].y < 4) << "cell " << k;
        }
}

TEST(EditorState, DefaultsOfAFreshMap) {
    auto view = makeView(64, 64);
    EXPECT_EQ(0, view->scrollX);
    EXPECT_EQ(0, view->scrollY);
    EXPECT_EQ(10, view->cursorVertexX);
    EXPECT_EQ(10, view->cursorVertexY);
    // Vertex (10, 10) lies on an even row, so there is no half-column shift: x = 588 and y = 280
    // on flat ground without scrolling.
    EXPECT_EQ(28 + 56 * 10, view->cursorScreenX);
    EXPECT_EQ(28 * 10, view->cursorScreenY);
    EXPECT_EQ(ModeRaise, view->mode);
    EXPECT_EQ(ModeRaise, view->savedMode);
    EXPECT_EQ(32, view->colourDepth);
    EXPECT_EQ(0, view->minHeight);
    EXPECT_EQ(0x3C, view->maxHeight);
    EXPECT_EQ(1, view->cursorSize);
    EXPECT_EQ(1, view->savedCursorSize);
    EXPECT_TRUE(view->hexagonCursor && view->paintRsu && view->paintUsd && view->bordersVisible);
    EXPECT_FALSE(view->randomTriangles || view->randomVertices || view->buildHelpVisible || view->toolHeld ||
                 view->undoSnapshotPending || view->lockHorizontal || view->lockVertical);
    EXPECT_EQ(0, view->content);
    EXPECT_EQ(0, view->content2);
    // Size 1 with the hexagon shape covers the cursor vertex and its six neighbours. The test
    // calls neither `placeCursor` nor `shapeCursor`, so the cells must be ready when the view is
    // handed over.
    int active = 0;
    for (int k = 0; k < CURSOR_CELLS; ++k) active += view->cursor[k].vertexActive;
    EXPECT_EQ(7, active) << "the cursor cells are computed";
    // Ends the test if there is no history object, since the next line dereferences it.
    ASSERT_TRUE(view->history);
    EXPECT_FALSE(view->history->canUndo());
}
