// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WaitWindow.h"

#include <memory>

#include "data/PictureIndex.h"
#include "ui/ScreenKit.h"
#include "ui/UiDraw.h"
#include "ui/UiHost.h"
#include "ui/UiWindow.h"

namespace {

UiWindow* window = nullptr;

constexpr int WAIT_WIDTH = 212;
constexpr int WAIT_HEIGHT = 70;

// The window may have been closed behind our back (a caller setting closeRequested itself,
// or the registry removing it); such a window no longer counts as open.
void forgetIfGone() { forgetUnlessRegistered(window); }

UiWindow* makeWindow() {
    auto* made = new UiWindow(waitWindow, 0, static_cast<int16_t>(displayWidth() / 2 - WAIT_WIDTH / 2),
                              static_cast<int16_t>(displayHeight() / 2 - WAIT_HEIGHT / 2), WAIT_WIDTH,
                              WAIT_HEIGHT, "Bitte warten", PIC_WINDOW_BACKGROUND, 0);
    made->addText("Bitte warten ...", 10, 10, 14, 5);
    return made;
}

// The caller's long operation runs without returning to the main loop, so the message goes
// to the screen right now.
void show(UiWindow& shown) {
    if (shown.render() && uiHost->display) {
        blitSurface(uiHost->display, shown.surface, shown.x, shown.y);
        SDL_Flip(uiHost->display);
    }
}

void open() {
    if (!uiHost) return;
    window = registerOrDestroy(makeWindow());
    if (window) show(*window);
}

}  // namespace

int32_t waitWindow(int32_t code) {
    forgetIfGone();
    if (code == Open) {
        if (!window) open();
    } else if (code == WAIT_WINDOW_CLOSE || code == Tick) {
        if (window) window->closeRequested = true;
        if (code == Tick && uiHost) uiHost->unregisterCallback(waitWindow);
        window = nullptr;
    }
    return 0;
}

void showWaitMessage() {
    if (!uiHost) return;
    std::unique_ptr<UiWindow> shown(makeWindow());
    // Drawn as a newly registered window would be.
    shown->active = shown->focused = shown->needsRedraw = true;
    show(*shown);
}

UiWindow* currentWaitWindow() {
    forgetIfGone();
    return window;
}
