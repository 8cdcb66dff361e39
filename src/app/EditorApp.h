// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one application object: display settings, registries, mouse state, the open map view.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "screens/ScreenHost.h"
#include "ui/UiCallback.h"
#include "ui/UiHost.h"

class MapEditorView;
struct MapData;
using ZoomFn = void (*)(MapData*);

// The longest the main loop rests between passes, even with nothing due.
constexpr uint32_t REST_MAX_MS = 1000;
constexpr uint32_t NO_CHANGE_DUE = UINT32_MAX;

// The layers below reach it as their host: the toolkit as a UiHost (the display, its size and
// the registries are fields of that part), the editor as an EditorHost (the map view, and the
// screens the editor opens), the screens as a ScreenHost (the loop's state, the mouse, the
// recovery copies).
class EditorApp final : public ScreenHost {
public:
    bool splashShown = false;
    uint32_t framesDrawn = 0;  // every frame renderFrame drew, the splash's too
    // The window is minimised or hidden (SDL_APPACTIVE lost): nothing is drawn and the loop
    // waits for events instead of spinning.
    bool windowHidden = false;
    // A pass whose frame would be the one on screen draws nothing, and run() rests between
    // passes; off, every pass draws its frame (a check that counts frames wants that).
    bool restWhenIdle = true;

    // How this run starts (set before run(), from the command line). The settings are read at
    // start-up and hold what the user chose last; every setting is written back when one changes.
    Settings settings;
    std::string gameFolder;     // absolute (--game); empty: the working directory
    bool desktopStart = false;  // without gameFolder: the settings' game folder, else the stand-in set
    std::string startMap;       // opened straight in the editor; empty: the start menu
    const uint8_t* windowIcon = nullptr;  // WINDOW_ICON_PIXELS in the editor program; none: no icon

    EditorApp();
    ~EditorApp();
    void rememberFramerate() override;
    EditorApp(const EditorApp&) = delete;
    EditorApp& operator=(const EditorApp&) = delete;

    int run();
    bool init();
    // One pass of the main loop: drain events, frame logic, frame drawing. The frame is
    // drawn when something on screen may have changed: an event came, a menu, window or the
    // map view needs drawing, a tool or a list's scroll button is held, a callback other than
    // the minimap ticks, the debug wait is set, or a step of a moving picture shown is due.
    void step();
    // After a pass, while no frame is due: waits for the next event or the next moment one is
    // (the next step of water or trees in view, the caret's blink, a notice running out) or
    // autosave has work, at most REST_MAX_MS. The wait ends on a pass of the loop it stands
    // for: under framerateLimit on its frames, without one on any millisecond. What those
    // passes would have moved on without showing it moves on: the animation counters of what
    // is out of view, the limit's frames. Returns at once when a frame is due.
    void rest();
    void routeEvent(const SDL_Event& event);
    void frameLogic();
    void renderFrame();
    void cleanup();

    bool registerMenu(UiMenu* menu) override;
    bool registerWindow(UiWindow* window) override;
    bool unregisterWindow(UiWindow* window) override;
    bool registerCallback(UiCallback fn) override;
    bool unregisterCallback(UiCallback fn) override;
    void openEditorMenu() override;
    void openHelpWindow() override;
    void askBeforeDiscarding(std::function<void()> goOn) override;
    void mapSaved(const MapEditorView& view, SaveKind kind) override;
    void forgetRecoveryCopies(const MapEditorView& view) override;
    void replaceForgettingRecoveryCopies(MapEditorView& view, const std::function<void()>& replace) override;
    std::vector<RecoveryEntry> findRecoveryCopies() override;
    bool restoreRecoveryCopy(MapEditorView& view, const RecoveryEntry& entry) override;
    void discardRecoveryCopies(const RecoveryEntry& entry) override;

    // Highest priority among registered windows, at least 0.
    int32_t topPriority() const;

