// SPDX-License-Identifier: GPL-3.0-or-later
// LST archives and the item records they share with the DAT files of IDX archives.
#include <vector>

#include "data/GameFileReaders.h"
#include "data/PictureIndex.h"

namespace {

// A font record holds each glyph once; it is read once per font colour, with these
// player-colour offsets, into consecutive store entries, which fixes the font indices.
constexpr int FONT_VARIANT_OFFSETS[] = {128, 136, 4, 133, 148, 1, 16};
static_assert(sizeof FONT_VARIANT_OFFSETS / sizeof FONT_VARIANT_OFFSETS[0] == FONT_COLOURS,
              "one variant per font colour");
constexpr uint8_t LINE_END = 0xFF;

struct PictureHeader {
    int16_t nx = 0;
    int16_t ny = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t dataLength = 0;
    uint64_t dataStart = 0;  // D: line offsets count from here
    uint64_t end() const { return dataStart + dataLength; }
};

bool readPictureHeader(ByteReader& in, PictureHeader& h) {
    in.le16(h.nx);
    in.le16(h.ny);
    in.skip(4);
    in.le16(h.width);
    in.le16(h.height);
    in.skip(2);
    in.le32(h.dataLength);
    h.dataStart = in.tell();
    // A data block reaching past the file's end is a truncated file, in every mode.
    return !in.failed() && h.end() <= in.size();
}

// The entry the next picture goes to, or none when the store is full.
PictureEntry* nextEntry(PictureEntry* cursor, PictureEntry* store, int capacity) {
    return cursor < store + capacity ? cursor : nullptr;
}

void storeHeader(PictureEntry* entry, const PictureHeader& h) {
    if (!entry) return;
    entry->nx = h.nx;
    entry->ny = h.ny;
    entry->width = h.width;
    entry->height = h.height;
}

bool readLineOffsets(ByteReader& in, const PictureHeader& h, std::vector<uint16_t>& offsets) {
    offsets.assign(h.height, 0);
    for (uint16_t& offset : offsets) in.le16(offset);
    return !in.failed();
}

// Creates the entry's surface with the current palette; `keyFlags` 0 means no colour key.
bool createEntrySurface(PictureEntry& entry, const PictureHeader& h, uint32_t keyFlags) {
    const SDL_Color* colours = currentPictureColours();
    if (!colours) return false;
    entry.surface = createPictureSurface(h.width, h.height, colours);
    if (!entry.surface) return false;
    if (keyFlags) SDL_SetColorKey(entry.surface, keyFlags, SDL_MapRGB(entry.surface->format, 0, 0, 0));
    return true;
}

// Writes `count` pixels of `value` from x on; what passes the line's end is dropped.
void putRun(SDL_Surface* s, int& x, int y, int count, uint32_t value) {
    for (int i = 0; i < count; ++i, ++x)
        if (x < s->w) putPixelValue(s, x, y, value);
}

// Types 2 and 7: pairs per line, 0xFF after each line and after the last; the record must
// end exactly at its declared length.
bool readPairPicture(ByteReader& in, bool paletteOnly, bool withColours) {
    PictureHeader h;
    if (!readPictureHeader(in, h)) return false;
    PictureEntry*& cursor = withColours ? nextPicture : nextShadow;
    PictureEntry* entry = withColours ? nextEntry(cursor, PictureStore, PICTURE_CAPACITY)
                                      : nextEntry(cursor, ShadowStore, SHADOW_CAPACITY);
    storeHeader(entry, h);
    if (paletteOnly) {
        in.seek(h.end());
        return true;
    }
    std::vector<uint16_t> offsets;
    if (!entry || !readLineOffsets(in, h, offsets)) return false;
    if (!createEntrySurface(*entry, h, withColours ? SDL_SRCCOLORKEY | SDL_RLEACCEL : 0)) return false;
    SDL_Surface* s = entry->surface;
    const uint32_t clear = SDL_MapRGB(s->format, 0, 0, 0);
    for (int y = 0; y < h.height; ++y) {
        in.seek(h.dataStart + offsets[y]);
        int x = 0;
        while (x < h.width) {
            uint8_t k = 0, m = 0;
            if (!in.u8(k)) break;
            if (withColours) {
                for (int i = 0; i < k; ++i, ++x) {
                    uint8_t v = 0;
                    if (!in.u8(v)) break;
                    if (x < h.width) putPixelValue(s, x, y, v);
                }
            } else {
                putRun(s, x, y, k, clear);
            }
            if (!in.u8(m)) break;
            putRun(s, x, y, m, clear);
        }
        uint8_t terminator = 0;
        if (in.failed() || !in.u8(terminator) || terminator != LINE_END) {
            dropSurface(*entry);
            return false;
        }
    }
    uint8_t terminator = 0;
    if (!in.u8(terminator) || terminator != LINE_END || in.tell() != h.end()) {
        in.seek(h.end());
        dropSurface(*entry);
        return false;
    }
    ++cursor;
    return true;
}

}  // namespace

bool readRlePicture(ByteReader& in, bool paletteOnly) { return readPairPicture(in, paletteOnly, true); }

