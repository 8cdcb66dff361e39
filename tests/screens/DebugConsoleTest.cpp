// SPDX-License-Identifier: GPL-3.0-or-later
// The "Debugger" window of F3: its lines, refreshed every frame, and its delay buttons.
#include "ScreenDrawing.h"
#include "ScreenFixture.h"

#include <algorithm>

#include "render/Seam.h"
#include "data/PictureIndex.h"
#include "screens/DebugConsole.h"

using namespace screentest;

namespace {

// Drives the debug console with simulated keys, clicks and frame steps from the harness `h`, then
// checks the window's widgets and the texts held in the console's `lines` array. Most tests open
// it with F3, which also runs the first refresh. Two call `debugConsole(Open)` and
// `debugConsole(Tick)` directly, so that a refresh runs without a whole frame changing the values
// under test. The console, its window and its registered callback have to appear and vanish
// together, which the closing tests check through the counts in `app()`.
class DebugConsoleTest : public ScreenTest {
protected:
    // Both key events are queued before the single step, so one call costs one frame and the lines
    // can be read as soon as it returns.
    void pressF3() {
        h.keyDown(SDLK_F3);
        h.keyUp(SDLK_F3);
        h.step();
    }
    UiWindow* consoleWindow() { return window("Debugger"); }
    // What line `index` shows, "(absent)" without it.
    std::string line(int index) {
        // Fetched anew on each call, since a right click or a closed window can take the console
        // away between two checks. The two fallback texts differ so that a console that failed to
        // open can't pass for a line that is merely missing.
        const DebugConsole* console = openDebugConsole();
        if (!console) return "(no console)";
        const UiFont* text = console->lines[index];
        return text && text->text ? text->text : "(absent)";
    }
    void clickDelayButton(const char* caption) { clickButton(consoleWindow(), caption); }
};

TEST_F(DebugConsoleTest, WindowHoldsItsFixedWidgets) {
    pressF3();
    UiWindow* w = consoleWindow();
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(0, w->x);
    EXPECT_EQ(0, w->y);
    EXPECT_EQ(540, w->width);
    EXPECT_EQ(130, w->height);
    EXPECT_EQ(PIC_WINDOW_BACKGROUND, w->background);
    EXPECT_EQ(DEBUG_CONSOLE_CLOSE, w->closeParam);
    EXPECT_TRUE(w->movable && w->closable && w->minimizable && w->resizable);

    // Widget positions count from the window's corner, so what is laid out in the client area has
    // this offset added.
    const int cx = UiWindow::clientX(), cy = UiWindow::clientY();
    struct Button {
        const char* caption;
        int x;
        int32_t id;
    };
    // The buttons touch without overlapping: each is 15 wide, and 75 + 15 = 90, 90 + 15 = 105. The
    // ids do not follow the order on screen.
    const Button buttons[] = {{"-", 75, 3}, {"0", 90, 4}, {"+", 105, 2}};
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.caption);
        UiButton* found = button(w, b.caption);
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(cx + b.x, found->x);
        EXPECT_EQ(cy + 30, found->y);
        EXPECT_EQ(15, found->width);
        EXPECT_EQ(15, found->height);
        EXPECT_EQ(b.id, found->clickParam);
        EXPECT_EQ(2496, found->innerPicture) << "colour scheme 2495";
    }
    const UiFont* started = text(w, "Debugger started");
    ASSERT_NE(nullptr, started);
    EXPECT_EQ(cx, started->x);
    EXPECT_EQ(cy, started->y);
    std::vector<int> markRows;
    // Slots in `texts` may be null. The x test keeps other texts out, and the rows are sorted
    // below because slot order need not be screen order.
    for (const UiFont* t : w->texts)
        if (t && std::string(t->text) == "#" && t->x == cx + 240) markRows.push_back(t->y - cy);
    std::sort(markRows.begin(), markRows.end());
    std::vector<int> expectedRows;
    // Both ends count: (220 - 10) / 10 + 1 = 22 rows. Most lie below the 130 high window, yet
    // their text objects exist from the start.
    for (int y = 10; y <= 220; y += 10) expectedRows.push_back(y);
    EXPECT_EQ(expectedRows, markRows) << "the separator column of 22 marks";
}