    // Sets the video mode from screenWidth, screenHeight and fullscreen; the result (none on
    // failure) becomes `display`.
    bool applyVideoMode();
    // The first video mode: the one asked for, or when the display refuses it, 1024 x 768 in a
    // window (logged), so remembered settings a new monitor cannot show never lock the user out.
    bool openDisplay();
    // After loading: the start menu with the offer of recovery copies, or with a start map,
    // the editor with that map (a new map when it cannot be read, logged).
    void openFirstScreen();
    // Stretches PIC_SPLASH over the whole display (nothing without display or picture).
    void drawSplash();
    // Slots of the registered windows with priority >= 0, ordered by level and, within a
    // level, by slot: the drawing order, or with topFirst the order events look for a receiver.
    // Returns how many were written to `slots` (room for WINDOW_CAPACITY).
    int windowOrder(int slots[WINDOW_CAPACITY], bool topFirst) const;

private:
    // Who took the press of each key still held: its release goes to the map view only when
    // the press did too, so typing a name with B or H into a dialog does not end a castle
    // or harbour mode the map view never entered. A press while the key is held is a repeat.
    enum class KeyTaker : uint8_t { None, Other, Window };
    KeyTaker keyTaker[SDLK_LAST] = {};
    // The button whose press ended the splash, until its release: that release belongs to the
    // same click and reaches nobody, or it would fire the start-menu button under the pointer.
    uint8_t splashClickButton = 0;

    uint32_t cappedFrames = 0;  // frames drawn under framerateLimit, for its uneven budgets

    // What the frame on screen was drawn from, besides the flags drawing clears.
    struct ShownFrame {
        const SDL_Surface* display = nullptr;
        bool splash = false;
        const MapEditorView* view = nullptr;
        uint16_t cursorX = 0, cursorY = 0;
        int cursorPicture = -1;
    };
    ShownFrame shownFrame;
    // A menu or window came or went, or the video mode was set, since the last frame.
    bool screenStale = true;
    // What this frame would show differs from the frame on screen, whatever the clock says.
    bool frameDiffers() const;
    // Milliseconds from `now` until a frame is due: 0 when one is due now; NO_CHANGE_DUE when
    // nothing on screen changes with the clock.
    uint32_t untilFrameDue(uint32_t now) const;
    // A pass with no frame to draw: only what the drawing would have moved on moves on.
    void skipFrame();
    void drawFrame();
    int cursorPicture() const;

    // Sleeps what is left of this frame's share of a second under framerateLimit.
    void keepFrameRate(uint32_t frameStart);
    void checkVideoMode();
    // The desktop resized the window (SDL_VIDEORESIZE): the next frame's display takes the new
    // size, within the sizes the settings allow.
    void followWindowSize(int width, int height);
    // Set when the window was resized past those sizes: the mode is set again even though the
    // display already has the size, so the window gets it back.
    bool reassertVideoMode = false;
    // After the display changed size: what was laid out for the old one follows.
    void followDisplaySize();
    // A mode the display took is remembered in the settings file.
    void rememberDisplayMode();
    void updateCaption();
    std::string caption;  // the window title last set, before desktopUtf8
    void routeKeyDown(const SDL_Event& event);
    void routeKeyUp(const SDL_Event& event);
    void routeMouseMotion(const SDL_Event& event);
    void routeMouseButtonDown(const SDL_Event& event);
    void routeMouseButtonUp(const SDL_Event& event);
    void routeMouseWheel(const SDL_Event& event);
    // The topmost window not closing that contains the point; none when there is none.
    UiWindow* topWindowAt(int px, int py) const;
    void handleFunctionKey(SDLKey key, bool dialogOpen);
    // The open dialog nearest the top (UiWindow::dialog), none when there is none.
    UiWindow* topDialog() const;
    // F5, F6, F7 and the wheel: the zoom behind the wait window (none: nothing happens). The
    // wheel's event gives the point the view keeps under the pointer.
    void zoomMapView(ZoomFn zoom, const SDL_Event* wheel);
};

// The global instance; set by the constructor, cleared by the destructor.
extern EditorApp* theApp;
