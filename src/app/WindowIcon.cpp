// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowIcon.h"

#include <cstring>

SDL_Surface* makeWindowIconSurface(const uint8_t* rgba, int size) {
    // The masks name the bytes R, G, B in memory order; the alpha byte is left out, since the
    // mask carries the shape and SDL would otherwise blend the icon onto black.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    SDL_Surface* icon = SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0);
#else
    SDL_Surface* icon = SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0);
#endif
    if (!icon) return nullptr;
    for (int y = 0; y < size; ++y)
        std::memcpy(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch, rgba + size_t(y) * size * 4,
                    size_t(size) * 4);
    return icon;
}

std::vector<uint8_t> windowIconMask(const uint8_t* rgba, int size) {
    const int rowBytes = (size + 7) / 8;
    std::vector<uint8_t> mask(size_t(rowBytes) * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (rgba[(size_t(y) * size + x) * 4 + 3] >= 128) mask[size_t(y) * rowBytes + x / 8] |= uint8_t(0x80 >> (x % 8));
    return mask;
}

void setWindowIcon(const uint8_t* rgba) {
    if (!rgba) return;
    SDL_Surface* icon = makeWindowIconSurface(rgba, WINDOW_ICON_SIZE);
    if (!icon) return;
    std::vector<uint8_t> mask = windowIconMask(rgba, WINDOW_ICON_SIZE);
    SDL_WM_SetIcon(icon, mask.data());  // the video driver copies both
    SDL_FreeSurface(icon);
}
