// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the toolkit needs of the application that runs it: the display with the size asked for
// it, and the registries windows, menus and callbacks join. The application object is the one
// host (EditorApp derives from it, so these stay its own fields); `uiHost` points at it while it
// lives and is null without one, as in tests of single widgets.
#include <SDL.h>

#include <cstdint>

#include "ui/UiCallback.h"

class UiMenu;
class UiWindow;

constexpr int MENU_CAPACITY = 20;
constexpr int WINDOW_CAPACITY = 100;
constexpr int CALLBACK_CAPACITY = 100;

class UiHost {
public:
    // The video mode asked for; the display takes it at the next frame.
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    bool fullscreen = false;
    SDL_Surface* display = nullptr;  // none before the first video mode or after one failed
    UiMenu* menus[MENU_CAPACITY] = {};
    UiWindow* windows[WINDOW_CAPACITY] = {};
    UiCallback callbacks[CALLBACK_CAPACITY] = {};
    int32_t menuCount = 0, windowCount = 0, callbackCount = 0;

    // False when the registry is full; the caller keeps what it could not hand over.
    virtual bool registerMenu(UiMenu* menu) = 0;
    virtual bool registerWindow(UiWindow* window) = 0;
    virtual bool unregisterWindow(UiWindow* window) = 0;
    virtual bool registerCallback(UiCallback fn) = 0;
    virtual bool unregisterCallback(UiCallback fn) = 0;

protected:
    UiHost() = default;
    ~UiHost() = default;
    UiHost(const UiHost&) = delete;
    UiHost& operator=(const UiHost&) = delete;
};

extern UiHost* uiHost;
