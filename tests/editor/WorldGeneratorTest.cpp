// SPDX-License-Identifier: GPL-3.0-or-later
// The world generator's promises, each map judged by the map check: over a table of sizes,
// player counts, shares, deposits, landscapes and symmetries every player reaches every other,
// the headquarters agree with their records, every player has the minimum of each figure and a
// fair share of the best (his twin's figures exactly, with a symmetry), the nearest neighbours
// lie at even walking distances; the same parameters give the same bytes (pinned by CRC-32),
// which opening the map and saving it again keeps; what the generator refuses is what it does
// not offer.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/MapDocument.h"
#include "editor/WorldGenerator.h"
#include "map/MapFile.h"
#include "map/RowBands.h"

namespace {

std::string describe(const GeneratorParams& p) {
    static const char* const SYMMETRY[] = {"none", "mirror", "turn"};
    return "seed " + std::to_string(p.seed) + " " + std::to_string(p.width) + "x" + std::to_string(p.height) +
           " players " + std::to_string(p.players) + " water " + std::to_string(p.water) + " mountains " +
           std::to_string(p.mountains) + " forest " + std::to_string(p.forest) + " deposits " +
           std::to_string(int(p.deposits)) + " type " + std::to_string(p.type) + " symmetry " +
           SYMMETRY[int(p.symmetry)];
}

// The parameters of a row of a table; the rest as the generator's defaults.
GeneratorParams made(uint32_t seed, int width, int height, int players, WorldSymmetry symmetry) {
    GeneratorParams p;
    p.seed = seed;
    p.width = width;
    p.height = height;
    p.players = players;
    p.symmetry = symmetry;
    return p;
}

uint32_t fileCrc(const MapData& map) {
    const std::vector<uint8_t> bytes = encodeMap(map);
    return uint32_t(crc32(0, bytes.data(), uInt(bytes.size())));
}

}  // namespace

// Every row is made for several seeds; the extremes of every setting are among them, the
// smallest size for each player count, the shares all at 0 and all at 80, and every symmetry on
// both orientations of a map.
TEST(WorldGenerator, EveryOfferedSettingKeepsThePromises) {
    struct Row {
        int width, height, players, water, mountains, forest;
        DepositRichness deposits;
        int type;
        WorldSymmetry symmetry;
        bool animals;
    };
    using D = DepositRichness;
    using S = WorldSymmetry;
    const Row rows[] = {
        {32, 32, 1, 20, 15, 30, D::Normal, 0, S::None, true},
        {32, 32, 0, 40, 40, 40, D::Rich, 1, S::Mirrored, true},
        {32, 1024, 1, 80, 80, 80, D::Sparse, 2, S::None, false},
        {64, 64, 2, 20, 15, 30, D::Normal, 0, S::None, true},
        {64, 64, 2, 0, 0, 0, D::Sparse, 1, S::Mirrored, true},
        {64, 76, 2, 80, 80, 80, D::Rich, 2, S::Turned, true},
        {96, 96, 3, 50, 20, 60, D::Normal, 1, S::None, true},
        {96, 96, 4, 80, 80, 80, D::Sparse, 0, S::Mirrored, false},
        {96, 160, 4, 30, 60, 10, D::Rich, 2, S::Turned, true},
        {128, 128, 5, 20, 15, 30, D::Normal, 0, S::None, true},
        {128, 128, 6, 70, 30, 50, D::Sparse, 2, S::Mirrored, true},
        {140, 128, 6, 10, 70, 80, D::Rich, 1, S::Turned, true},
        {128, 128, 7, 80, 80, 80, D::Rich, 0, S::None, true},
        {256, 128, 7, 40, 40, 40, D::Normal, 1, S::None, true},
        {128, 256, 4, 60, 10, 20, D::Normal, 0, S::Mirrored, true},
    };
    for (const Row& row : rows)
        for (uint32_t seed : {1u, 0xC0FFEEu, 0xFFFFFFFFu}) {
            GeneratorParams p = made(seed, row.width, row.height, row.players, row.symmetry);
            p.water = row.water;
            p.mountains = row.mountains;
            p.forest = row.forest;
            p.deposits = row.deposits;
            p.type = row.type;
            p.animals = row.animals;
            SCOPED_TRACE(describe(p));
            ASSERT_EQ(ParamsFault::None, paramsFault(p));
            GeneratorNotes notes;
            const std::unique_ptr<MapData> map = generateWorld(p, &notes);
            ASSERT_TRUE(map);
            EXPECT_EQ(row.width, int(map->width));
            EXPECT_EQ(row.height, int(map->height));
            EXPECT_EQ(row.type, int(map->type));
            for (const std::string& line : notes.lines) ADD_FAILURE() << "note: " << line;
            for (const std::string& clause : brokenPromises(p, *map)) ADD_FAILURE() << clause;
            if (!row.animals) {
                EXPECT_TRUE(std::none_of(map->vertices.begin(), map->vertices.end(),
                                         [](const MapVertex& v) { return v.animal != 0; }));
            }
        }
}

