// SPDX-License-Identifier: GPL-3.0-or-later
// Landscape switch, the two mirrors and the half turn: on views without the application,
// and through the keys of the main loop where the wait window, undo and windows matter.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/GameFile.h"
#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "editor/EditorFixture.h"
#include "editor/Minimap.h"
#include "editor/ToolWindows.h"
#include "map/MapFile.h"
#include "support/FileBytes.h"
#include "ui/UiWindow.h"

using editortest::makeView;
using editortest::sameVertices;

namespace {

// The stored bytes a vertex is recognised by; each differs from vertex to vertex on a 16 x 16 map.
uint8_t code(int c, int r) { return uint8_t(c + 16 * r); }

// Gives a vertex values by which a later copy can be traced back. For (3, 2) the code is 35, so
// RSU holds 35, USD 220 and the height 35. On maps larger than 16 x 16 the codes wrap at 256 and
// repeat.
void markEveryVertex(MapData& map) {
    for (int r = 0; r < map.height; ++r)
        for (int c = 0; c < map.width; ++c) {
            MapVertex& v = map.at(c, r);
            v.rsuTexture = code(c, r);
            // The complement can never equal the code itself, so a mirror that takes RSU where it
            // should take USD of the same vertex is noticed.
            v.usdTexture = uint8_t(~code(c, r));
            v.objectType = code(c, r);
            v.objectInfo = uint8_t(code(c, r) ^ 0x5A);
            v.animal = code(c, r);
            // Heights stay within 0 to 60 and therefore repeat: codes 0 and 61 both give 0. A
            // height alone does not identify its vertex; the other fields do.
            v.h = uint8_t(code(c, r) % 61);
        }
}

// Where a field group of a vertex came from, or "" when it holds what `origin` held.
std::string vertexDataFrom(const MapVertex& v, const MapVertex& origin) {
    // Collects the names of the differing fields, so that a comparison with "" prints which ones
    // went wrong. Textures are left out because the mirrors may take them from another vertex than
    // the rest.
    std::string d;
    if (v.objectType != origin.objectType) d += " objectType";
    if (v.objectInfo != origin.objectInfo) d += " objectInfo";
    if (v.animal != origin.animal) d += " animal";
    if (v.h != origin.h) d += " h";
    return d;
}

// Positions, vectors, build, shading and resources as a whole-map recompute gives them.
::testing::AssertionResult derivedValuesAsRecomputed(MapEditorView& view) {
    // The copy must be taken first: the recompute overwrites the view's map, and the check passes
    // only if the operation under test had already left the same values. Afterwards the view holds
    // the recomputed map.
    const MapData got = *view.map;
    for (int r = 0; r < view.map->height; ++r)
        for (int c = 0; c < view.map->width; ++c) vertexPosition(*view.map, c, r);
    view.computeDerivedValues();
    return sameVertices(*view.map, got);
}

}  // namespace

