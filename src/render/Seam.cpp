// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Seam.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace seam {
namespace {
// Sends clock, mouse, sleep and video mode requests to SDL or to one shared `fake` record, chosen
// by `fake.installed` at the moment of the call. Fake time stands still until a call moves it, and
// scheduled events that come due then pass through deliverDue into SDL's real queue, which is
// where waitEvent looks in both modes. Delivering an event leaves the fake pointer and buttons as
// they were; they follow once followEvent receives it.
struct Fake {
    bool installed = false;
    uint32_t ticks = 0;
    uint8_t buttons = 0;
    int x = 0, y = 0;
    int maxWidth = 0, maxHeight = 0;
    bool noFullscreen = false;
    VideoModeRequests videoModes;
    WaitRequests waits;
    struct Scheduled {
        uint32_t at;
        SDL_Event event;
    };
    std::vector<Scheduled> scheduled;  // in the order they come due
};
Fake fake;

// Button 1 gives 0x01 and button 3 gives 0x04; a number outside 1 to 8 gives 0, which changes no
// held button.
uint8_t buttonMask(uint8_t button) { return button >= 1 && button <= 8 ? uint8_t(1u << (button - 1)) : 0; }

// The signed difference keeps the order right when the 32-bit clock wraps: at 0xFFFFFFFB, an event
// for 5 is 10 ms ahead, not long past. Times must lie within 2^31 ms of each other.
bool due(uint32_t at) { return int32_t(at - fake.ticks) <= 0; }

// Scheduled events whose time the fake clock has reached go into SDL's queue.
void deliverDue() {
    // Stops at the first event still ahead, so it relies on `scheduled` being sorted.
    size_t n = 0;
    while (n < fake.scheduled.size() && due(fake.scheduled[n].at)) SDL_PushEvent(&fake.scheduled[n++].event);
    fake.scheduled.erase(fake.scheduled.begin(), fake.scheduled.begin() + long(n));
}

bool eventQueued() {
    SDL_PumpEvents();
    SDL_Event next;
    // Peeking leaves the event queued for the caller to fetch.
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

// The fake's wait sleeps in one step: to the first scheduled event within the timeout, or
// through the whole timeout.
bool fakeWaitEvent(uint32_t timeoutMs, bool (*giveUp)()) {
    fake.waits = {fake.waits.count + 1, timeoutMs};
    // An event already due ends the wait without moving the clock.
    deliverDue();
    if (eventQueued()) return true;
    if (giveUp && giveUp()) return false;
    // What remains lies ahead, so the unsigned difference is the time left. At 100 with an event
    // for 130, a timeout of 50 stops at 130; a timeout of 20 stops at 120 with nothing to deliver.
    if (!fake.scheduled.empty() && fake.scheduled.front().at - fake.ticks <= timeoutMs) {
        fake.ticks = fake.scheduled.front().at;
        deliverDue();
        return true;
    }
    fake.ticks += timeoutMs;
    return false;
}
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
    if (fake.installed) {
        fake.ticks += ms;
        deliverDue();
    } else {
        SDL_Delay(ms);
    }
}

bool waitEvent(uint32_t timeoutMs, bool (*giveUp)()) {
    if (fake.installed) return fakeWaitEvent(timeoutMs, giveUp);
    constexpr uint32_t LOOK_EVERY_MS = 10;
    const uint32_t start = ticks();
    for (;;) {
        if (eventQueued()) return true;
        if (giveUp && giveUp()) return false;
        // Unsigned subtraction stays correct across a clock wrap. Checking this after the queue
        // gives a timeout of 0 one look.
        const uint32_t waited = ticks() - start;
        if (waited >= timeoutMs) return false;
        delay(std::min(LOOK_EVERY_MS, timeoutMs - waited));
    }
}

SDL_Surface* setVideoMode(int width, int height, int bitsPerPixel, uint32_t flags) {
    // Recorded before the limits are tested, so refused requests count too.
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
        // A motion event carries the whole button state, so it replaces the mask; press and
        // release events change one bit.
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
    // Also drops scheduled events, limits and request counts left from earlier use.
    fake = Fake{};
    fake.installed = true;
    fake.ticks = startTicks;
}
void removeFake() { fake = Fake{}; }
void setTicks(uint32_t ms) {
    fake.ticks = ms;
    deliverDue();
}
void advanceTicks(uint32_t ms) {
    fake.ticks += ms;
    deliverDue();
}
void pushEventAt(uint32_t at, const SDL_Event& event) {
    // Inserting after equal times keeps events for the same moment in the order they were pushed.
    auto later = std::upper_bound(fake.scheduled.begin(), fake.scheduled.end(), at,
                                  [](uint32_t t, const Fake::Scheduled& s) { return int32_t(t - s.at) < 0; });
    fake.scheduled.insert(later, {at, event});
    deliverDue();
}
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
WaitRequests waitRequests() { return fake.waits; }

}  // namespace seam
