// SPDX-License-Identifier: GPL-3.0-or-later
// The map check on small hand-made maps: meadow worlds with headquarters placed by hand, an
// island cut off by water, records that disagree with the vertices, a deposit one player
// alone has. Derived bytes are computed as opening does, then changed by hand where a fault
// needs them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "map/MapCheck.h"
#include "map/MapData.h"
#include "support/CheckFixtures.h"

namespace {

using namespace checkfixture;

// Matches on kind, fault and player together and ignores where the problem points, its figure and
// the other player. Problems that concern no headquarters record are looked up with
// HeadquartersFault::None, as the island test does.
bool has(const MapCheckReport& report, ProblemKind kind, HeadquartersFault fault, int player) {
    for (const MapProblem& p : report.problems)
        if (p.kind == kind && p.fault == fault && p.player == player) return true;
    return false;
}

// One line per problem with the enums as plain numbers, streamed into failed expectations so that
// an unexpected report can be read from the test log. A report without problems gives an empty
// string.
std::string describe(const MapCheckReport& report) {
    std::string out;
    for (const MapProblem& p : report.problems)
        out += "kind " + std::to_string(int(p.kind)) + " fault " + std::to_string(int(p.fault)) + " player " +
               std::to_string(p.player) + " other " + std::to_string(p.other) + " figure " + std::to_string(p.figure) +
               " at " + std::to_string(p.x) + "," + std::to_string(p.y) + "\n";
    return out;
}

}  // namespace

TEST(MapCheck, TwoPlayersFarApartOnMeadowAreFairAndReachEachOther) {
    // The two headquarters lie 32 rows and 32 columns apart, so their 16-step surroundings share
    // no vertex and neither player's figures eat into the other's.
    auto map = meadow({{0, 10, 10}, {1, 42, 42}});
    derive(*map);
    const MapCheckReport report = checkMap(*map);
    EXPECT_TRUE(report.ok()) << describe(report);
    ASSERT_EQ(2u, report.players.size());
    for (int figure = 0; figure < CHECK_FIGURES; ++figure)
        EXPECT_EQ(report.players[0].figures[figure], report.players[1].figures[figure]) << "figure " << figure;
    // Within 16 steps of a vertex lie 1 + 6 + 12 + ... + 96 = 817 vertices, all of them meadow
    // that gives water; the 18 within two steps of a headquarters have no room for a large
    // building.
    EXPECT_EQ(817, report.players[0].figures[FigureWater]);
    // The headquarters' own vertex still counts as a large site: 1 + 6 + 12 = 19 vertices lie
    // within two steps, less that one makes 18, which leaves 799.
    EXPECT_EQ(817 - 18, report.players[0].figures[FigureLargeSites]);
    EXPECT_EQ(0, report.players[0].figures[FigureTrees]);
}