TEST(MirrorX, CopiesTheUpperHalfDownwardsWithVertexDataOneRowLower) {
    auto view = makeView(16, 16);
    MapData& map = *view->map;
    markEveryVertex(map);
    const MapData before = map;
    view->mirrorX();

    // Triangle row t takes row 17 - t: upward triangles become downward ones and the reverse,
    // with the column shift of the row parity. Vertex data row u takes row 18 - u.
    enum Field { Rsu, Usd };
    // One expectation for a whole row: the target texture of (i, targetRow) equals the source
    // texture of (i + columnShift, sourceRow) in the map before the mirror.
    struct TriangleCase {
        int targetRow;
        Field target;
        Field source;
        int sourceRow, columnShift;
    };
    // Example for the third entry: RSU of (5, 10) must be what USD of (4, 7) was, since 17 - 10 =
    // 7 and the shift is -1. Code 116 at (4, 7) makes that 139.
    const TriangleCase triangles[] = {
        {9, Rsu, Usd, 8, 0},  {9, Usd, Rsu, 8, 1},    // a = 0
        {10, Rsu, Usd, 7, -1}, {10, Usd, Rsu, 7, 0},  // a = 1
        {15, Rsu, Usd, 2, 0},  {15, Usd, Rsu, 2, 1},  // a = 6, the last row written
    };
    // With i from 2 to 14 and shifts from -1 to 1 the source columns run from 1 to 15, so the
    // lookups stay inside the map without wrapping.
    for (const TriangleCase& t : triangles)
        for (int i = 2; i <= 14; ++i) {
            const MapVertex& from = before.at(i + t.columnShift, t.sourceRow);
            const uint8_t expected = t.source == Rsu ? from.rsuTexture : from.usdTexture;
            const MapVertex& v = map.at(i, t.targetRow);
            EXPECT_EQ(int(expected), int(t.target == Rsu ? v.rsuTexture : v.usdTexture))
                << (t.target == Rsu ? "RSU" : "USD") << " of (" << i << ", " << t.targetRow << ")";
        }
    // Row 10 takes row 8 and row 15 takes row 3. Row 9 would take itself (18 - 9), which makes it
    // the axis for vertex data, while triangles have their axis between rows 8 and 9.
    for (int u = 10; u <= 15; ++u)
        for (int i = 2; i <= 14; ++i)
            EXPECT_EQ("", vertexDataFrom(map.at(i, u), before.at(i, 18 - u))) << "(" << i << ", " << u << ")";
    // Row 9 keeps its vertex data; nothing wraps into rows 0 and 1; the upper half and the
    // columns 0, 1 and W - 1 stay as they were.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            // Row 9 is not part of this condition because only half of it stays: its vertex data
            // is kept, but its textures come from row 8 and were checked above.
            const bool kept = r <= 8 || c < 2 || c == 15;
            const MapVertex &v = map.at(c, r), &old = before.at(c, r);
            if (kept || r == 9) {
                EXPECT_EQ("", vertexDataFrom(v, old)) << "(" << c << ", " << r << ")";
            }
            if (kept) {
                EXPECT_EQ(old.rsuTexture, v.rsuTexture) << "RSU of (" << c << ", " << r << ")";
                EXPECT_EQ(old.usdTexture, v.usdTexture) << "USD of (" << c << ", " << r << ")";
            }
        }
    EXPECT_TRUE(derivedValuesAsRecomputed(*view));
}

TEST(MirrorX, AHillInTheUpperHalfAppearsMirroredBelow) {
    auto view = makeView(32, 32);
    MapData& map = *view->map;
    // A top of 20 with its six neighbours at 15 gives a shape that is recognisable after
    // mirroring. The neighbours' columns depend on the row parity, so the ring is looked up with
    // neighbourAt both here and around the copy.
    editortest::setHeight(*view, 10, 6, 20);
    for (int k = 1; k < 7; ++k) {
        GridPos p = neighbourAt(32, 32, 10, 6, k);
        editortest::setHeight(*view, p.x, p.y, 15);
    }
    map.at(10, 6).rsuTexture = 0x01;  // mountain on the triangle below the top
    editortest::refresh(*view);
    view->mirrorX();

    // Source row 6 is a = 10: vertex data to row 28, triangles to row 27.
    const MapVertex& top = map.at(10, 28);
    EXPECT_EQ(20, top.h);
    // The heights used in these tests fit z = 5 * (h - 10): 20 gives 50 here, and 30 gives 100 on
    // the largest map. The screen position y is then 28 * 28 - 50 = 734.
    EXPECT_EQ(50, top.z);
    EXPECT_EQ(28 * 28 - 50, top.y) << "positions follow the copied heights";
    EXPECT_EQ(10, top.column);
    EXPECT_EQ(28, top.row);
    for (int k = 1; k < 7; ++k) {
        GridPos p = neighbourAt(32, 32, 10, 28, k);
        EXPECT_EQ(15, map.at(p.x, p.y).h) << "slope vertex " << k << " at (" << p.x << ", " << p.y << ")";
    }
    // The target row is 33 - 6 = 27. Coming from an even row, an RSU texture lands one column to
    // the left as USD, so column 10 becomes 9, as the shift of 1 in the triangle table of the
    // previous test says.
    EXPECT_EQ(0x01, map.at(9, 27).usdTexture)
        << "the top's upward triangle became a downward one, a row above the top";
    EXPECT_EQ(20, map.at(10, 6).h) << "the original stays";
    EXPECT_NE(68756, top.i) << "lighting follows the new slopes";
    EXPECT_TRUE(derivedValuesAsRecomputed(*view));
}

