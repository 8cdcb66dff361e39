// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse and keys on the map, driven through the main loop: right-drag scrolling with its locks
// and wrap, arrow keys, the icon bars against the tool, and the key bindings.
#include <algorithm>
#include <utility>
#include <vector>

#include "editor/EditorFixture.h"

using editortest::MapHarness;

// Every case builds its own harness, so both scroll offsets start at 0 and the expected values are
// the drag itself: 20 across and 30 down, with 0 on an axis whose lock is on.
TEST(Scrolling, RightDragMovesTheMapUnderAStillPointerUnlessLocked) {
    struct DragCase {
        bool lockHorizontal, lockVertical;
        int expectX, expectY;
    };
    // Both locks are tried in all four combinations, since each must hold its own axis and leave
    // the other free: F9 alone gives 0, 30 and F10 alone gives 20, 0.
    const DragCase cases[] = {{false, false, 20, 30}, {true, false, 0, 30}, {false, true, 20, 0}, {true, true, 0, 0}};
    for (const DragCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "F9 " << c.lockHorizontal << ", F10 " << c.lockVertical);
        MapHarness m;
        if (c.lockHorizontal) m.h.keyDown(SDLK_F9);
        if (c.lockVertical) m.h.keyDown(SDLK_F10);
        // The press gets a frame of its own, so the drag is already under way when the motion
        // arrives.
        m.h.buttonDown(SDL_BUTTON_RIGHT, 500, 400);
        m.h.step();
        // The event carries the new position and the distance moved. They agree here, 500 + 20 and
        // 400 + 30, as they would for a real mouse.
        m.h.mouseMotion(520, 430, 20, 30);
        m.h.step();
        EXPECT_EQ(c.expectX, m.view->scrollX);
        EXPECT_EQ(c.expectY, m.view->scrollY);
        int x = 0, y = 0;
        // Asks for the pointer after the frame, so this sees where the drag put it and not the
        // 520, 430 of the motion event.
        seam::mouseState(&x, &y);
        EXPECT_EQ(500, x) << "the pointer goes back to where the drag began";
        EXPECT_EQ(400, y);
        // SDL_QUERY reads the state without changing it. Motion events left off would stop the
        // cursor following the mouse after the first drag.
        EXPECT_EQ(SDL_ENABLE, SDL_EventState(SDL_MOUSEMOTION, SDL_QUERY)) << "motion events are on again";
        EXPECT_FALSE(m.view->toolHeld);
    }
}

// The scroll offset lives in an open range on the low side: above minus one view and below the
// map's size, here -1023..3583 across and -767..1791 down. Reaching the upper limit gives 0, and
// reaching the lower one gives the map's size less the view's.
TEST(Scrolling, WrapsPastEitherEdgeByDragAndByArrowKeys) {
    // A 64 x 64 map is 3584 x 1792 pixels under a 1024 x 768 view.
    struct WrapCase {
        const char* name;
        int startX, startY;
        int dx, dy;     // right-drag by this much, or 0, 0 for the key
        SDLKey key;     // SDLK_UNKNOWN for a drag
        int expectX, expectY;
    };
    // The drags come in pairs on both sides of a limit: 3574 + 10 = 3584 wraps to 0 while 3574 + 9
    // = 3583 stays, and -1000 - 24 = -1024 becomes 2560 while -1023 stays. An arrow key moves 100,
    // and the overshoot is dropped: 3500 + 100 = 3600 gives 0, not 16, and -700 - 100 = -800 gives
    // 1792 - 768 = 1024.
    const WrapCase cases[] = {
        {"drag to the right edge", 3574, 0, 10, 0, SDLK_UNKNOWN, 0, 0},
        {"drag short of the right edge", 3574, 0, 9, 0, SDLK_UNKNOWN, 3583, 0},
        {"drag to a whole view left of the map", -1000, 0, -24, 0, SDLK_UNKNOWN, 3584 - 1024, 0},
        {"drag short of a whole view left", -1000, 0, -23, 0, SDLK_UNKNOWN, -1023, 0},
        {"drag to the bottom edge", 0, 1790, 0, 2, SDLK_UNKNOWN, 0, 0},
        {"drag to a whole view above the map", 0, -760, 0, -8, SDLK_UNKNOWN, 0, 1792 - 768},
        {"Right key past the right edge", 3500, 0, 0, 0, SDLK_RIGHT, 0, 0},
        {"Left key past a view left", -1000, 0, 0, 0, SDLK_LEFT, 2560, 0},
        {"Up key past a view above", 0, -700, 0, 0, SDLK_UP, 0, 1024},
        {"Down key past the bottom", 0, 1700, 0, 0, SDLK_DOWN, 0, 0},
        {"Down key inside the map", 0, 100, 0, 0, SDLK_DOWN, 0, 200},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        MapHarness m;
        // The start is written straight into the view, and each start lies inside the allowed
        // range, so a wrap can come from the one movement under test only.
        m.view->scrollX = c.startX;
        m.view->scrollY = c.startY;
        if (c.key != SDLK_UNKNOWN) {
            m.h.keyDown(c.key);
        } else {
            m.h.buttonDown(SDL_BUTTON_RIGHT, 500, 400);
            m.h.step();
            m.h.mouseMotion(500 + c.dx, 400 + c.dy, c.dx, c.dy);
        }
        m.h.step();
        EXPECT_EQ(c.expectX, m.view->scrollX);
        EXPECT_EQ(c.expectY, m.view->scrollY);
    }
}

