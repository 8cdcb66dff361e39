// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/VertexGeometry.h"

#include <cmath>

#include "map/MapData.h"
#include "map/MapGrid.h"

namespace {

constexpr uint8_t NORMAL_TRIANGLE_WIDTH = 56;
constexpr uint8_t NORMAL_TRIANGLE_HEIGHT = 28;
constexpr uint8_t NORMAL_HEIGHT_STEP = 5;
constexpr uint8_t MAX_ZOOM = 10;
constexpr uint8_t MIN_ZOOM = 1;

// Normalized once, on first use; normals leaning toward smaller x and larger y come out brighter.
struct LightVector {
    float v[3];
    LightVector() : v{-10.0f, 5.0f, 0.5f} { normalize(v); }
};

const float* lightVector() {
    static const LightVector light;
    return light.v;
}

bool evenRow(int row) { return row % 2 == 0; }

}  // namespace

void normalize(float v[3]) {
    float s = (v[1] * v[1] + v[0] * v[0]) + v[2] * v[2];
    float length = float(std::sqrt(double(s)));
    if (length == 0.0f) {
        v[0] = 0.0f;
        v[1] = 0.0f;
        v[2] = 1.0f;
        return;
    }
    v[0] = v[0] / length;
    v[1] = v[1] / length;
    v[2] = v[2] / length;
}

// The result spans about -0.1 to 2.1 in 16.16 form, so a normal facing away from the light gives a
// negative factor.
int32_t lightFactor(const float n[3]) {
    const float* l = lightVector();
    float d = (n[1] * l[1] + n[0] * l[0]) + n[2] * l[2];
    float f = d * 1.1f + 1.0f;
    return int32_t(double(f) * 65536.0);
}

namespace {

// The flat vector of the lower triangle (a, o, c) of vertex (col, row): o its lower-left and
// c its lower-right neighbour.
inline void flatVectorFrom(MapVertex& a, const MapVertex& o, const MapVertex& c, int col, int row, int w, int h) {
    // Neighbours across a seam are taken where they would lie without the wrap, so the
    // triangle keeps its true shape.
    int32_t ox = o.x, oy = o.y, cx = c.x, cy = c.y;
    if (evenRow(row) && col == 0) ox = 0;
    if (!evenRow(row) && col == w - 1) cx = ox + triangleWidth;
    if (row == h - 1) {
        oy += h * int32_t(triangleHeight);
        cy += h * int32_t(triangleHeight);
    }

    float u[3] = {float(a.x - ox), float(a.y - oy), float(a.z - o.z)};
    float v[3] = {float(cx - ox), float(cy - oy), float(c.z - o.z)};
    float* n = a.flatVector;
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
    normalize(n);
}

// fl and fr: the flat vectors of the upper-left and upper-right neighbours.
inline void vertexVectorFrom(MapVertex& v, const float* fl, const float* fr) {
    for (int k = 0; k < 3; ++k) v.vertexVector[k] = (fr[k] + fl[k]) + v.flatVector[k];
    normalize(v.vertexVector);
    v.i = lightFactor(v.vertexVector);
}

// The columns of the two vertices of row row +- 1 next to column `col` of a row whose
// shift is `e` (1 on even rows): col - e and col - e + 1, wrapped.
inline void shiftedPair(int col, int e, int w, int& left, int& right) {
    left = col - e;
    if (left < 0) left += w;
    right = col - e + 1;
    if (right >= w) right -= w;
}

}  // namespace

void computeFlatVector(MapData& map, int col, int row) {
    const int w = map.width, h = map.height;
    GridPos ll = lowerLeft(w, h, col, row);
    GridPos lr = lowerRight(w, h, col, row);
    flatVectorFrom(map.at(col, row), map.at(ll.x, ll.y), map.at(lr.x, lr.y), col, row, w, h);
}

void computeVertexVector(MapData& map, int col, int row) {
    const int w = map.width, h = map.height;
    GridPos ul = upperLeft(w, h, col, row);
    GridPos ur = upperRight(w, h, col, row);
    vertexVectorFrom(map.at(col, row), map.at(ul.x, ul.y).flatVector, map.at(ur.x, ur.y).flatVector);
}

void placeRow(MapData& map, int row) {
    MapVertex* v = &map.at(0, row);
    for (int col = 0; col < map.width; ++col) placeVertex(v[col], col, row);
}

