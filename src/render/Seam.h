// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few places that read SDL's clock or mouse state, or sleep, go through here,
// so tests can drive time and buttons without a screen and without sleeping. A thin wrapper
// over SDL, not the application: it sits with the renderer, the lowest layer that reads the
// clock (the terrain animation), so everything above can use it.
#include <cstdint>

struct SDL_Surface;
union SDL_Event;

namespace seam {

uint32_t ticks();                          // SDL_GetTicks
uint8_t mouseState(int* x, int* y);        // SDL_GetMouseState; x, y may be null
void warpMouse(uint16_t x, uint16_t y);    // SDL_WarpMouse
void delay(uint32_t ms);                   // SDL_Delay
// Waits until an event is queued or `timeoutMs` have passed, looking every few milliseconds
// (SDL 1.2 has no wait with a timeout); true when an event is waiting. `giveUp`, when given,
// is asked at every look and ends the wait early (a signal asking the program to end). Under
// the fake the sleeping only advances the fake clock, to the first event scheduled within
// the timeout when there is one.
bool waitEvent(uint32_t timeoutMs, bool (*giveUp)() = nullptr);
SDL_Surface* setVideoMode(int width, int height, int bitsPerPixel, uint32_t flags);  // SDL_SetVideoMode

// Test control. Once a fake is installed, the functions above read it instead of SDL;
// warpMouse moves the fake pointer and delay only advances the fake clock.
void installFake(uint32_t startTicks = 0);
void removeFake();
void setTicks(uint32_t ms);
void advanceTicks(uint32_t ms);
// The event reaches SDL's queue once the fake clock, however it is moved on, reaches `at`:
// input that comes while the program waits or sleeps.
void pushEventAt(uint32_t at, const SDL_Event& event);
void setMouse(uint8_t buttons, int x, int y);
// Called by the main loop for each event just before it is routed. With the fake installed
// the fake pointer and buttons follow the event, so handlers that read the mouse state see
// the state of the event they are handling, as they do when events come one per frame.
void followEvent(const SDL_Event& event);
// The fake display refuses modes wider or higher than this, as a real monitor does;
// 0 × 0 (the default) accepts every size. With `noFullscreen` it refuses full screen too.
void limitVideoModes(int maxWidth, int maxHeight, bool noFullscreen = false);
// The video modes asked for while the fake is installed: how many, and the last one.
struct VideoModeRequests {
    int count = 0;
    int width = 0, height = 0;
    uint32_t flags = 0;
};
VideoModeRequests videoModeRequests();
// The waits for an event asked for while the fake is installed: how many, and the last
// one's timeout.
struct WaitRequests {
    int count = 0;
    uint32_t timeoutMs = 0;
};
WaitRequests waitRequests();

}  // namespace seam
