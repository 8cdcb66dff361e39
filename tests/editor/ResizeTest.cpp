// SPDX-License-Identifier: GPL-3.0-or-later
// Resizing a map on any side: against a reference that moves every vertex by hand and opens
// the result as the editor opens a file, headquarters inside and outside a crop, the sizes and
// parities refused, and a grow undone by the crop back to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "editor/MapDocument.h"
#include "editor/Resize.h"
#include "editor/WholeMapPass.h"
#include "map/MapFile.h"
#include "map/NewMap.h"
#include "data/GameFile.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

using editortest::sameVertices;

namespace {

constexpr uint8_t HQ = 0x80;

// A fixed stream of numbers, so every run builds the same fixture.
struct Stream {
    uint32_t state;
    uint32_t next(uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    }
};

struct Headquarters {
    int player, column, row;
};

// A map of `width` x `height` whose every stored byte varies: textures (some with the harbour
// mark), heights, trees and stones, animals, roads and the bytes the editor carries through;
// headquarters where `hqs` puts them, with the header's records as opening finds them.
std::unique_ptr<MapData> fixtureMap(int width, int height, const std::vector<Headquarters>& hqs, uint32_t seed = 7) {
    std::unique_ptr<MapData> map(createNewMap(width, height, 1, 0x08, 2, 0x05));
    std::strncpy(map->name, "Vorlage", sizeof map->name);
    map->passThroughRecords[3] = {9, 300, 400, 123456};
    static const uint8_t TEXTURES[] = {0x00, 0x01, 0x03, 0x04, 0x05, 0x08, 0x0B, 0x0E, 0x12, 0x48, 0x52, 0x02};
    Stream s{seed};
    for (MapVertex& v : map->vertices) {
        v.rsuTexture = TEXTURES[s.next(sizeof TEXTURES)];
        v.usdTexture = TEXTURES[s.next(sizeof TEXTURES)];
        v.h = uint8_t(s.next(61));
        v.road = uint8_t(s.next(3));
        const uint32_t object = s.next(10);
        v.objectInfo = object < 2 ? 0xC4 : object < 3 ? 0xCC : 0;
        v.objectType = v.objectInfo ? uint8_t(s.next(8)) : 0;
        v.animal = s.next(6) == 0 ? uint8_t(1 + s.next(6)) : 0;
        v.unknown1 = uint8_t(s.next(256));
        v.unknown2 = uint8_t(s.next(256));
        v.unknown3 = uint8_t(s.next(256));
        v.unknown5 = uint8_t(s.next(256));
    }
    for (const Headquarters& hq : hqs) {
        MapVertex& v = map->at(hq.column, hq.row);
        v.objectInfo = HQ;
        v.objectType = uint8_t(hq.player);
    }
    // A record the map's vertices do not back: it moves as any record does.
    map->headquarterX[6] = 3;
    map->headquarterY[6] = 4;
    computeAllPositions(*map);
    MapDocument document;
    document.map = std::move(map);
    document.computeDerivedValues();
    document.scanHeadquarters();
    return std::move(document.map);
}

uint8_t withoutHarbourMark(uint8_t t) { return (t == 0x48 || t == 0x52) ? uint8_t(t - 0x40) : t; }

// The resize done by hand, vertex by vertex, and the result opened from its bytes as the
// editor opens a map file.
std::unique_ptr<MapData> resizedByHand(const MapData& old, ResizeSides s, std::optional<uint8_t> texture) {
    const int w = old.width + s.left + s.right, h = old.height + s.top + s.bottom;
    auto map = std::make_unique<MapData>();
    std::memcpy(map->name, old.name, sizeof map->name);
    std::memcpy(map->author, old.author, sizeof map->author);
    std::copy(std::begin(old.passThroughRecords), std::end(old.passThroughRecords), map->passThroughRecords);
    map->type = old.type;
    map->width = map->headerWidth = uint16_t(w);
    map->height = map->headerHeight = uint16_t(h);
    map->vertices.resize(size_t(w) * h);
    int headquarters = 0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            MapVertex& v = map->at(c, r);
            const int oc = c - s.left, orow = r - s.top;
            if (oc >= 0 && oc < old.width && orow >= 0 && orow < old.height) {
                std::memcpy(fileBytesOf(v), fileBytesOf(old.at(oc, orow)), MAP_VERTEX_FILE_BYTES);
                headquarters += v.objectInfo == HQ;
                continue;
            }
            const MapVertex& near = old.at(std::clamp(oc, 0, old.width - 1), std::clamp(orow, 0, old.height - 1));
            v.h = 10;
            v.rsuTexture = texture ? *texture : withoutHarbourMark(near.rsuTexture);
            v.usdTexture = texture ? *texture : withoutHarbourMark(near.usdTexture);
            v.unknown2 = 7;
        }
    for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) {
        const int x = old.headquarterX[p] + s.left, y = old.headquarterY[p] + s.top;
        const bool inside = old.headquarterX[p] != NO_POSITION && x >= 0 && y >= 0 && x < w && y < h;
        map->headquarterX[p] = inside ? uint16_t(x) : NO_POSITION;
        map->headquarterY[p] = inside ? uint16_t(y) : NO_POSITION;
    }
    map->playerCount = uint8_t(headquarters);
    const std::vector<uint8_t> bytes = encodeMap(*map);
    MapDocument opened;
    opened.map.reset(readMapFile(bytes.data(), bytes.size()));
    computeAllPositions(*opened.map);
    opened.computeDerivedValues();
    opened.scanHeadquarters();
    return std::move(opened.map);
}

