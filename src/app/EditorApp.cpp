// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditorApp.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "app/GameFolder.h"
#include "app/Recovery.h"
#include "app/StartupData.h"
#include "app/Termination.h"
#include "app/UserFolders.h"
#include "app/WindowIcon.h"
#include "data/FilePath.h"
#include "data/Latin1.h"
#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "editor/MapEditorView.h"
#include "render/Seam.h"
#include "render/TerrainRenderer.h"
#include "screens/EditorMenu.h"
#include "screens/HelpWindow.h"
#include "screens/OptionsMenu.h"
#include "screens/RecoveryOffer.h"
#include "screens/SaveWarning.h"
#include "screens/StartMenu.h"
#include "screens/UnsavedChanges.h"
#include "ui/UiDraw.h"
#include "ui/UiMenu.h"
#include "ui/UiTextField.h"
#include "ui/UiWindow.h"

EditorApp* theApp = nullptr;

namespace {
constexpr uint32_t HIDDEN_WAIT_MS = 100;
}  // namespace

EditorApp::EditorApp() {
    screenWidth = DEFAULT_SCREEN_WIDTH;
    screenHeight = DEFAULT_SCREEN_HEIGHT;
    theApp = this;
    uiHost = this;
    editorHost = this;
    screenHost = this;
}

// Everything still registered is owned here; the screens that held it are gone with the run.
EditorApp::~EditorApp() {
    autosaveFinish();
    for (UiWindow*& window : windows) {
        delete window;
        window = nullptr;
    }
    for (UiMenu*& menu : menus) {
        delete menu;
        menu = nullptr;
    }
    delete mapView;
    mapView = nullptr;
    if (theApp == this) theApp = nullptr;
    if (uiHost == this) uiHost = nullptr;
    if (editorHost == this) editorHost = nullptr;
    if (screenHost == this) screenHost = nullptr;
}

void EditorApp::openEditorMenu() { editorMenu(Open); }
void EditorApp::openHelpWindow() { helpWindow(Open); }
void EditorApp::askBeforeDiscarding(std::function<void()> goOn) { ::askBeforeDiscarding(std::move(goOn)); }
void EditorApp::mapSaved(const MapEditorView& view, SaveKind kind) {
    if (kind == SaveKind::OwnFile) ::forgetRecoveryCopies(view);
    if (view.map) warnOfMapProblems(*view.map);
}
void EditorApp::forgetRecoveryCopies(const MapEditorView& view) { ::forgetRecoveryCopies(view); }
void EditorApp::replaceForgettingRecoveryCopies(MapEditorView& view, const std::function<void()>& replace) {
    ::replaceForgettingRecoveryCopies(view, replace);
}
std::vector<RecoveryEntry> EditorApp::findRecoveryCopies() { return ::findRecoveryCopies(); }
bool EditorApp::restoreRecoveryCopy(MapEditorView& view, const RecoveryEntry& entry) {
    return ::restoreRecoveryCopy(view, entry);
}
void EditorApp::discardRecoveryCopies(const RecoveryEntry& entry) { ::discardRecoveryCopies(entry); }

namespace {

// TERVALA_EXIT_AFTER_FRAMES=N ends the run after N passes of the main loop, so that a check of
// an installed package can start the editor headless and see it come up; 0 when unset or not
// a positive number.
uint32_t passesBeforeExit() {
    const char* value = std::getenv("TERVALA_EXIT_AFTER_FRAMES");
    if (!value || !*value) return 0;
    char* end = nullptr;
    const unsigned long n = std::strtoul(value, &end, 10);
    return *end || value[0] == '-' || n > UINT32_MAX ? 0 : uint32_t(n);
}

}  // namespace

int EditorApp::run() {
    if (!init()) return -1;
    uint32_t passesLeft = passesBeforeExit();
    if (passesLeft) restWhenIdle = false;  // the check counts frames: each pass draws one
    while (running) {
        step();
        if (passesLeft && --passesLeft == 0) running = false;
        rest();
    }
    cleanup();
    return 0;
}

