// Undo by the Q key after presses with the raise tool, driven through the main loop.
#include "editor/EditorFixture.h"

using editortest::sameVertices;

namespace {

struct UndoHarness : editortest::MapHarness {
    UndoHarness() {
        editortest::primeToolClock(*view);
        view->cursorSize = 2;
        view->shapeCursor();
    }
    MapData map() const { return *view->map; }
};

// Whether (x, y) lies in the 45 x 45 block around (cx, cy) on a wrapping map.
bool inBlock(const MapData& map, int x, int y, int cx, int cy) {
    auto near = [](int d, int size) {
        d = wrapIndex(d, size);
        return d <= 22 || d >= size - 22;
    };
    return near(x - cx, map.width) && near(y - cy, map.height);
}

}  // namespace

TEST(Undo, OneLongPressComesBackInOneStep) {
    UndoHarness u;
    const MapData before = u.map();
    u.press(400, 300, 12);
    ASSERT_FALSE(sameVertices(before, u.map())) << "the press raised the ground";
    u.key(SDLK_q);
    EXPECT_TRUE(sameVertices(before, u.map()));
}

TEST(Undo, NothingToUndoRightAfterOpening) {
    UndoHarness u;
    const MapData before = u.map();
    UndoNode* node = u.view->undoCurrent;
    u.key(SDLK_q);
    EXPECT_TRUE(sameVertices(before, u.map()));
    EXPECT_EQ(node, u.view->undoCurrent);
}

TEST(Undo, ADragOutOfTheBlockKeepsTheChangesOutsideIt) {
    UndoHarness u;
    const MapData before = u.map();
    u.h.mouseMotion(300, 40);
    u.h.step();
    const int cx = u.view->cursorVertexX, cy = u.view->cursorVertexY;
    u.h.buttonDown(SDL_BUTTON_LEFT, 300, 40);
    u.h.steps(3);
    u.h.mouseMotion(300, 740);  // some 25 rows further down, the button still held
    u.h.steps(3);
    u.h.buttonUp(SDL_BUTTON_LEFT, 300, 740);
    u.h.step();
    const MapData dragged = u.map();
    u.key(SDLK_q);

    const MapData& after = *u.view->map;
    int keptOutside = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            const bool inside = inBlock(after, x, y, cx, cy);
            const MapVertex& expected = inside ? before.at(x, y) : dragged.at(x, y);
            ASSERT_EQ("", editortest::vertexDifference(expected, after.at(x, y)))
                << "(" << x << ", " << y << ") " << (inside ? "inside" : "outside") << " the block";
            keptOutside += !inside && before.at(x, y).h != after.at(x, y).h;
        }
    EXPECT_GT(keptOutside, 0) << "the drag changed ground outside the block";
}

TEST(Undo, StepsBackNewestFirstWithoutRedo) {
    UndoHarness u;
    const MapData s0 = u.map();
    u.press(200, 200, 3);
    const MapData s1 = u.map();
    u.press(500, 300, 3);
    u.press(800, 500, 3);
    u.key(SDLK_q);
    u.key(SDLK_q);
    EXPECT_TRUE(sameVertices(s1, u.map())) << "two presses undone";
    UndoNode* leftOver = u.view->undoCurrent->next;

    u.press(400, 600, 3);
    EXPECT_EQ(leftOver, u.view->undoCurrent) << "the node left over from the undos is reused";
    u.key(SDLK_q);
    EXPECT_TRUE(sameVertices(s1, u.map())) << "the state before the new press";
    u.key(SDLK_q);
    EXPECT_TRUE(sameVertices(s0, u.map())) << "then the first press";
    u.key(SDLK_q);
    EXPECT_TRUE(sameVertices(s0, u.map())) << "and nothing older";
}

TEST(Undo, QBeforeTheToolHasRunDoesNothing) {
    UndoHarness u;
    u.press(200, 200, 3);
    const MapData s1 = u.map();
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
            ASSERT_EQ(s1.at(x, y).h, u.view->map->at(x, y).h) << "(" << x << ", " << y << ")";
    u.key(SDLK_q);
    EXPECT_TRUE(sameVertices(s1, u.map()));
}

