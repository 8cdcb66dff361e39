#pragma once
// Vertex positions in map pixel space, surface normals, the light factor and the coarse
// table-shading byte, and the zoom levels that scale all positions.
#include <cstdint>

struct MapData;

// Process-wide geometry values; only the zoom operations change them.
extern uint8_t triangleWidth;   // 56 at normal zoom
extern uint8_t triangleHeight;  // 28
extern uint8_t heightStep;      // 5; also the zoom level 1..10

constexpr uint8_t NORMAL_NULL = 10;  // the height drawn on the row's own baseline

// x, y, z of one vertex from its height and the current geometry values.
void vertexPosition(MapData& map, int col, int row);
// Positions of every vertex plus the map's pixel size.
void computeAllPositions(MapData& map);
// pixelWidth/pixelHeight from the vertex counts and the current geometry values.
void updatePixelSize(MapData& map);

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

// Change the geometry values; with a map, its positions, pixel size and vectors follow.
void zoomIn(MapData* map);
void zoomReset(MapData* map);
void zoomOut(MapData* map);
