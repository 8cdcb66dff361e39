// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CheckFixtures.h"

#include <cstdlib>

#include "editor/WholeMapPass.h"
#include "map/MapGrid.h"
#include "map/NewMap.h"

namespace checkfixture {

// Builds small wrapping maps and expected problem records for tests of the map check. The map from
// meadow is painted in place by moat and deposit, which touch only textures and resources. Derived
// values do not follow such edits, so derive belongs after the last of them.
std::unique_ptr<MapData> meadow(std::initializer_list<Spot> spots) {
    std::unique_ptr<MapData> map(createNewMap(SIDE, SIDE, 0, 0x08, 0, 0x05));
    for (const Spot& s : spots) {
        map->at(s.x, s.y).objectInfo = 0x80;
        map->at(s.x, s.y).objectType = uint8_t(s.player);
        // A player number past the slots still puts its object on the map and raises the count,
        // but gets no headquarters record.
        if (s.player < MAP_PLAYER_SLOTS) {
            map->headquarterX[s.player] = uint16_t(s.x);
            map->headquarterY[s.player] = uint16_t(s.y);
        }
        ++map->playerCount;
    }
    return map;
}

void derive(MapData& map) { computeWholeMap(map, WholeMapPositions::Kept); }

void moat(MapData& map, int cx, int cy, int inner, int outer) {
    for (int dy = -outer; dy <= outer; ++dy)
        for (int dx = -outer; dx <= outer; ++dx) {
            // With inner 2 and outer 4 this leaves a 5 x 5 island inside a 9 x 9 square, so 56
            // vertices are painted.
            if (std::abs(dx) <= inner && std::abs(dy) <= inner) continue;
            MapVertex& v = map.at(wrapIndex(cx + dx, map.width), wrapIndex(cy + dy, map.height));
            v.rsuTexture = v.usdTexture = 0x05;
        }
}

void deposit(MapData& map, int x, int y, uint8_t resource) {
    // From two before to three after the corner: x = 10 paints columns 8 to 13 and puts the
    // deposit on 10 and 11.
    for (int row = y - 2; row < y + 4; ++row)
        for (int column = x - 2; column < x + 4; ++column) {
            MapVertex& v = map.at(wrapIndex(column, map.width), wrapIndex(row, map.height));
            v.rsuTexture = v.usdTexture = 0x0C;
        }
    for (int row = y; row < y + 2; ++row)
        for (int column = x; column < x + 2; ++column)
            map.at(wrapIndex(column, map.width), wrapIndex(row, map.height)).resource = uint8_t(resource | 7);
}

MapProblem unreachableProblem(int player, int other) {
    MapProblem p;
    p.kind = ProblemKind::Unreachable;
    p.player = player;
    p.other = other;
    return p;
}

MapProblem unfairProblem(int player, int figure, int value, int largest) {
    MapProblem p;
    p.kind = ProblemKind::Unfair;
    p.player = player;
    p.figure = figure;
    p.value = value;
    p.largest = largest;
    return p;
}

// The kind stays as MapProblem itself sets it.
MapProblem headquartersProblem(HeadquartersFault fault, int player, int x, int y, int value, int largest) {
    MapProblem p;
    p.fault = fault;
    p.player = player;
    p.x = x;
    p.y = y;
    p.value = value;
    p.largest = largest;
    return p;
}

}  // namespace checkfixture