TEST(Undo, AClickTooShortForTheToolLeavesUndoWorking) {
    UndoHarness u;
    const MapData s0 = u.map();
    u.press(200, 200, 3);
    u.h.mouseMotion(800, 500);
    u.h.step();
    u.h.click(SDL_BUTTON_LEFT, 800, 500);  // press and release within one frame
    u.h.step();
    u.key(SDLK_q);
    EXPECT_TRUE(sameVertices(s0, u.map()));
}

TEST(Undo, RestoresWrappedVerticesAcrossTheMapEdge) {
    UndoHarness u;
    const MapData before = u.map();
    u.press(10, 5, 4);  // cursor vertex (0, 0)
    ASSERT_EQ(0, u.view->cursorVertexX);
    ASSERT_EQ(0, u.view->cursorVertexY);
    ASSERT_NE(before.at(63, 63).h, u.view->map->at(63, 63).h) << "the cursor reached across both edges";
    u.key(SDLK_q);
    EXPECT_TRUE(sameVertices(before, u.map()));
}

TEST(Undo, ClearedOrFreedHistoryUndoesNothing) {
    UndoHarness u;
    u.press(200, 200, 3);
    u.press(500, 300, 3);
    u.view->clearHistory();
    ASSERT_NE(nullptr, u.view->undoCurrent);
    EXPECT_EQ(nullptr, u.view->undoCurrent->prev);
    EXPECT_EQ(nullptr, u.view->undoCurrent->next);
    const MapData cleared = u.map();
    u.key(SDLK_q);
    EXPECT_TRUE(sameVertices(cleared, u.map()));

    u.press(700, 400, 3);
    u.key(SDLK_q);
    EXPECT_TRUE(sameVertices(cleared, u.map())) << "after clearing, new presses are recorded again";

    u.view->freeAll();
    EXPECT_EQ(nullptr, u.view->undoCurrent);
    u.press(300, 300, 3);  // edits go on without a history
    const MapData edited = u.map();
    EXPECT_FALSE(sameVertices(cleared, edited));
    u.key(SDLK_q);
    EXPECT_TRUE(sameVertices(edited, u.map()));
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
        bool placedBefore;  // player 2 stands at (20, 20) before the snapshot
        int mode;           // the action undone, on the snapshot's centre
        GridPos at;
        bool expectBack;  // after Q player 2 stands at (20, 20) again
    };
    const BookkeepingCase cases[] = {
        {"placement undone", 64, false, ModeSetPlayer, {20, 20}, false},
        {"removal undone", 64, true, ModeRemovePlayer, {20, 20}, true},
        {"move inside the block undone", 64, true, ModeSetPlayer, {26, 24}, true},
        {"removal undone on a map smaller than the block", 32, true, ModeRemovePlayer, {20, 20}, true},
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
        view->takeSnapshot();
        view->mode = c.mode;
        view->setPlayer(c.at.x, c.at.y);
        view->undo();

        ASSERT_EQ(c.expectBack ? 0x80 : 0, map.at(20, 20).objectInfo) << "the vertices came back";
        const uint16_t expected = c.expectBack ? 20 : NO_POSITION;
        EXPECT_EQ(expected, view->hqX[2]);
        EXPECT_EQ(expected, view->hqY[2]);
        EXPECT_EQ(expected, map.headquarterX[2]);
        EXPECT_EQ(expected, map.headquarterY[2]);
        EXPECT_EQ(c.expectBack ? 1 : 0, int(map.playerCount));

        view->mode = ModeSetPlayer;
        view->setPlayer(6, 6);
        EXPECT_EQ(1, headquartersOf(map, 2)) << "placed again, player 2 has one headquarters";
        EXPECT_EQ(6, view->hqX[2]);
        EXPECT_EQ(1, int(map.playerCount));
    }
}