// The locks hold for dragging but not for the keys. Both arrows go down before the same frame, so
// this also shows that the two axes move independently, 100 pixels each.
TEST(Scrolling, ArrowKeysIgnoreTheLocks) {
    MapHarness m;
    m.h.keyDown(SDLK_F9);
    m.h.keyDown(SDLK_F10);
    m.h.keyDown(SDLK_RIGHT);
    m.h.keyDown(SDLK_DOWN);
    m.h.step();
    // Without this check the test would also pass if F9 and F10 had done nothing.
    EXPECT_TRUE(m.view->lockHorizontal && m.view->lockVertical);
    EXPECT_EQ(100, m.view->scrollX);
    EXPECT_EQ(100, m.view->scrollY);
}

// Clicks two opposite corners of each icon's area at two window sizes, because the bar is placed
// from the middle and the bottom of the view and must move with both.
TEST(MouseButtons, BarIconsNeverStartTheTool) {
    struct IconCase {
        int left;  // relative to the middle of the view
        int mode;  // -1: the mode stays
        bool toggledBuildHelp;
    };
    // Each icon reaches from its left edge to 37 pixels further, both included, so neighbours
    // share columns: the first covers -236..-199 and the second starts at -199. The list must stay
    // in order from left to right, as the loop below gives shared columns to the earlier entry.
    const IconCase icons[] = {
        {-236, ModeRaise, false},        {-199, ModeTexture, false}, {-162, ModeTrees, false},
        {-125, ModeRaiseResource, false}, {-88, ModeLandscape, false}, {-51, ModeAnimals, false},
        {-14, ModeSetPlayer, false},     {96, -1, true},             {131, -1, false},
        {166, -1, false},                {203, -1, false},
    };
    for (const auto& size : {std::make_pair(1024, 768), std::make_pair(800, 600)}) {
        const int w = size.first, h = size.second;
        // The start value lies left of every icon, so the first one keeps its whole width.
        int claimedUpTo = -1000;  // both ends belong to an icon; where ranges meet, the earlier icon wins
        for (const IconCase& icon : icons) {
            // First column that no earlier icon has taken. The icon at 131 follows one that ends
            // at 96 + 37 = 133, so its own part starts at 134.
            const int firstOwn = std::max(icon.left, claimedUpTo + 1);
            claimedUpTo = icon.left + 37;
            // The top row, h - 35, is tried with the first own column and the bottom row, h - 3,
            // with the last, so the two clicks cover all four edges of the area.
            for (const auto& at : {std::make_pair(firstOwn, h - 35), std::make_pair(icon.left + 37, h - 3)}) {
                SCOPED_TRACE(::testing::Message() << w << " x " << h << ", icon at " << icon.left << ", click ("
                                                  << w / 2 + at.first << ", " << at.second << ")");
                // A new harness for every click keeps a mode or a switch set by one icon from
                // reaching the next.
                MapHarness m(w, h);
                m.view->mode = ModeLandscape;
                // A size other than 0 is needed to see that choosing the player mode sets the
                // cursor to a single vertex and that the other icons leave the size alone.
                m.view->cursorSize = 3;
                m.h.buttonDown(SDL_BUTTON_LEFT, w / 2 + at.first, at.second);
                m.h.step();
                EXPECT_FALSE(m.view->toolHeld);
                // A click on an icon must not prepare an undo step either, or the user would later
                // undo something that never changed the map.
                EXPECT_FALSE(m.view->undoSnapshotPending);
                EXPECT_EQ(icon.mode < 0 ? int(ModeLandscape) : icon.mode, m.view->mode);
                EXPECT_EQ(icon.toggledBuildHelp, m.view->buildHelpVisible);
                EXPECT_EQ(icon.mode == ModeSetPlayer ? 0 : 3, m.view->cursorSize);
            }
        }
    }
}

