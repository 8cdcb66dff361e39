// SPDX-License-Identifier: GPL-3.0-or-later
// The callback protocol through the main loop: a small screen of our own and the wait window.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "UiTestKit.h"
#include "data/PictureIndex.h"
#include "support/AppHarness.h"
#include "ui/UiButton.h"
#include "ui/UiFont.h"
#include "ui/UiWindow.h"
#include "ui/WaitWindow.h"

namespace {

// A screen in the usual shape: one window, one close button (2), closeParam 1, refreshed by
// Tick; 77 is an identifier it ignores.
UiWindow* screenWindow = nullptr;
// Tick codes received since SetUp, which shows whether a frame still reached the screen.
int ticks = 0;
// Read when Open builds the window, so a test has to set it before opening.
int32_t screenCloseParam = 1;

// One function serves as the window's callback, the button's callback and the registered Tick
// receiver, told apart by the code alone. screenWindow doubles as the state: null means closed,
// which makes a second Open or a second Close do nothing.
int32_t sampleScreen(int32_t code) {
    switch (code) {
    case Open:
        if (screenWindow) return 0;
        screenWindow = new UiWindow(sampleScreen, screenCloseParam, 100, 100, 200, 100, "Probe",
                                    PIC_WINDOW_BACKGROUND, WINDOW_CLOSABLE);
        if (!theApp->registerWindow(screenWindow)) {
            // A refused window was not taken over, so it is deleted here, and the pointer is reset
            // so that a later Open can try again.
            delete screenWindow;
            screenWindow = nullptr;
            return 0;
        }
        screenWindow->addButton(sampleScreen, 2, 10, 10, 60, 20, 2495, "Zu", -1);
        theApp->registerCallback(sampleScreen);
        return 0;
    case Tick:
        ++ticks;
        return 0;
    case Close:
    case 1:
    case 2:
        if (!screenWindow) return 0;
        // Only a request: the window may be in the middle of handling the click that led here, so
        // the main loop removes it later. Dropping the pointer at once lets Open build a new
        // window before that happens.
        screenWindow->closeRequested = true;
        screenWindow = nullptr;
        // Leaving the registry here is what stops the Tick of the current frame.
        theApp->unregisterCallback(sampleScreen);
        return 0;
    default:
        return 0;
    }
}

class UiCallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.clearSplash();
        ticks = 0;
        screenCloseParam = 1;
    }
    // screenWindow outlives the fixture. Left set, it would make the next test's Open return
    // without a window. Closing an already closed screen is harmless.
    void TearDown() override { sampleScreen(Close); }
    AppHarness h;
    UiTestPictures pictures;
};

}  // namespace

TEST_F(UiCallbackTest, OpenTwiceShowsTheScreenOnce) {
    sampleScreen(Open);
    sampleScreen(Open);
    EXPECT_EQ(h.app().windowCount, 1);
    EXPECT_EQ(h.app().callbackCount, 1);
}

TEST_F(UiCallbackTest, ScreenClosingItselfGetsNoFurtherTick) {
    sampleScreen(Open);
    h.step();
    h.step();
    // One Tick per frame, the baseline for the unchanged count after the click.
    EXPECT_EQ(ticks, 2);
    // The button sits at window (14, 30): display (114, 130).
    h.mouseMotion(120, 135);
    h.click(SDL_BUTTON_LEFT, 120, 135);
    h.step();
    EXPECT_EQ(ticks, 2) << "closed during the events, so no Tick in the same frame";
    EXPECT_EQ(h.app().windowCount, 0);
    h.steps(3);
    EXPECT_EQ(ticks, 2);
}

TEST_F(UiCallbackTest, RightClickClosesOnlyThroughAHandledCloseParam) {
    screenCloseParam = 77;
    sampleScreen(Open);
    // (250, 170) is inside the window (100..299, 100..199) but off the button, so the window
    // handles the right click and sends its closeParam.
    h.click(SDL_BUTTON_RIGHT, 250, 170);
    h.step();
    EXPECT_NE(screenWindow, nullptr) << "77 is ignored by the screen";
    EXPECT_EQ(h.app().windowCount, 1);
    // Needed before the second Open, which would otherwise return early and keep the window with
    // closeParam 77.
    sampleScreen(Close);
    screenCloseParam = 1;
    sampleScreen(Open);
    h.click(SDL_BUTTON_RIGHT, 250, 170);
    h.step();
    EXPECT_EQ(screenWindow, nullptr);
    EXPECT_EQ(h.app().windowCount, 0);
}