bool EditorApp::init() {
    startupLog("Tervala Mapeditor\n");
    settings = loadSettings();
    std::string folder = gameFolder;
    if (folder.empty() && desktopStart) {
        folder = desktopGameFolder(settings, datakitBesideProgram());
        if (folder.empty()) return false;
    }
    if (!folder.empty() && !enterGameFolder(folder)) return false;
    screenWidth = settings.width;
    screenHeight = settings.height;
    fullscreen = settings.fullscreen;
    framerateLimit = settings.framerate;

    startupLog("\nInitializing SDL...");
    // Every subsystem but SDL's timers, which the program never sets: their thread wakes every
    // millisecond and alone would keep a minimised editor at about 1.5 % of a core.
    // SDL_GetTicks and SDL_Delay work without them.
    if (SDL_Init(SDL_INIT_EVERYTHING & ~SDL_INIT_TIMER) != 0) {
        startupLog("failure");
        return false;
    }
    SDL_EnableKeyRepeat(100, 100);
    SDL_EnableUNICODE(1);  // text fields type the character a key gives on the user's layout
    SDL_ShowCursor(0);  // the program draws its own cursor picture
    setWindowIcon(windowIcon);

    startupLog("\nCreate Window...");
    if (!openDisplay()) {
        startupLog("failure");
        return false;
    }
    caption = "Tervala Mapeditor";
    SDL_WM_SetCaption(caption.c_str(), nullptr);

    if (!loadStartupData()) return false;
    openFirstScreen();
    return true;
}

void EditorApp::openFirstScreen() {
    if (!startMap.empty()) {
        splashShown = false;  // the map is what the user asked to see
        const std::string path = startMap;
        const bool opened = enterEditor([&path](MapEditorView& view) {
            if (!view.openViewOrDefault(path.c_str())) return false;
            if (view.filePath.empty())
                startupLog(("\nCould not read the map " + path + ": a new map instead").c_str());
            else
                view.filePath = pathForDialogs(absolutePath(view.filePath));
            return true;
        });
        // The recovery copies wait for the next start through the start menu.
        if (opened) return;
    }
    startMenu(Open);
    recoveryOffer(Open);  // only when a map was left with unsaved changes
}

void EditorApp::step() {
    // A kill, a logout or a shutdown ends the program without a question: the unsaved changes
    // go into a recovery copy first.
    if (terminationRequested()) {
        writeRecoveryCopyNow(mapView);
        running = false;
        return;
    }
    const uint32_t frameStart = seam::ticks();
    bool routed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        seam::followEvent(event);
        routeEvent(event);
        routed = true;
    }
    frameLogic();
    autosaveTick(mapView, seam::ticks());
    if (windowHidden) {
        // Nobody sees a frame: the loop sleeps until an event (the window coming back among
        // them, which is drawn in the same pass) or a tenth of a second, so callbacks and
        // autosave still run while the process stays nearly idle.
        seam::waitEvent(HIDDEN_WAIT_MS, terminationRequested);
        return;
    }
    if (routed || !restWhenIdle || untilFrameDue(seam::ticks()) == 0)
        renderFrame();
    else
        skipFrame();
    keepFrameRate(frameStart);
}

void EditorApp::keepFrameRate(uint32_t frameStart) {
    if (framerateLimit <= 0) return;
    // A second does not divide evenly into frames: frame k of each second gets the
    // milliseconds between (k * 1000 / limit) and ((k + 1) * 1000 / limit), 16, 17, 17, ... at 60.
    const uint32_t limit = uint32_t(framerateLimit);
    const uint32_t k = cappedFrames % limit;
    cappedFrames = k + 1;
    const uint32_t budget = (k + 1) * 1000 / limit - k * 1000 / limit;
    const uint32_t spent = seam::ticks() - frameStart;
    if (spent < budget) seam::delay(budget - spent);
}

bool EditorApp::applyVideoMode() {
    // A window the desktop may resize (SDL_VIDEORESIZE says to what); full screen keeps its mode.
    const uint32_t flags = SDL_DOUBLEBUF | (fullscreen ? SDL_FULLSCREEN : SDL_RESIZABLE);
    screenStale = true;
    display = seam::setVideoMode(screenWidth, screenHeight, 32, flags);
    return display != nullptr;
}

bool EditorApp::openDisplay() {
    if (applyVideoMode()) return true;
    if (screenWidth == DEFAULT_SCREEN_WIDTH && screenHeight == DEFAULT_SCREEN_HEIGHT && !fullscreen) return false;
    char line[160];
    std::snprintf(line, sizeof line, "refused (%d x %d%s), %d x %d in a window instead...", int(screenWidth),
                  int(screenHeight), fullscreen ? " full screen" : "", int(DEFAULT_SCREEN_WIDTH),
                  int(DEFAULT_SCREEN_HEIGHT));
    startupLog(line);
    screenWidth = DEFAULT_SCREEN_WIDTH;
    screenHeight = DEFAULT_SCREEN_HEIGHT;
    fullscreen = false;
    return applyVideoMode();
}

void EditorApp::rememberDisplayMode() {
    Settings chosen = settings;
    chosen.width = screenWidth;
    chosen.height = screenHeight;
    chosen.fullscreen = fullscreen;
    if (chosen == settings) return;
    settings = chosen;
    saveSettings(settings);
}

void EditorApp::rememberFramerate() {
    if (settings.framerate == framerateLimit) return;
    settings.framerate = framerateLimit;
    saveSettings(settings);
}