TEST_F(DebugConsoleTest, EveryLineForAKnownMapAndVertex) {
    MapEditorView* v = h.openMap(16, 12);
    ASSERT_NE(nullptr, v);
    MapData& map = *v->map;
    // Name and author fill all 20 bytes: nothing after them may be shown.
    std::memcpy(map.name, "ABCDEFGHIJKLMNOPQRST", 20);
    // The literal has exactly 20 characters, so the copy leaves out its terminating zero and the
    // field ends without one.
    std::memcpy(map.author, "Autorin mit 20 Bytes", 20);
    map.type = 1;
    map.playerCount = 3;
    // The cursor picks the vertex that the console describes, so it has to match the `map.at(5,
    // 7)` filled in below.
    v->cursorVertexX = 5;
    v->cursorVertexY = 7;
    v->mode = ModeTexture;
    v->content = 0x1f;
    v->content2 = 0;
    MapVertex& vertex = map.at(5, 7);
    vertex.x = 123456;
    vertex.y = -7;
    vertex.z = -15;
    // Shown as a 16.16 fixed-point number: 98304 / 65536 = 1.50.
    vertex.i = 98304;
    vertex.h = 12;
    const float vertexVector[3] = {0.25f, -0.5f, 0.833f};
    const float flatVector[3] = {0, 0, 1};
    std::memcpy(vertex.vertexVector, vertexVector, sizeof vertexVector);
    std::memcpy(vertex.flatVector, flatVector, sizeof flatVector);
    const uint8_t bytes[] = {0x12, 0xab, 0, 0x05, 0x80, 0x06, 0xff, 0x01, 0x02, 0x03, 0x47, 0x1c, 0x7f};
    uint8_t* fields[] = {&vertex.rsuTexture, &vertex.usdTexture, &vertex.road,     &vertex.objectType,
                         &vertex.objectInfo, &vertex.animal,     &vertex.unknown1, &vertex.build,
                         &vertex.unknown2,   &vertex.unknown3,   &vertex.resource, &vertex.shading,
                         &vertex.unknown5};
    for (size_t k = 0; k < sizeof bytes; ++k) *fields[k] = bytes[k];

    ASSERT_EQ(0, debugConsole(Open));
    // Set after opening and followed by a bare Tick instead of `h.step()`, because a full frame
    // would advance the counter past 41.
    app().frameCounter = 41;
    app().frameDelayMs = 7;
    app().mouseX = 300;
    app().mouseY = 200;
    debugConsole(Tick);

    struct Expected {
        int line;
        int x, y;
        const char* text;
    };
    const Expected expected[] = {
        {0, 0, 10, "Actual Frame:    41"},
        {2, 0, 35, "Wait: 7ms"},
        {3, 0, 50, "Mouse: x=300 y=200 unclicked"},
        {4, 0, 60, "Registered Menus: 0 (max. 20)"},
        {5, 0, 70, "Registered Windows: 1 (max. 100)"},
        {6, 0, 80, "Registered Callbacks: 1 (max. 100)"},
        {7, 260, 10, "Map Name: ABCDEFGHIJKLMNOPQRST"},
        {8, 260, 20, "Width: 16  Height: 12"},
        {9, 260, 30, "Author: Autorin mit 20 Bytes"},
        {10, 260, 40, "Type: 1 (Wasteland)"},
        {11, 260, 50, "Player: 3"},
        {12, 260, 60, "Vertex: 5, 7"},
        {13, 260, 70, "Vertex Data: x=123456, y=-7, z=-15 i=1.50 h=0x0c"},
        {14, 260, 80, "Vertex Vector: (0.25, -0.50, 0.83)"},
        {15, 260, 90, "Flat Vector: (0.00, 0.00, 1.00)"},
        {16, 260, 100, "RSU-Texture: 0x12"},
        {17, 260, 110, "USD-Texture: 0xab"},
        {18, 260, 120, "road: 0000"},  // the alternate form adds no 0x to a zero
        {19, 260, 130, "objectType: 0x05"},
        {20, 260, 140, "objectInfo: 0x80"},
        {21, 260, 150, "animal: 0x06"},
        {22, 260, 160, "unknown1: 0xff"},
        {23, 260, 170, "build: 0x01"},
        {24, 260, 180, "unknown2: 0x02"},
        {25, 260, 190, "unknown3: 0x03"},
        {26, 260, 200, "resource: 0x47"},
        {27, 260, 210, "shading: 0x1c"},
        {28, 260, 220, "unknown5: 0x7f"},
        {29, 260, 230, "Editor --> Mode: 6 Content: 0x1f Content2: 0000"},
    };
    const DebugConsole* console = openDebugConsole();
    ASSERT_NE(nullptr, console);
    for (const Expected& e : expected) {
        SCOPED_TRACE("line " + std::to_string(e.line));
        EXPECT_EQ(e.text, line(e.line));
        const UiFont* t = console->lines[e.line];
        // EXPECT_EQ does not end the test, so a missing line has already been reported above and
        // must not be dereferenced here.
        if (!t) continue;
        EXPECT_EQ(UiWindow::clientX() + e.x, t->x);
        EXPECT_EQ(UiWindow::clientY() + e.y, t->y);
        EXPECT_EQ(9, t->fontSize);
        EXPECT_EQ(5, t->colour);
    }
    EXPECT_EQ("(absent)", line(1)) << "no frame rate before ten frames";
    // The console refers to the editor's own view and map, not to copies, so later edits show at
    // the next Tick.
    EXPECT_EQ(v, console->view);
    EXPECT_EQ(&map, console->map);
}

