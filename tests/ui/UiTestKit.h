// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test kit of the toolkit: tiny stand-in pictures, every picture a solid colour that names
// its store index, so a probed pixel tells which picture was drawn there.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "support/AppHarness.h"
#include "support/SurfacePixels.h"

// The colour of store entry `index` (never black).
constexpr uint32_t pictureColour(int index) { return 0x800000u | static_cast<uint32_t>(index); }

// Glyph widths vary by slot so that layouts are easy to tell apart: 2..5 pixels.
constexpr int glyphTestWidth(int slot) { return 2 + slot % 4; }

// Fills the fonts, frame, scheme textures and scroll pictures with small solid pictures.
// The destructor empties the whole store again.
class UiTestPictures {
public:
    UiTestPictures();
    ~UiTestPictures();
    UiTestPictures(const UiTestPictures&) = delete;
    UiTestPictures& operator=(const UiTestPictures&) = delete;

    // Replaces entry `index` with a solid picture of pictureColour(index) (or `colour`).
    static void set(int index, int width, int height);
    static void set(int index, int width, int height, uint32_t colour);
    static void clear(int index);
};

// A 32-bit surface filled with `colour`, owned by the caller.
SDL_Surface* solidSurface(int width, int height, uint32_t colour);

// Records every call of the recording callback.
extern std::vector<int32_t> recordedCalls;
int32_t recordCall(int32_t code);

// The harness's events with the defaults widget tests want.
inline SDL_Event motionEvent(int x, int y, uint8_t state = 0, int xrel = 0, int yrel = 0) {
    return makeMotionEvent(x, y, xrel, yrel, state);
}
inline SDL_Event buttonEvent(Uint8 type, uint8_t button, int x = 0, int y = 0) {
    return makeButtonEvent(type, button, x, y);
}
inline SDL_Event keyEvent(SDLKey sym, SDLMod mod = KMOD_NONE, Uint8 type = SDL_KEYDOWN) {
    return makeKeyEvent(type, sym, mod);
}
