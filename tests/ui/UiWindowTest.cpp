// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "render/Seam.h"
#include "data/PictureIndex.h"
#include "support/AppHarness.h"
#include "ui/UiButton.h"
#include "ui/UiFocusable.h"
#include "ui/UiFont.h"
#include "ui/UiPicture.h"
#include "ui/UiSelectBox.h"
#include "ui/UiTextField.h"
#include "ui/UiWindow.h"

// Frame of the test pictures: left border 4, right border 5, title bar 20 high, bottom
// border 4, corners 10 wide, close and minimize boxes 16 x 20, resize handle 12 x 12,
// bottom corners 10 x 6.
namespace {

// Offset from the window's corner to its client area. Most add calls take client coordinates and
// the widget keeps window coordinates, so a button added at (10, 5) is stored at (14, 25). Select
// boxes are the exception.
constexpr int CLIENT_X = 4, CLIENT_Y = 20;

// Drives windows in two ways. `motion`, `press` and `release` call a window's handlers directly,
// so only that window sees the event. Calls on the harness queue input that `step()` sends through
// the main loop, which tests of dispatch between windows or of surface rebuilding need.
class UiWindowTest : public ::testing::Test {
protected:
    // `recordedCalls` lives outside the fixture and outlasts a test, so it is emptied here.
    // Otherwise entries of the previous test would show up in the first comparison.
    void SetUp() override {
        h.clearSplash();
        recordedCalls.clear();
    }
    // A registered window with the recording callback and closeParam 99.
    UiWindow* open(int x, int y, int width, int height, int32_t flags,
                   int32_t background = PIC_WINDOW_BACKGROUND) {
        // The pointer is handed to the app and no test deletes it. Tests that open several windows
        // in a loop get rid of them by setting `closeRequested` and running a frame.
        UiWindow* window = new UiWindow(recordCall, 99, int16_t(x), int16_t(y), uint16_t(width),
                                        uint16_t(height), "Titel", background, flags);
        // EXPECT and not ASSERT: a fatal gtest assertion returns without a value and does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(h.app().registerWindow(window));
        return window;
    }
    // Direct calls with the fake mouse following, as the main loop would do.
    void motion(UiWindow* window, int x, int y, uint8_t state = 0, int xrel = 0, int yrel = 0) {
        // The fake mouse is set before the handler runs, so code that asks SDL for the pointer or
        // the buttons gets the same answer as the event carries.
        seam::setMouse(state, x, y);
        window->handleMouseMotion(motionEvent(x, y, state, xrel, yrel));
    }
    void press(UiWindow* window, uint8_t button, int x, int y) {
        // `SDL_BUTTON` turns a button number into its mask bit: left, 1, becomes 1 and right, 3,
        // becomes 4. Only the pressed button is reported as held, whatever was down before.
        seam::setMouse(uint8_t(SDL_BUTTON(button)), x, y);
        window->handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, button, x, y));
    }
    void release(UiWindow* window, uint8_t button, int x, int y) {
        // State 0 means that no button is held after a release, even if the test pressed two.
        seam::setMouse(0, x, y);
        window->handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, button, x, y));
    }
    AppHarness h;
    UiTestPictures pictures;  // declared after the harness: emptied before it goes
};

}  // namespace

// The flags are independent bits: 1 movable, 2 closable, 4 minimizable, 8 resizable. So 7 is
// everything but resizable, and 8 alone gives a window that resizes but neither moves nor closes.
TEST_F(UiWindowTest, FlagsAndInitialState) {
    struct Case {
        int32_t flags;
        bool movable, closable, minimizable, resizable;
    };
    const Case cases[] = {{0, false, false, false, false}, {2, false, true, false, false},
                          {3, true, true, false, false},   {7, true, true, true, false},
                          {15, true, true, true, true},    {8, false, false, false, true}};
    for (const Case& c : cases) {
        // A local window, never registered with the app, is enough to look at the state after
        // construction. It is destroyed at the end of each pass.
        UiWindow window(recordCall, 5, 10, 20, 100, 80, "T", 2478, c.flags);
        EXPECT_EQ(window.movable, c.movable) << "flags " << c.flags;
        EXPECT_EQ(window.closable, c.closable) << "flags " << c.flags;
        EXPECT_EQ(window.minimizable, c.minimizable) << "flags " << c.flags;
        EXPECT_EQ(window.resizable, c.resizable) << "flags " << c.flags;
        EXPECT_TRUE(window.active && window.focused && window.needsSurface && window.needsRedraw);
        EXPECT_FALSE(window.closeRequested || window.minimized || window.moving || window.resizing);
        EXPECT_EQ(window.priority, 0);
        EXPECT_EQ(window.closeParam, 5);
        // Slot 99 is the last of the 100 static pictures. A picture of -1 marks a free slot, so
        // this shows that the initialisation reaches the end of the array.
        EXPECT_EQ(window.staticPictures[99].picture, -1);
    }
}

