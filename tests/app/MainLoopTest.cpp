// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of drawing, the video-mode check, and the program's run from start to end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "render/Seam.h"
#include "app/Settings.h"
#include "app/StartupLog.h"
#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "screens/StartMenu.h"
#include "support/AppHarness.h"
#include "ui/UiMenu.h"
#include "ui/UiWindow.h"

namespace {

// Drives the application through its test harness and checks what each frame or complete run
// leaves behind. The frame cases set state directly, call renderFrame and read single pixels back,
// so every picture has a colour that tells which one was drawn. The video-mode cases change the
// screen settings or push a resize event, then compare the display surface with those settings
// after the next frame. The run cases call run from start to end inside a chosen working folder,
// with standard output captured and compared as text. State, queued events and environment have to
// be in place before the call, since the frame or run reads them while it works.
constexpr uint32_t CURSOR_COLOUR = 0x10F010;
constexpr uint32_t PRESSED_COLOUR = 0xF01010;
constexpr uint32_t RIGHT_COLOUR = 0x1010F0;

// Stands in for the callback a window needs; it answers every call with 0, so the windows in these
// tests take no action of their own.
int32_t ignoreCalls(int32_t) { return 0; }

class FrameTest : public AppTest {
protected:
    void SetUp() override {
        // A hotspot that must not be applied to the mouse cursor.
        h.setPicture(PIC_CURSOR, 5, 5, CURSOR_COLOUR, 3, 3);
        h.setPicture(PIC_CURSOR_PRESSED, 5, 5, PRESSED_COLOUR, 3, 3);
        h.setPicture(PIC_CURSOR_RIGHT, 5, 5, RIGHT_COLOUR, 3, 3);
        // The cursor picture is 5 x 5, so it must cover 200..204 by 100..104. Had the hotspot of
        // 3, 3 been subtracted, it would start at 197, 97 instead.
        app().mouseX = 200;
        app().mouseY = 100;
        // Small but not zero, so that a delayed frame can be told from an undelayed one by the
        // clock.
        app().frameDelayMs = 7;
    }
    // Positions and sizes are narrowed to 16 bits, so callers must pass values that fit. A failed
    // registration is recorded as a test failure, but the pointer is still returned.
    UiWindow* addWindow(int x, int y, int w, int hgt, int32_t background) {
        auto* window = new UiWindow(ignoreCalls, 0, int16_t(x), int16_t(y), uint16_t(w), uint16_t(hgt), nullptr,
                                    background, 0);
        EXPECT_TRUE(app().registerWindow(window));
        return window;
    }
};

TEST_F(FrameTest, TheSplashFrameShowsOnlyTheSplashAndIsNeitherCountedNorDelayed) {
    // Four quadrants of different colours show that the picture is stretched corner to corner.
    SDL_Surface* splash = h.setPicture(PIC_SPLASH, 4, 2, 0x000000);
    ASSERT_NE(splash, nullptr);
    // In the order top left, top right, bottom left, bottom right, which both the fill loop and
    // the corner list below depend on.
    const uint32_t quadrant[4] = {0xC08020, 0x20C080, 0x8020C0, 0xC0C0C0};
    for (int q = 0; q < 4; ++q) {
        // The column is q % 2 and the row q / 2: q = 3 gives x = 2, y = 1, the bottom right 2 x 1
        // block of the 4 x 2 picture.
        SDL_Rect r = {Sint16(q % 2 * 2), Sint16(q / 2), 2, 1};
        SDL_FillRect(splash, &r, SDL_MapRGB(splash->format, Uint8(quadrant[q] >> 16), Uint8(quadrant[q] >> 8),
                                            Uint8(quadrant[q])));
    }
    // Covers 190..229 by 90..129 and so includes the mouse position; the one pixel at 200, 100
    // then reveals both a drawn window and a drawn cursor.
    addWindow(190, 90, 40, 40, -1);
    app().splashShown = true;
    // Read once for both frames: the later comparison with before + 7 holds only if the splash
    // frame added nothing and the normal frame added its delay once.
    const uint32_t before = seam::ticks();
    app().renderFrame();
    EXPECT_EQ(app().frameCounter, 0u);
    EXPECT_EQ(seam::ticks(), before) << "the frame delay was applied";
    const int w = app().display->w, hgt = app().display->h;
    const std::pair<int, int> corners[4] = {{0, 0}, {w - 1, 0}, {0, hgt - 1}, {w - 1, hgt - 1}};
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(hexColour(h.displayPixel(corners[q].first, corners[q].second)), hexColour(quadrant[q]))
            << "at (" << corners[q].first << ", " << corners[q].second << ")";
    EXPECT_EQ(hexColour(h.displayPixel(200, 100)), hexColour(quadrant[0])) << "window or cursor drawn";

    app().splashShown = false;
    app().renderFrame();
    EXPECT_EQ(app().frameCounter, 1u);
    EXPECT_EQ(seam::ticks(), before + 7);
}

TEST_F(FrameTest, TheCursorPictureFollowsTheButtonsAndIgnoresItsHotspot) {
    // The right-button picture needs both down and right; right without down still gives the plain
    // cursor, and down without right gives the pressed one.
    struct Case {
        bool down, left, right;
        uint32_t colour;
    } cases[] = {{false, false, false, CURSOR_COLOUR},
                 {false, false, true, CURSOR_COLOUR},
                 {true, true, false, PRESSED_COLOUR},
                 {true, false, false, PRESSED_COLOUR},  // middle button or wheel
                 {true, false, true, RIGHT_COLOUR}};
    for (const Case& c : cases) {
        app().mouseDown = c.down;
        app().leftButtonDown = c.left;
        app().rightButtonDown = c.right;
        // Cleared for each case, so that a cursor left from the case before can't satisfy the
        // checks and the pixel just outside the picture starts out black.
        SDL_FillRect(app().display, nullptr, 0);
        app().renderFrame();
        SCOPED_TRACE("down " + std::to_string(c.down) + " right " + std::to_string(c.right));
        EXPECT_EQ(hexColour(h.displayPixel(200, 100)), hexColour(c.colour));
        // The last pixel of the picture. With the hotspot applied the picture would end at 201,
        // 101, missing this pixel and covering 199, 99.
        EXPECT_EQ(hexColour(h.displayPixel(204, 104)), hexColour(c.colour));
        EXPECT_EQ(hexColour(h.displayPixel(199, 99)), hexColour(0u)) << "drawn with its hotspot";
    }
}

TEST_F(FrameTest, WindowsAreDrawnByRisingPriorityOverTheActiveMenuOnly) {
    h.setPicture(1, 2, 2, 0x202080);  // background of the covered menu
    h.setPicture(2, 2, 2, 0x208020);  // background of the active menu
    h.setPicture(PIC_WINDOW_BACKGROUND, 8, 8, 0x808080);
    h.setPicture(PIC_WINDOW_BACKGROUND + 100, 8, 8, 0xE0E0E0);
    ASSERT_TRUE(app().registerMenu(new UiMenu(1)));
    ASSERT_TRUE(app().registerMenu(new UiMenu(2)));
    // The two windows overlap in 150..199 on both axes. Of the points read below, 175 lies in
    // both, 225 only in the second, 120 only in the first, and 600, 500 in neither.
    UiWindow* top = addWindow(100, 100, 100, 100, PIC_WINDOW_BACKGROUND);  // slot 0
    UiWindow* under = addWindow(150, 150, 100, 100, PIC_WINDOW_BACKGROUND + 100);
    // The first window gets the higher priority on purpose: drawing by slot order or by activity
    // would put the second on top and show 0xE0E0E0 at 175, 175.
    top->priority = 9;
    under->priority = 4;
    EXPECT_TRUE(top->active == false && under->active) << "the drawing order must not follow activity";

    app().renderFrame();
    EXPECT_EQ(hexColour(h.displayPixel(600, 500)), hexColour(0x208020u)) << "the active menu";
    EXPECT_EQ(hexColour(h.displayPixel(175, 175)), hexColour(0x808080u)) << "the higher window on top in the overlap";
    EXPECT_EQ(hexColour(h.displayPixel(225, 225)), hexColour(0xE0E0E0u)) << "the lower window outside the overlap";
    EXPECT_EQ(hexColour(h.displayPixel(120, 120)), hexColour(0x808080u)) << "an inactive window is drawn too";
}

TEST(VideoMode, ChangesTakeEffectInTheNextFrame) {
    struct Case {
        const char* name;
        int width, height;
        bool fullscreen;
    } cases[] = {{"resolution", 800, 600, false},
                 {"full screen", 1024, 768, true},
                 {"both", 1280, 1024, true},
                 {"back to a window", 640, 480, false}};
    // One harness serves all cases, so each mode change starts from the mode the previous case
    // left.
    AppHarness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.app().screenWidth = c.width;
        h.app().screenHeight = c.height;
        h.app().fullscreen = c.fullscreen;
        h.app().renderFrame();
        ASSERT_NE(h.app().display, nullptr);
        EXPECT_EQ(h.app().display->w, c.width);
        EXPECT_EQ(h.app().display->h, c.height);
        EXPECT_EQ((h.app().display->flags & SDL_FULLSCREEN) != 0, c.fullscreen);
        EXPECT_EQ(h.app().display->format->BitsPerPixel, 32);
    }
}

