// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-memory map: header plus one record per vertex of the triangle grid.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/MapGrid.h"

struct MapVertex {
    // Unsigned: a map file states sizes up to 65535, so its last column is 65534.
    uint16_t column = 0;
    uint16_t row = 0;
    int32_t x = 0;  // pixel position in the map picture, derived
    int32_t y = 0;
    int32_t z = 0;  // lift in pixels: (h - 10) * heightStep
    int32_t i = 0;  // light factor, 16.16 fixed point
    float flatVector[3] = {0, 0, 1};
    float vertexVector[3] = {0, 0, 1};
    // The fourteen bytes a map file stores per vertex, side by side in the file's block order,
    // so that a vertex's bytes are copied and compared as one piece.
    uint8_t h = 10;
    uint8_t rsuTexture = 0;
    uint8_t usdTexture = 0;
    uint8_t road = 0;
    uint8_t objectType = 0;
    uint8_t objectInfo = 0;  // 0x80: a headquarters, player number in objectType
    uint8_t animal = 0;
    uint8_t unknown1 = 0;
    uint8_t build = 0;
    uint8_t unknown2 = 0;
    uint8_t unknown3 = 0;
    uint8_t resource = 0;
    uint8_t shading = 0;
    uint8_t unknown5 = 0;
};
constexpr size_t MAP_VERTEX_FILE_BYTES = 14;
static_assert(offsetof(MapVertex, unknown5) - offsetof(MapVertex, h) == MAP_VERTEX_FILE_BYTES - 1,
              "the file bytes of a vertex lie side by side");

// The fourteen file bytes of `v`, in block order.
inline uint8_t* fileBytesOf(MapVertex& v) { return reinterpret_cast<uint8_t*>(&v) + offsetof(MapVertex, h); }
inline const uint8_t* fileBytesOf(const MapVertex& v) {
    return reinterpret_cast<const uint8_t*>(&v) + offsetof(MapVertex, h);
}

struct PassThroughRecord {
    uint8_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
    uint32_t d = 0;
};

constexpr int MAP_PLAYER_SLOTS = 7;
// The player numbers a headquarters names (its objectType); the header records the first
// MAP_PLAYER_SLOTS of them.
constexpr int PLAYER_NUMBERS = 16;
constexpr uint16_t NO_POSITION = 0xFFFF;
constexpr int PASS_THROUGH_RECORDS = 250;

// The landscape whose graphics and tables a map type uses: unknown types use greenland's.
inline int drawnLandscape(int type) { return type == 1 || type == 2 ? type : 0; }

struct MapData {
    char name[20] = {};
    uint16_t height = 0;
    uint16_t headerHeight = 0;
    // Widened from 16 bits: a 1024-vertex side at the largest zoom is 113664 pixels.
    uint32_t pixelHeight = 0;
    uint16_t width = 0;
    uint16_t headerWidth = 0;
    uint32_t pixelWidth = 0;
    uint8_t type = 0;  // 0 greenland, 1 wasteland, 2 winter
    uint8_t playerCount = 0;
    uint16_t headquarterX[MAP_PLAYER_SLOTS] = {};
    uint16_t headquarterY[MAP_PLAYER_SLOTS] = {};
    char author[20] = {};
    PassThroughRecord passThroughRecords[PASS_THROUGH_RECORDS] = {};
    std::vector<MapVertex> vertices;  // row-major: (c, r) is element r * width + c

    MapVertex& at(int column, int row) { return vertices[size_t(row) * width + column]; }
    const MapVertex& at(int column, int row) const { return vertices[size_t(row) * width + column]; }
};

// The 19 vertices of the radius-2 neighbourhood of (x, y), in NeighbourIndex order, wrapped.
inline void neighbourVertices(const MapData& map, int32_t x, int32_t y, const MapVertex* out[NEIGHBOURHOOD_RADIUS2]) {
    GridPos p[NEIGHBOURHOOD_RADIUS2];
    neighbourhoodPositions(map.width, map.height, x, y, 2, p);
    for (int k = 0; k < NEIGHBOURHOOD_RADIUS2; ++k) out[k] = &map.at(p[k].x, p[k].y);
}

// Room for `count` vertices (none constructed yet), false without the memory. A large map's
// array asks for huge pages where the system gives them on request: filling it then costs a
// five-hundredth of the page faults.
bool reserveVertices(std::vector<MapVertex>& vertices, size_t count);
// The same for any `bytes` of fresh memory from `data` on (a vector's reserved room).
void touchFreshMemory(void* data, size_t bytes);
