// SPDX-License-Identifier: GPL-3.0-or-later
// Hands each SDL event to the windows (from the top level down), the map view and the
// active menus, keeps the application's mouse state and handles the program-wide keys.
#include "app/EditorApp.h"
#include "app/Recovery.h"
#include "editor/MapEditorView.h"
#include "render/VertexGeometry.h"
#include "screens/DebugConsole.h"
#include "screens/PictureViewer.h"
#include "screens/QuitQuestion.h"
#include "ui/UiDraw.h"
#include "ui/UiFocusable.h"
#include "ui/UiMenu.h"
#include "ui/UiTextField.h"
#include "ui/UiWindow.h"
#include "ui/WaitWindow.h"

namespace {

bool contains(const UiWindow& window, int px, int py) {
    return insideRect(px, py, window.x, window.y, window.width, window.height);
}

// A member of its focus order has the focus: a text field taking typed keys, or a list.
bool takesTypedKeys(const UiWindow& window) {
    for (const UiFocusable* member : window.focusOrder)
        if (member && member->hasFocus()) return true;
    return false;
}

// The keys a list moves by go to the list with the focus in a top window, before the map
// view, which has its own use for them; true when one took the key.
template <size_t N>
bool listTakesKey(UiWindow* const (&windows)[N], int32_t top, const SDL_Event& event) {
    for (UiWindow* window : windows) {
        if (window && !window->closeRequested && window->focused && window->priority == top &&
            window->handleListKey(event))
            return true;
    }
    return false;
}

// SDL 1.2 reports each turn of the wheel as a press and a release of button 4 or 5.
bool isWheel(uint8_t button) { return button == SDL_BUTTON_WHEELUP || button == SDL_BUTTON_WHEELDOWN; }

constexpr uint8_t HEIGHT_STEP_MAX = 10;
constexpr uint8_t HEIGHT_STEP_MIN = 1;

// One zoom level in or out; none past the last level.
ZoomFn zoomStep(bool in) {
    if (in) return heightStep < HEIGHT_STEP_MAX ? zoomIn : nullptr;
    return heightStep > HEIGHT_STEP_MIN ? zoomOut : nullptr;
}

}  // namespace

void EditorApp::routeEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        routeKeyDown(event);
        break;
    case SDL_KEYUP:
        routeKeyUp(event);
        break;
    case SDL_MOUSEMOTION:
        routeMouseMotion(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
        routeMouseButtonDown(event);
        break;
    case SDL_MOUSEBUTTONUP:
        routeMouseButtonUp(event);
        break;
    case SDL_ACTIVEEVENT:
        if (event.active.state & SDL_APPACTIVE) windowHidden = event.active.gain == 0;
        break;
    case SDL_VIDEORESIZE:
        followWindowSize(event.resize.w, event.resize.h);
        break;
    case SDL_QUIT:
        // The close button would throw the open map away without a word: with a map open it
        // asks first, as leaving the editor from its menu does. Pressed again (or when the
        // question cannot be shown) it quits as a kill does, the unsaved changes kept in a
        // recovery copy.
        if (mapView && askBeforeQuitting()) break;
        writeRecoveryCopyNow(mapView);
        running = false;
        break;
    default:
        break;
    }
}

UiWindow* EditorApp::topDialog() const {
    int order[WINDOW_CAPACITY];
    const int count = windowOrder(order, true);
    for (int n = 0; n < count; ++n) {
        UiWindow* window = windows[order[n]];
        if (window->dialog && !window->closeRequested) return window;
    }
    return nullptr;
}

