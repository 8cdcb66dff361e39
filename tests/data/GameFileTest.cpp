// SPDX-License-Identifier: GPL-3.0-or-later
// The loader entry: refusals, type dispatch, the map reader hook, GOU shading tables, and
// damaged files cut at every length.
#include <algorithm>
#include <cstring>

#include "DataFixture.h"

using namespace datatest;
using formats::Bytes;

namespace {

// Runs loadGameFile on small files written to disk, then checks both its return value and the
// global stores, cursors and shading tables it leaves behind. A refusal gives 0, a load into the
// stores or tables gives -1, and a map load gives the pointer from the map reader as an integer.
// Because that state is global, the tests put back each cursor and hook they change, and the loops
// over cut files reset the stores before each load.
class GameFileTest : public LoaderTest {};

TEST_F(GameFileTest, RefusesWithoutPathFileOrCursors) {
    const Bytes lst = formats::writeLst({formats::paletteItem(testPalette())});
    ASSERT_TRUE(formats::writeFile("A.LST", lst));
    EXPECT_EQ(loadGameFile(nullptr, FILE_LST, false), 0);
    EXPECT_EQ(loadGameFile("MISSING.LST", FILE_LST, false), 0);
    // Only one cursor is null at a time, so each refusal is down to that cursor. The archive holds
    // nothing but a palette, yet a null picture or shadow cursor still refuses it.
    PictureEntry** pictureCursors[] = {&nextPicture, &nextShadow};
    for (PictureEntry** cursor : pictureCursors) {
        PictureEntry* kept = *cursor;
        *cursor = nullptr;
        EXPECT_EQ(loadGameFile("A.LST", FILE_LST, false), 0);
        *cursor = kept;
    }
    PaletteSlot** paletteCursors[] = {&nextPalette, &currentPalette};
    for (PaletteSlot** cursor : paletteCursors) {
        PaletteSlot* kept = *cursor;
        *cursor = nullptr;
        EXPECT_EQ(loadGameFile("A.LST", FILE_LST, false), 0);
        *cursor = kept;
    }
    EXPECT_EQ(paletteCount(), 0);
    // The same file now loads, which shows that the null cursors caused the refusals above and
    // that each was put back.
    EXPECT_EQ(loadGameFile("A.LST", FILE_LST, false), -1);
    EXPECT_EQ(paletteCount(), 1);
}

TEST_F(GameFileTest, TypeCodesWithoutAReaderGiveZero) {
    ASSERT_TRUE(formats::writeFile("A.LST", formats::writeLst({formats::paletteItem(testPalette())})));
    // The file is a valid LST, so a 0 here comes from the type code and not from the contents.
    for (int type : {1, 8, 9, -1, 100}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(loadGameFile("A.LST", type, false), 0);
    }
    EXPECT_EQ(paletteCount(), 0);
}

// Keeps a copy of what the reader was given. Its address doubles as the fake map result, which is
// only compared and must not be used as a MapData.
Bytes seenBytes;
MapData* fakeMapReader(const uint8_t* data, size_t size) {
    seenBytes.assign(data, data + size);
    // The 5-byte MAP.SWD gets a pointer, the 2-byte TINY.SWD a null, so one reader covers both
    // outcomes.
    return size > 2 ? reinterpret_cast<MapData*>(&seenBytes) : nullptr;
}

TEST_F(GameFileTest, MapTypesReturnWhatTheMapReaderHookGives) {
    const Bytes file = {'W', 'O', 'R', 'L', 'D'};
    ASSERT_TRUE(formats::writeFile("MAP.SWD", file));
    ASSERT_TRUE(formats::writeFile("TINY.SWD", {1, 2}));
    setMapFileReader(nullptr);
    EXPECT_EQ(loadGameFile("MAP.SWD", FILE_MAP, false), 0);
    setMapFileReader(fakeMapReader);
    for (int type : {FILE_MAP, FILE_MAP_QUICK}) {
        SCOPED_TRACE(type);
        // Emptied so that the second type cannot pass on bytes left by the first.
        seenBytes.clear();
        EXPECT_EQ(loadGameFile("MAP.SWD", type, false), reinterpret_cast<intptr_t>(&seenBytes));
        EXPECT_EQ(seenBytes, file);
        EXPECT_EQ(loadGameFile("TINY.SWD", type, false), 0);
    }
    setMapFileReader(nullptr);
}

std::vector<uint8_t> tableBytes(int seed) {
    std::vector<uint8_t> t(formats::GOU_TABLE_SIZE);
    // The seed shifts each byte, so tables with different seeds differ at every index: byte 1 is 7
    // for seed 0 and 9 for seed 2.
    for (size_t i = 0; i < t.size(); ++i) t[i] = uint8_t(i * 7 + seed);
    return t;
}

TEST_F(GameFileTest, ShadingTablesFillInLoadOrderUpToThree) {
    for (int t = 0; t < 3; ++t) {
        const std::string name = "GOU" + std::to_string(5 + t) + ".DAT";
        ASSERT_EQ(load(name, formats::writeGou(tableBytes(t)), FILE_GOU), -1) << name;
    }
    EXPECT_EQ(shadingTableCount, 3);
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(shadingTables[t].rows[0][1], uint8_t(7 + t)) << "table " << t;
        // The last cell is byte 255 * 256 + 255 = 65535, which wraps to 249 + t in eight bits.
        EXPECT_EQ(shadingTables[t].rows[255][255], uint8_t(65535 * 7 + t)) << "table " << t;
    }
    EXPECT_EQ(load("GOU8.DAT", formats::writeGou(tableBytes(9)), FILE_GOU), 0);
    EXPECT_EQ(shadingTableCount, 3);
    // Seed 9 would have put 16 here; 9 is 7 + 2, so the third table is untouched by the refused
    // fourth.
    EXPECT_EQ(shadingTables[2].rows[0][1], 9);
}

