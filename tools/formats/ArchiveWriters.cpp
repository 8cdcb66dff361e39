// SPDX-License-Identifier: GPL-3.0-or-later
// LST item records, LST archives and IDX/DAT pairs.
#include <stdexcept>

#include "formats/ByteWriter.h"
#include "formats/GameFormats.h"

namespace formats {
namespace {

// Turns items into the bytes of an LST archive or an IDX/DAT pair. writeLst and writeIdxDat write
// the type word of each non-empty item and take the rest from itemRecord, which picks the layout
// by type. For types 2, 3, 4 and 7, pictureRecord runs a line encoder over every row and puts a
// header and an offset table before the encoded lines. The item builders only fill fields; picture
// sizes and the glyph count are checked when the record is made, by exceptions.
uint8_t pixelAt(const Picture& p, int x, int y) { return p.pixels[size_t(y) * p.width + x]; }
bool isPlayer(const Picture& p, int x, int y) {
    return !p.player.empty() && p.player[size_t(y) * p.width + x] != 0;
}

// The encoders index pixels and player marks without a bounds check, so this has to run before
// them. An empty player vector is valid and means that no pixel is marked.
void checkSize(const Picture& p) {
    if (p.pixels.size() != size_t(p.width) * p.height ||
        (!p.player.empty() && p.player.size() != p.pixels.size()))
        throw std::invalid_argument("picture pixel count does not match its size");
}

// Walks a line as alternating runs, at most 255 long: `k` pixels that are not transparent
// starting at x, then `m` transparent ones; emit(writer, x, k, m) writes each pair. Then 0xFF.
template <class Emit>
Bytes pairLine(const Picture& p, int y, uint8_t transparent, Emit emit) {
    ByteWriter w;
    int x = 0;
    // At least one of k and m is above zero in each round, so x advances. With T as transparent,
    // the row T A A T T gives the pairs (0,1) and (2,2). A run of 300 opaque pixels is split into
    // (255,0) and (45,m). A row of width 0 is just the 0xFF.
    while (x < p.width) {
        int k = 0;
        while (x + k < p.width && k < 255 && pixelAt(p, x + k, y) != transparent) ++k;
        int m = 0;
        while (x + k + m < p.width && m < 255 && pixelAt(p, x + k + m, y) == transparent) ++m;
        emit(w, x, k, m);
        x += k + m;
    }
    w.u8(0xFF);
    return w.bytes;
}

// Type 2 line: pairs of (k, k colours, m transparent), then 0xFF.
Bytes rleLine(const Picture& p, int y, uint8_t transparent) {
    return pairLine(p, y, transparent, [&](ByteWriter& w, int x, int k, int m) {
        w.u8(uint8_t(k));
        for (int i = 0; i < k; ++i) w.u8(pixelAt(p, x + i, y));
        w.u8(uint8_t(m));
    });
}

// Type 7 line: pairs of (k shadow, m transparent), then 0xFF.
Bytes shadowLine(const Picture& p, int y, uint8_t transparent) {
    return pairLine(p, y, transparent, [](ByteWriter& w, int, int k, int m) {
        w.u8(uint8_t(k));
        w.u8(uint8_t(m));
    });
}

// Types 3 and 4: one code byte per run (at most 64 pixels), no terminators.
Bytes playerColourLine(const Picture& p, int y, uint8_t transparent) {
    ByteWriter w;
    int x = 0;
    while (x < p.width) {
        const uint8_t v = pixelAt(p, x, y);
        const bool player = isPlayer(p, x, y);
        // A player pixel is never clear, even when its value equals the transparent index, because
        // there the value is a shade.
        const bool clear = !player && v == transparent;
        int n = 1;
        while (x + n < p.width && n < 64 && isPlayer(p, x + n, y) == player &&
               (clear ? pixelAt(p, x + n, y) == transparent : pixelAt(p, x + n, y) == v))
            ++n;
        // The limit of 64 keeps the three kinds of code byte apart: 1..0x40 is transparent,
        // 0x41..0x80 a plain colour, 0x81..0xC0 a player shade. Two plain pixels of colour 9
        // become 0x42 0x09; three transparent ones become the single byte 0x03.
        if (clear) {
            w.u8(uint8_t(n));
        } else {
            w.u8(uint8_t((player ? 0x80 : 0x40) + n));
            w.u8(v);
        }
        x += n;
    }
    return w.bytes;
}

// Picture header, line offsets and lines. Identical lines share their data, except that the
// last line's data always come last: the reader takes the final terminator from right after them.
Bytes pictureRecord(const Picture& p, Bytes (*encodeLine)(const Picture&, int, uint8_t), uint8_t transparent,
                    bool finalTerminator) {
    checkSize(p);
    std::vector<Bytes> lines;
    // For each row, the index in `lines` of its encoded data; identical rows share an index.
    std::vector<size_t> lineOf(p.height);
    for (int y = 0; y < p.height; ++y) {
        Bytes line = encodeLine(p, y, transparent);
        const bool last = y == p.height - 1;
        // The last row may only reuse the line stored last, so its search starts there. Rows A, B,
        // A store A, B, A and not just A, B; rows A, B, B store A, B.
        size_t i = last && !lines.empty() ? lines.size() - 1 : 0;
        while (i < lines.size() && lines[i] != line) ++i;
        if (i == lines.size()) lines.push_back(std::move(line));
        lineOf[y] = i;
    }
    ByteWriter data;
    std::vector<size_t> lineStart;
    // Offsets count from the start of the offset table, so the first line begins after 2 bytes per
    // row. With 3 rows it starts at 6, and if it is 4 bytes long the next one starts at 10.
    size_t at = size_t(p.height) * 2;
    for (const Bytes& line : lines) {
        lineStart.push_back(at);
        at += line.size();
    }
    for (int y = 0; y < p.height; ++y) {
        // Only the start of a line has to fit in 16 bits; the data of the last line may run past
        // 0xFFFF.
        if (lineStart[lineOf[y]] > 0xFFFF) throw std::length_error("picture data too long for 16-bit line offsets");
        data.le16(uint16_t(lineStart[lineOf[y]]));
    }
    for (const Bytes& line : lines) data.append(line);
    if (finalTerminator) data.u8(0xFF);

    ByteWriter w;
    w.le16(uint16_t(p.nx));
    w.le16(uint16_t(p.ny));
    w.zeros(4);
    w.le16(p.width);
    w.le16(p.height);
    w.zeros(2);
    // The size covers the offset table, the lines and the final terminator, but not the 18 header
    // bytes.
    w.le32(uint32_t(data.size()));
    w.append(data.bytes);
    return w.bytes;
}

}  // namespace

Picture solidPicture(uint16_t width, uint16_t height, uint8_t index) {
    Picture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(size_t(width) * height, index);
    return p;
}

Item emptySlot() {
    Item item;
    item.empty = true;
    return item;
}

static Item pictureItem(uint16_t type, Picture picture, uint8_t transparent) {
    Item item;
    item.type = type;
    item.picture = std::move(picture);
    item.transparent = transparent;
    return item;
}

Item rleItem(Picture picture, uint8_t transparent) { return pictureItem(ITEM_RLE, std::move(picture), transparent); }
Item playerColourItem(Picture picture, uint8_t transparent) {
    return pictureItem(ITEM_PLAYER_COLOUR, std::move(picture), transparent);
}
Item shadowItem(Picture picture, uint8_t transparent) {
    return pictureItem(ITEM_SHADOW, std::move(picture), transparent);
}
Item rawItem(Picture picture) { return pictureItem(ITEM_RAW, std::move(picture), 0); }

Item fontItem(std::vector<Picture> glyphs, uint8_t transparent) {
    Item item;
    item.type = ITEM_FONT;
    item.glyphs = std::move(glyphs);
    item.transparent = transparent;
    return item;
}

Item paletteItem(const Palette& palette) {
    Item item;
    item.type = ITEM_PALETTE;
    item.palette = palette;
    return item;
}

Item unknownItem(uint16_t type, Bytes extra) {
    Item item;
    item.type = type;
    item.extra = std::move(extra);
    return item;
}

// The type word is left to the caller, since LST and DAT put different things before it. `empty`
// is not looked at here, so callers must handle empty slots first.
Bytes itemRecord(const Item& item) {
    ByteWriter w;
    switch (item.type) {
    case ITEM_RLE:
        return pictureRecord(item.picture, rleLine, item.transparent, true);
    case ITEM_SHADOW:
        return pictureRecord(item.picture, shadowLine, item.transparent, true);
    case ITEM_PLAYER_COLOUR:
        return pictureRecord(item.picture, playerColourLine, item.transparent, false);
    case ITEM_FONT:
        if (item.glyphs.size() != size_t(FONT_GLYPH_COUNT)) throw std::invalid_argument("a font has 115 glyphs");
        w.zeros(2);
        for (const Picture& glyph : item.glyphs) {
            for (int i = 0; i < item.glyphZeroWords; ++i) w.le16(0);
            w.le16(ITEM_PLAYER_COLOUR);
            w.append(pictureRecord(glyph, playerColourLine, item.transparent, false));
        }
        return w.bytes;
    case ITEM_PALETTE:
        w.zeros(2);
        for (const Rgb& c : item.palette) {
            w.u8(c.r);
            w.u8(c.g);
            w.u8(c.b);
        }
        return w.bytes;
    // Here the pixels come before the hotspot and size fields, preceded by their count. The player
    // marks are not written.
    case ITEM_RAW: {
        const Picture& p = item.picture;
        checkSize(p);
        w.zeros(2);
        w.le32(uint32_t(p.pixels.size()));
        w.append(p.pixels);
        w.le16(uint16_t(p.nx));
        w.le16(uint16_t(p.ny));
        w.le16(p.width);
        w.le16(p.height);
        w.zeros(8);
        return w.bytes;
    }
    // Other types get `extra` unchanged; if that is empty, the item is its type word alone.
    default:
        return item.extra;
    }
}

Bytes writeLst(const std::vector<Item>& items) {
    ByteWriter w;
    w.zeros(6);
    for (const Item& item : items) {
        if (item.empty) {
            w.le16(0);
            continue;
        }
        w.le16(1);
        w.le16(item.type);
        w.append(itemRecord(item));
    }
    return w.bytes;
}

IdxDat writeIdxDat(const std::vector<Item>& items) {
    ByteWriter idx;
    ByteWriter dat;
    // Reserves the 4 header bytes; the first two receive the item count after the loop, because
    // skipped empty slots make it differ from items.size().
    idx.le32(0);
    uint32_t count = 0;
    for (const Item& item : items) {
        if (item.empty) continue;
        idx.zeros(IDX_OFFSET_FIELD);
        // Taken before the DAT grows, so the offset points at the item's type word. The first item
        // has offset 0.
        idx.le32(uint32_t(dat.size()));
        // 26 - 16 - 4 = 6 filler bytes bring the type word to +26 and the whole entry to 28 bytes.
        idx.zeros(IDX_TYPE_FIELD - IDX_OFFSET_FIELD - 4);
        idx.le16(item.type);
        dat.le16(item.type);
        dat.append(itemRecord(item));
        ++count;
    }
    idx.patchLe16(0, uint16_t(count));
    return {idx.bytes, dat.bytes};
}

std::string datPathFor(const std::string& idxPath) {
    // Guards the subtraction below, which would wrap around for a shorter path. "AB" becomes
    // "ABDAT".
    if (idxPath.size() < 3) return idxPath + "DAT";
    return idxPath.substr(0, idxPath.size() - 3) + "DAT";
}

}  // namespace formats
