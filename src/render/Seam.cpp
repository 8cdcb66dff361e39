// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Seam.h"

#include <SDL.h>

#include <algorithm>

namespace seam {
namespace {
struct Fake {
    bool installed = false;
    uint32_t ticks = 0;
    uint8_t buttons = 0;
    int x = 0, y = 0;
    int maxWidth = 0, maxHeight = 0;
    bool noFullscreen = false;
    VideoModeRequests videoModes;
};
Fake fake;

uint8_t buttonMask(uint8_t button) { return button >= 1 && button <= 8 ? uint8_t(1u << (button - 1)) : 0; }
}  // namespace

uint32_t ticks() { return fake.installed ? fake.ticks : SDL_GetTicks(); }

uint8_t mouseState(int* x, int* y) {
    if (!fake.installed) return SDL_GetMouseState(x, y);
    if (x) *x = fake.x;
    if (y) *y = fake.y;
    return fake.buttons;
}

void warpMouse(uint16_t x, uint16_t y) {
    if (!fake.installed) {
        SDL_WarpMouse(x, y);
        return;
    }
    fake.x = x;
    fake.y = y;
}

void delay(uint32_t ms) {
    if (fake.installed)
        fake.ticks += ms;
    else
        SDL_Delay(ms);
}

bool waitEvent(uint32_t timeoutMs) {
    constexpr uint32_t LOOK_EVERY_MS = 10;
    const uint32_t start = ticks();
    for (;;) {
        SDL_PumpEvents();
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0) return true;
        const uint32_t waited = ticks() - start;
        if (waited >= timeoutMs) return false;
        delay(std::min(LOOK_EVERY_MS, timeoutMs - waited));
    }
}

SDL_Surface* setVideoMode(int width, int height, int bitsPerPixel, uint32_t flags) {
    if (fake.installed) fake.videoModes = {fake.videoModes.count + 1, width, height, flags};
    const bool tooLarge = fake.maxWidth > 0 && (width > fake.maxWidth || height > fake.maxHeight);
    if (fake.installed && (tooLarge || (fake.noFullscreen && (flags & SDL_FULLSCREEN)))) {
        SDL_SetError("video mode refused by the test seam");
        return nullptr;
    }
    return SDL_SetVideoMode(width, height, bitsPerPixel, flags);
}

void followEvent(const SDL_Event& event) {
    if (!fake.installed) return;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        fake.buttons = event.motion.state;
        fake.x = event.motion.x;
        fake.y = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
        fake.buttons |= buttonMask(event.button.button);
        fake.x = event.button.x;
        fake.y = event.button.y;
        break;
    case SDL_MOUSEBUTTONUP:
        fake.buttons &= uint8_t(~buttonMask(event.button.button));
        fake.x = event.button.x;
        fake.y = event.button.y;
        break;
    default:
        break;
    }
}

void installFake(uint32_t startTicks) {
    fake = Fake{};
    fake.installed = true;
    fake.ticks = startTicks;
}
void removeFake() { fake = Fake{}; }
void setTicks(uint32_t ms) { fake.ticks = ms; }
void advanceTicks(uint32_t ms) { fake.ticks += ms; }
void setMouse(uint8_t buttons, int x, int y) {
    fake.buttons = buttons;
    fake.x = x;
    fake.y = y;
}
void limitVideoModes(int maxWidth, int maxHeight, bool noFullscreen) {
    fake.maxWidth = maxWidth;
    fake.maxHeight = maxHeight;
    fake.noFullscreen = noFullscreen;
}
VideoModeRequests videoModeRequests() { return fake.videoModes; }

}  // namespace seam
