// SPDX-License-Identifier: GPL-3.0-or-later
// The sample maps a new user finds in WORLDS/: readable, consistent and playable.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "datakit/SampleMaps.h"
#include "map/MapData.h"
#include "editor/MapEditorView.h"
#include "map/MapFile.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace {

// Generates the sample maps once for the whole suite and checks them against a table of expected
// type, size and player count. Each file is read back, inspected for variety and valid
// headquarters, then passed through the editor's computations and saved again, which must
// reproduce it byte for byte. A second generation into another folder must give identical files.
struct Expected {
    const char* file;
    int type;
    int width, height;
    int players;
};
const Expected SAMPLES[] = {
    {"insel.swd", 0, 64, 64, 4},
    {"winter.swd", 2, 80, 64, 3},
    {"canyon.swd", 1, 72, 60, 2},
    {"kontinent.swd", 0, 256, 256, 7},
};

class SampleMaps : public testing::Test {
protected:
    // Runs once before the first test, as generating the maps is shared work. Success is kept in a
    // flag that each test asserts before touching the files.
    static void SetUpTestSuite() {
        dir = new TempFolder;
        written = writeSampleMaps(dir->path());
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // Static because the suite-level functions have no fixture object; the folder must be deleted
    // by hand after the last test.
    static TempFolder* dir;
    static bool written;
};
TempFolder* SampleMaps::dir = nullptr;
bool SampleMaps::written = false;

TEST_F(SampleMaps, EveryMapIsPlayableAndHoldsWhatTheEditorWouldCompute) {
    ASSERT_TRUE(written);
    for (const Expected& e : SAMPLES) {
        SCOPED_TRACE(e.file);
        const std::vector<uint8_t> bytes = readBytes(*dir / e.file);
        ASSERT_EQ(bytes.size(), mapFileSize(e.width, e.height));
        std::unique_ptr<MapData> map(readMapFile(bytes.data(), bytes.size()));
        ASSERT_TRUE(map);
        EXPECT_EQ(map->type, e.type);
        EXPECT_EQ(map->width, e.width);
        EXPECT_EQ(map->height, e.height);
        EXPECT_EQ(map->playerCount, e.players);

        int trees = 0, objects = 0, deposits = 0;
        std::set<int> textures;
        std::set<int> heights;
        for (const MapVertex& v : map->vertices) {
            // Each comparison adds 0 or 1 to the counter.
            trees += v.objectInfo == 0xC4 || v.objectInfo == 0xC5;
            objects += v.objectInfo == 0xC8 || v.objectInfo == 0xCC || v.objectInfo == 0xCD;
            deposits += v.resource >= 0x41 && v.resource <= 0x5F;
            textures.insert(v.rsuTexture);
            heights.insert(v.h);
        }
        // Scales with the area: a 64x64 map has 4096 / 50 = 81 in whole numbers, so at least 82
        // trees are needed.
        EXPECT_GT(trees, e.width * e.height / 50);
        EXPECT_GT(objects, 0);
        EXPECT_GT(deposits, 0);
        EXPECT_GE(textures.size(), 6u);
        EXPECT_GE(heights.size(), 10u) << "the landscape has relief";

        for (int p = 0; p < e.players; ++p) {
            SCOPED_TRACE(testing::Message() << "player " << p);
            // Must stop here on failure, since NO_POSITION is no valid coordinate for the lookup
            // that follows.
            ASSERT_NE(map->headquarterX[p], NO_POSITION);
            const MapVertex& hq = map->at(map->headquarterX[p], map->headquarterY[p]);
            EXPECT_EQ(hq.objectInfo, 0x80);
            EXPECT_EQ(hq.objectType, p);
            EXPECT_EQ(hq.build, 4) << "a headquarters stands where a large building may";
        }
        // Slots after the last player must be marked unused. With seven players there are none
        // left and the loop does nothing.
        for (int p = e.players; p < MAP_PLAYER_SLOTS; ++p) EXPECT_EQ(map->headquarterX[p], NO_POSITION);

        // Opening the map in the editor recomputes its derived bytes: they must not change.
        MapEditorView view;
        // The view takes over the map, so `map` is empty from here on and everything below goes
        // through view.map.
        view.map = std::move(map);
        view.computeDerivedValues();
        view.scanHeadquarters();
        const std::string again = *dir / "again.swd";
        ASSERT_TRUE(writeMapFile(again.c_str(), 5, view.map.get()));
        // Compares with EXPECT_TRUE so that a failure does not print both files in full.
        EXPECT_TRUE(readBytes(again) == bytes) << "derived data differs from what opening computes";
    }
}

TEST_F(SampleMaps, SameBytesOnEveryRun) {
    ASSERT_TRUE(written);
    // A separate folder keeps the first set intact for the comparison.
    TempFolder second;
    ASSERT_TRUE(writeSampleMaps(second.path()));
    for (const Expected& e : SAMPLES)
        EXPECT_TRUE(readBytes(*dir / e.file) == readBytes(second / e.file)) << e.file;
}

}  // namespace
