// SPDX-License-Identifier: GPL-3.0-or-later
// The editing dispatcher: its 5 ms throttle, what each mode touches, and the neighbourhood list.
#include "editor/EditorFixture.h"

using editortest::makeView;

// A fake clock is stepped by hand and one vertex is read after each applyTool() call: a rise of
// one means the call acted, no rise means it was held back. The vertex ends at 15, five above its
// untouched neighbours, which is the largest step the slope rule leaves alone.
TEST(Dispatcher, ActsAtMostEveryFiveMilliseconds) {
    struct TickCase {
        uint32_t at;
        int expectHeight;
    };
    // Primed at 1000; the unsigned difference also holds across the wrap of the tick count.
    const TickCase ticks[] = {{1000, 10}, {1004, 10}, {1005, 11}, {1005, 11}, {1009, 11}, {1010, 12}, {1100, 13}};
    editortest::FakeSeam seam(1000);
    auto view = makeView(32, 32);
    editortest::primeToolClock(*view);
    // Size 0 narrows the cursor to one vertex, and shapeCursor() has to follow so that the cells
    // match the new size.
    view->cursorSize = 0;
    view->shapeCursor();
    for (const TickCase& t : ticks) {
        // A call that is held back must not move the time stamp: if the one at 1004 did, 1005
        // would be 1 ms later and do nothing. The 90 ms before 1100 still give one step, not
        // eighteen.
        seam::setTicks(t.at);
        view->applyTool();
        EXPECT_EQ(t.expectHeight, view->map->at(10, 10).h) << "at " << t.at << " ms";
    }
    // This call acts and leaves the stamp two ticks before the count wraps to 0. Tick 2 is then 4
    // ms later and tick 3 is 5 ms later, although both numbers are smaller than the stamp.
    seam::setTicks(0xFFFFFFFEu);
    view->applyTool();
    EXPECT_EQ(14, view->map->at(10, 10).h);
    seam::setTicks(2);
    view->applyTool();
    EXPECT_EQ(14, view->map->at(10, 10).h) << "4 ms across the wrap";
    seam::setTicks(3);
    view->applyTool();
    EXPECT_EQ(15, view->map->at(10, 10).h) << "5 ms across the wrap";
}

TEST(Dispatcher, EachModeWorksOnTheActiveCellsOrOnTheCursorVertex) {
    struct ModeCase {
        const char* name;
        int mode, content, content2;
        // The member pointer lets one loop count changes for any mode; changes to other fields are
        // not counted.
        uint8_t MapVertex::*field;
        int expectChanged;  // vertices whose field changed under a square size-1 cursor of 7 vertices
    };
    // Seven vertices enclose six triangles, three of each orientation, so the texture mode changes
    // rsuTexture on three vertices. Set player and harbour work on the cursor vertex alone.
    const ModeCase cases[] = {
        {"raise", ModeRaise, 0, 0, &MapVertex::h, 7},
        {"lower", ModeLower, 0, 0, &MapVertex::h, 7},
        {"trees", ModeTrees, 0x30, 0xC4, &MapVertex::objectInfo, 7},
        {"landscape", ModeLandscape, 0x09, 0xC8, &MapVertex::objectInfo, 7},
        {"animals", ModeAnimals, 2, 0, &MapVertex::animal, 7},
        {"texture", ModeTexture, 0x0C, 0, &MapVertex::rsuTexture, 3},
        {"set player", ModeSetPlayer, 1, 0, &MapVertex::objectInfo, 1},
        {"harbour", ModeHarbour, 0, 0, &MapVertex::rsuTexture, 1},
    };
    editortest::FakeSeam seam(500);
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeView(32, 32);
        // The stamp outlives each view, so every case primes it again and then advances 5 ms to
        // get exactly one application.
        editortest::primeToolClock(*view);
        view->mode = c.mode;
        view->content = c.content;
        view->content2 = c.content2;
        view->hexagonCursor = false;
        view->shapeCursor();
        const MapData before = *view->map;
        seam::advanceTicks(5);
        view->applyTool();
        int changed = 0;
        for (size_t k = 0; k < before.vertices.size(); ++k)
            changed += before.vertices[k].*c.field != view->map->vertices[k].*c.field;
        EXPECT_EQ(c.expectChanged, changed);
        // The count alone would also accept a single edit on the wrong vertex.
        EXPECT_NE(before.at(10, 10).*c.field, view->map->at(10, 10).*c.field) << "the cursor vertex is edited";
    }
}

TEST(Dispatcher, CutRemovesObjectsAndAnimalsOnEveryActiveCell) {
    editortest::FakeSeam seam(500);
    auto view = makeView(32, 32);
    editortest::primeToolClock(*view);
    // Only active cells are filled, so anything left on the map afterwards is a cell the tool
    // missed.
    for (int k = 0; k < CURSOR_CELLS; ++k) {
        const CursorEntry& cell = view->cursor[k];
        if (!cell.vertexActive) continue;
        view->map->at(cell.x, cell.y).objectInfo = 0xC5;
        view->map->at(cell.x, cell.y).objectType = 0x33;
        view->map->at(cell.x, cell.y).animal = 1;
    }
    view->mode = ModeCut;
    seam::advanceTicks(5);
    view->applyTool();
    for (const MapVertex& v : view->map->vertices) {
        EXPECT_EQ(0, v.objectInfo) << "(" << v.column << ", " << v.row << ")";
        EXPECT_EQ(0, v.animal) << "(" << v.column << ", " << v.row << ")";
    }
}

