// SPDX-License-Identifier: GPL-3.0-or-later
// IFF pictures (LBM) and palettes (BBM). All numbers big-endian, except the compression
// word, which the game's reader takes as a little-endian 16-bit value of bytes 30 and 31.
#include <cstring>

#include "data/GameFileReaders.h"

namespace {

// Terrain textures get an 8-bit entry with a colour key and a 32-bit copy after it. Only
// these exact path strings count, so another spelling of the same file loads as a plain picture.
const char* const TEXTURE_PATHS[] = {
    "./GFX/TEXTURES/TEX5.LBM",     "./GFX/TEXTURES/TEX6.LBM",     "./GFX/TEXTURES/TEX7.LBM",
    "./GFX/TEXTURES/TEXTUR_0.LBM", "./GFX/TEXTURES/TEXTUR_3.LBM",
};

bool isTexturePath(const char* path) {
    for (const char* texture : TEXTURE_PATHS)
        if (std::strcmp(path, texture) == 0) return true;
    return false;
}

// Scans byte by byte: a miss steps back 3 of the 4 bytes read.
bool findChunk(ByteReader& in, const char* id) {
    for (;;) {
        char got[4];
        if (!in.read(got, 4)) return false;
        if (std::memcmp(got, id, 4) == 0) return true;
        in.skip(-3);
    }
}

bool decodeBody(ByteReader& in, SDL_Surface* s, uint16_t compression) {
    for (int y = 0; y < s->h; ++y) {
        int x = 0;
        while (x < s->w) {
            if (compression == 0) {
                uint8_t v = 0;
                if (!in.u8(v)) return false;
                putPixelValue(s, x++, y, v);
                continue;
            }
            int8_t n = 0;
            if (!in.s8(n)) return false;
            if (n >= 0) {
                for (int i = 0; i <= n; ++i, ++x) {
                    uint8_t v = 0;
                    if (!in.u8(v)) return false;
                    if (x < s->w) putPixelValue(s, x, y, v);  // a run past the row end is dropped
                }
            } else if (n != -128) {
                uint8_t v = 0;
                if (!in.u8(v)) return false;
                for (int i = 0; i < 1 - n; ++i, ++x)
                    if (x < s->w) putPixelValue(s, x, y, v);
            }
        }
    }
    return true;
}

}  // namespace

bool readLbm(const char* path, ByteReader& in) {
    const bool texture = isTexturePath(path);
    PictureEntry* const storeEnd = PictureStore + PICTURE_CAPACITY;
    PictureEntry* entry = nextPicture < storeEnd ? nextPicture : nullptr;

    char id[4];
    in.seek(12);
    if (!in.read(id, 4) || std::memcmp(id, "BMHD", 4) != 0) return false;
    uint32_t chunkLength = 0;
    uint16_t width = 0, height = 0, compression = 0;
    in.be32(chunkLength);
    in.be16(width);
    in.be16(height);
    in.skip(4);
    in.skip(2);
    in.le16(compression);
    if (in.failed()) return false;
    if (entry) {
        entry->width = width;
        entry->height = height;
    }
    if (compression > 1) return false;

    uint32_t mapLength = 0;
    if (!findChunk(in, "CMAP") || !in.be32(mapLength) || mapLength != 768) return false;
    uint8_t rgb[768];
    if (!in.read(rgb, sizeof rgb)) return false;
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 0};
    uint32_t bodyLength = 0;
    if (!findChunk(in, "BODY") || !in.be32(bodyLength)) return false;

    // A texture takes two entries; neither may pass the store's end.
    if (!entry || (texture && entry + 1 >= storeEnd)) return false;
    // Uncompressed pixels are one byte each, a ByteRun1 pair gives at most 128.
    const uint64_t pixels = uint64_t(width) * height;
    if (pixels > (compression == 0 ? in.remaining() : 64 * in.remaining() + 128)) return false;
    entry->surface = createPictureSurface(width, height, colours);
    if (!entry->surface) return false;
    if (!decodeBody(in, entry->surface, compression)) {
        dropSurface(*entry);
        return false;
    }
    ++nextPicture;
    if (!texture) return true;

    SDL_Surface* indexed = entry->surface;
    SDL_SetColorKey(indexed, SDL_SRCCOLORKEY, SDL_MapRGB(indexed->format, 0, 0, 0));
    SDL_Surface* copy = createTrueColourSurface(width, height);
    if (!copy) return true;
    SDL_SetColorKey(copy, SDL_SRCCOLORKEY, SDL_MapRGB(copy->format, 0, 0, 0));
    // The keyed pixels are not copied and stay black, which the copy's own key hides again.
    SDL_Rect at = {0, 0, 0, 0};
    SDL_UpperBlit(indexed, nullptr, copy, &at);
    nextPicture->surface = copy;
    ++nextPicture;
    return true;
}

bool readBbm(ByteReader& in) {
    constexpr int COLOURS_AT = 48;
    if (nextPalette >= PaletteStore + PALETTE_CAPACITY) return false;
    in.seek(COLOURS_AT);
    // A short file fills what it holds; the rest of the slot stays as it was.
    for (SDL_Color& c : nextPalette->colors)
        if (!in.u8(c.r) || !in.u8(c.g) || !in.u8(c.b)) break;
    ++nextPalette;
    return true;
}