bool readShadowPicture(ByteReader& in, bool paletteOnly) { return readPairPicture(in, paletteOnly, false); }

bool readPlayerPicture(ByteReader& in, int offset, bool paletteOnly) {
    PictureHeader h;
    if (!readPictureHeader(in, h)) return false;
    PictureEntry* entry = nextEntry(nextPicture, PictureStore, PICTURE_CAPACITY);
    storeHeader(entry, h);
    if (paletteOnly) {
        in.seek(h.end());
        return true;
    }
    std::vector<uint16_t> offsets;
    if (!entry || !readLineOffsets(in, h, offsets)) return false;
    if (!createEntrySurface(*entry, h, SDL_SRCCOLORKEY)) return false;
    SDL_Surface* s = entry->surface;
    const uint32_t clear = SDL_MapRGB(s->format, 0, 0, 0);
    for (int y = 0; y < h.height && !in.failed(); ++y) {
        in.seek(h.dataStart + offsets[y]);
        int x = 0;
        while (x < h.width) {
            uint8_t c = 0, v = 0;
            if (!in.u8(c)) break;
            if (c <= 0x40) {
                putRun(s, x, y, c, clear);
            } else if (!in.u8(v)) {
                break;
            } else if (c <= 0x80) {
                putRun(s, x, y, c - 0x40, v);
            } else if (c <= 0xC0) {
                putRun(s, x, y, c - 0x80, uint8_t(v + offset));
            } else {
                putRun(s, x, y, c - 0xC0, v);
            }
        }
    }
    if (in.failed()) {
        dropSurface(*entry);
        return false;
    }
    // Unlike types 2 and 7, a record that does not end at its declared length is tolerated.
    if (in.tell() != h.end()) in.seek(h.end());
    ++nextPicture;
    return true;
}

bool readFont(ByteReader& in, bool paletteOnly) {
    in.skip(2);
    for (int glyph = 0; glyph < FONT_GLYPH_SLOTS; ++glyph) {
        uint16_t marker = 0;
        do {
            if (!in.le16(marker)) return false;
        } while (marker == 0);
        if (marker != 4) return false;
        const uint64_t glyphStart = in.tell();
        for (int offset : FONT_VARIANT_OFFSETS) {
            in.seek(glyphStart);
            if (!readPlayerPicture(in, offset, paletteOnly)) return false;
        }
    }
    return true;
}

bool readPalette(ByteReader& in) {
    in.skip(2);
    uint8_t rgb[256 * 3];
    if (!in.read(rgb, sizeof rgb)) return false;
    if (nextPalette >= PaletteStore + PALETTE_CAPACITY) return false;
    for (int i = 0; i < 256; ++i) {
        nextPalette->colors[i].r = rgb[3 * i];
        nextPalette->colors[i].g = rgb[3 * i + 1];
        nextPalette->colors[i].b = rgb[3 * i + 2];
    }
    ++nextPalette;
    return true;
}

bool readRawPicture(ByteReader& in, bool paletteOnly) {
    PictureHeader h;
    in.skip(2);
    in.le32(h.dataLength);
    const uint64_t pixelStart = in.tell();
    in.skip(h.dataLength);
    in.le16(h.nx);
    in.le16(h.ny);
    in.le16(h.width);
    in.le16(h.height);
    in.skip(8);
    const uint64_t recordEnd = in.tell();
    if (in.failed() || recordEnd > in.size()) return false;
    PictureEntry* entry = nextEntry(nextPicture, PictureStore, PICTURE_CAPACITY);
    storeHeader(entry, h);
    if (paletteOnly) return true;
    // The pixels are read from S on, whatever dataLength said; they must lie in the file.
    if (!entry || pixelStart + uint64_t(h.width) * h.height > in.size()) return false;
    if (!createEntrySurface(*entry, h, 0)) return false;
    in.seek(pixelStart);
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x) {
            uint8_t v = 0;
            in.u8(v);
            putPixelValue(entry->surface, x, y, v);
        }
    in.seek(recordEnd);
    ++nextPicture;
    return true;
}

bool readItem(ByteReader& in, uint16_t type, bool paletteOnly) {
    switch (type) {
    case 2:
        return readRlePicture(in, paletteOnly);
    case 3:
        return readFont(in, paletteOnly);
    case 4:
        return readPlayerPicture(in, PLAYER_COLOUR_OFFSET, paletteOnly);
    case 5:
        return readPalette(in);
    case 7:
        return readShadowPicture(in, paletteOnly);
    case 14:
        return readRawPicture(in, paletteOnly);
    default:
        // Without its layout a record cannot be stepped over: the next word is read as
        // the next entry's `used` word.
        return true;
    }
}

bool readLstArchive(ByteReader& in, bool paletteOnly) {
    constexpr size_t HEADER_SIZE = 6;
    if (in.size() < HEADER_SIZE) return false;
    in.seek(HEADER_SIZE);
    while (in.tell() < in.size()) {
        uint16_t used = 0, type = 0;
        if (!in.le16(used)) return false;
        if (used == 0) continue;
        if (!in.le16(type) || !readItem(in, type, paletteOnly)) return false;
    }
    return true;
}
