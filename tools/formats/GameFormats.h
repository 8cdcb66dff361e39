// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writers for the game's data files: the mirror image of the editor's readers in src/data.
// Tests make their fixtures with them, the data kit the whole stand-in game folder.
// Everything is built in memory first; the *File helpers write the bytes to disk.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace formats {

using Bytes = std::vector<uint8_t>;

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};
using Palette = std::array<Rgb, 256>;

// An 8-bit picture. `pixels` holds width × height palette indices, rows top to bottom.
// `player` is optional (empty, or one byte per pixel): a non-zero byte marks a player-colour
// pixel, whose `pixels` value is the shade v that the reader shows as v + colour offset.
struct Picture {
    int16_t nx = 0;
    int16_t ny = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> player;
};

// A w × h picture filled with one index.
Picture solidPicture(uint16_t width, uint16_t height, uint8_t index);

// Item type words of LST archives and DAT files.
constexpr uint16_t ITEM_RLE = 2;
constexpr uint16_t ITEM_FONT = 3;
constexpr uint16_t ITEM_PLAYER_COLOUR = 4;
constexpr uint16_t ITEM_PALETTE = 5;
constexpr uint16_t ITEM_SHADOW = 7;
constexpr uint16_t ITEM_RAW = 14;
constexpr int FONT_GLYPH_COUNT = 115;

// One entry of an LST archive (or, except for empty slots, of an IDX/DAT pair).
struct Item {
    bool empty = false;  // an empty LST slot: just a zero `used` word
    uint16_t type = 0;
    // Pixels equal to `transparent` (and not marked as player colour) are written as
    // transparent runs by types 2, 3 and 4; for type 7 every other pixel is a shadow pixel.
    uint8_t transparent = 0;
    Picture picture;              // types 2, 4, 7, 14
    std::vector<Picture> glyphs;  // type 3: FONT_GLYPH_COUNT glyphs
    int glyphZeroWords = 0;       // type 3: zero words written before each glyph's marker
    Palette palette{};            // type 5
    Bytes extra;                  // types without a reader: bytes written after the type word
};

Item emptySlot();
Item rleItem(Picture picture, uint8_t transparent);
Item fontItem(std::vector<Picture> glyphs, uint8_t transparent);
Item playerColourItem(Picture picture, uint8_t transparent);
Item paletteItem(const Palette& palette);
Item shadowItem(Picture picture, uint8_t transparent);
Item rawItem(Picture picture);
Item unknownItem(uint16_t type, Bytes extra = {});

// The record of an item as it follows its type word.
Bytes itemRecord(const Item& item);

// LST archive: 6 header bytes, then per item a `used` word, the type word and the record.
Bytes writeLst(const std::vector<Item>& items);

// IDX/DAT pair: the IDX has a 4-byte header and one 28-byte entry per item (offset at +16,
// type at +26); the DAT holds each item's type word and record at that offset.
// Empty slots have no place in an index and are left out.
struct IdxDat {
    Bytes idx;
    Bytes dat;
};
IdxDat writeIdxDat(const std::vector<Item>& items);
constexpr size_t IDX_HEADER_SIZE = 4;
constexpr size_t IDX_ENTRY_SIZE = 28;
constexpr size_t IDX_OFFSET_FIELD = 16;
constexpr size_t IDX_TYPE_FIELD = 26;

// The DAT file that belongs to an IDX path: its last three characters replaced by "DAT".
std::string datPathFor(const std::string& idxPath);

// IFF picture with BMHD, CMAP (768 bytes) and BODY, one byte per pixel, rows without filler.
enum class LbmCompression : uint8_t { None = 0, ByteRun1 = 1 };
struct LbmOptions {
    LbmCompression compression = LbmCompression::None;
    // Chunks (id of 4 characters, data) written between BMHD and CMAP.
    std::vector<std::pair<std::string, Bytes>> chunksBeforeCmap;
};
Bytes writeLbm(const Picture& picture, const Palette& palette, const LbmOptions& options = {});
// Byte offsets inside an LBM written by writeLbm without extra chunks.
constexpr size_t LBM_COMPRESSION_BYTE = 30;
constexpr size_t LBM_CMAP_ID = 40;

// IFF palette: FORM header, BMHD and the CMAP header take the first 48 bytes, then 768 colours.
Bytes writeBbm(const Palette& palette);
constexpr size_t BBM_COLOURS_AT = 48;

// GOU shading table: the raw 256 × 256 bytes (row = light level, column = palette index).
constexpr size_t GOU_TABLE_SIZE = 65536;
Bytes writeGou(const std::vector<uint8_t>& table);

// ByteRun1 (PackBits) encoding of one row, as used by the LBM writer.
Bytes packByteRun1(const uint8_t* row, size_t length);

// Writing to disk: true when every byte was written. Parent folders are not created.
bool writeFile(const std::string& path, const Bytes& bytes);
// Why the last writeFile of this thread failed, "PATH: REASON"; empty after a success.
const std::string& lastWriteFailure();
bool writeLstFile(const std::string& path, const std::vector<Item>& items);
bool writeIdxDatFiles(const std::string& idxPath, const std::vector<Item>& items);
bool writeLbmFile(const std::string& path, const Picture& picture, const Palette& palette,
                  const LbmOptions& options = {});
bool writeBbmFile(const std::string& path, const Palette& palette);
bool writeGouFile(const std::string& path, const std::vector<uint8_t>& table);

}  // namespace formats