TEST(VideoMode, ARefusedModeKeepsThePreviousOneAndItsSettings) {
    for (bool wasFullscreen : {false, true}) {
        SCOPED_TRACE(wasFullscreen ? "from full screen" : "from a window");
        AppHarness h(800, 600);
        h.app().fullscreen = wasFullscreen;
        h.app().renderFrame();
        // Set only after the first frame has established 800 x 600. That size is still within the
        // limit, so going back to it can succeed while 1920 x 1200 is refused.
        seam::limitVideoModes(1024, 768);
        h.app().screenWidth = 1920;
        h.app().screenHeight = 1200;
        h.app().fullscreen = !wasFullscreen;
        h.app().renderFrame();
        ASSERT_NE(h.app().display, nullptr) << "no display left after a refused mode";
        EXPECT_EQ(h.app().display->w, 800);
        EXPECT_EQ(h.app().display->h, 600);
        EXPECT_EQ((h.app().display->flags & SDL_FULLSCREEN) != 0, wasFullscreen);
        EXPECT_EQ(h.app().screenWidth, 800) << "the refused size would be tried every frame";
        EXPECT_EQ(h.app().screenHeight, 600);
        EXPECT_EQ(h.app().fullscreen, wasFullscreen);
        // The frame with the refused mode counts like any other.
        EXPECT_EQ(h.app().frameCounter, 2u);
    }
}

