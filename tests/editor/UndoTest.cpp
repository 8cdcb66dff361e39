// SPDX-License-Identifier: GPL-3.0-or-later
// Undo (Q) and redo (A): every action on the map is one step, taken back and brought back
// exactly, with every derived value as a fresh opening of the map would compute it.
#include <cstdlib>
#include <memory>
#include <vector>

#include "editor/EditorFixture.h"
#include "map/MapFile.h"

using editortest::derivedAsOpened;

namespace {

struct UndoHarness : editortest::MapHarness {
    UndoHarness() {
        editortest::primeToolClock(*view);
        view->cursorSize = 2;
        view->shapeCursor();
    }
    std::vector<uint8_t> bytes() const { return encodeMap(*view->map); }
    const UndoHistory& history() const { return *view->history; }
};

// Whether (x, y) lies within 22 vertices of (cx, cy) on a wrapping map: the old undo's block.
bool inOldBlock(const MapData& map, int x, int y, int cx, int cy) {
    auto near = [](int d, int size) {
        d = wrapIndex(d, size);
        return d <= 22 || d >= size - 22;
    };
    return near(x - cx, map.width) && near(y - cy, map.height);
}

}  // namespace

TEST(Undo, OneLongPressComesBackInOneStep) {
    UndoHarness u;
    const std::vector<uint8_t> before = u.bytes();
    u.press(400, 300, 12);
    ASSERT_NE(before, u.bytes()) << "the press raised the ground";
    u.key(SDLK_q);
    EXPECT_EQ(before, u.bytes());
    EXPECT_TRUE(derivedAsOpened(*u.view->map));
}

TEST(Undo, NothingToUndoOrRedoRightAfterOpening) {
    UndoHarness u;
    const std::vector<uint8_t> before = u.bytes();
    u.key(SDLK_q);
    u.key(SDLK_a);
    EXPECT_EQ(before, u.bytes());
    EXPECT_FALSE(u.history().canUndo() || u.history().canRedo());
}

// The four ways the old block-copy undo failed, each of which this one must get right.
TEST(Undo, ADragFarOutOfThePressBlockComesBackWhole) {
    UndoHarness u;
    const std::vector<uint8_t> before = u.bytes();
    u.h.mouseMotion(300, 40);
    u.h.step();
    const int cx = u.view->cursorVertexX, cy = u.view->cursorVertexY;
    u.h.buttonDown(SDL_BUTTON_LEFT, 300, 40);
    u.h.steps(3);
    u.h.mouseMotion(300, 740);  // some 25 rows further down, the button still held
    u.h.steps(3);
    u.h.buttonUp(SDL_BUTTON_LEFT, 300, 740);
    u.h.step();
    const MapData dragged = *u.view->map;
    int changedOutside = 0;
    for (int y = 0; y < dragged.height; ++y)
        for (int x = 0; x < dragged.width; ++x)
            changedOutside += !inOldBlock(dragged, x, y, cx, cy) && dragged.at(x, y).h != 10;
    ASSERT_GT(changedOutside, 0) << "the drag changed ground beyond the old block";
    u.key(SDLK_q);
    EXPECT_EQ(before, u.bytes());
    EXPECT_TRUE(derivedAsOpened(*u.view->map));
}

TEST(Undo, AfterAZoomTheGroundComesBackAtTheCurrentZoom) {
    UndoHarness u;
    const std::vector<uint8_t> before = u.bytes();
    u.press(400, 300, 8);
    u.key(SDLK_F5);
    ASSERT_EQ(6, heightStep);
    u.key(SDLK_q);
    EXPECT_EQ(before, u.bytes());
    EXPECT_TRUE(derivedAsOpened(*u.view->map)) << "positions and vectors of the zoom in use";
}

TEST(Undo, GroundAroundTheRestoredVerticesIsComputedAgain) {
    UndoHarness u;
    u.view->cursorSize = 10;
    u.view->shapeCursor();
    const std::vector<uint8_t> before = u.bytes();
    u.press(500, 380, 40);  // a wide hill whose slopes reach well past the cursor
    u.key(SDLK_q);
    EXPECT_EQ(before, u.bytes());
    EXPECT_TRUE(derivedAsOpened(*u.view->map)) << "build help, shading and resources of the neighbours";
}

