// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Software rasterizer that maps a region of a source picture onto a triangle, a strip of
// four corners or one row of a destination surface, optionally shaded per corner.
//
// Light factors (Sint32) are 16.16 fixed point, 65536 = unchanged brightness.
// Table lights (Uint16) are 8.8 fixed point; their high byte picks the shading-table row,
// and they wrap modulo 65536 while being interpolated.
// Source coordinates address source pixels directly and are not bounds-checked: the caller
// keeps them inside the source surface. Destination drawing is clipped to the clip rectangle.
#include <SDL.h>

#include "data/ShadingTable.h"

// Triangles: corners (x1, y1) .. (x3, y3) take their texels from (sx1, sy1) .. (sx3, sy3).
void sge_TexturedTrigon(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3,
                        Sint16 y3, SDL_Surface* source, Sint16 sx1, Sint16 sy1, Sint16 sx2,
                        Sint16 sy2, Sint16 sx3, Sint16 sy3);

void sge_FadedTexturedTrigon(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2,
                             Sint16 x3, Sint16 y3, SDL_Surface* source, Sint16 sx1, Sint16 sy1,
                             Sint16 sx2, Sint16 sy2, Sint16 sx3, Sint16 sy3, Sint32 I1, Sint32 I2,
                             Sint32 I3);

void sge_PreCalcFadedTexturedTrigon(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2,
                                    Sint16 x3, Sint16 y3, SDL_Surface* source, Sint16 sx1,
                                    Sint16 sy1, Sint16 sx2, Sint16 sy2, Sint16 sx3, Sint16 sy3,
                                    Uint16 I1, Uint16 I2, Uint16 I3, const ShadingTable* table);

// Key lists: a source pixel equal to any key is skipped (in 8 bits the key's low byte is
// compared with the palette index).
void sge_FadedTexturedTrigonColorKeys(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2,
                                      Sint16 y2, Sint16 x3, Sint16 y3, SDL_Surface* source,
                                      Sint16 sx1, Sint16 sy1, Sint16 sx2, Sint16 sy2, Sint16 sx3,
                                      Sint16 sy3, Sint32 I1, Sint32 I2, Sint32 I3,
                                      const Uint32* keys, int keyCount);

void sge_PreCalcFadedTexturedTrigonColorKeys(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2,
                                             Sint16 y2, Sint16 x3, Sint16 y3, SDL_Surface* source,
                                             Sint16 sx1, Sint16 sy1, Sint16 sx2, Sint16 sy2,
                                             Sint16 sx3, Sint16 sy3, Uint16 I1, Uint16 I2,
                                             Uint16 I3, const ShadingTable* table,
                                             const Uint32* keys, int keyCount);

// Strips of four corners; corners 1 and 3 take the first light, corners 2 and 4 the second.
// Called with the four corners of a whole destination and source it is a scaled copy.
void sge_TexturedRect(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3,
                      Sint16 y3, Sint16 x4, Sint16 y4, SDL_Surface* source, Sint16 sx1,
                      Sint16 sy1, Sint16 sx2, Sint16 sy2, Sint16 sx3, Sint16 sy3, Sint16 sx4,
                      Sint16 sy4);

void sge_FadedTexturedRect(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2,
                           Sint16 x3, Sint16 y3, Sint16 x4, Sint16 y4, SDL_Surface* source,
                           Sint16 sx1, Sint16 sy1, Sint16 sx2, Sint16 sy2, Sint16 sx3, Sint16 sy3,
                           Sint16 sx4, Sint16 sy4, Sint32 I1, Sint32 I2);

void sge_PreCalcFadedTexturedRect(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2,
                                  Sint16 x3, Sint16 y3, Sint16 x4, Sint16 y4, SDL_Surface* source,
                                  Sint16 sx1, Sint16 sy1, Sint16 sx2, Sint16 sy2, Sint16 sx3,
                                  Sint16 sy3, Sint16 sx4, Sint16 sy4, Uint16 I1, Uint16 I2,
                                  const ShadingTable* table);

// One row y from x1 to x2; these lock, draw, unlock and report the row themselves.
void sge_TexturedLine(SDL_Surface* dest, Sint16 x1, Sint16 x2, Sint16 y, SDL_Surface* source,
                      Sint16 sx1, Sint16 sy1, Sint16 sx2, Sint16 sy2);

void sge_FadedTexturedLine(SDL_Surface* dest, Sint16 x1, Sint16 x2, Sint16 y, SDL_Surface* source,
                           Sint16 sx1, Sint16 sy1, Sint16 sx2, Sint16 sy2, Sint32 I1, Sint32 I2);

// Passes the area to SDL_UpdateRect only when `screen` is the display surface and the area
// starts left of its right edge and above its bottom edge; the area is cut to the display.
void sge_UpdateRect(SDL_Surface* screen, Sint16 x, Sint16 y, Uint16 w, Uint16 h);

// The cutting sge_UpdateRect applies for a display of the given size: false when the area
// starts at or beyond the right or bottom edge; otherwise negative x and y become 0 and the
// width and height end at the display's edges.
bool cutUpdateArea(int displayWidth, int displayHeight, Sint16 x, Sint16 y, Uint16 w, Uint16 h,
                   SDL_Rect& area);
