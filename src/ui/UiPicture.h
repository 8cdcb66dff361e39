// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clickable picture from the PictureStore, black transparent; its look never changes.
#include <SDL.h>

#include <cstdint>

#include "ui/UiCallback.h"
#include "ui/UiPosition.h"

// Holds the state of one picture widget: the surface it owns, its place in the container, and the
// click data. Setting needsRedraw makes the next render draw again; otherwise render returns at
// once.
class UiPicture {
public:
    SDL_Surface* surface = nullptr;
    bool needsSurface = true;
    bool needsRedraw = true;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    // Width and height are read from this entry only at construction, so a later change leaves
    // them as they were.
    int32_t picture = 0;
    bool marked = false;
    bool pressed = false;
    UiCallback callback = nullptr;
    int32_t clickParam = 0;
    int32_t enterParam = -1;
    int32_t leaveParam = -1;

    UiPicture(UiCallback callback, int32_t clickParam, uint16_t x, uint16_t y, int32_t picture);
    ~UiPicture();
    // The destructor frees the surface, so a copy would free it twice.
    UiPicture(const UiPicture&) = delete;
    UiPicture& operator=(const UiPicture&) = delete;

    bool render();
    void handleMouseMotion(const SDL_Event& event, UiPosition position);
    void handleMouseButton(const SDL_Event& event, UiPosition position);
    bool contains(UiPosition position) const;
};