std::string describe(ResizeSides s) {
    return "left " + std::to_string(s.left) + ", right " + std::to_string(s.right) + ", top " + std::to_string(s.top) +
           ", bottom " + std::to_string(s.bottom);
}

const std::vector<Headquarters> FIXTURE_HQS = {{0, 20, 18}, {2, 1, 10}, {5, 30, 34}, {9, 38, 0}, {3, 12, 2}};

}  // namespace

// Every vertex lands where the amounts on the left and at the top put it, new ground around
// the old, and the file's bytes, the header and every derived value are those of the map made
// by hand and opened.
TEST(Resize, MovesEveryVertexAsByHand) {
    const std::unique_ptr<MapData> old = fixtureMap(40, 36, FIXTURE_HQS);
    struct Case {
        ResizeSides sides;
        std::optional<uint8_t> texture;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {}},          // nothing changes
        {{5, 7, 4, 6}, {}},          // grows everywhere
        {{-3, -4, -2, -2}, {}},      // crops everywhere
        {{6, -5, -4, 8}, {}},        // grows on two sides, crops on two
        {{-7, 9, 6, -2}, 0x0E},      // the other way round, new ground of one texture
        {{3, 0, 0, 0}, {}},          // each side alone
        {{0, 5, 0, 0}, {}},
        {{0, 0, 2, 0}, {}},
        {{0, 0, 0, 4}, 0x05},
        {{-8, 0, 0, 0}, {}},
        {{0, -8, 0, 0}, {}},
        {{0, 0, -4, 0}, {}},
        {{0, 0, 0, -4}, {}},
        {{1, 0, 0, 0}, {}},          // an odd number of columns on one side
        {{0, 0, 2, -2}, {}},         // the height the same, the land two rows down
        {{-20, 12, -2, 4}, {}},      // a crop past the middle with growth beyond it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.sides));
        ASSERT_EQ("", resizeProblem(old->width, old->height, c.sides, RESIZE_FILE_MAX_SIDE));
        const std::unique_ptr<MapData> resized = resizeMap(*old, c.sides, c.texture);
        ASSERT_NE(nullptr, resized);
        const std::unique_ptr<MapData> expected = resizedByHand(*old, c.sides, c.texture);
        EXPECT_EQ(encodeMap(*expected), encodeMap(*resized));
        EXPECT_TRUE(sameVertices(*expected, *resized));
        EXPECT_EQ(expected->pixelWidth, resized->pixelWidth);
        EXPECT_EQ(expected->pixelHeight, resized->pixelHeight);
    }
}

// A headquarters stays its player's where it stays on the map; one outside a crop goes with
// its vertex, and its record and the player count with it. The losses are told beforehand.
TEST(Resize, HeadquartersInsideAndOutsideACrop) {
    const std::unique_ptr<MapData> old = fixtureMap(40, 36, FIXTURE_HQS);
    ASSERT_EQ(5, old->playerCount);
    struct Case {
        ResizeSides sides;
        std::vector<int> gone;  // players whose headquarters the crop removes
    };
    const Case cases[] = {
        {{-2, 0, 0, 0}, {2}},             // column 1
        {{0, -2, -2, 0}, {9}},            // column 38 and row 0; row 2 stays as row 0
        {{0, 0, 0, -2}, {5}},             // row 34
        {{-2, -2, -4, 0}, {2, 9, 3}},     // columns 1 and 38, rows 0 and 2
        {{4, 4, 4, 4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.sides));
        const std::unique_ptr<MapData> resized = resizeMap(*old, c.sides, std::nullopt);
        ASSERT_NE(nullptr, resized);
        EXPECT_EQ(5 - int(c.gone.size()), resized->playerCount);
        uint16_t hqX[PLAYER_NUMBERS], hqY[PLAYER_NUMBERS];
        EXPECT_EQ(resized->playerCount, findHeadquarters(*resized, hqX, hqY));
        for (const Headquarters& hq : FIXTURE_HQS) {
            const bool gone = std::count(c.gone.begin(), c.gone.end(), hq.player) > 0;
            SCOPED_TRACE("player " + std::to_string(hq.player));
            const uint16_t x = gone ? NO_POSITION : uint16_t(hq.column + c.sides.left);
            const uint16_t y = gone ? NO_POSITION : uint16_t(hq.row + c.sides.top);
            EXPECT_EQ(x, hqX[hq.player]);
            EXPECT_EQ(y, hqY[hq.player]);
            if (hq.player < MAP_PLAYER_SLOTS) {
                EXPECT_EQ(x, resized->headquarterX[hq.player]);
                EXPECT_EQ(y, resized->headquarterY[hq.player]);
            }
            if (!gone) {
                EXPECT_EQ(hq.player, resized->at(x, y).objectType);
            }
        }
        EXPECT_EQ(c.gone.size(), countCropLosses(*old, c.sides).headquarters);
    }
}

