// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's bitmap fonts: three sizes, seven colour variants per glyph, each glyph a picture
// of the PictureStore; and one line drawn with them, which the map view, the minimap and the
// toolkit's text widgets (ui/UiFont.h) share.
#include <SDL.h>

#include <cstdint>

// Picture index of the glyph for `byte`; an unknown size counts as 9, bytes without a glyph
// of their own draw as the underscore.
int glyphIndex(int32_t fontSize, int32_t colour, uint8_t byte);
// Whether `byte` has a glyph of its own, the same in every size; typing keeps to these.
bool fontHasGlyph(uint8_t byte);
// How far the pen moves after drawing `byte`.
int glyphAdvance(int32_t fontSize, int32_t colour, uint8_t byte);
// 9, 11 or 14; every other value is 9.
int32_t effectiveFontSize(int32_t fontSize);

// One line of bitmap-font text with its top-left corner at (x, y); the line ends at the first
// glyph that would cross the surface's right edge.
void drawTextLine(SDL_Surface* surface, const char* text, int x, int y, int32_t fontSize,
                  int32_t colour);
