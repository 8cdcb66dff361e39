// SPDX-License-Identifier: GPL-3.0-or-later
// Maps as wide or high as a map file can state (65535 vertices): positions, the model's
// columns and rows, the summary and the derived bytes are those of a narrow map with the same
// content, repeated.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "map/MapData.h"
#include "editor/MapEditorView.h"
#include "map/MapFile.h"
#include "map/MapSummary.h"
#include "map/NewMap.h"
#include "support/TempFolder.h"
#include "support/AppHarness.h"

namespace {

// One size under test and the small map whose content it repeats. The periods divide the sides
// exactly: 40000 columns hold 1000 copies of 40, and 65535 hold 4369 copies of 15, so the wrap at
// the edges meets the same neighbours in both maps.
struct WideCase {
    int width, height;
    int periodX, periodY;  // the narrow map the wide one repeats
};
// Periods divide the sides; a period of rows is even, so that rows keep their parity.
const WideCase CASES[] = {{40000, 2, 40, 2}, {2, 40000, 2, 40}, {65535, 1, 15, 1}};

// Slopes, mixed textures, trees and a mining mountain, repeating with the period.
void fill(MapData& m, int periodX, int periodY) {
    // The divisions give a vertex's two textures different rhythms: along row 0 the first changes
    // after two columns, the second after three.
    const uint8_t textures[] = {0x08, 0x01, 0x05, 0x03, 0x09, 0x0B, 0x02, 0x0E};
    for (int r = 0; r < m.height; ++r)
        for (int c = 0; c < m.width; ++c) {
            const int x = c % periodX, y = r % periodY;
            MapVertex& v = m.at(c, r);
            // Heights run from 10 to 16; column 1, row 1 gives 10 + 8 % 7 = 11.
            v.h = uint8_t(10 + (x * 3 + y * 5) % 7);
            v.rsuTexture = textures[(x / 2 + y) % 8];
            v.usdTexture = textures[(x / 3 + 2 * y) % 8];
            v.objectInfo = (x * 7 + y) % 11 == 3 ? 0xC4 : 0;
            v.resource = (x + y) % 5 == 0 ? 0x43 : 0;
        }
}

// Takes encoded bytes through the reader, then the derived values and the headquarters scan.
// Returns null when the reader gives no map, so callers check the result before use.
std::unique_ptr<MapData> openedMap(const std::vector<uint8_t>& bytes) {
    MapEditorView view;
    view.map.reset(readMapFile(bytes.data(), bytes.size()));
    if (!view.map) return nullptr;
    view.computeDerivedValues();
    view.scanHeadquarters();
    // The view is local, so the map is moved out of it; otherwise it would be destroyed with the
    // view.
    return std::move(view.map);
}

// Runs the tool through the shell and collects its standard output. A pipe that cannot be opened
// gives an empty string, and the exit status is not looked at.
std::string toolOutput(const std::string& arguments) {
    std::string out;
    std::FILE* pipe = popen((toolPath() + " " + arguments).c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

}  // namespace

// The last vertex has the highest indices, 39999 or 65534, which a signed 16-bit number would turn
// negative. The same encoded bytes go to the reader, the summary and the command-line tool, and
// each must report that position.
TEST(WideMaps, HeadquartersAtTheFarEndKeepTheirTruePositions) {
    TempFolder dir;
    for (const WideCase& wide : CASES) {
        const int w = wide.width, h = wide.height;
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        std::unique_ptr<MapData> made(createNewMap(w, h, 0, 8, 0, 8));
        ASSERT_TRUE(made);
        MapVertex& last = made->at(w - 1, h - 1);
        last.objectInfo = 0x80;
        last.objectType = 1;
        const std::vector<uint8_t> bytes = encodeMap(*made);

        MapEditorView view;
        view.map.reset(readMapFile(bytes.data(), bytes.size()));
        ASSERT_TRUE(view.map);
        EXPECT_EQ(w - 1, view.map->at(w - 1, h - 1).column);
        EXPECT_EQ(h - 1, view.map->at(w - 1, h - 1).row);
        view.scanHeadquarters();
        EXPECT_EQ(w - 1, view.hqX[1]);
        EXPECT_EQ(h - 1, view.hqY[1]);
        EXPECT_EQ(w - 1, view.map->headquarterX[1]);

        MapSummary summary;
        ASSERT_TRUE(summarizeMapFile(bytes.data(), bytes.size(), summary));
        ASSERT_EQ(1u, summary.headquarters.size());
        EXPECT_EQ(uint32_t(w - 1), summary.headquarters[0].column);
        EXPECT_EQ(uint32_t(h - 1), summary.headquarters[0].row);

        // Without an executable tool just this last part is left out; the checks above have
        // already run for the size.
        if (std::system(("test -x " + toolPath()).c_str()) != 0) continue;
        const std::string path = dir / "wide.swd";
        ASSERT_TRUE(writeMapFileBytes(path.c_str(), bytes));
        const std::string expected =
            "  player 1: headquarters at " + std::to_string(w - 1) + "," + std::to_string(h - 1) + "\n";
        // The streamed message is evaluated on failure alone, so the tool normally runs once.
        EXPECT_NE(std::string::npos, toolOutput("info " + path).find(expected)) << toolOutput("info " + path);
    }
}

// What opening derives (build help, shading, resources, light) and a save writes.
TEST(WideMaps, OpenedAndSavedAsTheirNarrowEquivalentRepeated) {
    for (const WideCase& wide : CASES) {
        SCOPED_TRACE(std::to_string(wide.width) + " x " + std::to_string(wide.height));
        std::unique_ptr<MapData> wideMap(createNewMap(wide.width, wide.height, 0, 8, 0, 8));
        std::unique_ptr<MapData> narrowMap(createNewMap(wide.periodX, wide.periodY, 0, 8, 0, 8));
        ASSERT_TRUE(wideMap && narrowMap);
        fill(*wideMap, wide.periodX, wide.periodY);
        fill(*narrowMap, wide.periodX, wide.periodY);
        const std::unique_ptr<MapData> a = openedMap(encodeMap(*wideMap)), b = openedMap(encodeMap(*narrowMap));
        ASSERT_TRUE(a && b);
        const std::vector<uint8_t> saved = encodeMap(*a), narrow = encodeMap(*b);
        const size_t count = size_t(wide.width) * wide.height, narrowCount = size_t(wide.periodX) * wide.periodY;
        int shown = 0;
        // The counter is shared by the byte and light checks and caps the messages at five, since
        // one wrong column pattern could otherwise report thousands of vertices.
        for (int block = 0; block < MAP_BLOCK_COUNT && shown < 5; ++block)
            for (int r = 0; r < wide.height; ++r)
                for (int c = 0; c < wide.width; ++c) {
                    const size_t k = size_t(r) * wide.width + c;
                    // Folds the position back into the narrow map: column 41, row 1 of the 40000 x
                    // 2 map has k = 40041 and n = 40 + 1 = 41.
                    const size_t n = size_t(r % wide.periodY) * wide.periodX + size_t(c % wide.periodX);
                    // Where a block starts depends on the vertex count, so each file needs its own
                    // offset.
                    const uint8_t got = saved[mapBlockOffset(count, block) + k];
                    const uint8_t want = narrow[mapBlockOffset(narrowCount, block) + n];
                    if (got != want && shown++ < 5)
                        ADD_FAILURE() << "block " << block + 1 << " at " << c << "," << r << ": " << int(got)
                                      << ", narrow map " << int(want);
                    // Light is compared in memory, once per vertex, during the first block's pass.
                    const MapVertex& v = a->at(c, r);
                    const MapVertex& u = b->at(c % wide.periodX, r % wide.periodY);
                    // The seam columns and rows of the narrow map see their neighbours through
                    // the wrap as the wide map sees its own.
                    if (block == 0 && v.i != u.i && shown++ < 5)
                        ADD_FAILURE() << "light at " << c << "," << r << ": " << v.i << ", narrow map " << u.i;
                }
    }
}