TEST_F(UiCallbackTest, HeldMotionOntoAButtonReportsNoClick) {
    sampleScreen(Open);
    // The press lands on the window's background, so the button is not marked when the held
    // pointer reaches it, and the release there is no click.
    h.buttonDown(SDL_BUTTON_LEFT, 250, 170);
    h.mouseMotion(120, 135);
    h.buttonUp(SDL_BUTTON_LEFT, 120, 135);
    h.step();
    EXPECT_NE(screenWindow, nullptr);
}

TEST_F(UiCallbackTest, WaitWindowIsDrawnAtOnce) {
    ASSERT_TRUE(h.app().display);
    // Blackened first, so that the pixels checked below can only come from waitWindow itself.
    SDL_FillRect(h.app().display, nullptr, 0);
    waitWindow(Open);
    UiWindow* window = currentWaitWindow();
    ASSERT_NE(window, nullptr);
    // 106 and 35 are half of 212 and 70, so the window is centred on the 1024 x 768 display with
    // its corner at (406, 349).
    EXPECT_EQ(window->x, 1024 / 2 - 106);
    EXPECT_EQ(window->y, 768 / 2 - 35);
    EXPECT_EQ(window->width, 212);
    EXPECT_EQ(window->height, 70);
    EXPECT_STREQ(window->title, "Bitte warten");
    EXPECT_EQ(window->background, PIC_WINDOW_BACKGROUND);
    EXPECT_FALSE(window->movable || window->closable || window->minimizable || window->resizable);
    EXPECT_EQ(window->closeParam, 0);
    ASSERT_NE(window->texts[0], nullptr);
    EXPECT_STREQ(window->texts[0]->text, "Bitte warten ...");
    EXPECT_EQ(window->texts[0]->x, 10 + UiWindow::clientX());
    EXPECT_EQ(window->texts[0]->y, 10 + UiWindow::clientY());
    EXPECT_EQ(window->texts[0]->fontSize, 14);
    EXPECT_EQ(window->texts[0]->colour, 5);
    // On the display without a frame of the main loop.
    EXPECT_EQ(h.displayPixel(window->x + 150, window->y + 50), pictureColour(PIC_WINDOW_BACKGROUND));
    // The text's top-left corner, where the first glyph, 'B', begins.
    EXPECT_EQ(h.displayPixel(window->x + 10 + UiWindow::clientX(), window->y + 10 + UiWindow::clientY()),
              pictureColour(glyphIndex(14, 5, 'B')));
    waitWindow(Open);
    EXPECT_EQ(h.app().windowCount, 1);
    EXPECT_EQ(currentWaitWindow(), window);
}

TEST_F(UiCallbackTest, WaitWindowClosesWithItsCodeOrTick) {
    waitWindow(Open);
    UiWindow* window = currentWaitWindow();
    waitWindow(WAIT_WINDOW_CLOSE);
    // The window is forgotten at once but still exists until the next frame, so the pointer saved
    // before closing can still be read.
    EXPECT_TRUE(window->closeRequested);
    EXPECT_EQ(currentWaitWindow(), nullptr);
    h.step();
    EXPECT_EQ(h.app().windowCount, 0);

    // Registered for Tick, it closes itself in the next frame and leaves the registry.
    waitWindow(Open);
    ASSERT_TRUE(h.app().registerCallback(waitWindow));
    h.step();
    EXPECT_EQ(currentWaitWindow(), nullptr);
    EXPECT_EQ(h.app().windowCount, 0);
    EXPECT_EQ(h.app().callbackCount, 0);

    // A caller that sets closeRequested itself: the next Open shows a new window.
    waitWindow(Open);
    currentWaitWindow()->closeRequested = true;
    waitWindow(Open);
    ASSERT_NE(currentWaitWindow(), nullptr);
    EXPECT_FALSE(currentWaitWindow()->closeRequested);
    h.step();
    // The frame removes the window that was flagged and keeps its successor.
    EXPECT_EQ(h.app().windowCount, 1);
    waitWindow(WAIT_WINDOW_CLOSE);
}

TEST_F(UiCallbackTest, WaitWindowWithAFullRegistryStaysClosed) {
    // Fills every window slot, so the wait window's registration must fail. It then has to leave
    // no current window behind.
    for (int i = 0; i < WINDOW_CAPACITY; ++i) {
        ASSERT_TRUE(h.app().registerWindow(new UiWindow(recordCall, 0, 0, 0, 10, 10, nullptr, -1, 0)));
    }
    waitWindow(Open);
    EXPECT_EQ(currentWaitWindow(), nullptr);
    EXPECT_EQ(h.app().windowCount, WINDOW_CAPACITY);
}