// The counterpart of the icon test: the points lie one pixel outside the icons or in the gaps
// between them, where a left press must reach the map.
TEST(MouseButtons, LeftPressOutsideTheIconsStartsTheToolUntilReleased) {
    const int w = 1024, h = 768;
    struct PressCase {
        const char* name;
        int x, y;
        uint8_t button;
        bool starts;
    };
    // The bar's icons cover rows h - 35 to h - 3, so h - 36 and h - 2 are the nearest free rows,
    // and the last icon ends at 203 + 37 = 240, so 241 is free. In the right column the cursor
    // window icon spans w - 37 to w and h / 2 - 239 to h / 2 - 202, both ends included, and w - 38
    // is the first column beside it.
    const PressCase cases[] = {
        {"open map", 500, 300, SDL_BUTTON_LEFT, true},
        {"right button", 500, 300, SDL_BUTTON_RIGHT, false},
        {"wheel", 500, 300, SDL_BUTTON_WHEELUP, false},
        {"just above the bar icons", w / 2 - 220, h - 36, SDL_BUTTON_LEFT, true},
        {"just below the bar icons", w / 2 - 220, h - 2, SDL_BUTTON_LEFT, true},
        {"gap between players and build help", w / 2 + 60, h - 20, SDL_BUTTON_LEFT, true},
        {"right of the last bar icon", w / 2 + 241, h - 20, SDL_BUTTON_LEFT, true},
        {"right column between its icons", w - 20, h / 2, SDL_BUTTON_LEFT, true},
        {"right column below quick save", w - 20, h / 2 + 238, SDL_BUTTON_LEFT, true},
        {"left of the right column", w - 38, h / 2 + 180, SDL_BUTTON_LEFT, true},
        {"cursor window icon", w - 37, h / 2 - 239, SDL_BUTTON_LEFT, false},
        {"cursor window icon, far corner", w, h / 2 - 202, SDL_BUTTON_LEFT, false},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        MapHarness m(w, h);
        // One frame must both take the press and apply the tool, so the tool's clock is set up
        // before the button goes down.
        editortest::primeToolClock(*m.view);
        // The map's content: the wheel zooms, which moves every vertex but edits none.
        const std::vector<uint8_t> before = encodeMap(*m.view->map);
        m.h.buttonDown(c.button, c.x, c.y);
        m.h.step();
        EXPECT_EQ(c.starts, m.view->toolHeld);
        // Checked both ways: a press that starts the tool must change the encoded map in that very
        // frame, and any other press must leave each byte as it was.
        EXPECT_EQ(c.starts, before != encodeMap(*m.view->map)) << "the frame applied the tool";
        m.h.buttonUp(c.button, c.x, c.y);
        m.h.step();
        EXPECT_FALSE(m.view->toolHeld);
    }
}

// Follows one vertex through three frames with the button down and three after the release. At one
// step per frame, ground at height 10 ends at 13 and stays there.
TEST(MouseButtons, HeldToolRaisesOncePerFrame) {
    MapHarness m;
    editortest::primeToolClock(*m.view);
    // Size 0 leaves one vertex in the cursor, so the height read below comes from a single
    // vertex's raises. The shape has to be made again after the size is set directly.
    m.view->cursorSize = 0;
    m.view->shapeCursor();
    // A frame with the pointer in place comes first, so that the cursor's vertex is known before
    // the press.
    m.h.mouseMotion(500, 300);
    m.h.step();
    // Kept from before the press: raising a vertex moves the point where it is drawn, so the
    // vertex picked later need not be the same one.
    const int x = m.view->cursorVertexX, y = m.view->cursorVertexY;
    m.h.buttonDown(SDL_BUTTON_LEFT, 500, 300);
    m.h.steps(3);
    EXPECT_EQ(13, m.view->map->at(x, y).h);
    m.h.buttonUp(SDL_BUTTON_LEFT, 500, 300);
    m.h.steps(3);
    EXPECT_EQ(13, m.view->map->at(x, y).h) << "the release stops the tool";
}

