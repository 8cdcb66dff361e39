// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Global stores of everything loaded from the game's files. A picture's index is its
// position in the load order, which is what makes the fixed indices of PictureIndex.h work.
#include <SDL.h>

#include <cstdint>

#include "data/PictureIndex.h"

struct PictureEntry {
    int16_t nx = 0;  // hotspot: drawn with the top-left corner nx left of the target point
    int16_t ny = 0;  // and ny above it
    uint16_t width = 0;
    uint16_t height = 0;
    SDL_Surface* surface = nullptr;
};

struct PaletteSlot {
    SDL_Color colors[256];
};

constexpr int PICTURE_CAPACITY = 5000;
constexpr int SHADOW_CAPACITY = 5000;
constexpr int PALETTE_CAPACITY = 100;

extern PictureEntry PictureStore[PICTURE_CAPACITY];
extern PictureEntry ShadowStore[SHADOW_CAPACITY];
extern PaletteSlot PaletteStore[PALETTE_CAPACITY];

// Write cursors; they only move forwards while loading (the landscape reload resets them).
extern PictureEntry* nextPicture;
extern PictureEntry* nextShadow;
extern PaletteSlot* nextPalette;
extern PaletteSlot* currentPalette;

// Frees every surface of the picture and shadow stores, zeroes all stores and the shading
// tables, and puts the cursors back at their first elements (program start state).
void resetStores();

// The store entry for `index`; an index outside the store gives an empty entry, which draws
// nothing and measures 0 × 0.
const PictureEntry& pictureEntry(int32_t index);
inline int pictureWidth(int32_t index) { return pictureEntry(index).width; }
inline int pictureHeight(int32_t index) { return pictureEntry(index).height; }

bool blitAt(SDL_Surface* destination, SDL_Surface* source, int16_t x, int16_t y);
bool blitPart(SDL_Surface* destination, SDL_Surface* source, int16_t x, int16_t y, int16_t sx, int16_t sy,
              uint16_t sw, uint16_t sh);
// Draws picture `index` "at" (x, y): top-left corner at (x - nx, y - ny).
bool drawPictureAt(SDL_Surface* destination, int index, int x, int y);
// The same from `pictures`, a table of PICTURE_CAPACITY entries indexed as the store.
bool drawPictureAt(SDL_Surface* destination, const PictureEntry* pictures, int index, int x, int y);

// Raw pixel values in the surface's own format; 24-bit pixels in SDL's byte order for the host.
// Reading leaves locking to the caller, who reads many pixels under one lock.
uint32_t pixelValue(const SDL_Surface* surface, int x, int y);
void putPixelValue(SDL_Surface* surface, int x, int y, uint32_t value);
void putBlackPixel(SDL_Surface* surface, int x, int y);
void putClearPixel(SDL_Surface* surface, int x, int y, uint8_t alpha);

// The four cursors as one value. The landscape reload puts the cursors back to where
// start-up left them (recorded at its end), so each landscape fills the same range and
// landscape shadows do not pile up with every reload.
struct StoreCursors {
    PictureEntry* picture = PictureStore + PIC_LANDSCAPE_FIRST;
    PictureEntry* shadow = ShadowStore;
    PaletteSlot* nextPalette = PaletteStore + 2;
    PaletteSlot* currentPalette = PaletteStore + 1;
};
StoreCursors currentCursors();
void restoreCursors(const StoreCursors& cursors);
extern StoreCursors startupCursors;  // set at the end of start-up loading