TEST(Undo, MirrorsTurnsAndLandscapeSwitchesAreStepsOfTheirOwn) {
    UndoHarness u;
    const std::vector<uint8_t> start = u.bytes();
    u.press(400, 200, 6);
    const std::vector<uint8_t> pressed = u.bytes();
    struct Step {
        SDLKey key;
        const char* name;
    } steps[] = {{SDLK_x, "X"}, {SDLK_y, "Y"}, {SDLK_r, "R"}, {SDLK_w, "W"}, {SDLK_o, "O"}};
    std::vector<std::vector<uint8_t>> after;
    for (const Step& s : steps) {
        u.key(s.key);
        after.push_back(u.bytes());
        ASSERT_NE(after.size() > 1 ? after[after.size() - 2] : pressed, after.back()) << s.name << " changed the map";
    }
    for (size_t k = after.size(); k-- > 0;) {
        SCOPED_TRACE(steps[k].name);
        u.key(SDLK_q);
        EXPECT_EQ(k > 0 ? after[k - 1] : pressed, u.bytes()) << "Q right after it gives back the map before it";
        EXPECT_TRUE(derivedAsOpened(*u.view->map));
    }
    u.key(SDLK_q);
    EXPECT_EQ(start, u.bytes()) << "and a further Q steps back past the whole-map steps";
    for (size_t k = 0; k < after.size(); ++k) u.key(SDLK_a);
    u.key(SDLK_a);
    EXPECT_EQ(after.back(), u.bytes()) << "redone in order";
    EXPECT_TRUE(derivedAsOpened(*u.view->map));
}

// A turn computes resources afresh on the turned ground: a deposit whose six triangles are not
// all mining ground there is classified away, so turning back cannot be what Q does.
TEST(Undo, TheHalfTurnComesBackWithItsDeposits) {
    UndoHarness u;
    MapData& map = *u.view->map;
    for (int y = 10; y <= 13; ++y)
        for (int x = 10; x <= 20; ++x) {
            MapVertex& v = map.at(x, y);
            v.rsuTexture = v.usdTexture = 0x0C;
            v.resource = 0;  // as the texture tool leaves it on the way; a value here would be kept
        }
    u.view->computeDerivedValues();
    int deposits = 0;
    for (MapVertex& v : map.vertices)
        if (v.resource == 0x40) {  // mining ground without a deposit
            v.resource = 0x5B;
            ++deposits;
        }
    ASSERT_GT(deposits, 0);
    const std::vector<uint8_t> before = u.bytes();
    u.key(SDLK_r);
    const std::vector<uint8_t> turned = u.bytes();
    ASSERT_NE(0x5B, map.at(63 - 15, 63 - 13).resource) << "turned, the bottom row is no mining ground";
    u.key(SDLK_q);
    EXPECT_EQ(0x5B, map.at(15, 13).resource);
    EXPECT_TRUE(before == u.bytes());
    EXPECT_TRUE(derivedAsOpened(map));
    u.key(SDLK_a);
    EXPECT_TRUE(turned == u.bytes()) << "redone by turning again";
}

TEST(Undo, RedoBringsUndoneStepsBackAndANewActionDropsThem) {
    UndoHarness u;
    const std::vector<uint8_t> s0 = u.bytes();
    u.press(200, 200, 3);
    const std::vector<uint8_t> s1 = u.bytes();
    u.press(500, 300, 3);
    const std::vector<uint8_t> s2 = u.bytes();
    u.press(800, 500, 3);
    const std::vector<uint8_t> s3 = u.bytes();
    u.key(SDLK_q);
    u.key(SDLK_q);
    EXPECT_EQ(s1, u.bytes());
    u.key(SDLK_a);
    EXPECT_EQ(s2, u.bytes());
    u.key(SDLK_a);
    EXPECT_EQ(s3, u.bytes());
    u.key(SDLK_a);
    EXPECT_EQ(s3, u.bytes()) << "nothing more to redo";

    u.key(SDLK_q);
    u.key(SDLK_q);
    u.press(400, 600, 3);
    const std::vector<uint8_t> s4 = u.bytes();
    u.key(SDLK_a);
    EXPECT_EQ(s4, u.bytes()) << "the undone presses cannot be redone after a new one";
    u.key(SDLK_q);
    EXPECT_EQ(s1, u.bytes());
    u.key(SDLK_q);
    EXPECT_EQ(s0, u.bytes());
}