// An open dialog takes every key, also after a click elsewhere took its focus: it comes back
// to the top with its field, so what is typed lands where the user sees it. Without one, keys
// go to the top window while one of its fields takes them, else to the map view and the menus.
void EditorApp::routeKeyDown(const SDL_Event& event) {
    const int32_t top = topPriority();
    UiWindow* dialog = topDialog();
    UiWindow* typingWindow = dialog;
    for (UiWindow* window : windows) {
        if (typingWindow) break;
        if (window && !window->closeRequested && window->focused && window->priority == top &&
            takesTypedKeys(*window)) {
            typingWindow = window;
        }
    }
    const SDLKey key = event.key.keysym.sym;
    const bool listed = !typingWindow && listTakesKey(windows, top, event);
    // Held keys repeat their press; the first press decides where the release goes (a list's
    // keys, like typing, never reach the map view).
    bool repeat = false;
    if (key >= 0 && key < SDLK_LAST) {
        repeat = keyTaker[key] != KeyTaker::None;
        if (!repeat) keyTaker[key] = typingWindow || listed ? KeyTaker::Window : KeyTaker::Other;
    }
    if (dialog && (!dialog->focused || dialog->priority != top)) registerWindow(dialog);
    if (typingWindow) {
        typingWindow->handleKey(event, repeat);
    } else if (!listed) {
        if (mapView) mapView->handleKey(event);
        for (int i = 0; i < MENU_CAPACITY; ++i)
            if (menus[i] && menus[i]->active && !menus[i]->closeRequested) menus[i]->handleKey(event);
    }
    handleFunctionKey(event.key.keysym.sym, dialog != nullptr);
}

void EditorApp::routeKeyUp(const SDL_Event& event) {
    const SDLKey key = event.key.keysym.sym;
    bool typed = false;
    if (key >= 0 && key < SDLK_LAST) {
        typed = keyTaker[key] == KeyTaker::Window;
        keyTaker[key] = KeyTaker::None;
    }
    if (mapView && !typed) mapView->handleKey(event);
}

// Full screen, the debug console and the picture viewer act in every case; the zoom acts on
// the map, which an open dialog keeps the keys from.
void EditorApp::handleFunctionKey(SDLKey key, bool dialogOpen) {
    if (dialogOpen && (key == SDLK_F5 || key == SDLK_F6 || key == SDLK_F7)) return;
    switch (key) {
    case SDLK_F2:
        fullscreen = !fullscreen;  // the next frame's video mode check applies it
        break;
    case SDLK_F3: debugConsole(Open); break;
    case SDLK_F4: pictureViewer(Open); break;
    case SDLK_F5: zoomMapView(zoomStep(true), nullptr); break;
    case SDLK_F6: zoomMapView(zoomReset, nullptr); break;
    case SDLK_F7: zoomMapView(zoomStep(false), nullptr); break;
    default: break;
    }
}

void EditorApp::zoomMapView(ZoomFn zoom, const SDL_Event* wheel) {
    if (!mapView || !zoom) return;
    // Recomputing every vertex takes a while on large maps: the wait window shows at once.
    if (wheel) {
        showWaitMessage();
        mapView->zoomAround(zoom, wheel->button.x, wheel->button.y);
    } else {
        waitWindow(Open);
        zoom(mapView->map.get());
    }
    // Every vertex moved: the cursor goes back under the pointer, where a motion would put it,
    // instead of being drawn where its vertices stood before.
    mapView->pickVertex(mouseX, mouseY);
    if (!wheel) waitWindow(WAIT_WINDOW_CLOSE);
}

void EditorApp::routeMouseMotion(const SDL_Event& event) {
    // While the map view scrolls by right-drag it puts the pointer back, so the cursor stays.
    const bool rightDrag = mapView && (event.motion.state & SDL_BUTTON(SDL_BUTTON_RIGHT));
    if (!rightDrag) {
        mouseX = event.motion.x;
        mouseY = event.motion.y;
    }
    // Nothing is on screen behind the splash to point at; a motion that reached the start
    // menu would mark the button under the pointer for the release of the click to fire.
    if (splashShown) return;

    int order[WINDOW_CAPACITY];
    const int count = windowOrder(order, true);
    for (int n = 0; n < count; ++n) {
        UiWindow* window = windows[order[n]];
        if (!window || window->closeRequested) continue;
        if (contains(*window, event.motion.x, event.motion.y) || window->moving || window->resizing) {
            window->handleMouseMotion(event);
            return;
        }
    }
    if (mapView) {
        mapView->handleMouseMotion(event);
        return;
    }
    for (UiMenu* menu : menus) {
        if (menu && menu->active && !menu->closeRequested) {
            menu->handleMouseMotion(event);
            return;
        }
    }
}

