// SPDX-License-Identifier: GPL-3.0-or-later
// LST archives and their item records: writer → reader round trips, palette-only passes,
// the pass-over rule, and hand-written records for what the writer never produces.
#include <functional>

#include "DataFixture.h"
#include "data/GameFileReaders.h"

using namespace datatest;
using formats::Bytes;
using formats::Item;
using formats::Picture;

namespace {

// What a type 2/3/4 picture must hold: transparent pixels as the black index, player-colour
// shades moved by `offset` (modulo 256), every other pixel as written.
std::vector<uint8_t> expectedIndices(const Picture& p, uint8_t transparent, int offset, bool keyed) {
    // The player test comes first, so a marked pixel that happens to equal the transparent value
    // is shifted, not turned black. The sum wraps: 200 + 128 = 328 is stored as 72. An empty
    // player list means no marked pixels.
    std::vector<uint8_t> out(p.pixels.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const bool player = !p.player.empty() && p.player[i];
        if (player)
            out[i] = uint8_t(p.pixels[i] + offset);
        else if (keyed && p.pixels[i] == transparent)
            out[i] = BLACK_INDEX;
        else
            out[i] = p.pixels[i];
    }
    return out;
}

// Every third pixel of the pattern marked as player colour.
Picture withPlayerPixels(Picture p) {
    // The new elements start at 0, so only indices 0, 3, 6 and so on end up marked. The count runs
    // on across rows, so the marked columns move from row to row unless the width is a multiple of
    // 3.
    p.player.resize(p.pixels.size());
    for (size_t i = 0; i < p.player.size(); i += 3) p.player[i] = 1;
    return p;
}

// Low byte first: 0x1234 is written as 0x34, 0x12.
void le16(Bytes& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void le32(Bytes& b, uint32_t v) {
    le16(b, uint16_t(v));
    le16(b, uint16_t(v >> 16));
}

// A picture record (types 2, 4, 7, glyphs) written by hand: header, line offsets, the lines
// back to back, then `tail` (the final terminator, or whatever a fixture needs there).
Bytes handRecord(uint16_t w, uint16_t h, const std::vector<Bytes>& lines, const Bytes& tail) {
    Bytes data;
    // Offsets count from the start of the data block, and the first line follows the table of h
    // two-byte offsets. Two rows sharing one 5-byte line get offsets 4 and 9, and a one-byte tail
    // makes the block 4 + 10 + 1 = 15 bytes. Lines are reused in turn when there are fewer than h,
    // so the list must not be empty. Offsets past 65535 wrap in the cast.
    size_t at = 2 * size_t(h);
    for (int y = 0; y < h; ++y) {
        le16(data, uint16_t(at));
        at += lines[size_t(y) % lines.size()].size();
    }
    for (int y = 0; y < h; ++y) data.insert(data.end(), lines[size_t(y) % lines.size()].begin(), lines[size_t(y) % lines.size()].end());
    data.insert(data.end(), tail.begin(), tail.end());
    Bytes r;
    le16(r, 3);  // nx
    le16(r, 4);  // ny
    r.insert(r.end(), 4, 0);
    le16(r, w);
    le16(r, h);
    r.insert(r.end(), 2, 0);
    // The length covers the offset table, the lines and the tail, but not the 18 header bytes
    // before them. It starts at byte 14, where longerBlock patches it.
    le32(r, uint32_t(data.size()));
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

// The record with a data length that promises 1000 bytes more than it holds.
Bytes longerBlock(Bytes record) {
    constexpr size_t LENGTH_FIELD = 14;
    // Only the low two bytes are read and written back, so the sum has to stay below 65536. A
    // 15-byte block becomes 1015, stored as 0xF7, 0x03.
    uint32_t n = uint32_t(record[LENGTH_FIELD]) | uint32_t(record[LENGTH_FIELD + 1]) << 8;
    n += 1000;
    record[LENGTH_FIELD] = uint8_t(n);
    record[LENGTH_FIELD + 1] = uint8_t(n >> 8);
    return record;
}

// An LST holding hand-written entries: each is (type, record).
Bytes handLst(const std::vector<std::pair<uint16_t, Bytes>>& entries) {
    // Six zero bytes stand for the file header. Each entry is then the word 1, its type and its
    // record; a zero word in place of the 1 reads as an empty slot.
    Bytes b(6, 0);
    for (const auto& e : entries) {
        le16(b, 1);
        le16(b, e.first);
        b.insert(b.end(), e.second.begin(), e.second.end());
    }
    return b;
}

Bytes paletteRecord() { return formats::itemRecord(formats::paletteItem(testPalette())); }

// The tests in this group work on global stores. load and loadLst answer -1 for success and 0 for
// failure, and pictures stored before a failure stay, so tests check the counts as well as the
// result.
class LstTest : public LoaderTest {};

TEST_F(LstTest, PictureItemsRoundTrip) {
    struct Case {
        const char* name;
        Item item;
        int offset;
        bool keyed;
        uint32_t keyFlags;  // SDL_SRCCOLORKEY and RLE acceleration as set on the surface
    };
    // Run counts are single bytes, so a row 600 wide and a transparent stretch of 520 must be
    // chained from several runs. Pictures with no rows or no columns still take an entry and get a
    // surface. Player shades move by 128 here, and raw pictures have neither a key nor a replaced
    // index.
    const Case cases[] = {
        {"rle", formats::rleItem(patternPicture(13, 5, 1, 200, 4), 200), 0, true, SDL_SRCCOLORKEY | SDL_RLEACCELOK},
        {"rle runs longer than 255", formats::rleItem(patternPicture(600, 2, 2, 9, 0), 9), 0, true,
         SDL_SRCCOLORKEY | SDL_RLEACCELOK},
        {"rle all transparent", formats::rleItem(formats::solidPicture(520, 1, 0), 0), 0, true,
         SDL_SRCCOLORKEY | SDL_RLEACCELOK},
        {"rle 1x1", formats::rleItem(patternPicture(1, 1, 3), 0), 0, true, SDL_SRCCOLORKEY | SDL_RLEACCELOK},
        {"rle without lines", formats::rleItem(patternPicture(4, 0, 3), 0), 0, true, SDL_SRCCOLORKEY | SDL_RLEACCELOK},
        {"player colour without columns", formats::playerColourItem(patternPicture(0, 3, 3), 0), 0, true,
         SDL_SRCCOLORKEY},
        {"player colour", formats::playerColourItem(withPlayerPixels(patternPicture(150, 3, 4, 77, 3)), 77), 128,
         true, SDL_SRCCOLORKEY},
        {"raw", formats::rawItem(patternPicture(7, 9, 5)), 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStores();
        setSlot(PaletteStore[0], testPalette());
        ASSERT_EQ(loadLst({c.item}), -1);
        ASSERT_EQ(pictureCount(), 1);
        const PictureEntry& e = PictureStore[0];
        const Picture& p = c.item.picture;
        EXPECT_EQ(e.nx, p.nx);
        EXPECT_EQ(e.ny, p.ny);
        EXPECT_EQ(e.width, p.width);
        EXPECT_EQ(e.height, p.height);
        ASSERT_NE(e.surface, nullptr);
        EXPECT_EQ(e.surface->w, p.width);
        EXPECT_EQ(e.surface->h, p.height);
        EXPECT_EQ(e.surface->format->BitsPerPixel, 8);
        // RLE acceleration is expected for type 2 only; player-colour pictures have the key alone
        // and raw ones neither flag.
        EXPECT_EQ(e.surface->flags & (SDL_SRCCOLORKEY | SDL_RLEACCELOK), c.keyFlags);
        if (c.keyFlags) {
            EXPECT_EQ(e.surface->format->colorkey, BLACK_INDEX);
        }
        EXPECT_EQ(firstDifference(expectedIndices(p, c.item.transparent, c.offset, c.keyed), indices(e.surface), p.width),
                  "");
        const SDL_Color& c200 = e.surface->format->palette->colors[200];
        EXPECT_EQ(c200.r, 200);
        EXPECT_EQ(c200.g, 55);
    }
}

TEST_F(LstTest, PicturesKeepThePaletteTheyWereCreatedWith) {
    ASSERT_EQ(loadLst({formats::rleItem(patternPicture(4, 4, 1), 0)}), -1);
    // Changing the slot after loading must not reach the surface, which has its own copy of the
    // colours. Colour 100 stays (100, 155, 128).
    PaletteStore[0].colors[100] = {1, 2, 3, 0};
    const SDL_Color& c = PictureStore[0].surface->format->palette->colors[100];
    EXPECT_EQ(c.r, 100);
    EXPECT_EQ(c.g, 155);
    EXPECT_EQ(c.b, 128);
}

TEST_F(LstTest, TransparentRunsAndTheFilesOwnBlackIndexDoNotShow) {
    // Row: opaque 20, transparent (written as 0), the file's own pixel 7 (the black index), opaque 30.
    Picture p;
    p.width = 4;
    p.height = 1;
    p.pixels = {20, 0, BLACK_INDEX, 30};
    ASSERT_EQ(loadLst({formats::rleItem(p, 0)}), -1);
    SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    // A background unlike the picture's colours. Pixels 1 and 2 both end up as the black index,
    // which is the colour key, so the fill has to show through both.
    SDL_FillRect(screen, nullptr, 0x123456);
    ASSERT_TRUE(blitAt(screen, PictureStore[0].surface, 0, 0));
    EXPECT_EQ(rawPixel(screen, 0, 0), 0x14EB80u);  // colour 20 = (20, 235, 128)
    EXPECT_EQ(rawPixel(screen, 1, 0), 0x123456u);
    EXPECT_EQ(rawPixel(screen, 2, 0), 0x123456u);
    EXPECT_EQ(rawPixel(screen, 3, 0), 0x1EE180u);
    SDL_FreeSurface(screen);
}

TEST_F(LstTest, ShadowsGoToTheShadowStoreAsBlack) {
    const Picture p = patternPicture(300, 4, 2, 0, 3);
    ASSERT_EQ(loadLst({formats::shadowItem(p, 0), formats::paletteItem(testPalette())}), -1);
    EXPECT_EQ(pictureCount(), 0);
    ASSERT_EQ(shadowCount(), 1);
    EXPECT_EQ(paletteCount(), 1);  // the record after the shadow was found where it belongs
    const PictureEntry& e = ShadowStore[0];
    EXPECT_EQ(e.nx, 2);
    EXPECT_EQ(e.ny, -2);
    EXPECT_EQ(e.width, 300);
    ASSERT_NE(e.surface, nullptr);
    EXPECT_EQ(e.surface->flags & SDL_SRCCOLORKEY, 0u);
    // Opaque and transparent pixels alike hold the black index, and the surface has no colour key.
    EXPECT_EQ(firstDifference(std::vector<uint8_t>(300 * 4, BLACK_INDEX), indices(e.surface), 300), "");
}

TEST_F(LstTest, PaletteItemFillsTheNextSlotAndLeavesTheFourthByte) {
    PaletteStore[3].colors[5].unused = 0x5A;
    // Loading fills the slot nextPalette points to and moves the pointer on by one, wherever it
    // stood before.
    nextPalette = PaletteStore + 3;
    ASSERT_EQ(loadLst({formats::paletteItem(testPalette())}), -1);
    EXPECT_EQ(nextPalette, PaletteStore + 4);
    EXPECT_EQ(PaletteStore[3].colors[5].r, 5);
    EXPECT_EQ(PaletteStore[3].colors[5].g, 250);
    EXPECT_EQ(PaletteStore[3].colors[5].b, 128);
    EXPECT_EQ(PaletteStore[3].colors[5].unused, 0x5A);
    EXPECT_EQ(PaletteStore[3].colors[BLACK_INDEX].r, 0);
}

TEST_F(LstTest, FontFills805EntriesGlyphByGlyphInSevenColours) {
    std::vector<Picture> glyphs;
    for (int g = 0; g < formats::FONT_GLYPH_COUNT; ++g) {
        // Widths cycle from 1 to 6, so neighbouring glyphs differ in size and a reader that loses
        // its place is noticed.
        Picture glyph = withPlayerPixels(patternPicture(uint16_t(g % 6 + 1), 3, g, 0, 5));
        glyph.pixels[0] = 200;  // a player shade that wraps past 255 for most offsets
        glyph.player[0] = 1;
        glyphs.push_back(glyph);
    }
    // A glyph may be preceded by zero words, which the reader has to skip. Both forms must give
    // the same entries.
    for (int zeroWords : {0, 2}) {
        SCOPED_TRACE(zeroWords);
        resetStores();
        setSlot(PaletteStore[0], testPalette());
        Item font = formats::fontItem(glyphs, 0);
        font.glyphZeroWords = zeroWords;
        ASSERT_EQ(loadLst({font, formats::rleItem(patternPicture(2, 2, 1), 0)}), -1);
        ASSERT_EQ(pictureCount(), 805 + 1);
        // Shade offsets in store order, one for each of a glyph's seven entries.
        const int offsets[] = {128, 136, 4, 133, 148, 1, 16};
        for (int g : {0, 1, 57, 114})
            for (int v = 0; v < 7; ++v) {
                SCOPED_TRACE("glyph " + std::to_string(g) + " variant " + std::to_string(v));
                // The seven variants of a glyph lie side by side: glyph 57, variant 3 is entry 7 ×
                // 57 + 3 = 402, and glyph 114, variant 6 is the last one, 804.
                const PictureEntry& e = PictureStore[7 * g + v];
                ASSERT_NE(e.surface, nullptr);
                EXPECT_EQ(e.width, glyphs[g].width);
                EXPECT_EQ(e.nx, glyphs[g].nx);
                EXPECT_EQ(e.surface->flags & (SDL_SRCCOLORKEY | SDL_RLEACCELOK), SDL_SRCCOLORKEY);
                EXPECT_EQ(firstDifference(expectedIndices(glyphs[g], 0, offsets[v], true), indices(e.surface),
                                          glyphs[g].width),
                          "");
            }
        EXPECT_EQ(indices(PictureStore[6].surface)[0], uint8_t(200 + 16));  // glyph 0, variant 6: seventh entry
        // The picture after the font has its proper width, so reading stopped exactly at the
        // font's end.
        EXPECT_EQ(PictureStore[805].width, 2);
    }
}

TEST_F(LstTest, PaletteOnlyPassLoadsPalettesAndStepsOverPictures) {
    std::vector<Picture> glyphs(formats::FONT_GLYPH_COUNT, patternPicture(3, 2, 1));
    formats::Palette second = testPalette();
    second[1] = {9, 8, 7};
    // Picture records of five types stand between the two palettes. The second palette is reached
    // only if each of them is stepped over by its right length.
    const std::vector<Item> items = {
        formats::rleItem(patternPicture(5, 5, 1), 0), formats::paletteItem(testPalette()),
        formats::fontItem(glyphs, 0),                  formats::playerColourItem(patternPicture(4, 4, 2), 0),
        formats::shadowItem(patternPicture(6, 2, 3), 0), formats::rawItem(patternPicture(3, 3, 4)),
        formats::paletteItem(second),
    };
    ASSERT_EQ(loadLst(items, true), -1);
    EXPECT_EQ(pictureCount(), 0);
    EXPECT_EQ(shadowCount(), 0);
    ASSERT_EQ(paletteCount(), 2);
    EXPECT_EQ(PaletteStore[1].colors[1].r, 9);
    EXPECT_EQ(PictureStore[0].surface, nullptr);

    // No reset before this pass, so its two palettes are added to the two already there.
    ASSERT_EQ(loadLst(items, false), -1);
    EXPECT_EQ(pictureCount(), 1 + 805 + 1 + 1);
    EXPECT_EQ(shadowCount(), 1);
    EXPECT_EQ(paletteCount(), 4);
}

TEST_F(LstTest, EmptySlotsAndHeaderOnly) {
    EXPECT_EQ(loadLst({}), -1);
    EXPECT_EQ(loadLst({formats::emptySlot(), formats::emptySlot(), formats::emptySlot()}), -1);
    EXPECT_EQ(pictureCount(), 0);
    EXPECT_EQ(paletteCount(), 0);
    // A file too short for its header, or ending inside an entry's words, is damaged.
    EXPECT_EQ(load("SHORT.LST", Bytes(5, 0), FILE_LST), 0);
    // Six header bytes and half of the entry's first word; the next file has that word complete
    // but lacks the type.
    EXPECT_EQ(load("HALF.LST", Bytes{0, 0, 0, 0, 0, 0, 1}, FILE_LST), 0);
    EXPECT_EQ(load("NOTYPE.LST", Bytes{0, 0, 0, 0, 0, 0, 1, 0}, FILE_LST), 0);
}

TEST_F(LstTest, TypesWithoutAReaderConsumeNothing) {
    // The bytes after such a type word are read as the next entry: here a palette entry.
    Bytes nextEntry;
    le16(nextEntry, 1);
    le16(nextEntry, formats::ITEM_PALETTE);
    const Bytes palette = paletteRecord();
    nextEntry.insert(nextEntry.end(), palette.begin(), palette.end());
    for (uint16_t type : {0, 1, 6, 8, 9, 13, 15, 0xFFFF}) {
        SCOPED_TRACE(type);
        resetStores();
        // The first unknown item is followed by a full palette entry, which is loaded as such and
        // accounts for the one palette. The second is followed by a zero word, read as an empty
        // slot, so the last picture is still found.
        ASSERT_EQ(loadLst({formats::rleItem(patternPicture(3, 3, 1), 0), formats::unknownItem(type, nextEntry),
                           formats::unknownItem(type, {0, 0}), formats::rleItem(patternPicture(2, 2, 1), 0)}),
                  -1);
        EXPECT_EQ(pictureCount(), 2);
        EXPECT_EQ(paletteCount(), 1);
        EXPECT_EQ(PictureStore[1].width, 2);
    }
}

TEST_F(LstTest, HandWrittenRecords) {
    // Each LST: a hand-written entry, then a palette entry that shows whether reading went on.
    const Bytes rleLine = {2, 20, 21, 0, 0xFF};
    // One opaque pixel and one transparent pixel. Shadow runs have counts but no colour bytes.
    const Bytes shadowLine = {1, 1, 0xFF};
    Bytes badMarker = {0, 0, 0, 0, 3, 0};  // two skipped bytes, a zero word, then marker 3
    struct Case {
        const char* name;
        uint16_t type;
        Bytes record;
        intptr_t result;
        long pictures;
        long shadows;
    };
    // Types 2 and 7 must be used up exactly: each line ends in 0xFF, another 0xFF closes the
    // block, and a spare byte fails the item. Type 4 has no such end marks; a line is done when
    // its width is filled, and bytes left in the block are passed over, so its two cases with
    // spare bytes succeed. 65535 × 65535 is about 4.29 billion pixels, which must fail before a
    // picture is stored.
    const Case cases[] = {
        {"rle as written", 2, handRecord(2, 2, {rleLine}, {0xFF}), -1, 1, 0},
        {"rle extra byte before the block end", 2, handRecord(2, 2, {rleLine}, {0xFF, 0}), 0, 0, 0},
        {"rle line without 0xFF", 2, handRecord(2, 2, {{2, 20, 21, 0, 0xFE}}, {0xFF}), 0, 0, 0},
        {"rle without the final 0xFF", 2, handRecord(2, 2, {rleLine}, {0xFE}), 0, 0, 0},
        {"rle block longer than the file", 2, longerBlock(handRecord(2, 2, {rleLine}, {0xFF})), 0, 0, 0},
        {"player colour block longer than the file", 4, longerBlock(handRecord(2, 2, {{0x42, 20}}, {})), 0, 0, 0},
        {"shadow as written", 7, handRecord(2, 1, {shadowLine}, {0xFF}), -1, 0, 1},
        {"shadow extra byte before the block end", 7, handRecord(2, 1, {shadowLine}, {0xFF, 0}), 0, 0, 0},
        {"shadow line without 0xFF", 7, handRecord(2, 1, {{1, 1, 0}}, {0xFF}), 0, 0, 0},
        {"shadow without the final 0xFF", 7, handRecord(2, 1, {shadowLine}, {0}), 0, 0, 0},
        {"player colour extra byte before the block end", 4, handRecord(2, 2, {{0x42, 20}}, {0}), -1, 1, 0},
        {"player colour line data ending early", 4, handRecord(2, 1, {{0x42, 20, 0x55, 0x66}}, {}), -1, 1, 0},
        {"font glyph marker other than 4", 3, badMarker, 0, 0, 0},
        {"raw without its last skipped bytes", 14, {0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}, 0, 0, 0},
        {"picture too large for any store", 2, handRecord(65535, 65535, {rleLine}, {0xFF}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStores();
        setSlot(PaletteStore[0], testPalette());
        // Records that reach past the file's end can only be the last entry.
        const bool lastOnly = c.type == 14 || std::string(c.name).find("longer") != std::string::npos;
        std::vector<std::pair<uint16_t, Bytes>> entries = {{c.type, c.record}};
        if (!lastOnly) entries.push_back({formats::ITEM_PALETTE, paletteRecord()});
        EXPECT_EQ(load("HAND.LST", handLst(entries), FILE_LST), c.result);
        EXPECT_EQ(pictureCount(), c.pictures);
        EXPECT_EQ(shadowCount(), c.shadows);
        if (!lastOnly) {
            // A failure ends the whole file, so the palette behind a damaged entry is not loaded.
            EXPECT_EQ(paletteCount(), c.result ? 1 : 0);
        }
        // A failing item leaves no surface behind in the entry it was filling.
        if (!c.result) {
            EXPECT_EQ(PictureStore[0].surface, nullptr);
            EXPECT_EQ(ShadowStore[0].surface, nullptr);
        }
    }
}

TEST_F(LstTest, FailingPictureLeavesThePositionAtItsBlockEnd) {
    const Bytes record = handRecord(2, 2, {{2, 20, 21, 0, 0xFF}}, {0xFF, 0});
    // The reader gets the bare record, without the entry's two leading words, so positions count
    // from the header's first byte.
    ByteReader in(record.data(), record.size());
    EXPECT_FALSE(readRlePicture(in, false));
    // The spare byte after the final 0xFF has been passed although the picture failed: the
    // position follows from the block length, not from how far decoding came. nextPicture has not
    // moved, so the entry stays free.
    EXPECT_EQ(in.tell(), record.size());
    EXPECT_EQ(nextPicture, PictureStore);
}

TEST_F(LstTest, RunsPastTheLineEndAreDropped) {
    struct Case {
        const char* name;
        uint16_t type;
        Bytes line;
        std::vector<uint8_t> expected;  // 3 pixels
    };
    // In type 2, the count 5 stores three colours and still consumes 14 and 15, so the 0 and 0xFF
    // after them are read in their places. In type 4, the low bits hold the count: 0x42 writes 11
    // twice and 0x45 has room for one 12. 0x81 and 0x84 add 128 to their shade, giving 129 and
    // 130, while 0xC5 stores 13 unshifted.
    const Case cases[] = {
        {"rle colours", 2, {5, 11, 12, 13, 14, 15, 0, 0xFF}, {11, 12, 13}},
        {"rle transparent", 2, {1, 11, 6, 0xFF}, {11, BLACK_INDEX, BLACK_INDEX}},
        {"player colour plain", 4, {0x42, 11, 0x45, 12}, {11, 11, 12}},
        {"player colour shade", 4, {0x81, 1, 0x84, 2}, {129, 130, 130}},
        {"player colour high range", 4, {0xC5, 13}, {13, 13, 13}},
        {"player colour transparent", 4, {0x01, 0x00, 0x43, 12}, {BLACK_INDEX, 12, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStores();
        setSlot(PaletteStore[0], testPalette());
        // The palette entry after it shows that the run's bytes were consumed.
        EXPECT_EQ(load("RUNS.LST",
                       handLst({{c.type, handRecord(3, 2, {c.line}, c.type == 2 ? Bytes{0xFF} : Bytes{})},
                                {formats::ITEM_PALETTE, paletteRecord()}}),
                       FILE_LST),
                  -1);
        ASSERT_EQ(pictureCount(), 1);
        EXPECT_EQ(paletteCount(), 1);
        // The record has two rows made from the same line, so the expected pixels appear twice. A
        // run spilling over its row would disturb the second.
        std::vector<uint8_t> both = c.expected;
        both.insert(both.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(firstDifference(both, indices(PictureStore[0].surface), 3), "");
    }
}

TEST_F(LstTest, FullStoresFailTheFileAndKeepWhatWasCompleted) {
    const Item picture = formats::rleItem(patternPicture(2, 2, 1), 0);
    std::vector<Picture> glyphs(formats::FONT_GLYPH_COUNT, patternPicture(2, 2, 1));
    struct Case {
        const char* name;
        // Moves a next pointer close to the end of its store; it runs after resetStores, which
        // would undo it.
        std::function<void()> position;
        std::vector<Item> items;
        std::function<long()> count;
        long expected;
    };
    // The font case has 100 entries free: 14 glyphs take 98 and the next gets two of its seven
    // variants before the store is full. Those entries stay although the file fails. The picture,
    // shadow and palette pairs likewise keep their first item and fail on the second.
    const Case cases[] = {
        {"pictures", [] { nextPicture = PictureStore + PICTURE_CAPACITY - 1; },
         {picture, picture}, pictureCount, PICTURE_CAPACITY},
        {"font", [] { nextPicture = PictureStore + PICTURE_CAPACITY - 100; },
         {formats::fontItem(glyphs, 0)}, pictureCount, PICTURE_CAPACITY},
        {"raw", [] { nextPicture = PictureStore + PICTURE_CAPACITY; },
         {formats::rawItem(patternPicture(2, 2, 1))}, pictureCount, PICTURE_CAPACITY},
        {"player colour", [] { nextPicture = PictureStore + PICTURE_CAPACITY; },
         {formats::playerColourItem(patternPicture(2, 2, 1), 0)}, pictureCount, PICTURE_CAPACITY},
        {"shadows", [] { nextShadow = ShadowStore + SHADOW_CAPACITY - 1; },
         {formats::shadowItem(patternPicture(2, 2, 1), 0), formats::shadowItem(patternPicture(2, 2, 1), 0)},
         shadowCount, SHADOW_CAPACITY},
        {"palettes", [] { nextPalette = PaletteStore + PALETTE_CAPACITY - 1; },
         {formats::paletteItem(testPalette()), formats::paletteItem(testPalette())}, paletteCount, PALETTE_CAPACITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStores();
        setSlot(PaletteStore[0], testPalette());
        c.position();
        EXPECT_EQ(loadLst(c.items), 0);
        EXPECT_EQ(c.count(), c.expected);
    }
    // A palette-only pass takes no picture entries, so a full picture store does not stop it.
    resetStores();
    // The same position that makes a picture fail in a normal pass.
    nextPicture = PictureStore + PICTURE_CAPACITY;
    EXPECT_EQ(loadLst({picture, formats::paletteItem(testPalette())}, true), -1);
    EXPECT_EQ(paletteCount(), 1);
}

TEST_F(LstTest, PicturesNeedACurrentPaletteInsideTheStore) {
    currentPalette = PaletteStore + PALETTE_CAPACITY;  // where it stands after a full two-pass archive
    // One past the last slot is no usable palette, so the picture fails before it takes an entry.
    EXPECT_EQ(loadLst({formats::rleItem(patternPicture(2, 2, 1), 0)}), 0);
    EXPECT_EQ(pictureCount(), 0);
    // A palette item writes through nextPalette and does not need currentPalette, so it still
    // loads.
    EXPECT_EQ(loadLst({formats::paletteItem(testPalette())}), -1);
}

}  // namespace