TEST(Undo, QBeforeTheToolHasRunDoesNothing) {
    UndoHarness u;
    u.press(200, 200, 3);
    const std::vector<uint8_t> s1 = u.bytes();
    const MapData first = *u.view->map;
    u.h.mouseMotion(800, 500);
    u.h.step();
    // Press and Q reach the view in the same pass, before the frame applies the tool.
    u.h.buttonDown(SDL_BUTTON_LEFT, 800, 500);
    u.h.keyDown(SDLK_q);
    u.h.step();
    u.h.buttonUp(SDL_BUTTON_LEFT, 800, 500);
    u.h.step();
    for (int y = 0; y < 15; ++y)  // far from the second press: the first press's ground is still up
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(first.at(x, y).h, u.view->map->at(x, y).h) << "(" << x << ", " << y << ")";
    u.key(SDLK_q);
    EXPECT_EQ(s1, u.bytes()) << "the second press is undone";
}

TEST(Undo, QWhileTheButtonIsHeldEndsThePressThereAndUndoesIt) {
    UndoHarness u;
    const std::vector<uint8_t> s0 = u.bytes();
    u.h.mouseMotion(400, 300);
    u.h.step();
    u.h.buttonDown(SDL_BUTTON_LEFT, 400, 300);
    u.h.steps(4);
    u.h.keyDown(SDLK_q);
    u.h.keyUp(SDLK_q);
    u.h.step();  // the tool keeps running: what follows is the next step
    u.h.steps(3);
    u.h.buttonUp(SDL_BUTTON_LEFT, 400, 300);
    u.h.step();
    ASSERT_NE(s0, u.bytes());
    u.key(SDLK_q);
    EXPECT_EQ(s0, u.bytes());
}

TEST(Undo, AClickTooShortForTheToolLeavesUndoWorking) {
    UndoHarness u;
    const std::vector<uint8_t> s0 = u.bytes();
    u.press(200, 200, 3);
    u.h.mouseMotion(800, 500);
    u.h.step();
    u.h.click(SDL_BUTTON_LEFT, 800, 500);  // press and release within one frame
    u.h.step();
    u.key(SDLK_q);
    EXPECT_EQ(s0, u.bytes());
}

TEST(Undo, RestoresWrappedVerticesAcrossTheMapEdge) {
    UndoHarness u;
    const std::vector<uint8_t> before = u.bytes();
    u.press(10, 5, 4);  // cursor vertex (0, 0)
    ASSERT_EQ(0, u.view->cursorVertexX);
    ASSERT_EQ(0, u.view->cursorVertexY);
    ASSERT_NE(10, u.view->map->at(63, 63).h) << "the cursor reached across both edges";
    u.key(SDLK_q);
    EXPECT_EQ(before, u.bytes());
    EXPECT_TRUE(derivedAsOpened(*u.view->map));
}

TEST(Undo, ClearedOrMissingHistoryUndoesNothing) {
    UndoHarness u;
    u.press(200, 200, 3);
    u.press(500, 300, 3);
    u.view->clearHistory();
    const std::vector<uint8_t> cleared = u.bytes();
    u.key(SDLK_q);
    EXPECT_EQ(cleared, u.bytes());

    u.press(700, 400, 3);
    u.key(SDLK_q);
    EXPECT_EQ(cleared, u.bytes()) << "after clearing, new presses are recorded again";

    u.view->freeAll();
    u.press(300, 300, 3);  // edits go on without a history
    const std::vector<uint8_t> edited = u.bytes();
    EXPECT_NE(cleared, edited);
    u.key(SDLK_q);
    u.key(SDLK_a);
    EXPECT_EQ(edited, u.bytes());
}

