// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Surface normals, the light factor and the coarse table-shading byte, row passes over
// positions and vectors, and the zoom levels that scale all positions (the positions
// themselves and the geometry values are the grid's, in map/GridGeometry.h).
#include <cstdint>

#include "map/GridGeometry.h"
#include "map/MapData.h"

// In place; a zero-length vector becomes (0, 0, 1).
void normalize(float v[3]);
// 16.16 fixed-point brightness of a unit normal: 68756 for flat ground.
int32_t lightFactor(const float n[3]);

void computeFlatVector(MapData& map, int col, int row);
void computeVertexVector(MapData& map, int col, int row);  // also sets i
void computeAllVertexVectors(MapData& map);
// After the position of (col, row) changed: gives the same values a whole-map recompute would.
void updateVertexVectorsAround(MapData& map, int col, int row);
void computeShading(MapData& map, int col, int row);
// The shading byte from the heights of the vertices at (col - e + 1, row - 1), (col, row),
// (col - e - 1, row + 1), (col - 2, row) and (col - 1, row), e = 1 on even rows.
inline uint8_t shadingOf(int upperRight, int self, int lowerLeftLeft, int leftLeft, int left) {
    const int a = 3 * (upperRight + self - lowerLeftLeft) - leftLeft - 2 * left;
    const int shading = 3 * a + 64;
    return uint8_t(shading < 0 ? 0 : shading > 128 ? 128 : shading);
}

// Row by row, for the whole-map passes: positions (with columns and rows), the flat vectors
// (which read the positions of the row below) and the vertex vectors with light (which read
// the flat vectors of the row above). Each gives what the per-vertex functions give.
void placeRow(MapData& map, int row);
void computeFlatVectorsOfRow(MapData& map, int row);
void computeVertexVectorsOfRow(MapData& map, int row);

// Change the geometry values; with a map, its positions, pixel size and vectors follow.
void zoomIn(MapData* map);
void zoomReset(MapData* map);
void zoomOut(MapData* map);