// Checks the shift from client to window coordinates for the widget kinds, then the fixed capacity
// of each list, then the one position check that select boxes have.
TEST_F(UiWindowTest, AddsUseClientCoordinatesAndCapacities) {
    UiWindow window(recordCall, 0, 0, 0, 300, 200, nullptr, 2478, 0);
    UiButton* button = window.addButton(recordCall, 1, 10, 5, 40, 20, 2495, "OK", -1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->x, 10 + CLIENT_X);
    EXPECT_EQ(button->y, 5 + CLIENT_Y);
    // The last argument of `addButton` was -1, which leaves the button with text colour 5.
    EXPECT_EQ(button->textColour, 5);
    UiFont* text = window.addText("Hallo", -3, 2, 11, 4);
    ASSERT_NE(text, nullptr);
    // A negative client position is allowed: -3 + 4 gives 1, which puts the text over the left
    // border.
    EXPECT_EQ(text->x, -3 + CLIENT_X);
    EXPECT_EQ(text->y, 2 + CLIENT_Y);
    EXPECT_EQ(text->colour, 4);
    ASSERT_NE(text->surface, nullptr) << "texts render at once";
    UiPicture* picture = window.addPicture(recordCall, 2, 7, 8, 2496);
    EXPECT_EQ(picture->x, 7 + CLIENT_X);
    UiTextField* field = window.addTextField(1, 2, 5, 1, 5, 2495, true);
    EXPECT_EQ(field->x, 1 + CLIENT_X);
    EXPECT_EQ(field->y, 2 + CLIENT_Y);
    const int slot = window.addStaticPicture(3, 4, 2496);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(window.staticPictures[0].x, 3 + CLIENT_X);
    EXPECT_EQ(window.staticPictures[0].y, 4 + CLIENT_Y);
    // Since -1 marks a free slot it cannot be stored as a picture. The add is refused and returns
    // -1, where a successful one returns the slot index, 0 for the first.
    EXPECT_EQ(window.addStaticPicture(3, 4, -1), -1);
    UiSelectBox* box = window.addSelectBox(30, 40, 100, 80, 11, 2495);
    EXPECT_EQ(box->x, 30) << "select boxes take window coordinates";

    struct Capacity {
        const char* list;
        int capacity;
        // The add functions report success differently, by a pointer or by a slot index. Lambdas
        // without captures convert to this plain function pointer and reduce both to a bool.
        bool (*addOne)(UiWindow&);
    };
    const Capacity lists[] = {
        {"buttons", 50, [](UiWindow& w) { return w.addButton(nullptr, 0, 0, 0, 5, 5, 2495, nullptr, -1) != nullptr; }},
        {"texts", 100, [](UiWindow& w) { return w.addText("a", 0, 0, 9, 5) != nullptr; }},
        {"pictures", 100, [](UiWindow& w) { return w.addPicture(nullptr, 0, 0, 0, 2496) != nullptr; }},
        {"static pictures", 100, [](UiWindow& w) { return w.addStaticPicture(0, 0, 2496) >= 0; }},
        {"text fields", 20, [](UiWindow& w) { return w.addTextField(0, 0, 2, 1, 5, 2495, true) != nullptr; }},
        {"select boxes", 20, [](UiWindow& w) { return w.addSelectBox(0, 0, 50, 50, 9, 2495) != nullptr; }},
    };
    for (const Capacity& list : lists) {
        // Each list gets a new window, so the count starts at zero and one full list cannot
        // influence the next.
        UiWindow full(recordCall, 0, 0, 0, 300, 200, nullptr, 2478, 0);
        // The last permitted add has index `capacity - 1` and must still succeed. The one after
        // the loop must be refused by its return value and must not write past the array.
        for (int i = 0; i < list.capacity; ++i) ASSERT_TRUE(list.addOne(full)) << list.list << " " << i;
        EXPECT_FALSE(list.addOne(full)) << list.list << " beyond " << list.capacity;
    }

    // Select boxes are refused outside an existing surface, and only then.
    UiWindow small(recordCall, 0, 0, 0, 100, 80, nullptr, 2478, 0);
    EXPECT_NE(small.addSelectBox(150, 10, 20, 20, 9, 2495), nullptr) << "no surface yet";
    // Rendering creates the 100 x 80 surface, and from here on the position is checked against it.
    // Before that, x = 150 was accepted although the window is only 100 wide.
    ASSERT_TRUE(small.render());
    // The limits are exclusive: x = 100 and y = 80 are the first positions outside, (99, 79) is
    // the last inside. Only the top-left corner counts, as that last box reaches well past the
    // edge and is still accepted.
    EXPECT_EQ(small.addSelectBox(100, 10, 20, 20, 9, 2495), nullptr);
    EXPECT_EQ(small.addSelectBox(10, 80, 20, 20, 9, 2495), nullptr);
    EXPECT_NE(small.addSelectBox(99, 79, 20, 20, 9, 2495), nullptr);
}

TEST_F(UiWindowTest, RemovesByHandle) {
    UiWindow window(recordCall, 0, 0, 0, 300, 200, nullptr, 2478, 0);
    UiButton* button = window.addButton(nullptr, 0, 0, 0, 5, 5, 2495, nullptr, -1);
    UiFont* text = window.addText("a", 0, 0, 9, 5);
    const int slot = window.addStaticPicture(1, 2, 2496);
    // A new window already wants a redraw, so the flag is cleared by hand. Only then does finding
    // it set show that the removal asked for the redraw.
    window.needsRedraw = false;
    EXPECT_TRUE(window.removeButton(button));
    EXPECT_TRUE(window.needsRedraw);
    EXPECT_EQ(window.buttons[0], nullptr);
    // The handle is stale by now, so the search has to compare it with the slots and must not read
    // through it.
    EXPECT_FALSE(window.removeButton(button)) << "already gone";
    // Free slots hold null as well. A null handle must be turned down before the search, or it
    // would match the first free slot and report a removal.
    EXPECT_FALSE(window.removeButton(nullptr)) << "a refused add's handle";
    EXPECT_TRUE(window.removeText(text));
    EXPECT_FALSE(window.removeText(nullptr));
    EXPECT_TRUE(window.removeStaticPicture(slot));
    EXPECT_EQ(window.staticPictures[slot].picture, -1);
    // Slot 99 was never filled, yet the call returns true. The result tells whether the index lies
    // within 0 to 99, not whether a picture was there; 100 and -1 are refused.
    EXPECT_TRUE(window.removeStaticPicture(99));
    EXPECT_FALSE(window.removeStaticPicture(100));
    EXPECT_FALSE(window.removeStaticPicture(-1));
}

TEST_F(UiWindowTest, DragIsClampedToTheDisplay) {
    // 212 wide, dragged right through the main loop: held at display width - 213.
    UiWindow* window = open(700, 100, 212, 70, WINDOW_MOVABLE);
    // The press lands on the title bar, 50 right of and 10 below the window's corner. The drag
    // keeps that distance, so the first motion to 751 puts the window at 701.
    h.buttonDown(SDL_BUTTON_LEFT, 750, 110);
    h.mouseMotion(751, 110, 1, 0);
    h.step();
    EXPECT_TRUE(window->moving);
    EXPECT_EQ(window->x, 701);
    h.mouseMotion(951, 110, 200, 0);  // outside the window, but it is moving
    h.step();
    // The pointer asks for 951 - 50 = 901, but x is held at 811. The window then covers 811 to
    // 1022 and leaves one column of the 1024 free.
    EXPECT_EQ(window->x, 1024 - 213);
    h.mouseMotion(951, 900, 0, 800);
    h.step();
    // The same rule downwards: 900 - 10 = 890 is held at 697, one row short of the bottom edge of
    // the 768 rows.
    EXPECT_EQ(window->y, 768 - 70 - 1);
    h.mouseMotion(0, 0, -2000, -2000);
    h.step();
    // A pointer at (0, 0) asks for (-50, -10), and both coordinates are held at 0.
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    h.buttonUp(SDL_BUTTON_LEFT, 20, 10);
    h.mouseMotion(25, 10, 5, 0);
    h.step();
    EXPECT_FALSE(window->moving);
    EXPECT_EQ(window->x, 0) << "no move without the button";
}

// The title bar reacts to the pointer even if the window lacks the movable flag. The drag of 50
// pixels sets `titleBarHover` and leaves the position alone.
TEST_F(UiWindowTest, UnmovableWindowOnlyShowsTheHover) {
    UiWindow* window = open(300, 100, 212, 70, 0);
    h.buttonDown(SDL_BUTTON_LEFT, 350, 110);
    h.mouseMotion(351, 110, 1, 0);
    h.mouseMotion(400, 110, 49, 0);
    h.step();
    EXPECT_TRUE(window->titleBarHover);
    EXPECT_EQ(window->x, 300);
    EXPECT_EQ(window->y, 100);
    h.buttonUp(SDL_BUTTON_LEFT, 400, 110);
    // The first motion after the release still counts as the drag; the next one leaves.
    h.mouseMotion(400, 150, 0, 40);
    // Both motions are inside the window but below its title bar, which covers display rows 100 to
    // 119, so the hover has to go.
    h.mouseMotion(400, 151, 0, 1);
    h.step();
    EXPECT_FALSE(window->titleBarHover);
}