TEST(MirrorX, KeepsMiningAmountsWhileTheResourceToolIsSelected) {
    auto view = makeView(32, 32, 0x01);  // mountain everywhere
    view->map->at(10, 6).resource = 0x43;
    // The mirror runs with a resource tool and its content selected, so any path that applied the
    // current tool to the copied vertices would change the amount. The mode must also still be
    // selected afterwards.
    view->mode = ModeRaiseResource;
    view->content = 0x41;
    view->mirrorX();
    // On 32 rows vertex data of row 6 goes to row 34 - 6 = 28. The amount has to survive the
    // recompute that follows the copy as well as the copy itself.
    EXPECT_EQ(0x43, view->map->at(10, 28).resource) << "copied, not raised";
    EXPECT_EQ(0x43, view->map->at(10, 6).resource);
    // A vertex without a deposit serves as the control: it has the plain value for mountain, so
    // the 0x43 above comes from the copy and not from the surroundings.
    EXPECT_EQ(0x40, view->map->at(3, 3).resource);
    EXPECT_EQ(ModeRaiseResource, view->mode);
}

TEST(MirrorY, MirrorsTheLeftHalfInPlaceSparingRowZeroAndTheLastColumn) {
    const int w = 16;
    auto view = makeView(w, 16);
    MapData& map = *view->map;
    markEveryVertex(map);
    const MapData before = map;
    view->mirrorY();

    // Origin columns by row parity, as the in-place pass leaves them: the right half mirrors
    // the left half, and the left edge picks up what the never-written column W - 1 holds
    // (odd rows: data and RSU into column 0; even rows: data and RSU into column 1, USD
    // into column 0).
    struct Origins {
        // Source columns within the same row. Vertex data and RSU share one column, whereas USD
        // can come from a different one.
        int data, usd;
    };
    // Example with w = 16: in an odd row column 8 takes data from 7 and USD from 6; in an even row
    // column 8 is its own data source and takes USD from 7. The left-edge cases continue the same
    // formulas: column 1 of an even row gives 16 - 1 = 15, the column that is never written.
    auto origins = [w](int c, bool odd) -> Origins {
        const bool right = c >= w / 2 && c <= w - 2;
        if (odd) {
            if (c == 0) return {w - 1, 0};
            return right ? Origins{w - 1 - c, w - 2 - c} : Origins{c, c};
        }
        if (c == 0) return {0, w - 1};
        if (c == 1) return {w - 1, 1};
        return right ? Origins{w - c, w - 1 - c} : Origins{c, c};
    };
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < w; ++c) {
            // Row 0 is expected unchanged in full, so the parity rule for even rows starts at row
            // 2.
            const Origins o = r == 0 ? Origins{c, c} : origins(c, r % 2 != 0);
            const MapVertex& v = map.at(c, r);
            EXPECT_EQ("", vertexDataFrom(v, before.at(o.data, r))) << "(" << c << ", " << r << ") from " << o.data;
            EXPECT_EQ(before.at(o.data, r).rsuTexture, v.rsuTexture) << "RSU of (" << c << ", " << r << ")";
            EXPECT_EQ(before.at(o.usd, r).usdTexture, v.usdTexture) << "USD of (" << c << ", " << r << ")";
        }
    EXPECT_TRUE(derivedValuesAsRecomputed(*view));
}

// Halves of one or two columns and rows leave little or nothing to copy. Both mirrors must still
// return and leave derived values that agree with the map; the content of single vertices is not
// checked.
TEST(MirrorY, HandlesMapsTooSmallToMirror) {
    for (int size : {2, 4}) {
        auto view = makeView(size, size);
        view->mirrorY();
        view->mirrorX();
        EXPECT_TRUE(derivedValuesAsRecomputed(*view)) << size;
    }
}