// The bytes of a few seeds, pinned: any change to them must raise GENERATOR_REVISION and pin
// the new ones. Made twice, a map is the same; another seed makes another map; opened as the
// editor opens it and saved again, it is the same file.
TEST(WorldGenerator, TheSameParametersGiveTheSameBytes) {
    ASSERT_EQ(1, GENERATOR_REVISION) << "pin the new revision's files below";
    struct Pin {
        uint32_t seed;
        int width, height, players;
        WorldSymmetry symmetry;
        uint32_t crc;
    };
    const Pin pins[] = {
        {1, 64, 64, 2, WorldSymmetry::None, 0x79BF66BB},
        {2027, 128, 128, 7, WorldSymmetry::None, 0xAB0B64BF},
        {0xDEADBEEF, 96, 96, 4, WorldSymmetry::Turned, 0xF45C29FD},
        {42, 256, 256, 6, WorldSymmetry::Mirrored, 0x4E520818},
    };
    for (const Pin& pin : pins) {
        GeneratorParams p = made(pin.seed, pin.width, pin.height, pin.players, pin.symmetry);
        SCOPED_TRACE(describe(p));
        const std::unique_ptr<MapData> map = generateWorld(p), again = generateWorld(p);
        ASSERT_TRUE(map && again);
        EXPECT_EQ(pin.crc, fileCrc(*map)) << std::hex << fileCrc(*map);
        const std::vector<uint8_t> bytes = encodeMap(*map);
        EXPECT_TRUE(bytes == encodeMap(*again));

        p.seed = pin.seed + 1;
        const std::unique_ptr<MapData> other = generateWorld(p);
        ASSERT_TRUE(other);
        EXPECT_FALSE(bytes == encodeMap(*other));

        MapDocument document;
        document.map.reset(readMapFile(bytes.data(), bytes.size()));
        ASSERT_TRUE(document.map);
        document.computeDerivedValues();
        document.scanHeadquarters();
        EXPECT_TRUE(bytes == encodeMap(*document.map)) << "a refresh changed the file";
    }
}

// Every pass on the calling thread alone, or every pass split into bands on the pool whatever
// the map's size: the same bytes.
TEST(WorldGenerator, TheBytesDoNotDependOnTheThreads) {
    const GeneratorParams p = made(77, 256, 192, 6, WorldSymmetry::Turned);
    std::vector<uint8_t> bytes[2];
    for (BandMode mode : {BandMode::Single, BandMode::Threaded}) {
        for (int cost = 0; cost < PASS_COSTS; ++cost) setBandModeForBench(PassCost(cost), mode);
        const std::unique_ptr<MapData> map = generateWorld(p);
        ASSERT_TRUE(map);
        bytes[mode == BandMode::Threaded] = encodeMap(*map);
    }
    for (int cost = 0; cost < PASS_COSTS; ++cost) setBandModeForBench(PassCost(cost), BandMode::Measured);
    EXPECT_TRUE(bytes[0] == bytes[1]);
}

// A player count is offered from the smallest size that holds it, symmetry for even counts,
// the shares up to 80 %, the sides world creation makes; the rest is refused without a map.
TEST(WorldGenerator, RefusesWhatItDoesNotOfferAndNothingElse) {
    const int smallest[GENERATOR_MAX_PLAYERS + 1] = {32, 32, 64, 96, 96, 128, 128, 128};
    for (int players = 0; players <= GENERATOR_MAX_PLAYERS; ++players) {
        SCOPED_TRACE(players);
        EXPECT_EQ(smallest[players], smallestSizeFor(players));
        EXPECT_EQ(players % 2 == 0, symmetryOffered(players));
    }
    EXPECT_EQ(0, smallestSizeFor(8));
    struct Case {
        int width, height, players, water;
        WorldSymmetry symmetry;
        ParamsFault fault;
    };
    const Case cases[] = {
        {64, 64, 2, 20, WorldSymmetry::None, ParamsFault::None},
        {62, 64, 2, 20, WorldSymmetry::None, ParamsFault::PlayersForSize},
        {64, 62, 2, 20, WorldSymmetry::None, ParamsFault::PlayersForSize},
        {124, 1024, 7, 20, WorldSymmetry::None, ParamsFault::PlayersForSize},
        {128, 128, 8, 20, WorldSymmetry::None, ParamsFault::Players},
        {128, 128, -1, 20, WorldSymmetry::None, ParamsFault::Players},
        {96, 96, 3, 20, WorldSymmetry::Mirrored, ParamsFault::Symmetry},
        {32, 32, 1, 20, WorldSymmetry::Turned, ParamsFault::Symmetry},
        {64, 64, 2, 81, WorldSymmetry::None, ParamsFault::Share},
        {64, 64, 2, -1, WorldSymmetry::None, ParamsFault::Share},
        {30, 64, 1, 20, WorldSymmetry::None, ParamsFault::Size},
        {1026, 64, 1, 20, WorldSymmetry::None, ParamsFault::Size},
        {65, 64, 1, 20, WorldSymmetry::None, ParamsFault::Size},
    };
    for (const Case& c : cases) {
        GeneratorParams p = made(1, c.width, c.height, c.players, c.symmetry);
        p.water = c.water;
        SCOPED_TRACE(describe(p));
        EXPECT_EQ(int(c.fault), int(paramsFault(p)));
        if (c.fault != ParamsFault::None) {
            EXPECT_FALSE(generateWorld(p));
        }
    }
}