// What a crop removes, counted by hand over the vertices outside the new area.
TEST(Resize, CountsWhatACropRemoves) {
    const std::unique_ptr<MapData> old = fixtureMap(40, 36, FIXTURE_HQS);
    const ResizeSides cases[] = {{-3, 0, 0, 0}, {0, -1, -2, -5}, {2, -6, 4, -2}, {5, 5, 2, 2}, {-20, -19, -34, 0}};
    for (const ResizeSides& s : cases) {
        SCOPED_TRACE(describe(s));
        CropLosses expected;
        for (int r = 0; r < old->height; ++r)
            for (int c = 0; c < old->width; ++c) {
                const int nc = c + s.left, nr = r + s.top;
                if (nc >= 0 && nr >= 0 && nc < old->width + s.left + s.right && nr < old->height + s.top + s.bottom)
                    continue;
                const MapVertex& v = old->at(c, r);
                expected.headquarters += v.objectInfo == HQ;
                expected.objects += v.objectInfo != 0 && v.objectInfo != HQ;
                expected.animals += v.animal != 0;
            }
        const CropLosses got = countCropLosses(*old, s);
        EXPECT_EQ(expected.objects, got.objects);
        EXPECT_EQ(expected.animals, got.animals);
        EXPECT_EQ(expected.headquarters, got.headquarters);
    }
    EXPECT_LT(0u, countCropLosses(*old, {-3, 0, 0, 0}).objects);
    EXPECT_LT(0u, countCropLosses(*old, {-3, 0, 0, 0}).animals);
}

// Odd rows sit half a cell to the right: an odd number of rows at the top would shear every
// shape, and an odd height leaves the seam without its odd last row. Sizes stay 32 up to the
// limit asked for.
TEST(Resize, RefusesShearsOddHeightsAndSizesOutOfRange) {
    const std::unique_ptr<MapData> old = fixtureMap(40, 36, {});
    struct Case {
        ResizeSides sides;
        int maxSide;
        const char* says;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, RESIZE_FILE_MAX_SIDE, "top 1: rows come and go at the top in pairs only"},
        {{0, 0, -3, 1}, RESIZE_FILE_MAX_SIDE, "top -3: rows come and go at the top in pairs only"},
        {{0, 0, 0, 1}, RESIZE_FILE_MAX_SIDE, "the map would be 40 x 37 vertices, its height must be even"},
        {{0, 0, 2, -1}, RESIZE_FILE_MAX_SIDE, "the map would be 40 x 37 vertices, its height must be even"},
        {{-5, -4, 0, 0}, RESIZE_FILE_MAX_SIDE, "the map would be 31 x 36 vertices, each side must be 32..65535"},
        {{0, 0, -2, -4}, RESIZE_FILE_MAX_SIDE, "the map would be 40 x 30 vertices, each side must be 32..65535"},
        {{600, 385, 0, 0}, RESIZE_WINDOW_MAX_SIDE, "the map would be 1025 x 36 vertices, each side must be 32..1024"},
        {{0, 0, 0, 65500}, RESIZE_FILE_MAX_SIDE, "the map would be 40 x 65536 vertices, each side must be 32..65535"},
        {{0, 30000, 0, 30000}, RESIZE_FILE_MAX_SIDE, "a map of 30040 x 30036 vertices needs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.sides));
        const std::string problem = resizeProblem(old->width, old->height, c.sides, c.maxSide);
        EXPECT_EQ(0u, problem.find(c.says)) << problem;
        if (c.maxSide == RESIZE_FILE_MAX_SIDE) {
            EXPECT_EQ(nullptr, resizeMap(*old, c.sides, std::nullopt));
        }
    }
    EXPECT_EQ("", resizeProblem(old->width, old->height, {984, 0, 988, 0}, RESIZE_WINDOW_MAX_SIDE));
    EXPECT_EQ("", resizeProblem(old->width, old->height, {-4, -4, -2, -2}, RESIZE_WINDOW_MAX_SIDE));
}