void computeFlatVectorsOfRow(MapData& map, int row) {
    const int w = map.width, h = map.height, e = evenRow(row) ? 1 : 0;
    MapVertex* a = &map.at(0, row);
    const MapVertex* lower = &map.at(0, wrapIndex(row + 1, h));
    for (int col = 0; col < w; ++col) {
        int left, right;
        shiftedPair(col, e, w, left, right);
        flatVectorFrom(a[col], lower[left], lower[right], col, row, w, h);
    }
}

void computeVertexVectorsOfRow(MapData& map, int row) {
    const int w = map.width, h = map.height, e = evenRow(row) ? 1 : 0;
    MapVertex* v = &map.at(0, row);
    const MapVertex* upper = &map.at(0, wrapIndex(row - 1, h));
    for (int col = 0; col < w; ++col) {
        int left, right;
        shiftedPair(col, e, w, left, right);
        vertexVectorFrom(v[col], upper[left].flatVector, upper[right].flatVector);
    }
}

void computeAllVertexVectors(MapData& map) {
    for (int row = 0; row < map.height; ++row) computeFlatVectorsOfRow(map, row);
    for (int row = 0; row < map.height; ++row) computeVertexVectorsOfRow(map, row);
}

void updateVertexVectorsAround(MapData& map, int col, int row) {
    const int w = map.width, h = map.height;
    if (h % 2 != 0) {
        // Rows of one parity meet at the seam of an odd number of rows, where a vertex need not
        // be its upper neighbour's lower neighbour: every flat vector that can read the
        // position, then every vertex vector that can read one of those.
        for (int r = row - 1; r <= row; ++r)
            for (int c = col - 2; c <= col + 2; ++c) computeFlatVector(map, wrapIndex(c, w), wrapIndex(r, h));
        for (int r = row - 1; r <= row + 1; ++r)
            for (int c = col - 3; c <= col + 3; ++c) computeVertexVector(map, wrapIndex(c, w), wrapIndex(r, h));
        return;
    }
    // The three lower triangles with (col, row) as a corner ...
    static constexpr int flats[] = {NB_UL, NB_UR, NB_SELF};
    for (int k : flats) {
        GridPos p = neighbourAt(w, h, col, row, k);
        computeFlatVector(map, p.x, p.y);
    }
    // ... and the seven vertices whose normal sums one of them.
    static constexpr int vertices[] = {NB_SELF, NB_UL, NB_UR, NB_L, NB_R, NB_LL, NB_LR};
    for (int k : vertices) {
        GridPos p = neighbourAt(w, h, col, row, k);
        computeVertexVector(map, p.x, p.y);
    }
}

void computeShading(MapData& map, int col, int row) {
    const int w = map.width, h = map.height;
    int e = evenRow(row) ? 1 : 0;
    auto height = [&](int c, int r) { return int(map.at(wrapIndex(c, w), wrapIndex(r, h)).h); };
    map.at(col, row).shading = shadingOf(height(col - e + 1, row - 1), height(col, row), height(col - e - 1, row + 1),
                                         height(col - 2, row), height(col - 1, row));
}

namespace {

// Normals are recomputed too, because width, height and height step do not scale by the same
// ratio. Without a map only the geometry values change, and stored positions keep the old scale.
void applyZoom(MapData* map) {
    if (!map) return;
    computeAllPositions(*map);
    computeAllVertexVectors(*map);
}

}  // namespace

void zoomIn(MapData* map) {
    if (heightStep >= MAX_ZOOM) return;
    triangleHeight += 5;
    triangleWidth += 11;
    heightStep += 1;
    applyZoom(map);
}

// Level 1 leaves triangles 12 wide and 8 high, and level 10 reaches 111 by 53, so the limits keep
// the byte values from wrapping.
void zoomOut(MapData* map) {
    if (heightStep <= MIN_ZOOM) return;
    triangleHeight -= 5;
    triangleWidth -= 11;
    heightStep -= 1;
    applyZoom(map);
}

void zoomReset(MapData* map) {
    triangleWidth = NORMAL_TRIANGLE_WIDTH;
    triangleHeight = NORMAL_TRIANGLE_HEIGHT;
    heightStep = NORMAL_HEIGHT_STEP;
    applyZoom(map);
}
