// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the vertices of the grid lie in map pixels: the geometry values of the current zoom and
// the position of a vertex from its column, row and height. The zoom itself, the vectors and
// the light are the renderer's (render/VertexGeometry.h).
#include <cstdint>

#include "map/MapData.h"

// Process-wide geometry values; only the zoom operations change them.
extern uint8_t triangleWidth;   // 56 at normal zoom
extern uint8_t triangleHeight;  // 28
extern uint8_t heightStep;      // 5; also the zoom level 1..10

constexpr uint8_t NORMAL_NULL = 10;  // the height drawn on the row's own baseline

// x, y, z of one vertex from its height and the current geometry values.
void vertexPosition(MapData& map, int col, int row);
// The same for a vertex record that knows where it lies, with its column and row stored too.
inline void placeVertex(MapVertex& v, int col, int row) {
    v.column = uint16_t(col);
    v.row = uint16_t(row);
    v.x = (row % 2 == 0 ? triangleWidth / 2 : triangleWidth) + col * int32_t(triangleWidth);
    v.z = (int32_t(v.h) - NORMAL_NULL) * int32_t(heightStep);
    v.y = row * int32_t(triangleHeight) - v.z;
}
// Positions of every vertex plus the map's pixel size.
void computeAllPositions(MapData& map);
// pixelWidth/pixelHeight from the vertex counts and the current geometry values.
void updatePixelSize(MapData& map);
