// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text widgets and measures in the game's bitmap fonts (the glyph pictures themselves:
// render/TextLine.h).
#include <SDL.h>

#include <cstdint>
#include <string>

#include "render/TextLine.h"
#include "ui/UiCallback.h"
#include "ui/UiPosition.h"

// Pixels from one line's top to the next: size plus the size's line gap.
int fontLineHeight(int32_t fontSize);
int fontLineGap(int32_t fontSize);
// The width of the surface a one-line `text` renders to.
int textWidth(const char* text, int32_t fontSize, int32_t colour);
// `text` when it renders at most `maxWidth` pixels wide, else as much of it as fits followed
// by "...", so a cut is seen as one.
std::string cutToWidth(const std::string& text, int maxWidth, int32_t fontSize, int32_t colour);

class UiFont {
public:
    SDL_Surface* surface = nullptr;
    int16_t x = 0;
    int16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    const char* text = nullptr;  // the caller's string: kept alive by callers that re-render
    int32_t fontSize = 9;
    int32_t colour = 5;
    UiCallback callback = nullptr;  // only select-box options have one
    int32_t clickParam = 0;

    UiFont(const char* text, int16_t x, int16_t y, int32_t fontSize, int32_t colour);
    ~UiFont();
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    bool render();
    // Option behaviour: a left press turns a line with a callback colour 2, a left release over
    // a colour-2 line reports its clickParam.
    void handleMouseButton(const SDL_Event& event, UiPosition position);
};

// One line centred in `surface`, vertically centred in the top `areaHeight` pixels; glyphs
// cut by the left edge are clipped, the first glyph crossing the right edge ends the line.
void drawCaption(SDL_Surface* surface, const char* text, int32_t fontSize, int32_t colour,
                 int32_t areaHeight);