TEST_F(GameFileTest, ShortShadingTableStillCounts) {
    std::vector<uint8_t> shortTable = tableBytes(1);
    // 300 bytes fill row 0 (256) and 44 cells of row 1, so the last byte read lands in rows[1][43]
    // and the cells after it stay 0.
    shortTable.resize(300);
    ASSERT_EQ(load("GOU5.DAT", formats::writeGou(shortTable), FILE_GOU), -1);
    // An empty file also takes up a table, all of it zero.
    ASSERT_EQ(load("GOU6.DAT", Bytes(), FILE_GOU), -1);
    EXPECT_EQ(shadingTableCount, 2);
    EXPECT_EQ(shadingTables[0].rows[1][43], uint8_t(299 * 7 + 1));
    EXPECT_EQ(shadingTables[0].rows[1][44], 0);
    EXPECT_EQ(shadingTables[1].rows[0][0], 0);
}

// Files cut at every length below their size: no read or write outside a buffer (the
// sanitizers watch), no cursor outside its store, and a failure wherever the cut does not
// fall on an entry boundary.
TEST_F(GameFileTest, FilesCutAtEveryLength) {
    std::vector<formats::Picture> glyphs(formats::FONT_GLYPH_COUNT, patternPicture(2, 2, 1, 0, 3));
    const std::vector<formats::Item> items = {
        formats::rleItem(patternPicture(5, 3, 1, 0, 3), 0),
        formats::playerColourItem(patternPicture(4, 2, 2, 0, 3), 0),
        formats::shadowItem(patternPicture(4, 2, 3, 0, 3), 0),
        formats::rawItem(patternPicture(3, 2, 4)),
        formats::paletteItem(testPalette()),
    };
    // Where an LST may end: after its header and after each whole entry.
    auto boundaries = [](const std::vector<formats::Item>& lst) {
        std::vector<size_t> ends = {6};
        // Writing the first i + 1 items alone gives the offset where entry i ends in the full
        // archive.
        for (size_t i = 0; i < lst.size(); ++i)
            ends.push_back(formats::writeLst(std::vector<formats::Item>(lst.begin(), lst.begin() + long(i) + 1)).size());
        return ends;
    };
    // The font is cut in palette-only passes, which step over its 805 pictures.
    const std::vector<formats::Item> font = {formats::paletteItem(testPalette()), formats::fontItem(glyphs, 0)};
    const formats::IdxDat pair = formats::writeIdxDat(items);
    const Bytes lbm = formats::writeLbm(patternPicture(6, 4, 1), testPalette(), {formats::LbmCompression::ByteRun1, {}});
    const Bytes lbmRaw = formats::writeLbm(patternPicture(6, 4, 1), testPalette());
    struct Case {
        const char* name;
        Bytes whole;
        int type;
        bool paletteOnly;
        // The cut sizes that must still load; with an empty list every cut must fail.
        std::vector<size_t> loadingCuts;
    };
    const Case cases[] = {
        {"LST", formats::writeLst(items), FILE_LST, false, boundaries(items)},
        {"LST, palette-only", formats::writeLst(items), FILE_LST, true, boundaries(items)},
        {"font LST, palette-only", formats::writeLst(font), FILE_LST, true, boundaries(font)},
        {"ByteRun1 LBM", lbm, FILE_LBM, false, {}},
        {"uncompressed LBM", lbmRaw, FILE_LBM, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t size = 0; size < c.whole.size(); ++size) {
            resetStores();
            setSlot(PaletteStore[0], testPalette());
            // A cut at 6 leaves just the header and loads as an empty archive, while 5 or 7 must
            // fail.
            const bool loads = std::find(c.loadingCuts.begin(), c.loadingCuts.end(), size) != c.loadingCuts.end();
            ASSERT_EQ(load("CUT", Bytes(c.whole.begin(), c.whole.begin() + long(size)), c.type, c.paletteOnly), loads ? -1 : 0)
                << "cut at " << size;
        }
    }
    // A DAT cut anywhere inside its items fails the archive.
    ASSERT_TRUE(formats::writeFile("CUT.IDX", pair.idx));
    // The index stays whole while the DAT shrinks, so even a cut between two items leaves an entry
    // without its data.
    for (size_t size = 0; size < pair.dat.size(); ++size) {
        resetStores();
        setSlot(PaletteStore[0], testPalette());
        ASSERT_TRUE(formats::writeFile("CUT.DAT", Bytes(pair.dat.begin(), pair.dat.begin() + long(size))));
        ASSERT_EQ(loadGameFile("CUT.IDX", FILE_IDX, false), 0) << "DAT cut at " << size;
        // Only the upper bound is checked, so pictures stored before the failure are allowed.
        ASSERT_LE(pictureCount(), PICTURE_CAPACITY);
    }
}

}  // namespace