TEST(RotateHalf, TurnsEveryRecordAndTwoTurnsPutThemBack) {
    auto view = makeView(24, 16);
    MapData& map = *view->map;
    // Textures outside the mining group, whose classification would depend on the resource
    // byte the turned neighbourhood left; and a mountain with a deposit that every turn keeps
    // surrounded by mountain.
    for (auto& v : map.vertices) {
        // The block spans columns and rows 3 to 9 and the deposit sits at its centre (6, 6), three
        // vertices away from the edge on each side.
        const bool mountain = v.column >= 3 && v.column <= 9 && v.row >= 3 && v.row <= 9;
        v.h = uint8_t((v.column * 7 + v.row * 3) % 25);
        v.rsuTexture = mountain ? 0x01 : uint8_t(0x20 + v.column);
        v.usdTexture = mountain ? 0x01 : uint8_t(0x40 + v.row);  // some harbour-marked ground
        v.resource = 0;  // as read from a file, not as classified for the ground of the new map
        v.road = uint8_t(v.column ^ v.row);
        v.unknown1 = uint8_t(v.column + v.row);
        v.unknown5 = uint8_t(3 * v.row);
        // The position depends on the height, so it is set after v.h has its new value.
        vertexPosition(map, v.column, v.row);
    }
    // Placed before the refresh and checked again after it, so that the snapshot holds a settled
    // state. Otherwise the recompute inside a turn could change the resource, and two turns would
    // not give back the same map.
    map.at(6, 6).resource = 0x44;
    editortest::refresh(*view);
    const MapData before = map;
    ASSERT_EQ(0x44, before.at(6, 6).resource);
    // Values that differ from the real 24 x 16 show that a turn carries the header sizes over and
    // does not derive them from the map size.
    map.headerWidth = 30;  // header sizes travel with the sizes, whatever they say
    map.headerHeight = 20;
    // The view is scrolled away from the origin so that the reset to 0 after the turn can be seen.
    view->scrollX = 300;
    view->scrollY = -40;

    ASSERT_TRUE(view->rotateHalf());
    EXPECT_EQ(24, map.width);
    EXPECT_EQ(16, map.height);
    EXPECT_EQ(30, map.headerWidth);
    EXPECT_EQ(24u * 56, map.pixelWidth);
    EXPECT_EQ(16u * 28, map.pixelHeight);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 24; ++c) {
            // Vertex (c, r) moves to (23 - c, 15 - r), so the deposit at (6, 6) ends at (17, 9).
            // Records travel whole: RSU stays RSU, unlike in the X mirror, but column, row and
            // position must match the new place.
            const MapVertex &v = map.at(23 - c, 15 - r), &old = before.at(c, r);
            ASSERT_EQ(23 - c, v.column);
            ASSERT_EQ(15 - r, v.row);
            ASSERT_EQ(old.h, v.h) << "(" << c << ", " << r << ")";
            ASSERT_EQ(old.rsuTexture, v.rsuTexture);
            ASSERT_EQ(old.usdTexture, v.usdTexture);
            ASSERT_EQ(old.road, v.road);
            ASSERT_EQ(old.unknown1, v.unknown1);
            ASSERT_EQ(old.unknown5, v.unknown5);
            ASSERT_EQ((15 - r) * 28 - v.z, v.y) << "position of the turned record";
        }
    EXPECT_TRUE(derivedValuesAsRecomputed(*view));
    EXPECT_EQ(12, view->cursorVertexX);
    EXPECT_EQ(12, view->cursorVertexY);
    EXPECT_EQ(0, view->scrollX);
    EXPECT_EQ(0, view->scrollY);
    int32_t sx, sy;
    // Asked for after the turn, so the expected screen position is computed with the scroll values
    // the turn has reset.
    view->vertexScreenPosition(12, 12, sx, sy);
    EXPECT_EQ(sx, view->cursorScreenX);
    EXPECT_EQ(sy, view->cursorScreenY);
    EXPECT_EQ(12, view->cursor[CURSOR_CELLS / 2].x) << "the cursor cells follow";

    // 23 - (23 - c) is c again, so a second turn must restore every vertex, including the derived
    // values, which were already settled in the snapshot.
    ASSERT_TRUE(view->rotateHalf());
    EXPECT_TRUE(sameVertices(before, map));
}

// The cursor's target (12, 12) is wrapped by the map size: on 8 x 6 it becomes (4, 0).
TEST(RotateHalf, CursorStaysInsideTinyMaps) {
    auto view = makeView(8, 6);
    ASSERT_TRUE(view->rotateHalf());
    EXPECT_EQ(12 % 8, view->cursorVertexX);
    EXPECT_EQ(12 % 6, view->cursorVertexY);
}