TEST_F(DebugConsoleTest, TypeNamesAndCursorOutsideTheMap) {
    MapEditorView* v = h.openMap(8, 8);
    ASSERT_NE(nullptr, v);
    debugConsole(Open);
    struct Case {
        uint8_t type;
        const char* line;
    } cases[] = {{0, "Type: 0 (Greenland)"}, {1, "Type: 1 (Wasteland)"}, {2, "Type: 2 (Winterland)"},
                 {3, "Type: 3 (Unknown)"},   {255, "Type: 255 (Unknown)"}};
    for (const Case& c : cases) {
        // Changed on the live map with the console open: the name has to be worked out again at
        // each refresh. 3 is the first value without a name and 255 the largest a byte holds.
        v->map->type = c.type;
        debugConsole(Tick);
        EXPECT_EQ(c.line, line(10));
    }

    // A cursor off the vertex array shows its position but no vertex record.
    v->cursorVertexX = 3;
    // Rows of this map run from 0 to 7, so 8 is the first one outside, while column 3 is still
    // valid.
    v->cursorVertexY = 8;
    debugConsole(Tick);
    EXPECT_EQ("Vertex: 3, 8", line(12));
    for (int k = 13; k <= 28; ++k) EXPECT_EQ("(absent)", line(k)) << "line " << k;
    EXPECT_EQ(0, line(29).find("Editor --> Mode:"));
}

TEST_F(DebugConsoleTest, FrameRateFirstShownOnTheEleventhRefresh) {
    // Set before the console opens, so that the whole first measurement runs at 20 ms a frame.
    h.frameMs = 20;
    pressF3();  // the first refresh runs in the frame that opens the console
    for (int refresh = 2; refresh <= 10; ++refresh) {
        h.step();
        ASSERT_EQ("(absent)", line(1)) << "refresh " << refresh;
    }
    // Refresh 11 closes the first interval: ten frames in 200 ms, and 10 * 1000 / 200 = 50.
    h.step();
    EXPECT_EQ("Frames per Sec: 50.00", line(1)) << "ten frames of 20 ms";

    // The line then stays for ten refreshes; the next figure covers the eleven frames drawn
    // since the last one, so a steady 40 ms reads as 25 frames a second, not 22.73.
    h.frameMs = 40;
    for (int refresh = 12; refresh <= 21; ++refresh) {
        h.step();
        ASSERT_EQ("Frames per Sec: 50.00", line(1)) << "refresh " << refresh;
    }
    // Eleven steps of 40 ms make 440 ms, and 11 * 1000 / 440 = 25. Dividing ten frames by the same
    // time would give the 22.73 mentioned above.
    h.step();
    EXPECT_EQ("Frames per Sec: 25.00", line(1)) << "refresh 22";
    EXPECT_EQ("Actual Frame:    " + std::to_string(app().frameCounter - 1), line(0))
        << "the counter as the frame logic saw it, before drawing";
}

TEST_F(DebugConsoleTest, DelayButtonsChangeTheMainLoopsSleep) {
    pressF3();
    // The delay starts at 0, so this click tries the lower limit.
    clickDelayButton("-");
    EXPECT_EQ(0, app().frameDelayMs) << "no delay below 0";
    for (int k = 0; k < 3; ++k) clickDelayButton("+");
    EXPECT_EQ(3, app().frameDelayMs);
    EXPECT_EQ("Wait: 3ms", line(2));

    // One step has to move the clock by exactly the frame time plus the 3 ms set above.
    const uint32_t before = seam::ticks();
    h.step();
    EXPECT_EQ(before + h.frameMs + 3, seam::ticks()) << "the frame sleeps the delay";

    clickDelayButton("-");
    EXPECT_EQ(2, app().frameDelayMs);
    // Clicked at 2, not 1, so that a jump to zero can be told from a step down by one.
    clickDelayButton("0");
    EXPECT_EQ(0, app().frameDelayMs);
}

TEST_F(DebugConsoleTest, MouseLineNamesTheHeldButton) {
    pressF3();
    struct Case {
        uint8_t button;
        const char* state;
    } cases[] = {{SDL_BUTTON_LEFT, "LMB clicked"}, {SDL_BUTTON_RIGHT, "RMB clicked"}, {SDL_BUTTON_MIDDLE, "clicked"}};
    // Away from the console: a right press on it would close it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The console covers 540 x 130 from the top left corner, so this point is clear of it both
        // ways.
        h.mouseMotion(600, 500);
        h.buttonDown(c.button, 600, 500);
        h.step();
        EXPECT_EQ(std::string("Mouse: x=600 y=500 ") + c.state, line(3));
        // Released before the next case, so that no two buttons are held together and the line
        // returns to "unclicked" in between.
        h.buttonUp(c.button, 600, 500);
        h.step();
        EXPECT_EQ("Mouse: x=600 y=500 unclicked", line(3));
    }
}

