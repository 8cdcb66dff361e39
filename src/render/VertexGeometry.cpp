#include "render/VertexGeometry.h"

#include "map/MapData.h"

uint8_t triangleWidth = 56;
uint8_t triangleHeight = 28;
uint8_t heightStep = 5;

// Placeholders until the geometry is built.
void vertexPosition(MapData&, int, int) {}
void computeAllPositions(MapData&) {}
void updatePixelSize(MapData&) {}
void normalize(float[3]) {}
int32_t lightFactor(const float[3]) { return 0; }
void computeFlatVector(MapData&, int, int) {}
void computeVertexVector(MapData&, int, int) {}
void computeAllVertexVectors(MapData&) {}
void updateVertexVectorsAround(MapData&, int, int) {}
void computeShading(MapData&, int, int) {}
void zoomIn(MapData*) {}
void zoomReset(MapData*) {}
void zoomOut(MapData*) {}