TEST(Undo, OpeningQuickLoadingAndCreatingAWorldStartAnEmptyHistory) {
    UndoHarness u;
    u.press(300, 300, 3);
    ASSERT_TRUE(u.history().canUndo());
    u.view->quickSave();
    u.press(500, 300, 3);
    u.view->quickLoad();
    MapEditorView* view = u.h.app().mapView;
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(view->history);
    EXPECT_FALSE(view->history->canUndo() || view->history->canRedo());
    std::remove("WORLDS/quicksave.swd");
}

// Without memory for the bytes a stroke reaches the history lets go of everything; the rest of
// that stroke must not become a step that undoes to a map half-way through it.
TEST(Undo, AStrokeWhoseRecordingFailedLeavesNoStepOfItsRest) {
    auto view = editortest::makeView(256, 32);
    MapData& map = *view->map;
    view->mode = ModeRaise;
    auto raiseAt = [&](int x, int y) {
        view->cursorVertexX = x;
        view->cursorVertexY = y;
        view->recordApplication();
        view->raiseVertex(x, y);
    };
    raiseAt(10, 10);
    view->endStroke();
    raiseAt(10, 10);
    UndoHistory::failAllocationsForTest(1);
    raiseAt(150, 10);  // far enough for tiles the first application did not take
    raiseAt(160, 10);
    UndoHistory::failAllocationsForTest(0);
    view->endStroke();
    EXPECT_FALSE(view->history->canUndo()) << "the history is empty, not holding the stroke's rest";

    const std::vector<uint8_t> before = encodeMap(map);
    raiseAt(100, 20);
    view->endStroke();
    view->undo();
    EXPECT_TRUE(before == encodeMap(map)) << "the next stroke is recorded again";
}

namespace {

int headquartersOf(const MapData& map, int player) {
    int n = 0;
    for (const MapVertex& v : map.vertices) n += v.objectInfo == 0x80 && v.objectType == player;
    return n;
}

}  // namespace

// Q brings headquarters back or takes them away; the player bookkeeping must name what then
// stands on the map, or placing that player again leaves a second headquarters or a ghost.
TEST(Undo, HeadquartersBookkeepingFollowsTheRestoredVertices) {
    struct BookkeepingCase {
        const char* name;
        int mapSize;
        bool placedBefore;  // player 2 stands at (20, 20) before the action
        int mode;           // the action undone
        GridPos at;
        bool expectBack;  // after Q player 2 stands at (20, 20) again
    };
    const BookkeepingCase cases[] = {
        {"placement undone", 64, false, ModeSetPlayer, {20, 20}, false},
        {"removal undone", 64, true, ModeRemovePlayer, {20, 20}, true},
        {"move undone", 64, true, ModeSetPlayer, {26, 24}, true},
        {"move across the map undone", 128, true, ModeSetPlayer, {100, 90}, true},
        {"removal undone on a small map", 32, true, ModeRemovePlayer, {20, 20}, true},
    };
    for (const BookkeepingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = editortest::makeView(c.mapSize, c.mapSize);
        MapData& map = *view->map;
        view->content = 2;
        view->mode = ModeSetPlayer;
        if (c.placedBefore) view->setPlayer(20, 20);
        view->cursorVertexX = c.at.x;
        view->cursorVertexY = c.at.y;
        view->mode = c.mode;
        const std::vector<uint8_t> before = encodeMap(map);
        view->recordApplication();
        view->setPlayer(c.at.x, c.at.y);
        view->endStroke();
        view->undo();

        EXPECT_EQ(before, encodeMap(map));
        ASSERT_EQ(c.expectBack ? 0x80 : 0, map.at(20, 20).objectInfo) << "the vertices came back";
        const uint16_t expected = c.expectBack ? 20 : NO_POSITION;
        EXPECT_EQ(expected, view->hqX[2]);
        EXPECT_EQ(expected, view->hqY[2]);
        EXPECT_EQ(c.expectBack ? 1 : 0, int(map.playerCount));

        view->mode = ModeSetPlayer;
        view->setPlayer(6, 6);
        EXPECT_EQ(1, headquartersOf(map, 2)) << "placed again, player 2 has one headquarters";
        EXPECT_EQ(6, view->hqX[2]);
        EXPECT_EQ(1, int(map.playerCount));
    }
}