// Growing and cropping the same amounts back gives the map's file byte for byte: the new
// ground goes again, and the old vertices come back with every value they derive.
TEST(Resize, GrowThenCropBackGivesTheOriginalBytes) {
    // Deposits with amounts, which only the resource tools give and a recompute keeps where all
    // their triangles are mining ground. Beside an edge the grown map's new ground takes over
    // from the ground the map wrapped round to, so none lies within two of an edge here.
    std::unique_ptr<MapData> old = fixtureMap(40, 36, FIXTURE_HQS, 11);
    for (int r = 6; r < 14; ++r)
        for (int c = 6; c < 14; ++c) old->at(c, r).rsuTexture = old->at(c, r).usdTexture = 0x0B;
    computeWholeMap(*old, WholeMapPositions::Kept);
    int deposits = 0;
    for (int r = 2; r < old->height - 2; ++r)
        for (int c = 2; c < old->width - 2; ++c) {
            uint8_t& resource = old->at(c, r).resource;
            if (resource == 0x40) resource = uint8_t(++deposits % 2 ? 0x43 : 0x5D);
        }
    ASSERT_LT(10, deposits);
    const std::vector<uint8_t> before = encodeMap(*old);
    const ResizeSides cases[] = {{5, 7, 4, 6}, {1, 0, 0, 0}, {0, 0, 2, 0}, {0, 3, 0, 2}, {30, 30, 30, 30}};
    for (const ResizeSides& s : cases) {
        SCOPED_TRACE(describe(s));
        const std::unique_ptr<MapData> grown = resizeMap(*old, s, std::nullopt);
        ASSERT_NE(nullptr, grown);
        const std::unique_ptr<MapData> back = resizeMap(*grown, {-s.left, -s.right, -s.top, -s.bottom}, std::nullopt);
        ASSERT_NE(nullptr, back);
        EXPECT_EQ(before, encodeMap(*back));
        EXPECT_TRUE(sameVertices(*old, *back));
    }
}

// `tervala-tool resize` writes what resizeMap makes of the opened file, and refuses an odd
// number of rows at the top, a size beyond the file's and a missing argument without writing.
TEST(ResizeTool, WritesTheResizedMapAndRefusesWhatWouldShear) {
    if (std::system(("test -x " + toolPath()).c_str()) != 0) GTEST_SKIP() << "no " << toolPath();
    TemporaryWorkingDir dir;
    const std::unique_ptr<MapData> old = fixtureMap(40, 36, FIXTURE_HQS);
    ASSERT_TRUE(writeMapFile("in.swd", FILE_MAP, old.get()));
    installMapFileReader();
    const std::unique_ptr<MapData> opened(reinterpret_cast<MapData*>(loadGameFile("in.swd", FILE_MAP, false)));
    ASSERT_NE(nullptr, opened);
    struct Case {
        const char* options;
        ResizeSides sides;
        std::optional<uint8_t> texture;
    };
    const Case cases[] = {
        {"--left 3 --right -5 --top -2 --bottom 4", {3, -5, -2, 4}, {}},
        {"--top 4 --texture 14", {0, 0, 4, 0}, 0x0E},
        {"", {0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        std::remove("out.swd");
        ASSERT_EQ(0, runTool(std::string("resize in.swd ") + c.options + " out.swd"));
        const std::unique_ptr<MapData> expected = resizeMap(*opened, c.sides, c.texture);
        ASSERT_NE(nullptr, expected);
        EXPECT_TRUE(encodeMap(*expected) == readBytes("out.swd"));
    }
    struct Refusal {
        const char* arguments;
        int status;
        const char* says;
    };
    const Refusal refusals[] = {
        {"in.swd --top 3 out.swd", 2, "--top 3: must be even"},
        {"in.swd --bottom 1 out.swd", 1, "its height must be even"},
        {"in.swd --left -9 out.swd", 1, "each side must be 32..65535"},
        {"in.swd --right 65530 out.swd", 1, "each side must be 32..65535"},
        {"in.swd --texture 256 out.swd", 2, "--texture 256: must be 0..255"},
        {"in.swd --left out.swd", 2, "--left out.swd: must be"},
        {"in.swd", 2, ""},
        {"missing.swd out.swd", 1, "missing.swd"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.arguments);
        std::remove("out.swd");
        std::vector<std::string> arguments = {"resize"};
        for (const char* at = r.arguments; *at;) {
            const char* end = std::strchr(at, ' ');
            arguments.emplace_back(at, end ? end : at + std::strlen(at));
            at = end ? end + 1 : at + std::strlen(at);
        }
        const ToolRun run = runToolCapturing(arguments);
        EXPECT_EQ(r.status, run.status);
        EXPECT_NE(std::string::npos, run.errors.find(r.says)) << run.errors;
        EXPECT_TRUE(readBytes("out.swd").empty()) << "a refused resize wrote its output";
    }
}