namespace {

using KeyPress = std::pair<SDLKey, bool>;  // key, pressed

// Queues the presses and releases in the given order and then runs one frame, so the caller sees
// the result of the whole sequence. A key without a release in the list stays down.
void pressAll(MapHarness& m, const std::vector<KeyPress>& keys) {
    for (const KeyPress& k : keys) {
        if (k.second)
            m.h.keyDown(k.first);
        else
            m.h.keyUp(k.first);
    }
    m.h.step();
}

}  // namespace

// Modes and cursor sizes that a held key imposes are temporary: the view keeps a saved mode and
// size and goes back to them on release. B and H also force the cursor to size 0, while Shift, Alt
// and Ctrl leave the size alone.
TEST(Keys, ModifiersOverrideTheModeUntilReleased) {
    struct ModeCase {
        const char* name;
        int startMode, startSize;
        std::vector<KeyPress> keys;
        int expectMode, expectSize;
    };
    const SDLKey shift = SDLK_LSHIFT, alt = SDLK_LALT, ctrl = SDLK_LCTRL, b = SDLK_b, h = SDLK_h;
    // Some results depend on the order of keys. Shift acts from the raise, player and resource
    // modes but not from texture; Alt acts from raise but not once Shift has made it lower. With H
    // held, B changes nothing, yet letting go of B brings the saved mode back although H is still
    // down. Digit n picks size n - 1, so 5 gives 4, and plus and minus stop at 10 and 0.
    const ModeCase cases[] = {
        {"Shift in texture mode", ModeTexture, 1, {{shift, true}}, ModeTexture, 1},
        {"Shift from raise", ModeRaise, 1, {{shift, true}}, ModeLower, 1},
        {"Shift released", ModeRaise, 1, {{shift, true}, {shift, false}}, ModeRaise, 1},
        {"Shift from set player", ModeSetPlayer, 0, {{shift, true}}, ModeRemovePlayer, 0},
        {"Shift released in players", ModeSetPlayer, 0, {{shift, true}, {shift, false}}, ModeSetPlayer, 0},
        {"Shift from raise resource", ModeRaiseResource, 1, {{shift, true}}, ModeLowerResource, 1},
        {"Shift released in resources", ModeRaiseResource, 1, {{shift, true}, {shift, false}}, ModeRaiseResource, 1},
        {"Alt from raise", ModeRaise, 1, {{alt, true}}, ModePlane, 1},
        {"Alt released", ModeRaise, 1, {{alt, true}, {alt, false}}, ModeRaise, 1},
        {"Alt from lower", ModeRaise, 1, {{shift, true}, {alt, true}}, ModeLower, 1},
        {"right-hand modifiers", ModeRaise, 1, {{SDLK_RSHIFT, true}, {SDLK_RALT, true}, {SDLK_RCTRL, true}}, ModeRaise, 1},
        {"Ctrl cuts", ModeTexture, 1, {{ctrl, true}}, ModeCut, 1},
        {"Ctrl released", ModeTexture, 1, {{ctrl, true}, {ctrl, false}}, ModeTexture, 1},
        {"B held", ModeRaise, 4, {{b, true}}, ModeCastle, 0},
        {"B released", ModeRaise, 4, {{b, true}, {b, false}}, ModeRaise, 4},
        {"H held", ModeTexture, 3, {{h, true}}, ModeHarbour, 0},
        {"H released", ModeTexture, 3, {{h, true}, {h, false}}, ModeTexture, 3},
        {"B while H is held", ModeRaise, 3, {{h, true}, {b, true}}, ModeHarbour, 0},
        {"B released while H is held", ModeRaise, 3, {{h, true}, {b, true}, {b, false}}, ModeRaise, 3},
        {"both released", ModeRaise, 3, {{h, true}, {b, true}, {b, false}, {h, false}}, ModeRaise, 3},
        {"Shift while B is held", ModeRaise, 2, {{b, true}, {shift, true}}, ModeCastle, 0},
        {"digit 5", ModeRaise, 1, {{SDLK_5, true}}, ModeRaise, 4},
        {"digit 1", ModeRaise, 3, {{SDLK_1, true}}, ModeRaise, 0},
        {"keypad 9", ModeRaise, 1, {{SDLK_KP9, true}}, ModeRaise, 8},
        {"keypad plus", ModeRaise, 3, {{SDLK_KP_PLUS, true}}, ModeRaise, 4},
        {"keypad plus at 10", ModeRaise, 10, {{SDLK_KP_PLUS, true}}, ModeRaise, 10},
        {"keypad minus at 0", ModeRaise, 0, {{SDLK_KP_MINUS, true}}, ModeRaise, 0},
    };
    // One harness serves all cases, and some of them leave keys down, so the loop sets everything
    // that a case reads before it presses a key.
    MapHarness m;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The saved copies are set along with the live values, because a release restores from
        // them and would otherwise bring back the previous case's mode and size.
        m.view->mode = m.view->savedMode = c.startMode;
        m.view->cursorSize = m.view->savedCursorSize = c.startSize;
        // Needed for the cases that keep their size: without it the count below would see the
        // cells of the case before.
        m.view->shapeCursor();
        pressAll(m, c.keys);
        EXPECT_EQ(c.expectMode, m.view->mode);
        EXPECT_EQ(c.expectSize, m.view->cursorSize);
        int active = 0;
        for (int k = 0; k < CURSOR_CELLS; ++k) active += m.view->cursor[k].vertexActive;
        // A cursor of size s is a hexagon with s rings around its middle vertex, and ring k has 6k
        // vertices. That makes 1 for size 0, 7 for size 1 and 61 for size 4.
        EXPECT_EQ(3 * c.expectSize * (c.expectSize + 1) + 1, active) << "the cursor is shaped anew";
    }
}

