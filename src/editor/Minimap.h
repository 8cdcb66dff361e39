// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include <SDL.h>

class UiWindow;
struct MapData;

// The "Übersicht" window: the whole map in small, one pixel per sampled vertex, with the
// headquarters flags and a marker at the centre of the view; dragging in it scrolls the map.
int32_t minimap(int32_t code);

// The open minimap window, or null while it is closed.
UiWindow* minimapWindow();

// The scale the minimap shows a map at: 1 up to 256 vertices a side, else side / 256, the
// larger of the two sides deciding.
int minimapScale(int width, int height);

// The minimap's picture of `map` at scale `s` into a 32-bit surface, its top left at (left,
// top): every s-th vertex of every s-th row coloured by its texture and shaded by its light,
// then a numbered flag for every headquarters of the 16 players in `hqX`/`hqY`.
void drawMinimapPicture(SDL_Surface* surface, const MapData& map, const uint16_t* hqX, const uint16_t* hqY, int s,
                        int left, int top);
// The numbered flags of drawMinimapPicture alone, a flag at (hqX / s + left, hqY / s + top).
void drawMinimapFlags(SDL_Surface* surface, const uint16_t* hqX, const uint16_t* hqY, int s, int left, int top);
