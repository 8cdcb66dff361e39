// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/GridGeometry.h"

// Turns grid columns, rows and heights into map pixels using three shared geometry values; stored
// positions and pixel sizes stay as they were when these change, until computeAllPositions runs
// again.
uint8_t triangleWidth = 56;
uint8_t triangleHeight = 28;
uint8_t heightStep = 5;

void vertexPosition(MapData& map, int col, int row) {
    MapVertex& v = map.at(col, row);
    int32_t start = row % 2 == 0 ? triangleWidth / 2 : triangleWidth;
    v.x = start + col * int32_t(triangleWidth);
    v.z = (int32_t(v.h) - NORMAL_NULL) * int32_t(heightStep);
    // Subtracting the lift moves higher vertices to a smaller y: at the initial values, h 12 in
    // row 2 gives z 10 and y 56 - 10 = 46.
    v.y = row * int32_t(triangleHeight) - v.z;
}

void updatePixelSize(MapData& map) {
    map.pixelWidth = uint32_t(map.width) * triangleWidth;
    map.pixelHeight = uint32_t(map.height) * triangleHeight;
}

void computeAllPositions(MapData& map) {
    for (int row = 0; row < map.height; ++row)
        for (int col = 0; col < map.width; ++col) vertexPosition(map, col, row);
    updatePixelSize(map);
}