// Lists what the window's callback receives for each kind of event: `closeParam`, here 99, for a
// request to close, `WindowTouched` for other activity, or nothing.
TEST_F(UiWindowTest, CallbackCallsByEvent) {
    UiWindow* window = open(100, 100, 200, 150, WINDOW_CLOSABLE);
    struct Step {
        const char* what;
        Uint8 type;
        uint8_t button;  // 0 for motion; for motion `state` is the button state
        uint8_t state;
        int x, y;
        std::vector<int32_t> calls;
    };
    // The steps run in order on one window and are not independent. The final release sends 99
    // only after the press and the drag before it, so new steps belong before that group or after
    // it, not within it.
    const Step steps[] = {
        {"right press", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 150, 150, {99}},
        {"right release", SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 150, 150, {WindowTouched}},
        {"left press", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 150, 150, {WindowTouched}},
        {"left release", SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 150, 150, {WindowTouched}},
        {"wheel", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, 0, 150, 150, {WindowTouched}},
        {"motion", SDL_MOUSEMOTION, 0, 0, 160, 150, {}},
        {"motion, left held", SDL_MOUSEMOTION, 0, SDL_BUTTON_LMASK, 170, 150, {WindowTouched}},
        {"motion, left and right", SDL_MOUSEMOTION, 0, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 170, 150, {}},
        {"motion, right held", SDL_MOUSEMOTION, 0, SDL_BUTTON_RMASK, 170, 150, {}},
        // Pressed in the body, moved over the close box, released there: closeParam only.
        {"left press", SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 150, 150, {WindowTouched}},
        {"drag onto the close box", SDL_MOUSEMOTION, 0, SDL_BUTTON_LMASK, 105, 105, {WindowTouched}},
        {"left release on the close box", SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 105, 105, {99}},
    };
    for (const Step& step : steps) {
        // Emptied before every step, so each expected list holds just the calls of that one event.
        // An empty list then means that the callback was not called.
        recordedCalls.clear();
        if (step.type == SDL_MOUSEMOTION) {
            motion(window, step.x, step.y, step.state);
        } else if (step.type == SDL_MOUSEBUTTONDOWN) {
            press(window, step.button, step.x, step.y);
        } else {
            release(window, step.button, step.x, step.y);
        }
        EXPECT_EQ(recordedCalls, step.calls) << step.what;
    }
    EXPECT_FALSE(window->closeRequested) << "closing is the screen's decision";
}

// Hover and pressed are separate states, and pressed decides the picture when both are set.
// Dragging off the box clears the hover but keeps the pressed look until the button is released.
TEST_F(UiWindowTest, CloseBoxLooks) {
    UiWindow* window = open(100, 100, 200, 150, WINDOW_CLOSABLE);
    struct Step {
        const char* what;
        int action;  // 0 motion, 1 press, 2 release
        int x, y;
        int32_t picture;
        bool hover, pressed;
    };
    // The last two steps pin the edge of the hit zone. With the window at x = 100, 113 is window
    // column 13 and still hits, while 114 is column 14 and misses, although the picture is 16
    // wide.
    const Step steps[] = {
        {"motion beside", 0, 150, 150, PIC_CLOSE_BOX, false, false},
        {"motion on the box", 0, 102, 102, PIC_CLOSE_BOX_HOVER, true, false},
        {"press on the box", 1, 102, 102, PIC_CLOSE_BOX_PRESSED, true, true},
        {"motion off, still held", 0, 150, 150, PIC_CLOSE_BOX_PRESSED, false, true},
        {"release beside", 2, 150, 150, PIC_CLOSE_BOX, false, false},
        {"motion at the box's far edge", 0, 113, 117, PIC_CLOSE_BOX_HOVER, true, false},
        {"motion just past it", 0, 114, 117, PIC_CLOSE_BOX, false, false},
    };
    for (const Step& step : steps) {
        // The expected pressed flag also supplies the button state of the motion: 1, the left
        // button's mask, while the box is held down and 0 otherwise.
        if (step.action == 0) motion(window, step.x, step.y, step.action == 0 && step.pressed ? 1 : 0);
        if (step.action == 1) press(window, SDL_BUTTON_LEFT, step.x, step.y);
        if (step.action == 2) release(window, SDL_BUTTON_LEFT, step.x, step.y);
        EXPECT_EQ(window->closeHover, step.hover) << step.what;
        EXPECT_EQ(window->closePressed, step.pressed) << step.what;
        // The handlers only change flags, so the window has to be rendered before the pixel at (8,
        // 10), inside the close box, can show the new picture.
        ASSERT_TRUE(window->render());
        EXPECT_EQ(rgbPixel(window->surface, 8, 10), pictureColour(step.picture)) << step.what;
    }
}

TEST_F(UiWindowTest, MinimizeAndRestoreTheRememberedHeight) {
    UiWindow* window = open(100, 100, 200, 150, 7);
    UiWindow* other = open(500, 100, 200, 150, 7);
    // The minimize box takes the last 16 columns of the title bar, 184 to 199 of this window. The
    // click goes to column 192, row 10.
    const int boxX = 100 + 200 - 8, boxY = 110;  // inside the minimize box
    h.mouseMotion(boxX, boxY);
    h.click(SDL_BUTTON_LEFT, boxX, boxY);
    h.step();
    EXPECT_TRUE(window->minimized);
    // What is left of a minimized window is the title bar, 20, and the bottom corners, 6.
    EXPECT_EQ(window->height, 20 + 6);
    // Either the surface is still waiting to be rebuilt or it already has the new height. The
    // order of the operands keeps the surface from being read while a rebuild is pending.
    EXPECT_TRUE(window->needsSurface || window->surface->h == 26);
    // Clicks on another window in between do not disturb the remembered height.
    h.click(SDL_BUTTON_LEFT, 600, 200);
    h.step();
    EXPECT_EQ(other->height, 150);
    // A minimized window shows no widgets and cannot be resized.
    window->resizable = true;
    // Flags 7 do not include resizing, so both flags are forced on to imitate a resize in
    // progress. The motion of 30 pixels must still leave the height at 26.
    window->resizing = true;
    seam::setMouse(SDL_BUTTON_LMASK, boxX, boxY);
    window->handleMouseMotion(motionEvent(boxX, boxY, SDL_BUTTON_LMASK, 30, 30));
    EXPECT_EQ(window->height, 26);
    // Both flags are taken back before the restoring click, so that the motion and click which
    // follow are not treated as part of a resize.
    window->resizable = window->resizing = false;
    h.mouseMotion(boxX, boxY);
    h.click(SDL_BUTTON_LEFT, boxX, boxY);
    h.step();
    EXPECT_FALSE(window->minimized);
    // Restoring brings back 150, the height from before the minimizing, and not a value taken from
    // the other window or from the forced resize.
    EXPECT_EQ(window->height, 150);
    ASSERT_NE(window->surface, nullptr);
    EXPECT_EQ(window->surface->h, 150);
}