// Insert, Page Up and Home work on the upper limit (down one, up one, to 60); Delete, Page Down
// and End work on the lower one (down one, up one, to 0). First comes the raise and lower modes,
// then modes where none of the six keys may act.
TEST(Keys, HeightLimitsStopAtTheirEndsAndOnlyMoveInHeightModes) {
    struct LimitCase {
        int mode;
        int minHeight, maxHeight;
        SDLKey key;
        int expectMin, expectMax;
    };
    // The cases at an end matter most because the limits are unsigned bytes: one step below 0
    // would come out as 255, not as -1.
    const LimitCase cases[] = {
        {ModeRaise, 0, 60, SDLK_PAGEUP, 0, 60},    {ModeRaise, 0, 59, SDLK_PAGEUP, 0, 60},
        {ModeLower, 0, 20, SDLK_INSERT, 0, 19},    {ModeRaise, 0, 0, SDLK_INSERT, 0, 0},
        {ModeRaise, 0, 30, SDLK_HOME, 0, 60},      {ModeRaise, 59, 60, SDLK_PAGEDOWN, 60, 60},
        {ModeLower, 60, 60, SDLK_PAGEDOWN, 60, 60}, {ModeRaise, 5, 60, SDLK_DELETE, 4, 60},
        {ModeRaise, 0, 60, SDLK_DELETE, 0, 60},    {ModeLower, 7, 60, SDLK_END, 0, 60},
    };
    MapHarness m;
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", key " << SDL_GetKeyName(c.key) << ", limits "
                                          << c.minHeight << ".." << c.maxHeight);
        m.view->mode = c.mode;
        m.view->minHeight = uint8_t(c.minHeight);
        m.view->maxHeight = uint8_t(c.maxHeight);
        pressAll(m, {{c.key, true}});
        EXPECT_EQ(c.expectMin, m.view->minHeight);
        EXPECT_EQ(c.expectMax, m.view->maxHeight);
    }
    const SDLKey keys[] = {SDLK_INSERT, SDLK_HOME, SDLK_PAGEUP, SDLK_DELETE, SDLK_END, SDLK_PAGEDOWN};
    for (int mode : {ModeCut, ModePlane, ModeCastle, ModeTexture, ModeSetPlayer, ModeAnimals}) {
        for (SDLKey key : keys) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << ", key " << SDL_GetKeyName(key));
            m.view->mode = mode;
            // With 5 and 30 every key has room to act, so none can pass by already being at its
            // end: Insert would give 29, Home 60, Delete 4 and End 0.
            m.view->minHeight = 5;
            m.view->maxHeight = 30;
            pressAll(m, {{key, true}});
            EXPECT_EQ(5, m.view->minHeight);
            EXPECT_EQ(30, m.view->maxHeight);
        }
    }
}

