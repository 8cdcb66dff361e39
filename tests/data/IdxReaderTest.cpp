// SPDX-License-Identifier: GPL-3.0-or-later
// IDX/DAT archive pairs: the repeated last item, the two-pass loading, and damaged pairs.
#include "DataFixture.h"

using namespace datatest;
using formats::Bytes;
using formats::IdxDat;
using formats::Item;

namespace {

// Writes archive pairs to disk, runs the loader over the index and then checks what reached the
// global picture, shadow and palette stores. The loader answers -1 for success and 0 for failure.
// The stores' next pointers advance from one load to the next, so a test resets them between loads
// unless it wants the results to add up, as the two-pass test does.
class IdxTest : public LoaderTest {
protected:
    // The DAT has to be on disk first, because load gets only the index bytes and the DAT is
    // looked up by name.
    intptr_t loadPair(const IdxDat& pair, bool paletteOnly = false, const std::string& idxName = "TEST.IDX") {
        EXPECT_TRUE(formats::writeFile(formats::datPathFor(idxName), pair.dat));
        return load(idxName, pair.idx, FILE_IDX, paletteOnly);
    }
};

// Blue of colour i becomes i + shift modulo 256, so colour 10 tells palettes apart: shift 3 gives
// 13.
formats::Palette shiftedPalette(int shift) {
    formats::Palette p = testPalette();
    for (int i = 0; i < 256; ++i)
        if (i != BLACK_INDEX) p[i].b = uint8_t(i + shift);
    return p;
}

Item picture(uint16_t width, int seed) { return formats::rleItem(patternPicture(width, 3, seed, 0, 4), 0); }

TEST_F(IdxTest, LastItemIsStoredTwice) {
    ASSERT_EQ(loadPair(formats::writeIdxDat({picture(4, 1), picture(5, 2), picture(6, 3)})), -1);
    ASSERT_EQ(pictureCount(), 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PictureStore[i].width, 4 + i) << "entry " << i;
    EXPECT_EQ(PictureStore[3].width, 6);
    // The repeat is decoded again into a surface of its own, with the same pixels as entry 2.
    EXPECT_NE(PictureStore[3].surface, PictureStore[2].surface);
    EXPECT_EQ(firstDifference(indices(PictureStore[2].surface), indices(PictureStore[3].surface), 6), "");

    resetStores();
    ASSERT_EQ(loadPair(formats::writeIdxDat({picture(4, 1), formats::paletteItem(shiftedPalette(3))})), -1);
    EXPECT_EQ(pictureCount(), 1);
    ASSERT_EQ(paletteCount(), 2);
    EXPECT_EQ(PaletteStore[1].colors[10].b, 13);
}

TEST_F(IdxTest, TwoPassesGiveThePicturesTheArchivesLastPalette) {
    const IdxDat pair = formats::writeIdxDat(
        {formats::paletteItem(shiftedPalette(1)), picture(4, 1), formats::paletteItem(shiftedPalette(2)), picture(5, 2)});
    ASSERT_EQ(loadPair(pair, true), -1);
    EXPECT_EQ(pictureCount(), 0);
    EXPECT_EQ(PictureStore[0].surface, nullptr);
    ASSERT_EQ(paletteCount(), 2);
    // Pictures take the palette that currentPalette points to, here slot 1, where colour 10 has
    // blue 10 + 2 = 12. The second pass adds slots 2 and 3 but leaves that choice alone; a picture
    // taking the palette stored just before it would show 11 in entry 0.
    currentPalette = nextPalette - 1;

    ASSERT_EQ(loadPair(pair, false), -1);
    ASSERT_EQ(pictureCount(), 3);
    EXPECT_EQ(paletteCount(), 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PictureStore[i].surface->format->palette->colors[10].b, 12) << "entry " << i;
    EXPECT_EQ(PaletteStore[3].colors[10].b, 12);
}

TEST_F(IdxTest, TypesWithoutAReaderStoreNothing) {
    ASSERT_EQ(loadPair(formats::writeIdxDat({formats::unknownItem(9), formats::unknownItem(1), formats::unknownItem(0)})),
              -1);
    EXPECT_EQ(pictureCount(), 0);
    EXPECT_EQ(shadowCount(), 0);
    EXPECT_EQ(paletteCount(), 0);
}

TEST_F(IdxTest, TheDatFileIsTheIndexPathWithDatForItsLastThreeCharacters) {
    const IdxDat pair = formats::writeIdxDat({picture(4, 1)});
    ASSERT_TRUE(formats::writeFile("lower.DAT", pair.dat));
    EXPECT_EQ(load("lower.idx", pair.idx, FILE_IDX), -1);
    EXPECT_EQ(pictureCount(), 2);
    // The replaced characters are upper case, so other.dat is not found for other.idx; this needs
    // a file system that tells case apart.
    ASSERT_TRUE(formats::writeFile("other.dat", pair.dat));
    EXPECT_EQ(load("other.idx", pair.idx, FILE_IDX), 0);
}

TEST_F(IdxTest, DamagedPairs) {
    const IdxDat good = formats::writeIdxDat({picture(4, 1), picture(5, 2), picture(6, 3)});
    const size_t entry2 = formats::IDX_HEADER_SIZE + 2 * formats::IDX_ENTRY_SIZE;
    struct Case {
        const char* name;
        Bytes idx;
        Bytes dat;
        intptr_t result;
        long pictures;
    };
    Bytes typeMismatch = good.idx;
    // Only the index changes here, so its type disagrees with the one in the DAT and the third
    // item fails after two were stored.
    typeMismatch[entry2 + formats::IDX_TYPE_FIELD] = formats::ITEM_PLAYER_COLOUR;
    Bytes offsetPastDat = good.idx;
    offsetPastDat[entry2 + formats::IDX_OFFSET_FIELD + 2] = 0x10;
    Bytes damagedTerminator = good.dat;
    damagedTerminator[good.dat.size() - 1] ^= 1;  // damages the last picture's final terminator
    // A failing third item leaves 2 pictures and no repeat. An index that merely ends early after
    // two entries succeeds with 2 + 1 = 3.
    const Case cases[] = {
        {"as written", good.idx, good.dat, -1, 4},
        {"index type differs from the DAT type word", typeMismatch, good.dat, 0, 2},
        {"offset past the DAT's end", offsetPastDat, good.dat, 0, 2},
        {"failing item", good.idx, damagedTerminator, 0, 2},
        {"DAT cut inside the last item", good.idx, Bytes(good.dat.begin(), good.dat.end() - 5), 0, 2},
        {"index of its header only", Bytes(good.idx.begin(), good.idx.begin() + 4), good.dat, -1, 0},
        {"index shorter than its header", Bytes(good.idx.begin(), good.idx.begin() + 3), good.dat, 0, 0},
        {"index cut inside its first entry", Bytes(good.idx.begin(), good.idx.begin() + 20), good.dat, 0, 0},
        // Cut after two whole entries, or within the skipped bytes of the third: the second repeats.
        {"index cut after two entries", Bytes(good.idx.begin(), good.idx.begin() + long(entry2)), good.dat, -1, 3},
        {"index cut inside the third entry", Bytes(good.idx.begin(), good.idx.begin() + long(entry2) + 10), good.dat,
         -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStores();
        setSlot(PaletteStore[0], testPalette());
        EXPECT_EQ(loadPair({c.idx, c.dat}), c.result);
        EXPECT_EQ(pictureCount(), c.pictures);
        if (!c.result) {
            EXPECT_EQ(PictureStore[c.pictures].surface, nullptr);
        }
    }
    resetStores();
    // Written without loadPair, which would also create the DAT.
    ASSERT_TRUE(formats::writeFile("NODAT.IDX", good.idx));
    EXPECT_EQ(loadGameFile("NODAT.IDX", FILE_IDX, false), 0);
}

}  // namespace