TEST(RotateHalf, MovesHeadquartersAndIsAnUndoStep) {
    editortest::MapHarness m;
    MapEditorView& view = *m.view;
    editortest::primeToolClock(view);
    m.press(400, 300, 3);
    // Without this earlier step the last check of the test, that one undo leaves another step
    // available, would prove nothing.
    ASSERT_TRUE(view.history->canUndo()) << "the press left something to undo";

    MapData& map = *view.map;
    struct Hq {
        int player, x, y;
    };
    // Three kinds of position: an ordinary one, (5, 7) to (58, 56); player number 9, whose map
    // record is checked only if the number is below MAP_PLAYER_SLOTS; and the corner (63, 0),
    // which goes to (0, 63).
    const Hq placed[] = {{2, 5, 7}, {9, 40, 3}, {0, 63, 0}};
    for (const Hq& hq : placed) {
        map.at(hq.x, hq.y).objectInfo = 0x80;
        map.at(hq.x, hq.y).objectType = uint8_t(hq.player);
    }
    view.scanHeadquarters();
    // Written after the scan, so the key meets a record outside the 64 x 64 map. The turn must
    // neither mirror such a value nor clear it.
    map.headquarterX[5] = 0x1234;  // a stale file value naming no vertex
    map.headquarterY[5] = 3;
    m.key(SDLK_r);

    for (const Hq& hq : placed) {
        const int x = 63 - hq.x, y = 63 - hq.y;
        EXPECT_EQ(x, view.hqX[hq.player]) << "player " << hq.player + 1;
        EXPECT_EQ(y, view.hqY[hq.player]) << "player " << hq.player + 1;
        EXPECT_EQ(0x80, map.at(x, y).objectInfo) << "the headquarters is where the position says";
        EXPECT_EQ(hq.player, map.at(x, y).objectType);
        if (hq.player < MAP_PLAYER_SLOTS) {
            EXPECT_EQ(x, map.headquarterX[hq.player]);
            EXPECT_EQ(y, map.headquarterY[hq.player]);
        }
    }
    // A player without headquarters keeps the marker; it must not be run through 63 - x like a
    // real coordinate.
    EXPECT_EQ(NO_POSITION, view.hqX[4]);
    EXPECT_EQ(NO_POSITION, map.headquarterX[4]);
    EXPECT_EQ(0x1234, map.headquarterX[5]);
    EXPECT_EQ(3, map.headquarterY[5]);

    m.key(SDLK_q);
    for (const Hq& hq : placed) {
        EXPECT_EQ(hq.x, view.hqX[hq.player]) << "turned back, player " << hq.player + 1;
        EXPECT_EQ(hq.y, view.hqY[hq.player]);
    }
    EXPECT_TRUE(view.history->canUndo()) << "the press before the turn can still be undone";
}