TEST_F(UiWindowTest, ADragFollowsThePointerFromItsPressAndStaysWhatThePressBegan) {
    // Each path presses the left button, moves through its points through the main loop and
    // releases at the last one; its first step is a small one, still on what was pressed.
    // After each point the window has the given place and size, and its surface that size.
    // A drag held at a limit meets the pointer again on the pressed spot when it comes back,
    // and stays the move or the resize its press began, whatever the pointer crosses.
    enum Drag { None, Move, Resize };
    // `px` and `py` are the pointer on the display; the other four are the place and size the
    // window must have once the pointer is there.
    struct Point {
        int px, py;
        int x, y, width, height;
    };
    // The start of the window, whether it is minimized first, where the left button goes down, and
    // which drag that press has to begin. `None` means that neither flag may ever be set on the
    // way.
    struct Path {
        const char* what;
        int x, y, width, height;
        bool minimized;
        int pressX, pressY;
        Drag drag;
        std::vector<Point> points;
    };
    // Resized: 200 x 150 at (100, 100), pressed 5 pixels inside the corner, on the handle;
    // its title zone is (112..287) x (104..115). Moved: 212 x 70 at (700, 100), pressed on
    // the title bar. The frame is 4 + 5 wide and 20 + 4 high; the display 1024 x 768.
    const Path paths[] = {
        {"resize, within the limits", 100, 100, 200, 150, false, 295, 245, Resize,
         {{296, 246, 100, 100, 201, 151},
          {305, 265, 100, 100, 210, 170},
          {280, 230, 100, 100, 185, 135}}},
        {"resize past the frame's size, back over the title bar", 100, 100, 200, 150, false,
         295, 245, Resize,
         {{296, 246, 100, 100, 201, 151},
          {0, 0, 100, 100, 9, 24},
          {150, 110, 100, 100, 55, 24},
          {160, 111, 100, 100, 65, 24},
          {295, 245, 100, 100, 200, 150}}},
        {"resize past the display's size and back", 100, 100, 200, 150, false, 295, 245, Resize,
         {{296, 246, 100, 100, 201, 151},
          {1500, 1200, 100, 100, 1024, 768},
          {295, 245, 100, 100, 200, 150}}},
        {"resize of a minimized window, through the title bar", 100, 100, 200, 150, true,
         295, 120, Resize,
         {{296, 121, 100, 100, 200, 26},
          {200, 110, 100, 100, 200, 26},
          {295, 120, 100, 100, 200, 26}}},
        {"a press in the body, dragged over the handle", 100, 100, 200, 150, false, 200, 200, None,
         {{295, 245, 100, 100, 200, 150},
          {320, 270, 100, 100, 200, 150}}},
        {"move, within the display", 700, 100, 212, 70, false, 750, 110, Move,
         {{751, 110, 701, 100, 212, 70},
          {760, 120, 710, 110, 212, 70},
          {740, 105, 690, 95, 212, 70}}},
        {"move past the right edge and back", 700, 100, 212, 70, false, 750, 110, Move,
         {{751, 110, 701, 100, 212, 70},
          {1000, 110, 811, 100, 212, 70},
          {750, 110, 700, 100, 212, 70}}},
        {"move past the corner, the pointer over the handle, and back", 700, 100, 212, 70, false,
         750, 110, Move,
         {{751, 110, 701, 100, 212, 70},
          {1016, 760, 811, 697, 212, 70},
          {750, 110, 700, 100, 212, 70}}},
        {"move past the top-left and back", 700, 100, 212, 70, false, 750, 110, Move,
         {{751, 110, 701, 100, 212, 70},
          {0, 0, 0, 0, 212, 70},
          {750, 110, 700, 100, 212, 70}}},
    };
    // The expected values follow from the distance to the press, not from adding up the steps.
    // Resizing from (295, 245) to (150, 110) gives a width of 200 - 145 = 55 and a height of 150 -
    // 135 = 15, held at 24. Adding steps to an already limited size would drift, and the return to
    // the press would not give 200 x 150 again.
    for (const Path& path : paths) {
        SCOPED_TRACE(path.what);
        // Flags 15 allow both moving and resizing, so a pointer that crosses the title bar during
        // a resize, or the handle during a move, could switch the drag if the window did not
        // remember which one began.
        UiWindow* window = open(path.x, path.y, path.width, path.height, 15);
        if (path.minimized) {
            // Minimizing goes through a real click on the box, so the remembered height is set as
            // in use. The window is then 26 high, and the press at (295, 120) hits the handle at
            // its new place, window point (195, 20).
            const int boxX = path.x + path.width - 6, boxY = path.y + 10;
            h.mouseMotion(boxX, boxY);
            h.click(SDL_BUTTON_LEFT, boxX, boxY);
            h.step();
            ASSERT_TRUE(window->minimized);
        }
        int px = path.pressX, py = path.pressY;
        h.mouseMotion(px, py);
        h.buttonDown(SDL_BUTTON_LEFT, px, py);
        for (const Point& p : path.points) {
            // The relative motion is worked out from the previous point, as SDL would report it:
            // from (295, 245) to (296, 246) it is (1, 1).
            h.mouseMotion(p.px, p.py, p.px - px, p.py - py);
            px = p.px;
            py = p.py;
            // One step per point, so that each intermediate place is handled, rendered and
            // checked. With all points queued at once only the last would be seen.
            h.step();
            const std::string at = "at (" + std::to_string(px) + ", " + std::to_string(py) + ")";
            EXPECT_EQ(window->moving, path.drag == Move) << at;
            EXPECT_EQ(window->resizing, path.drag == Resize) << at;
            EXPECT_EQ(window->x, p.x) << at;
            EXPECT_EQ(window->y, p.y) << at;
            EXPECT_EQ(window->width, p.width) << at;
            EXPECT_EQ(window->height, p.height) << at;
            ASSERT_NE(window->surface, nullptr) << at;
            EXPECT_EQ(window->surface->w, p.width) << at;
            EXPECT_EQ(window->surface->h, p.height) << at;
        }
        // The drag ends with the release: the next motion changes nothing.
        h.buttonUp(SDL_BUTTON_LEFT, px, py);
        // Several paths end back on the spot that was pressed, so this motion starts on the title
        // bar or the handle. It would take up the drag again if the release had not ended it.
        h.mouseMotion(px + 7, py + 7, 7, 7);
        h.step();
        const Point& last = path.points.back();
        EXPECT_FALSE(window->moving || window->resizing);
        EXPECT_EQ(window->x, last.x);
        EXPECT_EQ(window->y, last.y);
        EXPECT_EQ(window->width, last.width);
        EXPECT_EQ(window->height, last.height);
        // The window has to be gone before the next path opens one at the same or an overlapping
        // place, or both would compete for the events.
        window->closeRequested = true;
        h.step();
    }
}