TEST(Keys, SwitchesToggleAndToggleBack) {
    struct ToggleCase {
        SDLKey key;
        // A pointer to member lets one loop read a different switch of the view for each key.
        bool MapEditorView::*flag;
    };
    const ToggleCase cases[] = {{SDLK_SPACE, &MapEditorView::buildHelpVisible},
                                {SDLK_F9, &MapEditorView::lockHorizontal},
                                {SDLK_F10, &MapEditorView::lockVertical},
                                {SDLK_F11, &MapEditorView::bordersVisible}};
    MapHarness m;
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        // Compared with the state found, not with a fixed one, so the test does not depend on
        // which switches start on.
        const bool before = m.view->*c.flag;
        pressAll(m, {{c.key, true}});
        EXPECT_EQ(!before, m.view->*c.flag);
        // The press alone brings the switch back. If the release toggled too, the pair would
        // cancel out and the flag would still differ from its first value.
        pressAll(m, {{c.key, true}, {c.key, false}});
        EXPECT_EQ(before, m.view->*c.flag) << "a release toggles nothing";
    }

    // P goes back and forth between the two depths, so the first press must give 8 and the second
    // 32. The order in this list is the order of the presses.
    for (int depth : {8, 32}) {
        pressAll(m, {{SDLK_p, true}});
        EXPECT_EQ(depth, m.view->colourDepth);
        // Stops the test here, since the next line reads through the pointer.
        ASSERT_NE(nullptr, m.view->viewSurface);
        EXPECT_EQ(depth, m.view->viewSurface->format->BitsPerPixel) << "the view surface is made again";
    }
}


