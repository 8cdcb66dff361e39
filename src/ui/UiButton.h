// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bevelled, textured button with a caption or a centred picture.
#include <SDL.h>

#include <cstdint>

#include "ui/UiCallback.h"
#include "ui/UiPosition.h"

// Holds a button's place, look and mouse state together with the callback and the codes for click,
// enter and leave. The button owns its surface and frees it on destruction, which is why copying
// is deleted.
class UiButton {
public:
    SDL_Surface* surface = nullptr;
    bool needsSurface = true;
    bool needsRedraw = true;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int32_t innerPicture = 0;
    int32_t markedPicture = 0;
    int32_t backgroundPicture = 0;
    int32_t picture = -1;
    // Only the pointer is stored, so the caption must outlive the button; render replaces it with
    // "PIC" when the picture does not fit.
    const char* text = nullptr;
    int32_t textColour = 5;
    bool marked = false;
    bool pressed = false;
    UiCallback callback = nullptr;
    int32_t clickParam = 0;
    int32_t enterParam = -1;
    int32_t leaveParam = -1;

    UiButton(UiCallback callback, int32_t clickParam, uint16_t x, uint16_t y, uint16_t width,
             uint16_t height, int32_t colourScheme, const char* text, int32_t picture);
    ~UiButton();
    UiButton(const UiButton&) = delete;
    UiButton& operator=(const UiButton&) = delete;

    void setColourScheme(int32_t scheme);
    bool render();
    void handleMouseMotion(const SDL_Event& event, UiPosition position);
    void handleMouseButton(const SDL_Event& event, UiPosition position);
    bool contains(UiPosition position) const;
};