void EditorApp::routeMouseButtonDown(const SDL_Event& event) {
    mouseDown = true;
    leftButtonDown = event.button.button == SDL_BUTTON_LEFT;
    rightButtonDown = event.button.button == SDL_BUTTON_RIGHT;

    if (splashShown) {
        splashShown = false;  // this click only ends the splash
        splashClickButton = event.button.button;
        return;
    }
    // A new press of that button means its release was lost (outside the program window).
    if (event.button.button == splashClickButton) splashClickButton = 0;
    if (isWheel(event.button.button)) {
        routeMouseWheel(event);
        return;
    }

    for (UiWindow* window : windows)
        if (window) window->endLostDrag(event);

    const int32_t top = topPriority();
    int order[WINDOW_CAPACITY];
    const int count = windowOrder(order, true);
    for (int n = 0; n < count; ++n) {
        UiWindow* window = windows[order[n]];
        if (!window || window->closeRequested) continue;
        if (contains(*window, event.button.x, event.button.y)) {
            window->active = true;
            window->focused = true;
            window->needsRedraw = true;
            window->priority = top + 1;
            window->handleMouseButton(event);
            return;
        }
        if (window->active) window->deactivateWindow();
    }
    if (mapView) {
        mapView->handleMouseButton(event);
        return;
    }
    for (int i = 0; i < MENU_CAPACITY; ++i)
        if (menus[i] && menus[i]->active && !menus[i]->closeRequested) menus[i]->handleMouseButton(event);
}

UiWindow* EditorApp::topWindowAt(int px, int py) const {
    int order[WINDOW_CAPACITY];
    const int count = windowOrder(order, true);
    for (int n = 0; n < count; ++n) {
        UiWindow* window = windows[order[n]];
        if (window && !window->closeRequested && contains(*window, px, py)) return window;
    }
    return nullptr;
}

// A wheel turn scrolls what is under the pointer and is no click: the window there is not
// raised, the others keep their focus and their typing, no widget takes it for a press.
void EditorApp::routeMouseWheel(const SDL_Event& event) {
    if (UiWindow* window = topWindowAt(event.button.x, event.button.y)) {
        window->handleMouseWheel(event);
        return;
    }
    // Over the map the wheel zooms, up in and down out, as F5 and F7 do.
    if (mapView) {
        zoomMapView(zoomStep(event.button.button == SDL_BUTTON_WHEELUP), &event);
        return;
    }
    for (int i = 0; i < MENU_CAPACITY; ++i)
        if (menus[i] && menus[i]->active && !menus[i]->closeRequested) menus[i]->handleMouseWheel(event);
}

void EditorApp::routeMouseButtonUp(const SDL_Event& event) {
    mouseDown = false;
    if (splashShown) return;
    if (event.button.button == splashClickButton) {
        splashClickButton = 0;
        return;
    }
    // The wheel's release ends nothing the press began.
    if (isWheel(event.button.button)) {
        if (mapView) mapView->handleMouseButton(event);
        return;
    }

    UiWindow* window = topWindowAt(event.button.x, event.button.y);
    if (window) window->handleMouseButton(event);
    if (mapView) {
        mapView->handleMouseButton(event);
        return;
    }
    if (window) return;
    for (int i = 0; i < MENU_CAPACITY; ++i)
        if (menus[i] && menus[i]->active && !menus[i]->closeRequested) menus[i]->handleMouseButton(event);
}