void EditorApp::followWindowSize(int width, int height) {
    if (fullscreen) return;  // only a window is resized by the desktop
    screenWidth = std::clamp(int32_t(width), SETTINGS_MIN_WIDTH, SETTINGS_MAX_SIZE);
    screenHeight = std::clamp(int32_t(height), SETTINGS_MIN_HEIGHT, SETTINGS_MAX_SIZE);
    if (screenWidth != width || screenHeight != height) reassertVideoMode = true;
    optionsMenuFollowDisplay();  // as when the size is chosen in the list
}

// A refused mode would otherwise leave the program without a display (and retry the refused
// mode every frame): the last usable mode comes back, and the settings with it. The options
// screen that asked for the refused mode was already rebuilt for it and is built again.
void EditorApp::checkVideoMode() {
    if (display && display->w == screenWidth && display->h == screenHeight &&
        ((display->flags & SDL_FULLSCREEN) != 0) == fullscreen && !reassertVideoMode)
        return;
    reassertVideoMode = false;
    const bool hadMode = display != nullptr;
    const int previousWidth = hadMode ? display->w : 0;
    const int previousHeight = hadMode ? display->h : 0;
    const bool previousFullscreen = hadMode && (display->flags & SDL_FULLSCREEN) != 0;
    if (applyVideoMode()) {
        rememberDisplayMode();
        if (display->w != previousWidth || display->h != previousHeight) followDisplaySize();
        return;
    }
    // Without any display the mode is tried again every frame, unlogged.
    if (!hadMode) return;
    const int refusedWidth = screenWidth, refusedHeight = screenHeight;
    const bool refusedFullscreen = fullscreen;
    char line[256];
    std::snprintf(line, sizeof line, "\nVideo mode refused (%d x %d%s): %s; %d x %d%s kept", refusedWidth,
                  refusedHeight, refusedFullscreen ? " full screen" : " in a window", SDL_GetError(), previousWidth,
                  previousHeight, previousFullscreen ? " full screen" : " in a window");
    startupLog(line);
    screenWidth = previousWidth;
    screenHeight = previousHeight;
    fullscreen = previousFullscreen;
    applyVideoMode();
    optionsMenuModeRefused(refusedWidth, refusedHeight, refusedFullscreen);
}

// The map view takes the new size in its own next render; menus have a surface of the display's
// size, and windows are kept where they can still be reached.
void EditorApp::followDisplaySize() {
    for (UiMenu* menu : menus) {
        if (!menu) continue;
        menu->needsSurface = true;
        menu->needsRedraw = true;
    }
    for (UiWindow* window : windows)
        if (window) window->keepOnDisplay();
    optionsMenuFollowDisplay();
}

void EditorApp::drawSplash() { stretchPicture(display, PIC_SPLASH); }

void EditorApp::frameLogic() {
    // A callback may register or unregister others; each slot is read when its turn comes.
    for (int i = 0; i < CALLBACK_CAPACITY; ++i)
        if (callbacks[i]) callbacks[i](Tick);

    for (int i = 0; i < MENU_CAPACITY; ++i) {
        UiMenu* menu = menus[i];
        if (!menu || !menu->closeRequested) continue;
        bool reactivated = false;
        for (int below = i - 1; below >= 0 && !reactivated; --below) {
            if (menus[below]) {
                menus[below]->active = true;
                reactivated = true;
            }
        }
        // The menu behind the active one can sit in a higher slot (it was registered while a
        // closing menu still held a lower one); without this nothing would be active and the
        // screen would take no more clicks.
        for (int above = i + 1; above < MENU_CAPACITY && !reactivated && menu->active; ++above) {
            if (menus[above] && !menus[above]->closeRequested) {
                menus[above]->active = true;
                reactivated = true;
            }
        }
        delete menu;
        menus[i] = nullptr;
        --menuCount;
        screenStale = true;
    }

    for (int i = 0; i < WINDOW_CAPACITY; ++i)
        if (windows[i] && windows[i]->closeRequested) unregisterWindow(windows[i]);
}

// The desktop's title bar names the open map, marked while it has unsaved changes.
void EditorApp::updateCaption() {
    std::string wanted = "Tervala Mapeditor";
    if (mapView && mapView->map)
        wanted = (mapView->modified() ? "*" : "") + mapView->displayName() + " - " + wanted;
    if (wanted == caption) return;
    caption = wanted;
    // The map's file name is the system's bytes, normally UTF-8, which the desktop takes.
    SDL_WM_SetCaption(desktopUtf8(caption).c_str(), nullptr);
}

void EditorApp::renderFrame() {
    terrainAnimation.shown = {};
    UiTextField::caretDrawn = false;
    drawFrame();
    ++framesDrawn;
    screenStale = false;
    shownFrame = {display, splashShown, mapView, mouseX, mouseY, cursorPicture()};
}

