// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a map file holds, counted straight from its blocks without building the vertex model:
// what `tervala-tool info` prints. The blocks are read as stored, so the counts are those of
// the file, not of the map the editor would derive from it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/MapData.h"

struct MapSummary {
    MapData header;  // everything but the vertices
    uint32_t triangles[256] = {};  // triangles per texture byte, both kinds together
    struct Headquarters {
        uint8_t player;
        uint32_t column, row;
    };
    std::vector<Headquarters> headquarters;  // in vertex order
    uint32_t trees = 0, landscapeObjects = 0, animals = 0, deposits = 0;
};

// False where readMapFile would refuse the file.
bool summarizeMapFile(const uint8_t* data, size_t size, MapSummary& out);