TEST(Mirror, HeadquartersRecordsAreFoundAgainInTheMirroredMap) {
    // 16 x 16 maps. X copies vertex data of row s (3..8) to row 18 - s, columns 2..14; Y copies
    // column c of an odd row to 15 - c and of an even row to 16 - c, and leaves row 0 alone.
    struct Hq {
        int player, x, y;
    };
    struct MirrorCase {
        const char* name;
        void (*mirror)(MapEditorView&);
        std::vector<Hq> placed;
        // Its own copy lands on player number 1: row 18 - 6 = 12 for X, column 15 - 5 = 10 for Y.
        // That headquarters is gone afterwards, and its record has to go with it.
        GridPos tree;              // copied over the headquarters of player number 1
        std::vector<Hq> expected;  // where the records point afterwards; other players have none
        // Counts headquarters standing on the map, not distinct players. For X, players 0 and 2
        // have two each and player 9 has one, which makes 5; for Y, players 0 and 3 have two and
        // players 9 and 2 one, which makes 6.
        int playerCount;
    };
    // Player 9 at row 2 (X) and at column 0 (Y), and player 2 in row 0 (Y), are not copied and
    // keep their place. Where both original and copy exist, the record names the copy, such as (5,
    // 14) rather than (5, 4).
    const MirrorCase cases[] = {
        {"X",
         [](MapEditorView& v) { v.mirrorX(); },
         {{0, 5, 4}, {1, 6, 12}, {2, 8, 5}, {9, 3, 2}},
         {6, 6},
         {{0, 5, 14}, {2, 8, 13}, {9, 3, 2}},  // the later copy in row order names a player's headquarters
         5},
        {"Y",
         [](MapEditorView& v) { v.mirrorY(); },
         {{0, 3, 5}, {1, 10, 7}, {3, 4, 6}, {9, 0, 4}, {2, 4, 0}},
         {5, 7},
         {{0, 12, 5}, {3, 12, 6}, {9, 0, 4}, {2, 4, 0}},
         6},
    };
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryWorkingDir dir;
        auto view = makeView(16, 16);
        MapData& map = *view->map;
        for (const Hq& hq : c.placed) {
            map.at(hq.x, hq.y).objectInfo = 0x80;
            map.at(hq.x, hq.y).objectType = uint8_t(hq.player);
        }
        map.at(c.tree.x, c.tree.y).objectInfo = 0xC4;
        map.at(c.tree.x, c.tree.y).objectType = 0x30;
        // The scan gives player number 1 a record before the mirror, so the test can tell a
        // cleared record from one that was never set.
        view->scanHeadquarters();
        // Unlike the half turn, which keeps such a value, a mirror is expected to replace it by
        // NO_POSITION, because player number 5 is not in the expected list.
        map.headquarterX[5] = 0x1234;  // a stale file value naming no vertex
        map.headquarterY[5] = 3;
        c.mirror(*view);

        for (int p = 0; p < PLAYER_NUMBERS; ++p) {
            SCOPED_TRACE(::testing::Message() << "player number " << p);
            GridPos want{NO_POSITION, NO_POSITION};
            for (const Hq& hq : c.expected)
                if (hq.player == p) want = GridPos{hq.x, hq.y};
            EXPECT_EQ(want.x, view->hqX[p]);
            EXPECT_EQ(want.y, view->hqY[p]);
            if (p < MAP_PLAYER_SLOTS) {
                EXPECT_EQ(want.x, map.headquarterX[p]) << "the map's record";
                EXPECT_EQ(want.y, map.headquarterY[p]) << "the map's record";
            }
            // Checks the record against the map itself, so that a position computed correctly but
            // pointing at the wrong vertex data would also fail.
            if (want.x != NO_POSITION) {
                EXPECT_EQ(0x80, map.at(want.x, want.y).objectInfo) << "a headquarters stands where the record says";
                EXPECT_EQ(p, map.at(want.x, want.y).objectType);
            }
        }
        EXPECT_EQ(c.playerCount, map.playerCount);

        // The file keeps the records: read back as stored, before any scan.
        ASSERT_TRUE(writeMapFile("mirrored.swd", FILE_MAP, &map));
        installMapFileReader();
        std::unique_ptr<MapData> saved(reinterpret_cast<MapData*>(loadGameFile("mirrored.swd", FILE_MAP, false)));
        ASSERT_NE(nullptr, saved);
        for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) {
            EXPECT_EQ(map.headquarterX[p], saved->headquarterX[p]) << "player number " << p;
            EXPECT_EQ(map.headquarterY[p], saved->headquarterY[p]) << "player number " << p;
        }
        EXPECT_EQ(c.playerCount, saved->playerCount);
    }
}

// Each key must be exactly one step. The snapshots taken between the keys show that every Q goes
// back to the state before one operation: first the Y mirror, then the X mirror, then the press.
TEST(Mirror, QStepsBackThroughTheMirrorsToThePress) {
    editortest::MapHarness m;
    editortest::primeToolClock(*m.view);
    const MapData start = *m.view->map;
    m.press(400, 300, 3);
    const MapData pressed = *m.view->map;
    m.key(SDLK_x);
    const MapData mirrored = *m.view->map;
    m.key(SDLK_y);
    m.key(SDLK_q);
    EXPECT_TRUE(sameVertices(mirrored, *m.view->map));
    m.key(SDLK_q);
    EXPECT_TRUE(sameVertices(pressed, *m.view->map));
    m.key(SDLK_q);
    EXPECT_TRUE(sameVertices(start, *m.view->map));
}