// The same content is applied again and again: the first application sets 0x49 itself, later ones
// add one, and at 0x4F the value stays put.
TEST(Dispatcher, HeldResourceToolAddsOneUnitPerApplicationUpToTheKindsMaximum) {
    editortest::FakeSeam seam(500);
    auto view = makeView(32, 32, 0x0C);  // all mining ground
    editortest::primeToolClock(*view);
    ASSERT_EQ(0x40, view->map->at(10, 10).resource);
    view->mode = ModeRaiseResource;
    view->content = 0x49;
    view->cursorSize = 0;
    view->shapeCursor();
    const int expected[] = {0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x4F};
    for (int e : expected) {
        seam::advanceTicks(5);
        view->applyTool();
        EXPECT_EQ(e, view->map->at(10, 10).resource);
    }
    view->mode = ModeLowerResource;
    // Going down, 0x49 is the last unit of the kind, so the next step lands on 0x40 and not on
    // 0x48. A further application leaves 0x40 as it is.
    for (int e : {0x4E, 0x4D, 0x4C, 0x4B, 0x4A, 0x49, 0x40, 0x40}) {
        seam::advanceTicks(5);
        view->applyTool();
        EXPECT_EQ(e, view->map->at(10, 10).resource);
    }
    EXPECT_EQ(0x40, view->map->at(11, 10).resource) << "outside the cursor nothing changed";
}

// The order of the entries is part of the contract: the vertex, its six neighbours, then the
// twelve of the outer ring, row by row within each group. Rows above and below are shifted by
// parity, so the upper-left of (5, 6) is (4, 5) but that of (5, 7) is (5, 6).
TEST(Neighbourhood, NineteenWrappedEntriesWithScreenPositions) {
    struct NeighbourCase {
        GridPos vertex;
        GridPos expect[19];
    };
    const NeighbourCase cases[] = {
        {{5, 6},  // even row: the shifted entries lean left
         {{5, 6}, {4, 5}, {5, 5}, {4, 6}, {6, 6}, {4, 7}, {5, 7}, {4, 4}, {5, 4}, {6, 4},
          {3, 5}, {6, 5}, {3, 6}, {7, 6}, {3, 7}, {6, 7}, {4, 8}, {5, 8}, {6, 8}}},
        {{5, 7},  // odd row
         {{5, 7}, {5, 6}, {6, 6}, {4, 7}, {6, 7}, {5, 8}, {6, 8}, {4, 5}, {5, 5}, {6, 5},
          {4, 6}, {7, 6}, {3, 7}, {7, 7}, {4, 8}, {7, 8}, {4, 9}, {5, 9}, {6, 9}}},
        {{0, 0},  // across the top and left edges
         {{0, 0}, {31, 31}, {0, 31}, {31, 0}, {1, 0}, {31, 1}, {0, 1}, {31, 30}, {0, 30}, {1, 30},
          {30, 31}, {1, 31}, {30, 0}, {2, 0}, {30, 1}, {1, 1}, {31, 2}, {0, 2}, {1, 2}}},
        {{31, 31},  // across the bottom and right edges
         {{31, 31}, {31, 30}, {0, 30}, {30, 31}, {0, 31}, {31, 0}, {0, 0}, {30, 29}, {31, 29}, {0, 29},
          {30, 30}, {1, 30}, {29, 31}, {1, 31}, {30, 0}, {1, 0}, {30, 1}, {31, 1}, {0, 1}}},
    };
    auto view = makeView(32, 32);
    // Nonzero scrolling on both axes makes a screen position that ignores it fail.
    view->scrollX = 100;
    view->scrollY = -40;
    for (const NeighbourCase& c : cases) {
        NeighbourEntry out[19];
        // Radius 1 fills 7 entries and radius 2 fills 19. The second call overwrites the first, so
        // the positions checked below are those of radius 2.
        ASSERT_EQ(7, view->neighbourhood(c.vertex.x, c.vertex.y, 1, out));
        ASSERT_EQ(19, view->neighbourhood(c.vertex.x, c.vertex.y, 2, out));
        for (int k = 0; k < 19; ++k) {
            SCOPED_TRACE(::testing::Message() << "vertex (" << c.vertex.x << ", " << c.vertex.y << ") entry " << k);
            EXPECT_EQ(c.expect[k].x, out[k].x);
            EXPECT_EQ(c.expect[k].y, out[k].y);
            int32_t sx, sy;
            view->vertexScreenPosition(out[k].x, out[k].y, sx, sy);
            EXPECT_EQ(sx, out[k].screenX);
            EXPECT_EQ(sy, out[k].screenY);
        }
    }
}
