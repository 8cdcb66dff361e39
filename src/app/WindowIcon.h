// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's own icon, the desktop icon's art at 32 x 32 pixels. The build paints it with
// tervala-icon (tools/icon) into an array of bytes that only the editor program links
// (library tervala_window_icon); the start-up takes it as a parameter, so that tests and tools
// that start an EditorApp run without one. EditorApp::init calls setWindowIcon.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/WindowIconPixels.h"

// A 32-bit surface without alpha of the `size` x `size` RGBA pixels; none when SDL cannot
// make one. The caller frees it.
SDL_Surface* makeWindowIconSurface(const uint8_t* rgba, int size);
// SDL's icon mask of the same pixels: one bit a pixel, most significant first, each row
// whole bytes; set where the pixel is at least half opaque.
std::vector<uint8_t> windowIconMask(const uint8_t* rgba, int size);
// Gives the window the icon of `rgba` (WINDOW_ICON_SIZE square), before the first video mode
// as SDL asks; nothing without pixels or when SDL cannot make the surface.
void setWindowIcon(const uint8_t* rgba);
