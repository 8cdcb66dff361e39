// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How large a building the game would allow on a vertex (0 nothing .. 4 large, 5 mine).
struct MapData;

enum BuildValue : int {
    BUILD_NOTHING = 0,
    BUILD_FLAG = 1,
    BUILD_SMALL = 2,
    BUILD_MEDIUM = 3,
    BUILD_LARGE = 4,
    BUILD_MINE = 5,
};

// Computes and stores `build` of vertex (x, y); writes nothing else.
void computeBuildValue(MapData& map, int x, int y);