TEST(WholeMap, LargestMapIsMirroredAndTurned) {
    auto view = makeView(1024, 1024);
    MapData& map = *view->map;
    editortest::setHeight(*view, 100, 200, 30);
    map.at(100, 200).objectType = 0x33;
    view->mirrorX();
    view->mirrorY();
    ASSERT_TRUE(view->rotateHalf());
    // X: row 200 (a = 312) to row 826; Y (row 826 even): column 100 to 1023 - 99 = 924;
    // R: to (1023 - 924, 1023 - 826).
    const MapVertex& v = map.at(99, 197);
    EXPECT_EQ(30, v.h);
    EXPECT_EQ(0x33, v.objectType);
    EXPECT_EQ(197 * 28 - 100, v.y);
    // The untouched original at (100, 200) turns to (1023 - 100, 1023 - 200), so copy and original
    // are both found after all three operations.
    EXPECT_EQ(30, map.at(923, 823).h) << "the upper-left original, turned";
}

// A key, the landscape type it selects, and the log line that shows which graphics list was
// loaded.
struct SwitchCase {
    SDLKey key;
    int type;
    const char* archiveLine;
};

class LandscapeSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(LandscapeSwitch, ReloadsTheGraphicsAndClosesTheWindows) {
    const SwitchCase& c = GetParam();
    AppHarness h;
    LOAD_GAME_DATA_OR_SKIP(h);
    h.clearSplash();
    MapEditorView* view = h.openMap(64, 64);
    ASSERT_NE(nullptr, view);
    // Heights and textures are changed without refreshing the derived values. A recompute during
    // the switch would therefore alter vertices and fail the comparison with the earlier copy.
    markEveryVertex(*view->map);
    h.step();
    const UiCallback toolWindows[] = {terrainWindow, treesWindow, resourcesWindow, landscapeWindow,
                                      animalsWindow, playersWindow, cursorWindow};
    for (UiCallback open : toolWindows) open(Open);
    minimap(Open);
    ASSERT_NE(nullptr, minimapWindow());
    const MapData before = *view->map;
    // Remembers where the picture entries end. Loading the same landscape again must reuse its
    // range; otherwise this pointer would move on with each switch.
    const PictureEntry* filledTo = nextPicture;
    const size_t steps = view->history->steps.size();

    CapturedStdout log;
    h.keyDown(c.key);
    h.keyUp(c.key);
    h.step();
    const std::string lines = log.finish();

    EXPECT_EQ(c.type, view->map->type);
    EXPECT_NE(std::string::npos, lines.find(c.archiveLine)) << lines;
    EXPECT_EQ(std::string::npos, lines.find("failure")) << lines;
    EXPECT_NE(nullptr, PictureStore[PIC_LANDSCAPE_FIRST].surface);
    if (c.type == 0) {
        EXPECT_EQ(filledTo, nextPicture) << "the same graphics fill the same range";
    }
    MapData expected = before;
    expected.type = uint8_t(c.type);
    EXPECT_TRUE(sameVertices(expected, *view->map)) << "nothing recomputed";
    // The opened map has type 0, so G changes nothing and adds no undo step, while O and W add
    // one.
    EXPECT_EQ(steps + (c.type != 0 ? 1 : 0), view->history->steps.size()) << "a change of landscape is a step";