// A release outside the program's window never reaches it: the move or resize its press began
// ends at the next motion that finds the button up, or at the next press, wherever that lands,
// so the press and drag that follow do not go on moving or resizing the window.
TEST_F(UiWindowTest, ADragWhoseReleaseWasLostEndsAtTheNextMotionOrPress) {
    // What reaches the program first after the lost release.
    enum Next { MotionWithoutButton, PressOutside, PressOnAnotherWindow, PressOnItsBody, RightPress };
    struct Case {
        const char* what;
        bool resize;
        Next next;
    } cases[] = {
        {"resize, then a motion without the button", true, MotionWithoutButton},
        {"resize, then a press outside every window", true, PressOutside},
        {"resize, then a press on another window", true, PressOnAnotherWindow},
        {"resize, then a press on its own body", true, PressOnItsBody},
        {"resize, then a press of the right button", true, RightPress},
        {"move, then a press outside every window", false, PressOutside},
        {"move, then a press on another window", false, PressOnAnotherWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiWindow* window = open(100, 100, 200, 150, 15);
        // A second window, without flags, covering (600..799) x (400..549). It lies clear of the
        // first one's place and size after either drag, so a press at (700, 500) can only land on
        // it.
        UiWindow* other = open(600, 400, 200, 150, 0);
        // The resize starts on the handle, 5 pixels inside the corner, the move on the title bar.
        const int pressX = c.resize ? 295 : 150, pressY = c.resize ? 245 : 110;
        h.mouseMotion(pressX, pressY);
        h.buttonDown(SDL_BUTTON_LEFT, pressX, pressY);
        h.mouseMotion(pressX + 1, pressY + 1, 1, 1);
        // The pointer is now 100 right of and 50 below the press. A resize has reached 300 x 200,
        // a move has reached (200, 150).
        h.mouseMotion(pressX + 100, pressY + 50, 99, 49);
        h.step();
        ASSERT_TRUE(c.resize ? window->resizing : window->moving);
        const int x = window->x, y = window->y, width = window->width, height = window->height;
        // Guards against an empty pass: if the drag had never changed the window, the comparisons
        // at the end would hold without testing anything. The width is looked at for a resize, x
        // for a move.
        ASSERT_NE(c.resize ? 200 : 100, c.resize ? width : x) << "the drag did not begin";

        // The button goes up outside the program's window: no release arrives.
        int nextX = 900, nextY = 50;
        if (c.next == PressOnAnotherWindow) nextX = 700, nextY = 500;
        // 60 rows down is below the title bar and 20 columns in is far from the handle, so this
        // press is on the plain body and begins no drag of its own.
        if (c.next == PressOnItsBody) nextX = x + 20, nextY = y + 60;
        if (c.next == MotionWithoutButton) {
            // The motions that follow carry no held button, which is the only sign the window gets
            // that its drag is over.
            h.setHeldButtons(0);
        } else if (c.next == RightPress) {
            h.setHeldButtons(0);
            seam::setMouse(0, pressX + 100, pressY + 50);  // SDL has learnt that the left button is up
            h.buttonDown(SDL_BUTTON_RIGHT, nextX, nextY);
        } else {
            // The left button goes down a second time with no release in between. The motions
            // after it report the left button as held, so the button state alone cannot tell them
            // from the old drag; the press itself has to end it.
            h.buttonDown(SDL_BUTTON_LEFT, nextX, nextY);
        }
        h.mouseMotion(nextX + 30, nextY + 20, 30, 20);
        // A second motion, because the first may be the one that ends the drag. If the drag were
        // still alive, this one would change the window's place or size.
        h.mouseMotion(nextX + 60, nextY + 40, 30, 20);
        h.step();
        EXPECT_FALSE(window->moving || window->resizing);
        EXPECT_FALSE(window->resizePressed) << "the handle still looks pressed";
        EXPECT_EQ(x, window->x);
        EXPECT_EQ(y, window->y);
        EXPECT_EQ(width, window->width);
        EXPECT_EQ(height, window->height);

        h.setHeldButtons(0);
        // Both windows go before the next case, which opens its own pair at the same places.
        window->closeRequested = other->closeRequested = true;
        h.step();
    }
}

TEST_F(UiWindowTest, FrameTitleAndBoxesAreDrawnOverTheWidgets) {
    UiWindow* window = open(100, 100, 120, 80, 15);
    // A button over the whole window: the frame still lies on top of it.
    window->addButton(nullptr, 0, uint16_t(-CLIENT_X), uint16_t(-CLIENT_Y), 120, 80, 2495, nullptr, -1);
    // The casts above wrap the negative offsets to large unsigned values, so the position is set
    // directly. At (0, 0) with 120 x 80 the button covers the whole window, and any frame pixel
    // found afterwards was drawn later than the button.
    window->buttons[0]->x = 0;
    window->buttons[0]->y = 0;
    struct Case {
        const char* what;
        bool hover, focused;
        int32_t bar;
    };
    // The first case has both flags set and shows that hover takes precedence over focus. The last
    // one leaves the window unfocused, which is why the probes further down expect the plain title
    // bar.
    const Case cases[] = {{"hover", true, true, PIC_TITLE_BAR_HOVER},
                          {"focused", false, true, PIC_TITLE_BAR_FOCUSED},
                          {"unfocused", false, false, PIC_TITLE_BAR}};
    for (const Case& c : cases) {
        window->titleBarHover = c.hover;
        window->focused = c.focused;
        window->needsRedraw = true;
        ASSERT_TRUE(window->render());
        SDL_Surface* s = window->surface;
        // Both points avoid the title text and the boxes. (20, 2) is to the right of the close
        // box, (99, 19) is in the bar's last row, left of the minimize box that starts at column
        // 104.
        EXPECT_EQ(rgbPixel(s, 20, 2), pictureColour(c.bar)) << c.what;
        EXPECT_EQ(rgbPixel(s, 99, 19), pictureColour(c.bar)) << c.what;
    }
    // Kept across the renders below. That works because they only ask for a redraw: the size does
    // not change, so the surface is not replaced.
    SDL_Surface* s = window->surface;
    struct Probe {
        const char* what;
        int32_t flags;
        int x, y;
        int32_t picture;
    };
    // The probes sit on the edges of the parts, so a shift by one pixel shows. In a window of 120
    // x 80 the right border starts at 120 - 5 = 115, the bottom border at 80 - 4 = 76 and the
    // bottom corners at 80 - 6 = 74.
    const Probe probes[] = {
        {"close box", 15, 0, 0, PIC_CLOSE_BOX},
        {"minimize box", 15, 119, 0, PIC_MINIMIZE_BOX},
        {"resize handle", 15, 119, 79, PIC_RESIZE_BOX},
        {"title bar beside the close box", 15, 17, 19, PIC_TITLE_BAR},
        {"top-left corner", 0, 9, 19, PIC_WINDOW_TOP_LEFT},
        {"top-right corner", 0, 110, 19, PIC_WINDOW_TOP_RIGHT},
        {"left border", 0, 3, 40, PIC_WINDOW_LEFT},
        {"right border", 0, 115, 40, PIC_WINDOW_RIGHT},
        {"bottom border", 0, 60, 76, PIC_WINDOW_BOTTOM},
        {"bottom-left corner", 0, 9, 74, PIC_WINDOW_BOTTOM_CORNER},
        {"bottom-right corner", 0, 110, 74, PIC_WINDOW_BOTTOM_CORNER},
        {"button", 0, 60, 40, 2496},
    };
    for (const Probe& p : probes) {
        // Flags 15 turn the three boxes on and 0 turns them off. The boxes cover parts of the
        // corners, so the corner pictures can only be probed without them.
        window->closable = window->minimizable = window->resizable = p.flags != 0;
        window->needsRedraw = true;
        ASSERT_TRUE(window->render());
        EXPECT_EQ(rgbPixel(s, p.x, p.y), pictureColour(p.picture)) << p.what;
    }
    // The title in size 9, colour 5, at (20 - 9) / 2, centred.
    const int titleWidth = glyphTestWidth('T' - 32) + glyphTestWidth('i' - 36) + glyphTestWidth('t' - 36) +
                           glyphTestWidth('e' - 36) + glyphTestWidth('l' - 36);
    // Integer division puts the title's first row at (20 - 9) / 2 = 5. Its left edge is the
    // window's middle, 60, less half the summed glyph widths; one row higher the bar is still
    // visible.
    EXPECT_EQ(rgbPixel(s, 60 - titleWidth / 2, 5), pictureColour(glyphIndex(9, 5, 'T')));
    EXPECT_EQ(rgbPixel(s, 60 - titleWidth / 2, 4), pictureColour(PIC_TITLE_BAR));
}

// The widgets are added while the window is 150 high, then it shrinks to 110. At client row 100
// the button, the field and the picture start at window row 120, below the new edge, and get no
// surface. The select box at window row 125 is below it too and is rendered all the same.
TEST_F(UiWindowTest, WidgetsBelowAShrunkenWindowAreNotDrawnButSelectBoxesAre) {
    UiWindow* window = open(100, 100, 200, 150, 0);
    UiButton* button = window->addButton(nullptr, 0, 20, 100, 30, 20, 2495, "B", -1);
    UiTextField* field = window->addTextField(60, 100, 2, 1, 5, 2495, true);
    UiPicture* picture = window->addPicture(nullptr, 0, 100, 100, 2496);
    UiSelectBox* box = window->addSelectBox(150, 125, 40, 40, 9, 2495);
    UiButton* inside = window->addButton(nullptr, 0, 20, 10, 30, 20, 2495, "B", -1);
    window->height = 110;
    // Assigning the height does not touch the surface. This flag makes the next render build one
    // of the new size.
    window->needsSurface = true;
    ASSERT_TRUE(window->render());
    EXPECT_EQ(button->surface, nullptr);
    EXPECT_EQ(field->surface, nullptr);
    EXPECT_EQ(picture->surface, nullptr);
    EXPECT_NE(inside->surface, nullptr);
    EXPECT_NE(box->surface, nullptr) << "select boxes are rendered without the corner test";
}

TEST_F(UiWindowTest, WithoutBackgroundEachRenderDrawsOverTheLast) {
    // A background of -1 means that nothing is painted under the widgets. A new surface then reads
    // 0, and later renders keep whatever it already holds.
    for (int32_t background : {-1, int32_t(PIC_WINDOW_BACKGROUND)}) {
        UiWindow window(recordCall, 0, 0, 0, 100, 80, nullptr, background, 0);
        ASSERT_TRUE(window.render());
        const uint32_t fresh = background < 0 ? 0u : pictureColour(PIC_WINDOW_BACKGROUND);
        EXPECT_EQ(rgbPixel(window.surface, 50, 50), fresh) << "background " << background;
        SDL_Rect spot{50, 50, 1, 1};
        // Paints one pixel with a colour that can be told apart afterwards. A background covers it
        // at the next redraw; without one it survives as 0x010203.
        SDL_FillRect(window.surface, &spot, SDL_MapRGB(window.surface->format, 1, 2, 3));
        window.needsRedraw = true;
        ASSERT_TRUE(window.render());
        EXPECT_EQ(rgbPixel(window.surface, 50, 50), background < 0 ? 0x010203u : fresh)
            << "background " << background;
    }
}

// Events arrive in display coordinates and widgets are hit in window coordinates, so the window at
// (100, 100) has to subtract its own position first. The test then covers field activation, keys,
// redrawing and the loss of the focus.
TEST_F(UiWindowTest, WidgetsGetEventsInWindowCoordinates) {
    UiWindow* window = open(100, 100, 300, 200, 0);
    UiButton* button = window->addButton(recordCall, 1, 10, 10, 40, 20, 2495, "B", -1);
    UiPicture* picture = window->addPicture(recordCall, 2, 60, 10, 2496);  // 8 x 8
    UiTextField* first = window->addTextField(10, 60, 5, 1, 5, 2495, true);
    UiTextField* second = window->addTextField(10, 90, 5, 1, 5, 2495, true);
    UiSelectBox* box = window->addSelectBox(200, 40, 80, 100, 11, 2495);
    // Motion over the button marks it (window (14..54) x (30..50) is display +100).
    motion(window, 100 + 20, 100 + 35);
    EXPECT_TRUE(button->marked);
    EXPECT_FALSE(picture->marked);
    // Window point (70, 35) is inside the picture, which covers (64..71) x (30..37). Leaving the
    // button has to clear its mark in the same motion.
    motion(window, 100 + 70, 100 + 35);
    EXPECT_FALSE(button->marked);
    EXPECT_TRUE(picture->marked);
    motion(window, 100 + 200 + 70, 100 + 45);
    // The select box brings its own buttons, so the motion must be passed on to them as well.
    // Window point (270, 45) is in the box's top right part, on its scroll-up button.
    EXPECT_TRUE(box->scrollUpButton->marked);
    // A press in a field activates it and deactivates the others.
    press(window, SDL_BUTTON_LEFT, 100 + 20, 100 + 20 + 62);
    EXPECT_TRUE(first->inputActive);
    EXPECT_FALSE(second->inputActive);
    // The second field starts at client row 90, window row 110, so window row 112 is inside it.
    // The press moves the input over from the first field.
    press(window, SDL_BUTTON_LEFT, 100 + 20, 100 + 20 + 92);
    EXPECT_FALSE(first->inputActive);
    EXPECT_TRUE(second->inputActive);
    // Keys go to the active field and redraw the window.
    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_x;
    // Cleared so that the check after the key proves the key itself caused the redraw.
    window->needsRedraw = false;
    window->handleKey(key);
    EXPECT_STREQ(second->text(), "x");
    EXPECT_STREQ(first->text(), "");
    EXPECT_TRUE(window->needsRedraw);
    // An active field keeps its window redrawing through `redrawn`.
    ASSERT_TRUE(window->render());
    // The first render uses up the window's own flag. From then on the active field alone drives
    // the redrawing: it sets `redrawn` when it renders, and the next render of the window polls
    // and clears that and draws again.
    EXPECT_FALSE(window->needsRedraw);
    ASSERT_TRUE(window->render());  // the field rendered again while the window drew
    EXPECT_TRUE(second->redrawn);
    ASSERT_TRUE(window->render());
    EXPECT_TRUE(second->redrawn) << "polled, cleared and rendered again";
    // Losing the focus stops the typing.
    window->deactivateWindow();
    EXPECT_FALSE(window->active || window->focused || window->titleBarHover || second->inputActive);
    EXPECT_TRUE(window->needsRedraw);
}

namespace {

// Buttons whose callbacks remove buttons of their own window while it hands out the release.
UiWindow* removingWindow = nullptr;
// File-level state, because the callback is a plain function that receives nothing but its code
// and has no other way to reach the window or the buttons.
UiButton* removable[3] = {};

// Button 0 removes itself, while its own callback is still running, and button 1, whose turn has
// not come. The window must therefore keep a removed button's memory until the event is over and
// skip it from then on.
int32_t removeButtons(int32_t code) {
    recordedCalls.push_back(code);
    if (code == 0) {
        removingWindow->removeButton(removable[0]);  // itself
        removingWindow->removeButton(removable[1]);
    }
    return 0;
}

}  // namespace

TEST_F(UiWindowTest, CallbacksMayRemoveButtonsDuringTheEvent) {
    removingWindow = open(100, 100, 300, 200, 0);
    // Three overlapping buttons, all marked by the motion, all clicked by one release.
    for (int i = 0; i < 3; ++i) {
        // The index serves as the callback code. The three buttons share one place, display
        // (114..154) x (130..150), so the pointer at (120, 135) is on each of them.
        removable[i] = removingWindow->addButton(removeButtons, i, 10, 10, 40, 20, 2495, "B", -1);
    }
    motion(removingWindow, 120, 135);
    release(removingWindow, SDL_BUTTON_LEFT, 120, 135);
    // Button 0 reports 0 and removes buttons 0 and 1, so 1 is never called. Button 2 still gets
    // the release and reports 2, and the window's own callback comes last.
    EXPECT_EQ(recordedCalls, (std::vector<int32_t>{0, 2, WindowTouched}));
    EXPECT_EQ(removingWindow->buttons[0], nullptr);
    EXPECT_EQ(removingWindow->buttons[1], nullptr);
    // The slots do not close up after a removal; button 2 stays in slot 2. Shifting them during
    // the loop would make the window skip a button.
    EXPECT_EQ(removingWindow->buttons[2], removable[2]);
    // Removed outside any event, a button is freed at once (the sanitizers watch both).
    EXPECT_TRUE(removingWindow->removeButton(removable[2]));
    // The window goes with the harness at the end of the test, so the global must not keep
    // pointing to it.
    removingWindow = nullptr;
}

namespace {

// The modifiers come in as an int, since SDL's enum type does not take a plain number without a
// cast.
SDL_Event keyPress(SDLKey sym, int mod = KMOD_NONE) { return makeKeyEvent(SDL_KEYDOWN, sym, SDLMod(mod)); }

// A list as a focusable widget: it takes the arrows, leaves every other key to the window.
class StandInList : public UiFocusable {
public:
    // The position is in window coordinates, without the client offset that the add functions of
    // the window apply.
    StandInList(uint16_t x, uint16_t y) : x(x), y(y) {}
    bool hasFocus() const override { return focus; }
    void setFocus(bool on) override { focus = on; }
    // Logs each key it is offered, also those it declines, so a test can tell that the list was
    // asked first. Returning false hands the key on to the window.
    bool takeKey(const SDL_Event& event) override {
        keys.push_back(event.key.keysym.sym);
        return event.key.keysym.sym == SDLK_UP || event.key.keysym.sym == SDLK_DOWN;
    }
    // Half-open on both axes: a list at (150, 60) contains (150..199) x (60..109).
    bool contains(UiPosition p) const override { return p.x >= x && p.x < x + 50 && p.y >= y && p.y < y + 50; }
    uint16_t x, y;
    bool focus = false;
    std::vector<SDLKey> keys;
};

}  // namespace

// Window coordinates of the dialog below: fields at client (10, 10) and (10, 40), 5 columns.
TEST_F(UiWindowTest, ADialogOpensWithItsFirstFieldAndKeepsTheFocusThroughClicksBesideIt) {
    // The same steps run on a window turned into a dialog and on a plain one. Only the dialog
    // focuses its first field unasked, keeps the focus through clicks elsewhere and finds it again
    // after losing it.
    for (bool dialog : {true, false}) {
        SCOPED_TRACE(dialog ? "dialog" : "tool window");
        UiWindow* window = open(100, 100, 300, 200, 0);
        // Called before the fields are added, so the first field to arrive receives the focus. 7
        // is the parameter sent for confirming, 8 the one for cancelling.
        if (dialog) window->makeDialog(7, 8);
        UiTextField* first = window->addTextField(10, 10, 5, 1, 5, 2495, true);
        UiTextField* second = window->addTextField(10, 40, 5, 1, 5, 2495, true);
        window->addButton(recordCall, 1, 150, 10, 40, 20, 2495, "B", -1);
        EXPECT_EQ(first->inputActive, dialog) << "the first field takes the keys from the start";
        EXPECT_FALSE(second->inputActive);

        press(window, SDL_BUTTON_LEFT, 100 + 250, 100 + 150);  // the background
        release(window, SDL_BUTTON_LEFT, 100 + 250, 100 + 150);
        EXPECT_EQ(first->inputActive, dialog);
        // Window point (164, 35), inside the button at (154..194) x (30..50). Pressing a button
        // must not take the input away from the field.
        press(window, SDL_BUTTON_LEFT, 100 + CLIENT_X + 160, 100 + CLIENT_Y + 15);  // the button
        EXPECT_EQ(first->inputActive, dialog);
        press(window, SDL_BUTTON_LEFT, 100 + CLIENT_X + 20, 100 + CLIENT_Y + 50);  // the second field
        EXPECT_FALSE(first->inputActive);
        EXPECT_TRUE(second->inputActive);

        // Another window took the focus; the next key brings it back to the field that had it.
        window->deactivateWindow();
        EXPECT_FALSE(second->inputActive);
        // No press comes before this key. The dialog first gives the focus back to the second
        // field and then types into it, so the x is not lost; the plain window has no active field
        // and drops it.
        window->handleKey(keyPress(SDLK_x));
        EXPECT_EQ(second->inputActive, dialog);
        EXPECT_STREQ(second->text(), dialog ? "x" : "");
    }
}

TEST_F(UiWindowTest, ReturnConfirmsEscapeCancelsAndTabMovesBetweenFieldsOfADialog) {
    // One key event. `repeat` is passed on as the second argument of `handleKey` and marks a key
    // that is being held down.
    struct Press {
        SDLKey sym;
        int mod = KMOD_NONE;
        bool repeat = false;
    };
    struct Case {
        const char* name;
        bool dialog;
        bool confirms;          // Return has a parameter to send
        uint16_t firstRows;     // rows of the first field
        std::vector<Press> keys;
        std::vector<int32_t> calls;
        int focus;              // the field that has the focus after the keys; -1 none
        const char* firstText;  // starts as "ab"
    };
    // Return is decided in two stages. A focused field of two rows takes it as a line break,
    // giving "ab\n" and no call; a field of one row leaves it to the window, which sends 7 if it
    // has a parameter for confirming and nothing otherwise. Repeats of Return and Escape send
    // nothing more.
    const Case cases[] = {
        {"Return confirms", true, true, 1, {{SDLK_RETURN}}, {7}, 0, "ab"},
        {"keypad Enter confirms", true, true, 1, {{SDLK_KP_ENTER}}, {7}, 0, "ab"},
        {"Escape cancels", true, true, 1, {{SDLK_ESCAPE}}, {8}, 0, "ab"},
        {"a held Return confirms once", true, true, 1, {{SDLK_RETURN}, {SDLK_RETURN, 0, true}}, {7}, 0, "ab"},
        {"a held Escape cancels once", true, true, 1, {{SDLK_ESCAPE}, {SDLK_ESCAPE, 0, true}}, {8}, 0, "ab"},
        {"nothing to confirm", true, false, 1, {{SDLK_RETURN}, {SDLK_ESCAPE}}, {8}, 0, "ab"},
        {"a field of rows takes Return", true, true, 2, {{SDLK_RETURN}}, {}, 0, "ab\n"},
        {"Tab to the next field", true, true, 1, {{SDLK_TAB}}, {}, 1, "ab"},
        {"Tab round to the first", true, true, 1, {{SDLK_TAB}, {SDLK_TAB}}, {}, 0, "ab"},
        {"Shift+Tab round to the last", true, true, 1, {{SDLK_TAB, KMOD_LSHIFT}}, {}, 1, "ab"},
        {"Tab types nothing", true, true, 2, {{SDLK_TAB}, {SDLK_TAB, KMOD_RSHIFT}}, {}, 0, "ab"},
        {"typing after Tab replaces the field's text", true, true, 1, {{SDLK_TAB}, {SDLK_TAB}, {SDLK_x}}, {}, 0, "x"},
        {"a tool window sends nothing", false, false, 1, {{SDLK_RETURN}, {SDLK_ESCAPE}}, {}, 0, "ab"},
        {"Tab in a tool window", false, false, 1, {{SDLK_TAB}}, {}, 1, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiWindow* window = open(100, 100, 300, 200, 0);
        // An empty optional means a dialog that can be cancelled but has nothing to confirm, so
        // its Return sends nothing while Escape still sends 8.
        if (c.dialog) window->makeDialog(c.confirms ? std::optional<int32_t>(7) : std::nullopt, 8);
        UiTextField* fields[2] = {window->addTextField(10, 10, 5, c.firstRows, 5, 2495, true),
                                  window->addTextField(10, 60, 5, 1, 5, 2495, true)};
        fields[0]->setText("ab");
        fields[1]->setText("cd");
        // Puts the two kinds of window on the same footing: a dialog has already focused its first
        // field, a tool window has none focused until asked.
        window->focusOn(fields[0]);
        recordedCalls.clear();
        for (const Press& k : c.keys) window->handleKey(keyPress(k.sym, k.mod), k.repeat);
        EXPECT_EQ(recordedCalls, c.calls);
        EXPECT_STREQ(fields[0]->text(), c.firstText);
        EXPECT_STREQ(fields[1]->text(), "cd");
        // Checks both fields, so a Tab that activates the new field without deactivating the old
        // one fails.
        for (int k = 0; k < 2; ++k) EXPECT_EQ(fields[k]->inputActive, k == c.focus) << "field " << k;
        if (c.focus == 1) {
            // The selection runs from `anchor` to `caret`, here 0 to 2 over the whole of "cd".
            // This is why a letter typed after Tab replaces the text instead of adding to it.
            EXPECT_EQ(fields[1]->anchor, 0u) << "Tab selects the text it comes to";
            EXPECT_EQ(fields[1]->caret, 2u);
        }
        window->closeRequested = true;
        h.app().frameLogic();
    }
}

// A widget joins the order as a list would: Tab reaches it, a press gives it the focus, it
// sees keys first and the window acts on those it leaves.
TEST_F(UiWindowTest, AnyWidgetCanJoinTheFocusOrder) {
    // The order of joining is the order of Tab: the field joined when it was added, the list
    // follows by an explicit call.
    UiWindow* window = open(100, 100, 300, 200, 0);
    window->makeDialog(7, 8);
    UiTextField* field = window->addTextField(10, 10, 5, 1, 5, 2495, true);
    StandInList list(150, 60);
    ASSERT_TRUE(window->joinFocusOrder(&list));
    // The second call reports success but must not add a second entry, or Tab would stop at the
    // list twice.
    EXPECT_TRUE(window->joinFocusOrder(&list)) << "joining twice is joining once";
    EXPECT_TRUE(field->inputActive);
    EXPECT_FALSE(list.focus);

    window->handleKey(keyPress(SDLK_TAB));
    EXPECT_TRUE(list.focus);
    EXPECT_FALSE(field->inputActive);
    recordedCalls.clear();
    for (SDLKey key : {SDLK_DOWN, SDLK_a, SDLK_RETURN}) window->handleKey(keyPress(key));
    // The list saw all three keys although it only kept the arrow. The Tab that brought the focus
    // is missing because the field had the focus at that moment.
    EXPECT_EQ(list.keys, (std::vector<SDLKey>{SDLK_DOWN, SDLK_a, SDLK_RETURN}));
    EXPECT_STREQ(field->text(), "") << "the field has no focus";
    EXPECT_EQ(recordedCalls, std::vector<int32_t>{7}) << "the list leaves Return to the dialog";

    press(window, SDL_BUTTON_LEFT, 100 + CLIENT_X + 20, 100 + CLIENT_Y + 15);
    EXPECT_TRUE(field->inputActive);
    EXPECT_FALSE(list.focus);
    // Window point (170, 80), which the list's own `contains` accepts. The window finds the
    // pressed widget through that method and needs to know nothing else about it.
    press(window, SDL_BUTTON_LEFT, 100 + 170, 100 + 80);
    EXPECT_TRUE(list.focus);
    EXPECT_FALSE(field->inputActive);
    window->deactivateWindow();
    EXPECT_FALSE(list.focus);
    // The focus returns to the list, the last widget that had it, and not to the first in the
    // order. No key or press is needed for it.
    window->regainFocus();
    EXPECT_TRUE(list.focus);
    window->closeRequested = true;  // gone before the list it points to
    h.app().frameLogic();
}
