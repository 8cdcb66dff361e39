#pragma once
#include <SDL.h>

#include <cstdint>

// One line of bitmap-font text with its top-left corner at (x, y); the line ends at the first
// glyph that would cross the surface's right edge.
void drawTextLine(SDL_Surface* surface, const char* text, int x, int y, int32_t fontSize,
                  int32_t colour);
