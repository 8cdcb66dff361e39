// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/PictureStore.h"

#include <cstring>

#include "data/ShadingTable.h"

// Keeps the loaded pictures, shadows and palettes in fixed global arrays, each filled through a
// cursor that points into it. Drawing by index runs from drawPictureAt, which applies the hotspot,
// through blitAt to SDL. Single pixels bypass blitting: the put functions turn a colour into a raw
// value and hand it to storePixel, and pixelValue reads such values back. The cursors are plain
// pointers shared by all users of the stores, so they are saved and restored as one set.
PictureEntry PictureStore[PICTURE_CAPACITY];
PictureEntry ShadowStore[SHADOW_CAPACITY];
PaletteSlot PaletteStore[PALETTE_CAPACITY];

PictureEntry* nextPicture = PictureStore;
PictureEntry* nextShadow = ShadowStore;
PaletteSlot* nextPalette = PaletteStore;
PaletteSlot* currentPalette = PaletteStore;

StoreCursors startupCursors;

void resetStores() {
    for (PictureEntry& entry : PictureStore) {
        // The entry holds the pointer that is freed here, so this must come before the entry is
        // overwritten or the surface would leak.
        if (entry.surface) SDL_FreeSurface(entry.surface);
        entry = PictureEntry();
    }
    for (PictureEntry& entry : ShadowStore) {
        if (entry.surface) SDL_FreeSurface(entry.surface);
        entry = PictureEntry();
    }
    std::memset(PaletteStore, 0, sizeof PaletteStore);
    std::memset(shadingTables, 0, sizeof shadingTables);
    shadingTableCount = 0;
    nextPicture = PictureStore;
    nextShadow = ShadowStore;
    nextPalette = PaletteStore;
    currentPalette = PaletteStore;
}

StoreCursors currentCursors() {
    StoreCursors cursors;
    cursors.picture = nextPicture;
    cursors.shadow = nextShadow;
    cursors.nextPalette = nextPalette;
    cursors.currentPalette = currentPalette;
    return cursors;
}

// Moves the cursors only: entries and palettes beyond them keep their contents, and no surface is
// freed.
void restoreCursors(const StoreCursors& cursors) {
    nextPicture = cursors.picture;
    nextShadow = cursors.shadow;
    nextPalette = cursors.nextPalette;
    currentPalette = cursors.currentPalette;
}

const PictureEntry& pictureEntry(int32_t index) {
    // Static, so the returned reference stays valid after the call; index 5000 is already outside
    // the store.
    static const PictureEntry empty;
    if (index < 0 || index >= PICTURE_CAPACITY) return empty;
    return PictureStore[index];
}

bool blitAt(SDL_Surface* destination, SDL_Surface* source, int16_t x, int16_t y) {
    if (!destination || !source) return false;
    // SDL takes only the position from this rectangle and writes the clipped area back into it,
    // hence a local one. A blit clipped away entirely still counts as success.
    SDL_Rect to = {x, y, 0, 0};
    return SDL_UpperBlit(source, nullptr, destination, &to) == 0;
}

bool blitPart(SDL_Surface* destination, SDL_Surface* source, int16_t x, int16_t y, int16_t sx, int16_t sy,
              uint16_t sw, uint16_t sh) {
    if (!destination || !source) return false;
    SDL_Rect from = {sx, sy, sw, sh};
    SDL_Rect to = {x, y, 0, 0};
    return SDL_UpperBlit(source, &from, destination, &to) == 0;
}

bool drawPictureAt(SDL_Surface* destination, int index, int x, int y) {
    return drawPictureAt(destination, PictureStore, index, x, y);
}

bool drawPictureAt(SDL_Surface* destination, const PictureEntry* pictures, int index, int x, int y) {
    if (index < 0 || index >= PICTURE_CAPACITY) return false;
    const PictureEntry& entry = pictures[index];
    // With nx 10 and x 100 the left edge lands at 90. An empty entry has a null surface, which
    // blitAt turns into false.
    return blitAt(destination, entry.surface, int16_t(x - entry.nx), int16_t(y - entry.ny));
}

namespace {

// Writes one raw pixel value by the surface's depth; locks only when SDL requires it.
void storePixel(SDL_Surface* surface, int x, int y, uint32_t value) {
    const bool locked = SDL_MUSTLOCK(surface);
    if (locked && SDL_LockSurface(surface) != 0) return;
    uint8_t* row = static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
    switch (surface->format->BytesPerPixel) {
    case 1:
        row[x] = uint8_t(value);
        break;
    case 2: {
        const uint16_t v = uint16_t(value);
        // Copying bytes avoids a cast to a wider pointer type, with its alignment and aliasing
        // rules.
        std::memcpy(row + 2 * size_t(x), &v, 2);
        break;
    }
    case 3: {
        uint8_t* p = row + 3 * size_t(x);
        const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
        // Value 0x112233 is stored as 33 22 11 on a little-endian host and as 11 22 33 on a
        // big-endian one; pixelValue reverses this.
        p[little ? 0 : 2] = uint8_t(value);
        p[1] = uint8_t(value >> 8);
        p[little ? 2 : 0] = uint8_t(value >> 16);
        break;
    }
    case 4:
        std::memcpy(row + 4 * size_t(x), &value, 4);
        break;
    default:
        break;
    }
    if (locked) SDL_UnlockSurface(surface);
}

}  // namespace

uint32_t pixelValue(const SDL_Surface* surface, int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch +
                       size_t(x) * surface->format->BytesPerPixel;
    switch (surface->format->BytesPerPixel) {
    case 1:
        return p[0];
    case 2: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case 3:
        return SDL_BYTEORDER == SDL_LIL_ENDIAN ? uint32_t(p[0] | p[1] << 8 | p[2] << 16)
                                               : uint32_t(p[2] | p[1] << 8 | p[0] << 16);
    default: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

void putPixelValue(SDL_Surface* surface, int x, int y, uint32_t value) { storePixel(surface, x, y, value); }

void putBlackPixel(SDL_Surface* surface, int x, int y) {
    // On a palette surface SDL_MapRGB gives the index of the closest colour, which need not be 0.
    storePixel(surface, x, y, SDL_MapRGB(surface->format, 0, 0, 0));
}

void putClearPixel(SDL_Surface* surface, int x, int y, uint8_t alpha) {
    // The alpha takes effect only where the surface's format has alpha bits; elsewhere this writes
    // plain black.
    storePixel(surface, x, y, SDL_MapRGBA(surface->format, 0, 0, 0, alpha));
}