int EditorApp::cursorPicture() const {
    if (mouseDown) return rightButtonDown ? PIC_CURSOR_RIGHT : PIC_CURSOR_PRESSED;
    return PIC_CURSOR;
}

void EditorApp::drawFrame() {
    checkVideoMode();
    updateCaption();

    if (splashShown) {
        drawSplash();
        if (display) SDL_Flip(display);
        return;
    }

    if (display) {
        if (mapView) {
            mapView->render();
            blitAt(display, mapView->viewSurface, 0, 0);
        }
        for (UiMenu* menu : menus)
            if (menu && menu->active && menu->render()) blitAt(display, menu->surface, 0, 0);

        int order[WINDOW_CAPACITY];
        const int count = windowOrder(order, false);
        for (int n = 0; n < count; ++n) {
            UiWindow* window = windows[order[n]];
            if (window && window->render()) blitAt(display, window->surface, window->x, window->y);
        }

        blitAt(display, PictureStore[cursorPicture()].surface, int16_t(mouseX), int16_t(mouseY));
    }

    ++frameCounter;
    if (display) SDL_Flip(display);
    seam::delay(uint32_t(std::max(frameDelayMs, 0)));
}

void EditorApp::cleanup() {
    for (PictureEntry& entry : PictureStore) {
        SDL_FreeSurface(entry.surface);
        entry.surface = nullptr;
    }
    for (PictureEntry& entry : ShadowStore) {
        SDL_FreeSurface(entry.surface);
        entry.surface = nullptr;
    }
    SDL_Quit();
    display = nullptr;
}

// Registering an object that is already registered only makes it the active one again: a
// second slot would destroy it twice.
bool EditorApp::registerMenu(UiMenu* menu) {
    if (!menu) return false;
    const bool already = std::find(std::begin(menus), std::end(menus), menu) != std::end(menus);
    bool placed = already;
    screenStale = true;
    for (UiMenu*& slot : menus) {
        if (slot == menu || (!slot && !placed)) {
            if (!slot) ++menuCount;
            slot = menu;
            menu->active = true;
            placed = true;
        } else if (slot) {
            slot->active = false;
        }
    }
    return placed;
}

int32_t EditorApp::topPriority() const {
    int32_t top = 0;
    for (const UiWindow* window : windows)
        if (window) top = std::max(top, window->priority);
    return top;
}

int EditorApp::windowOrder(int slots[WINDOW_CAPACITY], bool topFirst) const {
    int count = 0;
    for (int i = 0; i < WINDOW_CAPACITY; ++i)
        if (windows[i] && windows[i]->priority >= 0) slots[count++] = i;
    // Stable: within a level the slots stay in ascending order either way.
    std::stable_sort(slots, slots + count, [this, topFirst](int a, int b) {
        return topFirst ? windows[a]->priority > windows[b]->priority
                        : windows[a]->priority < windows[b]->priority;
    });
    return count;
}

bool EditorApp::registerWindow(UiWindow* window) {
    if (!window) return false;
    const int32_t top = topPriority();
    const bool already = std::find(std::begin(windows), std::end(windows), window) != std::end(windows);
    bool placed = already;
    screenStale = true;
    for (UiWindow*& slot : windows) {
        if (slot == window || (!slot && !placed)) {
            if (!slot) ++windowCount;
            slot = window;
            window->active = true;
            window->focused = true;
            window->needsRedraw = true;
            window->priority = top + 1;
            placed = true;
        } else if (slot) {
            slot->deactivateWindow();
        }
    }
    return placed;
}

bool EditorApp::unregisterWindow(UiWindow* window) {
    if (!window) return false;
    for (int i = 0; i < WINDOW_CAPACITY; ++i) {
        if (windows[i] != window) continue;
        for (int below = i - 1; below >= 0; --below) {
            if (UiWindow* next = windows[below]) {
                next->active = true;
                next->focused = true;
                next->needsRedraw = true;
                // A dialog the closed window was asked from shows its caret again at once.
                if (next->dialog) next->regainFocus();
                break;
            }
        }
        windows[i] = nullptr;
        --windowCount;
        delete window;
        screenStale = true;
        return true;
    }
    return false;
}

bool EditorApp::registerCallback(UiCallback fn) {
    if (!fn) return false;
    for (UiCallback& slot : callbacks) {
        if (!slot) {
            slot = fn;
            ++callbackCount;
            return true;
        }
    }
    return false;
}

bool EditorApp::unregisterCallback(UiCallback fn) {
    if (!fn) return false;
    for (UiCallback& slot : callbacks) {
        if (slot == fn) {
            slot = nullptr;
            --callbackCount;
            return true;
        }
    }
    return false;
}
