// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map check: whether a map is playable and fair, as a plain report of numbers and of
// problems with the places they concern. It reads the map as it stands (its headquarters
// records as written, its derived bytes as stored) and changes nothing. The generator uses
// it to balance its worlds, the editor shows it on saving and in "Karte prüfen", and
// `tervala-tool check` prints it; each only presents the report.
//
// A vertex is walkable unless all six triangles around it are unbuildable or water-like
// ground; walking goes between the six neighbours of a walkable vertex, so the walking
// distance is the least number of such steps. A player's figures count what lies within a
// walking distance of his headquarters.
#include <cstdint>
#include <vector>

#include "map/MapData.h"

// How far the figures reach from a headquarters, in steps.
constexpr int CHECK_NEAR_STEPS = 16;     // large sites, trees, stone piles, water
constexpr int CHECK_DEPOSIT_STEPS = 28;  // deposits: mines may lie further out
// A player's figure below this share of the largest among the players is unfair.
constexpr int FAIR_SHARE_NUMERATOR = 4, FAIR_SHARE_DENOMINATOR = 5;

enum CheckFigure : int {
    FigureLargeSites,  // build value 4
    FigureTrees,       // objectInfo 0xC4..0xC6
    FigureStonePiles,  // objectInfo 0xCC, 0xCD
    FigureWater,       // resource 0x21
    FigureDeposit0,    // the amounts of the four deposit kinds (resource 0x41..0x5F)
    FigureDeposit1,
    FigureDeposit2,
    FigureDeposit3,
    CHECK_FIGURES
};
constexpr int DEPOSIT_KINDS = 4;

struct PlayerReport {
    int player = 0;  // objectType of its headquarters, 0-based (shown one higher)
    int x = 0, y = 0;
    int figures[CHECK_FIGURES] = {};
};

enum class ProblemKind : uint8_t {
    Unreachable,   // `player` cannot walk to `other`'s headquarters
    Headquarters,  // the records and the vertices disagree: `fault` says how
    Unfair,        // `player`'s `figure` is `value`, below the fair share of `largest`
};

enum class HeadquartersFault : uint8_t {
    None,
    PlayerCount,      // playerCount (`value`) is not the number of headquarters (`largest`)
    RecordWithout,    // headquarterX/Y of `player` names a vertex that is not its headquarters
    NotRecorded,      // a headquarters of `player` < 7 that its record does not name
    BeyondRecords,    // a headquarters of a player the map's seven records cannot hold
    Twice,            // a second headquarters of `player`
    NoLargeSite,      // a headquarters on a vertex whose build value is not 4
};

struct MapProblem {
    ProblemKind kind = ProblemKind::Headquarters;
    HeadquartersFault fault = HeadquartersFault::None;
    int player = -1;
    int other = -1;
    int figure = -1;
    int value = 0, largest = 0;
    int x = -1, y = -1;  // where the problem is, -1 when it has no place
};

struct MapCheckReport {
    std::vector<PlayerReport> players;  // by headquarters found, in player order
    std::vector<MapProblem> problems;
    bool ok() const { return problems.empty(); }
};

MapCheckReport checkMap(const MapData& map);

// Whether one vertex can be walked on.
bool walkable(const MapData& map, int x, int y);

// The walking distance from (x, y) to every vertex, row-major; WALK_UNREACHED where no walk
// leads, and for every vertex when (x, y) itself is not walkable. `limit` stops the search
// at that many steps (the rest stay unreached).
constexpr uint16_t WALK_UNREACHED = 0xFFFF;
std::vector<uint16_t> walkingDistances(const MapData& map, int x, int y, int limit = WALK_UNREACHED - 1);

// What a player's figures count at one vertex, added to `figures` by its distance.
void countFigures(const MapVertex& v, int distance, int (&figures)[CHECK_FIGURES]);

// Whether `value` is a fair share of the largest value of its figure.
constexpr bool fairShare(int value, int largest) {
    return int64_t(value) * FAIR_SHARE_DENOMINATOR >= int64_t(largest) * FAIR_SHARE_NUMERATOR;
}
