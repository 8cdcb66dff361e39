// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test harness for everything that needs the application object.
//
// An AppHarness brings up SDL with the dummy video driver and a display of the given size,
// creates a fresh EditorApp (the global theApp), installs the fake clock (at 0) and mouse
// of app/Seam.h, seeds the C random generator with 1 and restarts the text-field blink
// clock. Its destructor tears everything down again: the screens that can be closed are
// sent Close (so their long-lived handles are emptied), the application is destroyed with
// every window, menu, map view and callback it holds, the stores are reset (resetStores,
// and the recorded start-up cursors), the zoom goes back to normal, SDL is quit, the fake
// removed and the working directory restored.
//
//   TEST(Something, Works) {
//       AppHarness h;                       // 1024 x 768
//       LOAD_GAME_DATA_OR_SKIP(h);          // optional: the stand-in game data
//       h.clearSplash();
//       h.buttonDown(SDL_BUTTON_LEFT, 100, 100);
//       h.step();                           // one main-loop pass, 20 ms later
//   }
//
// Or derive a fixture from AppTest, which holds an AppHarness `h`.
//
// Events are pushed into SDL's queue and handled by the next step(). The harness keeps
// track of the buttons it pressed, so a motion pushed while a button is down carries that
// button in its state; while the main loop routes an event the fake mouse state
// (seam::mouseState) is the state of that event.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/EditorApp.h"
#include "editor/MapEditorView.h"
#include "support/SurfacePixels.h"
#include "support/TempFolder.h"

class AppHarness {
public:
    explicit AppHarness(int width = 1024, int height = 768);
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    EditorApp& app() { return *app_; }

    // Sets screenWidth, screenHeight and the video mode at once (no frame needed).
    bool setDisplaySize(int width, int height);

    // --- stand-in game data ---
    enum class GameData { Loaded, Missing, Failed };
    // chdir into the stand-in game folder (TERVALA_GAMEDATA_DIR) and run loadStartupData
    // with its log captured. Missing: the folder has not been generated; Failed: start-up
    // loading failed (the log is in startupLog()). The folder stays the working directory
    // until the harness is destroyed.
    GameData loadGameData();
    const std::string& startupLog() const { return startupLog_; }
    static const char* gameDataDir();
    // Whether the stand-in game folder has been generated.
    static bool gameDataPresent();

    // Puts a solid 32-bit picture of w x h in colour 0xRRGGBB at PictureStore[index] (any
    // picture there is freed); resetStores frees it at the end.
    static SDL_Surface* setPicture(int index, int w, int h, uint32_t rgb, int16_t nx = 0, int16_t ny = 0);

    // Opens a new map of width x height vertices (landscape 0, base texture 8, border 4 of
    // texture 5, as the start menu does) and makes it the application's mapView. Its
    // landscape-graphics log is swallowed. Null when the view could not be opened.
    MapEditorView* openMap(int width = 32, int height = 32);

    // Ends the splash phase without a click.
    void clearSplash() { app_->splashShown = false; }

    // --- events, pushed into SDL's queue ---
    void keyDown(SDLKey key, SDLMod mod = KMOD_NONE, uint16_t unicode = 0);
    void keyUp(SDLKey key, SDLMod mod = KMOD_NONE);
    // State: the buttons currently held through buttonDown (or set by setHeldButtons).
    void mouseMotion(int x, int y, int xrel = 0, int yrel = 0);
    void buttonDown(uint8_t button, int x, int y);
    void buttonUp(uint8_t button, int x, int y);
    void click(uint8_t button, int x, int y) {
        buttonDown(button, x, y);
        buttonUp(button, x, y);
    }
    void quit();
    void push(SDL_Event event);
    void setHeldButtons(uint8_t mask) { heldButtons_ = mask; }
    uint8_t heldButtons() const { return heldButtons_; }

    // --- main loop ---
    // Advances the fake clock by frameMs, then runs one EditorApp::step().
    void step();
    void steps(int count);
    uint32_t frameMs = 20;

    // The display pixel at (x, y) as 0xRRGGBB; 0 outside the display.
    uint32_t displayPixel(int x, int y) const;

private:
    void pushKey(Uint8 type, SDLKey key, SDLMod mod, uint16_t unicode);
    void pushButton(Uint8 type, uint8_t button, int x, int y);

    std::unique_ptr<EditorApp> app_;
    uint8_t heldButtons_ = 0;
    std::string startupLog_;
    std::string previousDir_;
};

// 0xRRGGBB as "#rrggbb", so that failing colour comparisons read as colours.
std::string hexColour(uint32_t rgb);

// The build folder (the generated game folder's parent) and the tervala-tool built there.
std::string buildDir();
std::string toolPath();
// Runs tervala-tool with `arguments`, its output discarded: its exit status, -1 when it did
// not exit normally.
int runTool(const std::string& arguments);
// Runs tervala-tool with `arguments` (no shell), its standard output discarded: the exit
// status (-1 when it did not exit normally) and what it wrote on standard error. With
// `memoryLimit`, the tool's address space is limited to that many bytes, except in a build
// with AddressSanitizer, which reserves terabytes of address space for itself.
struct ToolRun {
    int status = -1;
    std::string errors;
};
ToolRun runToolCapturing(const std::vector<std::string>& arguments, uint64_t memoryLimit = 0);

// Events as SDL delivers them, for handing straight to routeEvent or a widget handler.
SDL_Event makeKeyEvent(Uint8 type, SDLKey key, SDLMod mod = KMOD_NONE, uint16_t unicode = 0);
SDL_Event makeButtonEvent(Uint8 type, uint8_t button, int x, int y);
SDL_Event makeMotionEvent(int x, int y, int xrel, int yrel, uint8_t state);
// The desktop resized the window to width x height.
SDL_Event makeResizeEvent(int width, int height);

// In a test body or SetUp: skips the test while the stand-in data is not generated, fails
// it (with the start-up log) when start-up loading fails on it.
#define LOAD_GAME_DATA_OR_SKIP(harness)                                                    \
    do {                                                                                   \
        AppHarness::GameData result_ = (harness).loadGameData();                          \
        if (result_ == AppHarness::GameData::Missing)                                      \
            GTEST_SKIP() << "stand-in game data missing in " << AppHarness::gameDataDir(); \
        if (result_ == AppHarness::GameData::Failed)                                       \
            FAIL() << "start-up loading failed:\n" << (harness).startupLog();              \
    } while (0)

class AppTest : public ::testing::Test {
protected:
    AppHarness h;
    EditorApp& app() { return h.app(); }
};

// Captures everything written to standard output (the file descriptor, so stdio and
// direct writes alike) from construction until finish().
class CapturedStdout {
public:
    CapturedStdout();
    ~CapturedStdout();
    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;
    std::string finish();

private:
    int savedFd_ = -1;
    std::FILE* file_ = nullptr;
};
