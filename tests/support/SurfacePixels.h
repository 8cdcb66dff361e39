// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Probing test surfaces of any depth, so every test reads pixels the same way.
#include <SDL.h>

#include <cstdint>

// The raw value of pixel (x, y) in the surface's own format, or `outside` when there is no
// surface or the point lies off it. Bytes are read least significant first (the host order
// of every machine the tests run on), which also covers 24-bit surfaces.
inline uint32_t rawPixel(SDL_Surface* surface, int x, int y, uint32_t outside = 0xFFFFFFFFu) {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return outside;
    const bool locked = SDL_MUSTLOCK(surface);
    if (locked) SDL_LockSurface(surface);
    const int bytes = surface->format->BytesPerPixel;
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch + size_t(x) * bytes;
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint32_t(p[i]) << (8 * i);
    if (locked) SDL_UnlockSurface(surface);
    return value;
}

// Pixel (x, y) as 0xRRGGBB, or `outside` as for rawPixel.
inline uint32_t rgbPixel(SDL_Surface* surface, int x, int y, uint32_t outside = 0xFFFFFFFFu) {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return outside;
    Uint8 r, g, b;
    SDL_GetRGB(rawPixel(surface, x, y), surface->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}
