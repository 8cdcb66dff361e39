// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the screen callbacks share: their kept window or menu handle, registering and closing
// it, and the button colour schemes.
#include <cstddef>
#include <cstdint>

#include "data/PictureIndex.h"
#include "ui/UiHost.h"
#include "ui/UiMenu.h"
#include "ui/UiWindow.h"

// A screen keeps its window or menu for the whole run, but the registry owns it and may have
// destroyed it behind the screen's back (the application torn down and built again). A handle
// that is no longer registered, or is already closing, is emptied before it is used.
template <class T, size_t N>
void forgetUnlessHeld(T*& object, T* const (&slots)[N]) {
    if (!object) return;
    bool registered = false;
    for (T* slot : slots) registered = registered || slot == object;
    if (!registered || object->closeRequested) object = nullptr;
}

inline void forgetUnlessRegistered(UiWindow*& window) {
    if (!uiHost) window = nullptr;
    if (window) forgetUnlessHeld(window, uiHost->windows);
}

inline void forgetUnlessRegistered(UiMenu*& menu) {
    if (!uiHost) menu = nullptr;
    if (menu) forgetUnlessHeld(menu, uiHost->menus);
}

// Hands a new window or menu to the registry; a full registry leaves it to us, so it is
// destroyed and none returned.
inline UiWindow* registerOrDestroy(UiWindow* window) {
    if (uiHost && uiHost->registerWindow(window)) return window;
    delete window;
    return nullptr;
}

inline UiMenu* registerOrDestroy(UiMenu* menu) {
    if (uiHost && uiHost->registerMenu(menu)) return menu;
    delete menu;
    return nullptr;
}

// Closing is deferred to the frame logic, because the caller may be one of the container's
// own widgets; the handle is emptied at once so the screen can be opened again this frame.
template <class Container>
void requestClose(Container*& container) {
    if (container) container->closeRequested = true;
    container = nullptr;
}

// The n-th of the six button colour schemes (pictures 2495, 2497, .. 2505).
constexpr int32_t colourScheme(int n) { return PIC_SCHEME_FIRST + 2 * n; }

// The display size windows are centred on: the display itself once it exists.
inline int displayWidth() {
    if (!uiHost) return 0;
    return uiHost->display ? uiHost->display->w : uiHost->screenWidth;
}
inline int displayHeight() {
    if (!uiHost) return 0;
    return uiHost->display ? uiHost->display->h : uiHost->screenHeight;
}
