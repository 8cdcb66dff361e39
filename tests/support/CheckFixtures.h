// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hand-made maps for the map check: a meadow torus with headquarters placed by hand, its
// records and player count to match, a square moat of water that cuts an island off, a
// deposit; and its problems made by hand.
#include <initializer_list>
#include <memory>

#include "map/MapCheck.h"
#include "map/MapData.h"

namespace checkfixture {

constexpr int SIDE = 64;

struct Spot {
    int player, x, y;
};

// SIDE x SIDE vertices of meadow (texture 0x08) with a headquarters at each spot; no derived
// values yet.
std::unique_ptr<MapData> meadow(std::initializer_list<Spot> spots);
// The derived values as opening computes them.
void derive(MapData& map);
// Water on every triangle of the vertices whose column and row both lie within `outer` of
// (cx, cy) but not both within `inner`.
void moat(MapData& map, int cx, int cy, int inner, int outer);
// Mining ground with 7 units of the deposit `resource` (0x41, 0x49, 0x51, 0x59: the kind's
// first value) on the 2 x 2 vertices from (x, y), amid 6 x 6 vertices of mountain.
void deposit(MapData& map, int x, int y, uint8_t resource);

// Problems as checkMap reports them, for the tests of their wording.
MapProblem unreachableProblem(int player, int other);
MapProblem unfairProblem(int player, int figure, int value, int largest);
MapProblem headquartersProblem(HeadquartersFault fault, int player, int x = -1, int y = -1, int value = 0,
                               int largest = 0);

}  // namespace checkfixture