    EXPECT_EQ(nullptr, minimapWindow());
    // Closing the minimap has to remove its entry from the callback table as well as its window,
    // so both are searched.
    for (int k = 0; k < CALLBACK_CAPACITY; ++k) EXPECT_NE(UiCallback(minimap), h.app().callbacks[k]);
    for (UiWindow* w : h.app().windows) {
        // Window slots can be empty and are skipped before their callback is read.
        if (!w) continue;
        for (UiCallback tool : toolWindows) EXPECT_NE(tool, w->callback) << "a tool window stayed open";
        EXPECT_NE(UiCallback(minimap), w->callback);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, LandscapeSwitch,
                         ::testing::Values(SwitchCase{SDLK_g, 0, "\nLoading file: /DATA/MAP00.LST..."},
                                           SwitchCase{SDLK_o, 1, "\nLoading file: /DATA/MAP01.LST..."},
                                           SwitchCase{SDLK_w, 2, "\nLoading file: /DATA/MAP02.LST..."}));

TEST(TransformTool, WritesWhatTheKeyMakesOfTheOpenedMap) {
    // The shell's test command returns a non-zero status when the tool is not there or not
    // executable, and the test is then skipped instead of failing.
    if (std::system(("test -x " + toolPath()).c_str()) != 0) GTEST_SKIP() << "no " << toolPath();
    TemporaryWorkingDir dir;
    {
        auto view = makeView(32, 24);
        // A slope of heights 10 to 21 in the upper left part gives the operations something to
        // copy, and positions and shading that depend on it.
        for (int r = 0; r < 12; ++r) editortest::setHeight(*view, 7, r, 10 + r);
        view->map->at(5, 4).objectInfo = 0x80;  // player 3's headquarters
        view->map->at(5, 4).objectType = 2;
        view->map->at(20, 3).rsuTexture = 0x01;
        ASSERT_TRUE(writeMapFile("in.swd", FILE_MAP, view->map.get()));
    }
    struct Case {
        const char* op;
        void (*apply)(MapEditorView&);
        GridPos hq;  // the file's record of player number 2: a mirror copies its headquarters
        int playerCount;
    };
    // On 32 x 24 the headquarters at (5, 4) goes to row 26 - 4 = 22 by X, to column 32 - 5 = 27 by
    // Y, and to (31 - 5, 23 - 4) = (26, 19) by the turn. Mirrors leave two headquarters, the other
    // operations one.
    const Case cases[] = {
        {"mirror-x", [](MapEditorView& v) { v.mirrorX(); }, {5, 22}, 2},
        {"mirror-y", [](MapEditorView& v) { v.mirrorY(); }, {27, 4}, 2},
        {"rotate", [](MapEditorView& v) { v.rotateHalf(); }, {26, 19}, 1},
        {"landscape-0", [](MapEditorView& v) { v.map->type = 0; }, {5, 4}, 1},
        {"landscape-1", [](MapEditorView& v) { v.map->type = 1; }, {5, 4}, 1},
        {"landscape-2", [](MapEditorView& v) { v.map->type = 2; }, {5, 4}, 1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(0, runTool(std::string("transform ") + c.op + " in.swd out.swd")) << c.op;
        installMapFileReader();
        std::unique_ptr<MapData> written(reinterpret_cast<MapData*>(loadGameFile("out.swd", FILE_MAP, false)));
        ASSERT_NE(nullptr, written) << c.op;
        EXPECT_EQ(c.hq.x, written->headquarterX[2]) << c.op;
        EXPECT_EQ(c.hq.y, written->headquarterY[2]) << c.op;
        EXPECT_EQ(c.playerCount, written->playerCount) << c.op;
        // The expected file is made in this process from the same input: load, compute derived
        // values, scan the headquarters, then apply the operation. The preparation has to come
        // before the operation, as it does for an opened map, for the bytes to agree.
        MapEditorView expected;
        installMapFileReader();
        expected.map.reset(reinterpret_cast<MapData*>(loadGameFile("in.swd", FILE_MAP, false)));
        ASSERT_NE(nullptr, expected.map);
        expected.computeDerivedValues();
        expected.scanHeadquarters();
        c.apply(expected);
        ASSERT_TRUE(writeMapFile("expected.swd", FILE_MAP, expected.map.get()));
        const std::vector<uint8_t> want = readBytes("expected.swd"), got = readBytes("out.swd");
        // Two empty results would compare equal, so the tool's output must be shown to hold
        // something before the comparison means anything.
        EXPECT_FALSE(got.empty()) << c.op;
        EXPECT_TRUE(want == got) << c.op << ": the written map differs from the key's result";
    }
    // out.swd still holds the result of the last case, landscape-2, so this shows that the tool
    // does not simply copy its input.
    EXPECT_NE(readBytes("in.swd"), readBytes("out.swd")) << "the last operation changed the type";

    struct Refusal {
        const char* arguments;
        int status;
    };
    // Status 2 stands for a command line that cannot be understood, here an unknown operation or
    // too few arguments; status 1 for a file that cannot be read or written.
    const Refusal refusals[] = {
        {"transform mirror-z in.swd out.swd", 2},
        {"transform rotate in.swd", 2},
        {"transform rotate missing.swd out.swd", 1},
        {"transform rotate in.swd no-such-dir/out.swd", 1},
    };
    for (const Refusal& r : refusals) EXPECT_EQ(r.status, runTool(r.arguments)) << r.arguments;
}
