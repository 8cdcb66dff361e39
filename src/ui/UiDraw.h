// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing pieces shared by the widgets and containers: tiling and stretching,
// the black bevel, surface creation and the colour schemes.
#include <SDL.h>

#include <cstdint>

#include "data/PictureStore.h"

// A 32-bit surface with no flags and default masks; null for a zero size or on failure.
SDL_Surface* createUiSurface(int width, int height);

// Recreates `surface` at width × height when `needsSurface` is set; false when that fails,
// leaving `needsSurface` set so the next render tries again.
bool refreshSurface(SDL_Surface*& surface, bool& needsSurface, int width, int height);

// Blits a whole surface (none: nothing) with its top-left corner at (x, y), clipped.
void blitSurface(SDL_Surface* dest, SDL_Surface* source, int x, int y);
// Blits a whole picture with its top-left corner at (x, y); no hotspot.
void blitPicture(SDL_Surface* dest, int32_t index, int x, int y);

// Copies the top-left tileWidth × tileHeight corner of a picture over [x0, x1) × [y0, y1)
// from (x0, y0) to the right and downwards, the last column and row cut at x1 and y1.
void tilePicture(SDL_Surface* dest, int32_t index, int x0, int y0, int x1, int y1, int tileWidth,
                 int tileHeight);
// Tiles over the whole surface with tiles of min(picture, surface) size.
void tileWholeSurface(SDL_Surface* dest, int32_t index);
// Stretches a whole picture over the whole surface (nothing without either).
void stretchPicture(SDL_Surface* dest, int32_t index);

// Tiles `picture` inside the bevel, (2, 2) to (w - 2, h - 2), in tiles of `sizePicture`'s size.
void tileInsideBevel(SDL_Surface* dest, int32_t picture, int32_t sizePicture);
// The ground of text fields and select boxes: black when the scheme had no textures.
void drawFieldGround(SDL_Surface* dest, int32_t innerPicture, int32_t framePicture,
                     int32_t tiledPicture);

// The two-pixel black bevel: raised (right and bottom) or pressed (left and top).
void drawBevel(SDL_Surface* dest, bool pressed);
void fillBlack(SDL_Surface* dest);
// Inverts the colours of [x, x + width) × [y, y + height), cut at the edges; 32-bit surfaces only.
void invertRect(SDL_Surface* dest, int x, int y, int width, int height);

struct ButtonScheme {
    int32_t inner;
    int32_t marked;
    int32_t background;
};
ButtonScheme buttonScheme(int32_t scheme);

// Text fields and select boxes use two of the pictures; -1 for a scheme outside the table.
struct FieldScheme {
    int32_t inner;
    int32_t frame;
};
FieldScheme fieldScheme(int32_t scheme);

inline bool insideRect(int px, int py, int x, int y, int width, int height) {
    return px >= x && px < x + width && py >= y && py < y + height;
}