TEST_F(DebugConsoleTest, ReopenedAfterARightClickCountsItsCallbackOnce) {
    pressF3();
    UiWindow* w = consoleWindow();
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("Registered Callbacks: 1 (max. 100)", line(6));
    pressF3();
    EXPECT_EQ(1, windowsTitled("Debugger")) << "F3 with the console open does nothing";
    EXPECT_EQ(1, app().callbackCount);

    // Inside the window, away from the edges. `w` is not used after this, as the window it pointed
    // to is gone.
    rightClick(w->x + 300, w->y + 60);
    EXPECT_EQ(nullptr, openDebugConsole());
    EXPECT_EQ(nullptr, consoleWindow());
    EXPECT_EQ(0, app().callbackCount);
    EXPECT_EQ(0, app().windowCount);

    // A callback left over from the first console would make this count 2.
    pressF3();
    EXPECT_EQ("Registered Callbacks: 1 (max. 100)", line(6));
    EXPECT_EQ("Registered Windows: 1 (max. 100)", line(5));
}

TEST_F(DebugConsoleTest, WindowClosedFromOutsideTakesTheConsoleAndItsCallbackAlong) {
    pressF3();
    UiWindow* w = consoleWindow();
    ASSERT_NE(nullptr, w);
    // The flag takes effect in the next step, without the console being clicked, so it has to
    // notice by itself that its window went.
    w->closeRequested = true;  // as a screen that closes every window would
    h.step();
    EXPECT_EQ(nullptr, openDebugConsole());
    EXPECT_EQ(0, app().callbackCount) << "a console without window still ticks";
    EXPECT_EQ(0, app().windowCount);
    pressF3();
    EXPECT_EQ("Registered Callbacks: 1 (max. 100)", line(6));
}

TEST_F(DebugConsoleTest, NoMapLoadedBeforeTheEditorAndAfterLeavingIt) {
    openStartMenu();
    // The console is opened once here and stays open throughout, so one instance has to follow the
    // map's arrival and its departure.
    pressF3();
    EXPECT_EQ("No Map loaded!", line(7));
    for (int k = 8; k < DEBUG_CONSOLE_LINES; ++k) EXPECT_EQ("(absent)", line(k)) << "line " << k;

    clickButton(activeMenu(), "Editor starten");
    ASSERT_NE(nullptr, view());
    // One more frame, so that a refresh runs after the editor has its map.
    h.step();
    EXPECT_EQ("Width: 32  Height: 32", line(8));
    EXPECT_EQ(0, line(29).find("Editor --> Mode: "));

    clickBarIcon(BarMainMenu);
    clickButton(window("Hauptmenu"), "Editor verlassen");
    UiWindow* question = window("Beenden?");
    ASSERT_NE(nullptr, question);
    clickParam(question, 1);  // "yes"
    ASSERT_EQ(nullptr, view());
    // The view is already gone, and this refresh has to drop the map's lines instead of reading
    // through old pointers.
    h.step();
    EXPECT_EQ("No Map loaded!", line(7));
    for (int k = 8; k < DEBUG_CONSOLE_LINES; ++k) EXPECT_EQ("(absent)", line(k)) << "line " << k;
    EXPECT_NE(nullptr, consoleWindow()) << "leaving the editor keeps the console";
}

TEST_F(DebugConsoleTest, EnlargedByItsHandleItShowsEveryLine) {
    ASSERT_NE(nullptr, h.openMap());
    pressF3();
    UiWindow* w = consoleWindow();
    ASSERT_NE(nullptr, w);
    dragResizeHandle(h, *w, 0, 140);  // uncovers the lower lines
    ASSERT_EQ(270, w->height);
    const DebugConsole* console = openDebugConsole();
    ASSERT_NE(nullptr, console);
    // The first line of the left column, then the first and last of the right one, which lies
    // beyond the original height.
    for (int i : {0, 7, 29}) {
        const UiFont* t = console->lines[i];
        ASSERT_NE(nullptr, t) << "line " << i;
        // Text positions are relative to the window, so its own position is added to find the
        // text's pixels on the display.
        expectTextShown(h, t->surface, w->x + t->x, w->y + t->y, "line " + std::to_string(i));
    }
    saveDisplayIfAsked(app().display, "devscreens-console");
}

}  // namespace