TEST(MapCheck, WalkingDistancesStepBetweenTheSixNeighbours) {
    auto map = meadow({});
    derive(*map);
    const std::vector<uint16_t> d = walkingDistances(*map, 20, 20);
    // Odd and even rows are offset by half a column, so from row 20 the upper neighbours are x 19
    // and 20, while 21,19 takes two steps. Each row walked also gains up to half a column: to
    // 30,30 the 10 rows cover 5 columns and the other 5 are walked along the row, 15 steps in all.
    const struct {
        int x, y, steps;
    } cases[] = {{20, 20, 0}, {21, 20, 1}, {19, 20, 1}, {19, 19, 1}, {20, 19, 1}, {21, 19, 2},
                 {20, 22, 2}, {26, 20, 6}, {20, 30, 10}, {30, 30, 15}, {20, 20 + SIDE / 2, SIDE / 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.steps, d[size_t(c.y) * SIDE + c.x]) << "to " << c.x << "," << c.y;
}

TEST(MapCheck, AnIslandCutOffByWaterCannotBeReached) {
    auto map = meadow({{0, 10, 10}, {1, 42, 42}, {2, 10, 42}});
    // The water has to be laid before derive, which computes the derived bytes from the finished
    // ground. The vertex 7 columns from the centre lies inside the ring from 5 to 9 and proves
    // that the moat really bars the way.
    moat(*map, 42, 42, 5, 9);
    derive(*map);
    EXPECT_FALSE(walkable(*map, 42 + 7, 42));
    const MapCheckReport report = checkMap(*map);
    int unreachable = 0;
    for (const MapProblem& p : report.problems) {
        if (p.kind != ProblemKind::Unreachable) continue;
        ++unreachable;
        // Player 1 may stand on either side of a pair, so whichever field holds it is compared.
        EXPECT_EQ(1, p.player == 1 ? p.player : p.other) << "every barred pair has the island's player";
    }
    // Each barred pair once: 0 and 1, 1 and 2; 0 and 2 walk.
    EXPECT_EQ(2, unreachable) << describe(report);
    EXPECT_TRUE(has(report, ProblemKind::Unfair, HeadquartersFault::None, 1)) << "the island is small too";
}

TEST(MapCheck, HeadquartersRecordsThatDisagreeWithTheVertices) {
    struct Case {
        const char* what;
        void (*spoil)(MapData& map);
        HeadquartersFault fault;
        int player;
        int x, y;  // where the problem points
    };
    // The first two cases spoil the map identically: one moved record gives two problems, one at
    // the empty place it names and one at the headquarters it no longer names. A position of -1,
    // -1 means that the problem points at no vertex, and player -1 that it belongs to no single
    // player.
    const Case cases[] = {
        {"a record pointing at grass",
         [](MapData& m) { m.headquarterX[1] = 30, m.headquarterY[1] = 30; }, HeadquartersFault::RecordWithout, 1, 30, 30},
        {"the headquarters the record misses", [](MapData& m) { m.headquarterX[1] = 30, m.headquarterY[1] = 30; },
         HeadquartersFault::NotRecorded, 1, 42, 42},
        {"a record past the map's edge", [](MapData& m) { m.headquarterX[0] = 500; }, HeadquartersFault::RecordWithout,
         0, -1, -1},
        {"a player count too high", [](MapData& m) { m.playerCount = 3; }, HeadquartersFault::PlayerCount, -1, -1, -1},
        {"a second headquarters of one player",
         [](MapData& m) {
             // objectType holds the player number of a headquarters, here a second one for player
             // 0. The record moves to the new one, so the problem is expected at 10,10, the one
             // left without a record.
             m.at(26, 10).objectInfo = 0x80, m.at(26, 10).objectType = 0;
             m.headquarterX[0] = 26, m.headquarterY[0] = 10;
             // Keeps the player count in step with the three headquarters now on the map.
             ++m.playerCount;
         },
         HeadquartersFault::Twice, 0, 10, 10},
        {"a headquarters no record can hold",
         [](MapData& m) {
             m.at(26, 26).objectInfo = 0x80, m.at(26, 26).objectType = 9;
             ++m.playerCount;
         },
         HeadquartersFault::BeyondRecords, 9, 26, 26},
        {"a headquarters without room for a large building", [](MapData& m) { m.at(42, 42).build = 1; },
         HeadquartersFault::NoLargeSite, 1, 42, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto map = meadow({{0, 10, 10}, {1, 42, 42}});
        derive(*map);
        // Spoiling comes after derive so that the check sees the bytes changed by hand, such as
        // build, and not freshly computed ones.
        c.spoil(*map);
        const MapCheckReport report = checkMap(*map);
        // Other problems may accompany the expected one and are ignored. Without this flag a
        // missing problem would pass unnoticed, since the position is compared only on a match.
        bool found = false;
        for (const MapProblem& p : report.problems)
            if (p.kind == ProblemKind::Headquarters && p.fault == c.fault && p.player == c.player) {
                found = true;
                EXPECT_EQ(c.x, p.x);
                EXPECT_EQ(c.y, p.y);
            }
        EXPECT_TRUE(found) << describe(report);
    }
}

TEST(MapCheck, ADepositOnePlayerAloneHasIsUnfairToTheOther) {
    auto map = meadow({{0, 10, 10}, {1, 42, 42}});
    // Mining ground 20 rows below the first headquarters: beyond the near figures, within the
    // deposits' reach; the inner vertices carry 7 units of the second kind each.
    deposit(*map, 10, 30, 0x49);
    derive(*map);
    const MapCheckReport report = checkMap(*map);
    ASSERT_EQ(2u, report.players.size());
    // Four vertices with 7 units each.
    EXPECT_EQ(28, report.players[0].figures[FigureDeposit1]);
    EXPECT_EQ(0, report.players[1].figures[FigureDeposit1]);
    // Exactly one problem also shows that the mining ground upsets none of the near figures. The
    // assertion stops the test before the first element of an empty list is read.
    ASSERT_EQ(1u, report.problems.size()) << describe(report);
    const MapProblem& p = report.problems[0];
    EXPECT_EQ(ProblemKind::Unfair, p.kind);
    // The problem names the player who falls short, not the one with the deposit, and points at
    // that player's headquarters at column 42.
    EXPECT_EQ(1, p.player);
    EXPECT_EQ(int(FigureDeposit1), p.figure);
    EXPECT_EQ(0, p.value);
    EXPECT_EQ(28, p.largest);
    EXPECT_EQ(42, p.x);
}

TEST(MapCheck, TheFairShareIsFourFifthsOfTheLargest) {
    // Exactly four fifths is still fair, and a figure nobody has is fair to all. The pair 0 of 1
    // guards against rounding: four fifths of 1 cut to a whole number is 0, which would let a
    // player with nothing pass.
    const struct {
        int value, largest;
        bool fair;
    } cases[] = {{0, 0, true}, {4, 5, true}, {3, 5, false}, {80, 100, true}, {79, 100, false}, {0, 1, false}};
    for (const auto& c : cases) EXPECT_EQ(c.fair, fairShare(c.value, c.largest)) << c.value << " of " << c.largest;
}