// The wheel zooms as F5 and F7 do, and the map moves so that the vertex under the pointer
// stays under it: drawn where it was when the pointer was on it, otherwise at the pointer's
// distance grown or shrunk with the triangles, never farther.
TEST(WheelZoom, KeepsTheVertexUnderThePointer) {
    struct WheelCase {
        const char* name;
        // The zoom level as heightStep counts it, from 1 for the farthest to 10 for the nearest,
        // with 5 as the normal zoom.
        int level;
        uint8_t button;
        int x, y;              // the pointer
        int scrollX, scrollY;  // at the start
        bool onVertex;         // the pointer first moved onto the vertex it points at
    };
    const uint8_t in = SDL_BUTTON_WHEELUP, out = SDL_BUTTON_WHEELDOWN;
    // Starts at levels 2 and 9 reach the last levels in one notch. The corners and the offsets
    // beyond the map are there because the scroll correction may then have to wrap, and the vertex
    // must still stay under the pointer.
    const WheelCase cases[] = {
        {"normal zoom, middle of the view", 5, in, 512, 384, 0, 0, false},
        {"normal zoom, on a vertex", 5, in, 512, 384, 0, 0, true},
        {"out from normal, top left corner", 5, out, 3, 5, 0, 0, false},
        {"out from normal, on a vertex", 5, out, 300, 200, 40, 20, true},
        {"in from the farthest, map smaller than the view", 1, in, 1000, 700, -900, -700, false},
        {"out to the farthest, scrolled past the map's end", 2, out, 900, 600, 1500, 800, false},
        {"in to the nearest, left of the map", 9, in, 20, 740, -1000, -760, false},
        {"in to the nearest, on a vertex", 9, in, 700, 100, 5000, 2000, true},
        {"out from the nearest, bottom right corner", 10, out, 1023, 767, 6000, 2800, false},
        {"out, lower half", 7, out, 250, 600, 1200, 300, true},
    };
    for (bool rough : {false, true}) {
        MapHarness m;
        // The fixed seed gives the same ground on every run with the same library, so a failure
        // can be repeated.
        if (rough) {
            // Heights within a step of ordinary ground lift neighbours by less than a row, so
            // no two vertices are drawn on one point, where picking takes the lower row's.
            std::srand(7);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) editortest::setHeight(*m.view, x, y, 7 + std::rand() % 7);
            // Heights written directly leave the values derived from them behind, so these are
            // brought up to date before anything is picked.
            editortest::refresh(*m.view);
        }
        for (const WheelCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (rough ? ", rough ground" : ", flat ground"));
            MapEditorView& v = *m.view;
            // The level is kept outside the view and carries over from the previous case, so it is
            // reset and then stepped to the level wanted. At most one of the two loops runs.
            zoomReset(v.map.get());
            while (heightStep < c.level) zoomIn(v.map.get());
            while (heightStep > c.level) zoomOut(v.map.get());
            v.scrollX = c.scrollX;
            v.scrollY = c.scrollY;
            // First of two picks: it finds the vertex near the requested point, whose drawn
            // position becomes the pointer in the cases that start on a vertex.
            v.pickVertex(c.x, c.y);
            const int x = c.onVertex ? v.cursorScreenX : c.x, y = c.onVertex ? v.cursorScreenY : c.y;
            // A picked vertex can be drawn outside the window, where no real pointer could be, so
            // such a case has to fail as a bad setup and not as a wrong zoom.
            ASSERT_TRUE(x >= 0 && x < 1024 && y >= 0 && y < 768) << "pointer off the view at " << x << ", " << y;
            // Picks again at the final pointer, so that the vertex and the offsets noted below
            // belong to the place where the wheel is turned.
            v.pickVertex(x, y);
            const int column = v.cursorVertexX, row = v.cursorVertexY;
            const int offsetX = x - v.cursorScreenX, offsetY = y - v.cursorScreenY;
            // The zoom overwrites the triangle size, and the bounds further down need the ratio of
            // new to old.
            const int oldWidth = triangleWidth, oldHeight = triangleHeight;

            m.h.mouseMotion(x, y);
            m.h.click(c.button, x, y);
            m.h.step();
            EXPECT_EQ(heightStep, c.level + (c.button == in ? 1 : -1));
            EXPECT_EQ(column, v.cursorVertexX);
            EXPECT_EQ(row, v.cursorVertexY);
            const int newOffsetX = x - v.cursorScreenX, newOffsetY = y - v.cursorScreenY;
            // The general bound allows a pixel even from an offset of 0, so a pointer exactly on a
            // vertex gets this stricter check.
            if (c.onVertex) {
                EXPECT_EQ(0, newOffsetX);
                EXPECT_EQ(0, newOffsetY);
            }
            // The old distance is scaled by the change in triangle size. The division rounds down,
            // and the 1 added allows for whole pixels.
            EXPECT_LE(std::abs(newOffsetX), std::abs(offsetX) * triangleWidth / oldWidth + 1) << "from " << offsetX;
            EXPECT_LE(std::abs(newOffsetY), std::abs(offsetY) * triangleHeight / oldHeight + 1) << "from " << offsetY;
            // Read after the zoom, which changes the map's size in pixels. As int they compare
            // correctly with a negative scroll offset.
            const int mapWidth = int(v.map->pixelWidth), mapHeight = int(v.map->pixelHeight);
            // The same open range that dragging keeps to: a correction that leaves it must have
            // been wrapped back.
            EXPECT_TRUE(v.scrollX > -1024 && v.scrollX < mapWidth) << "scroll x " << v.scrollX << " of " << mapWidth;
            EXPECT_TRUE(v.scrollY > -768 && v.scrollY < mapHeight) << "scroll y " << v.scrollY << " of " << mapHeight;
        }
    }
}

// Turning the wheel further at either end must do nothing at all. Moving the map to hold the
// vertex in place without a change of level would make it drift with every notch.
TEST(WheelZoom, StopsAtTheLastLevelsWithoutScrolling) {
    MapHarness m;
    for (int level : {1, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        while (heightStep < level) zoomIn(m.view->map.get());
        while (heightStep > level) zoomOut(m.view->map.get());
        // Offsets other than 0 on both axes show a reset to 0 as well as a shift, and the pointer
        // is away from the middle so that a correction would not come out as 0 by chance.
        m.view->scrollX = 123;
        m.view->scrollY = 45;
        m.h.click(level == 1 ? SDL_BUTTON_WHEELDOWN : SDL_BUTTON_WHEELUP, 700, 500);
        m.h.step();
        EXPECT_EQ(level, heightStep);
        EXPECT_EQ(123, m.view->scrollX);
        EXPECT_EQ(45, m.view->scrollY);
    }
}