// The desktop resizes the window: from the next frame on the display, and everything drawn
// into it, has the new size within the sizes the settings allow, which is remembered. A size
// outside them is given back to the window by setting the mode again. Full screen stays.
TEST(VideoMode, AResizedWindowIsDrawnAtItsNewSizeFromTheNextFrameOn) {
    struct Case {
        const char* name;
        int startWidth, startHeight;
        bool fullscreen, map;
        int askedWidth, askedHeight;
        // The size expected afterwards, limited separately on each axis: 9000 x 480 becomes 8192 x
        // 480, and 500 x 300 becomes 640 x 480.
        int width, height;
    } cases[] = {
        {"larger, over the map", 1024, 768, false, true, 1280, 900, 1280, 900},
        {"smaller, over the start menu", 1024, 768, false, false, 800, 600, 800, 600},
        {"below the smallest size", 1024, 768, false, true, 500, 300, 640, 480},
        {"below the smallest size, from the smallest", 640, 480, false, false, 320, 200, 640, 480},
        {"wider than the widest", 1024, 768, false, false, 9000, 480, 8192, 480},
        {"in full screen", 1024, 768, true, true, 800, 600, 1024, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h(c.startWidth, c.startHeight);
        LOAD_GAME_DATA_OR_SKIP(h);
        // While the splash is showing, a frame draws nothing else, so neither the map nor the menu
        // would reach the display.
        h.clearSplash();
        h.app().fullscreen = c.fullscreen;
        if (c.map)
            ASSERT_NE(nullptr, h.openMap());
        else
            startMenu(Open);
        // A window near the top-right corner, which a narrower display would leave out.
        auto* window = new UiWindow(ignoreCalls, 0, int16_t(c.startWidth - 150), 10, 140, 60, nullptr,
                                    PIC_WINDOW_BACKGROUND, 0);
        ASSERT_TRUE(h.app().registerWindow(window));
        // Brings the display into the case's starting mode first, so the request count taken below
        // leaves out that change.
        h.step();
        const bool windowed = !c.fullscreen;
        EXPECT_EQ(windowed, (seam::videoModeRequests().flags & SDL_RESIZABLE) != 0)
            << "only a window is resizable";
        const int modesBefore = seam::videoModeRequests().count;

        h.push(makeResizeEvent(c.askedWidth, c.askedHeight));
        h.step();
        SDL_Surface* display = h.app().display;
        ASSERT_NE(nullptr, display);
        ASSERT_EQ(c.width, display->w);
        ASSERT_EQ(c.height, display->h);
        EXPECT_EQ(c.fullscreen, (display->flags & SDL_FULLSCREEN) != 0);
        EXPECT_EQ(modesBefore + (windowed ? 1 : 0), seam::videoModeRequests().count)
            << "the mode is set once for each resize of a window";

        SDL_Surface* drawn = nullptr;
        if (c.map) {
            drawn = h.app().mapView->viewSurface;
        } else {
            // Menu slots may be empty, and a covered menu is not the one on the display, so only
            // the active one's surface is compared.
            for (UiMenu* menu : h.app().menus)
                if (menu && menu->active) drawn = menu->surface;
        }
        ASSERT_NE(nullptr, drawn);
        EXPECT_EQ(c.width, drawn->w);
        EXPECT_EQ(c.height, drawn->h);
        // The corner opposite the cursor, clear of the window: the new frame reaches it.
        for (const auto& [x, y] : {std::pair{c.width - 3, c.height - 3}, std::pair{2, c.height - 3}})
            EXPECT_EQ(hexColour(rgbPixel(drawn, x, y)), hexColour(h.displayPixel(x, y))) << x << ", " << y;
        EXPECT_GE(window->x, 0);
        // Shrinking from 1024 to 800 puts this to work: the window starts at x = 874 and must end
        // up left of 660 to fit its width of 140.
        EXPECT_LT(window->x + window->width, c.width) << "the window is still on the display";
        EXPECT_LT(window->y + window->height, c.height);

        const Settings saved = loadSettings();
        // A resize in full screen must not be remembered, so loading the settings then has to give
        // the defaults.
        EXPECT_EQ(windowed ? c.width : DEFAULT_SCREEN_WIDTH, saved.width);
        EXPECT_EQ(windowed ? c.height : DEFAULT_SCREEN_HEIGHT, saved.height);
        // Otherwise the size saved by one case would be loaded in the next, and the full-screen
        // case would not see the defaults.
        std::remove(settingsPath().c_str());
    }
}

TEST(VideoMode, WithoutAnyDisplayTheFrameStillRunsAndLaterRecovers) {
    AppHarness h(800, 600);
    seam::limitVideoModes(320, 200);
    h.app().display = nullptr;  // as after a mode that could not be set nor restored
    h.app().renderFrame();
    EXPECT_EQ(h.app().display, nullptr);
    EXPECT_EQ(h.app().frameCounter, 1u);

    // Lifts the limit; the next frame must then set the mode by itself, with no setting changed in
    // between.
    seam::limitVideoModes(0, 0);
    h.app().renderFrame();
    ASSERT_NE(h.app().display, nullptr);
    EXPECT_EQ(h.app().display->w, 800);
}

TEST(Run, StopsWithTheFailingStepsLogWhenTheGameFilesAreMissing) {
    AppHarness h;
    TemporaryWorkingDir empty;
    CapturedStdout capture;
    const int result = h.app().run();
    // Capturing ends before the checks, so their own messages are not swallowed or mixed into the
    // log.
    const std::string log = capture.finish();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(log,
              "Tervala Mapeditor\n"
              "\nInitializing SDL..."
              "\nCreate Window..."
              "\nLoading file: /GFX/PICS/SETUP997.LBM...failure"
              "\nTry to load file: /GFX/PICS/SETUP998.LBM instead...failure");
    EXPECT_EQ(h.app().menuCount, 0) << "the start menu opened after a failed start";
    // In SDL 1.2 an argument of -1 only queries the current state and leaves it unchanged.
    EXPECT_EQ(SDL_EnableUNICODE(-1), 1) << "keys report the character they give on the layout";
}

TEST(Run, RunsOnTheGameDataUntilQuitAndFreesEveryPicture) {
    AppHarness h;
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    TemporaryWorkingDir restore;  // comes back to where it was after entering the game folder
    ASSERT_EQ(chdir(AppHarness::gameDataDir()), 0);
    // Requested before run starts, so the loop finds it at once and run returns.
    h.quit();
    CapturedStdout capture;
    const int result = h.app().run();
    const std::string log = capture.finish();
    EXPECT_EQ(result, 0) << log;
    EXPECT_EQ(log, "Tervala Mapeditor\n\nInitializing SDL...\nCreate Window..." + fullStartupLog());
    EXPECT_FALSE(h.app().running);
    EXPECT_TRUE(h.app().splashShown) << "no click ended the splash";
    // Stays at 0 because splash frames are not counted.
    EXPECT_EQ(h.app().frameCounter, 0u);
    for (int i = 0; i < PICTURE_CAPACITY; ++i)
        ASSERT_EQ(PictureStore[i].surface, nullptr) << "picture " << i << " left after cleanup";
}

// The package check starts the installed editor with TERVALA_EXIT_AFTER_FRAMES and relies on
// it ending by itself after exactly that many passes. A click waiting in the queue ends the
// splash in the first pass, so every pass draws one counted frame.
TEST(Run, EndsByItselfAfterThePassesTheEnvironmentAsksFor) {
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    for (uint32_t passes : {1u, 3u}) {
        AppHarness h;
        TemporaryWorkingDir restore;
        ASSERT_EQ(chdir(AppHarness::gameDataDir()), 0);
        setenv("TERVALA_EXIT_AFTER_FRAMES", std::to_string(passes).c_str(), 1);
        h.buttonDown(SDL_BUTTON_LEFT, 5, 5);
        CapturedStdout capture;
        const int result = h.app().run();
        const std::string log = capture.finish();
        // Removed before the checks, so that a later run in the same process is not ended early by
        // it.
        unsetenv("TERVALA_EXIT_AFTER_FRAMES");
        EXPECT_EQ(result, 0) << log;
        EXPECT_FALSE(h.app().running);
        EXPECT_FALSE(h.app().splashShown) << "the queued click was not handled";
        EXPECT_EQ(h.app().frameCounter, passes) << "after TERVALA_EXIT_AFTER_FRAMES=" << passes;
    }
}

}  // namespace
