// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Blocks of vertices over the map view: where their vertices are on screen, and their outline
// (the region tool's selection and the paste's ghost).
#include <SDL.h>

#include <cstdint>

#include "map/MapData.h"

// The screen positions of a block's vertices, named by unwrapped column and row from the
// block's first vertex on, in the copy of the repeated map the block's middle is seen in
// nearest the view's middle, so a block across a seam stays in one piece.
class BlockOnScreen {
public:
    BlockOnScreen(const MapData& map, int32_t column, int32_t row, int32_t width, int32_t height, int32_t scrollX,
                  int32_t scrollY, int32_t viewWidth, int32_t viewHeight);
    void position(int32_t column, int32_t row, int32_t& x, int32_t& y) const;

private:
    const MapData& map_;
    int32_t offsetX_ = 0, offsetY_ = 0;
};

// The outline of the block of `width` x `height` vertices from (column, row) on, drawn along
// the grid's edges between its border vertices, so the odd rows' half-cell shift gives its
// sides their zigzag; `colour` is an SDL colour of the surface's format.
void drawBlockOutline(SDL_Surface* surface, const MapData& map, int32_t column, int32_t row, int32_t width,
                      int32_t height, int32_t scrollX, int32_t scrollY, Uint32 colour);
