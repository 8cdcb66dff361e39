// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Index arithmetic of the vertex grid. Odd rows sit half a triangle to the right of even
// rows, and both indices wrap around (the map is a torus).
#include <cstdint>

struct GridPos {
    int32_t x = 0;
    int32_t y = 0;
};

// Brings any index back into 0..size-1. For the offsets the tools use (at most two steps)
// this is the same as one addition or subtraction of the size; it also stays in range on
// maps narrower than the offsets.
inline int32_t wrapIndex(int32_t value, int32_t size) {
    if (size <= 0) return 0;
    int32_t r = value % size;
    return r < 0 ? r + size : r;
}

// Division rounding toward minus infinity: which copy of the repeated map a position left of
// or above the map lies in.
inline int32_t floorDiv(int32_t a, int32_t b) {
    const int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The multiple of `size` nearest to `distance`: which copy of the repeated map lies there.
inline int32_t nearestCopy(int32_t distance, int32_t size) { return floorDiv(distance + size / 2, size) * size; }

// Positions in a vertex's neighbourhood list, in the order the editing tools walk it.
enum NeighbourIndex : int {
    NB_SELF = 0,
    NB_UL = 1,
    NB_UR = 2,
    NB_L = 3,
    NB_R = 4,
    NB_LL = 5,
    NB_LR = 6,
};
constexpr int NEIGHBOURHOOD_RADIUS1 = 7;
constexpr int NEIGHBOURHOOD_RADIUS2 = 19;

// Offsets (dx, dy) of the 19 entries; dx is added to x - e where the row parity matters.
// `shifted` entries use the column x - e (e = 1 on even rows), the others x itself.
struct NeighbourOffset {
    int8_t dx;
    int8_t dy;
    bool shifted;
};
constexpr NeighbourOffset NEIGHBOUR_OFFSETS[NEIGHBOURHOOD_RADIUS2] = {
    {0, 0, false},  {0, -1, true},  {1, -1, true},  {-1, 0, false}, {1, 0, false},
    {0, 1, true},   {1, 1, true},   {-1, -2, false}, {0, -2, false}, {1, -2, false},
    {-1, -1, true}, {2, -1, true},  {-2, 0, false}, {2, 0, false},  {-1, 1, true},
    {2, 1, true},   {-1, 2, false}, {0, 2, false},  {1, 2, false},
};

// Entry `index` (0..18) of the neighbourhood of (x, y), wrapped into the map.
inline GridPos neighbourAt(int32_t width, int32_t height, int32_t x, int32_t y, int index) {
    const NeighbourOffset& o = NEIGHBOUR_OFFSETS[index];
    int32_t e = (wrapIndex(y, height) % 2 == 0) ? 1 : 0;
    int32_t column = x + o.dx - (o.shifted ? e : 0);
    return GridPos{wrapIndex(column, width), wrapIndex(y + o.dy, height)};
}

inline GridPos upperLeft(int32_t w, int32_t h, int32_t x, int32_t y) { return neighbourAt(w, h, x, y, NB_UL); }
inline GridPos upperRight(int32_t w, int32_t h, int32_t x, int32_t y) { return neighbourAt(w, h, x, y, NB_UR); }
inline GridPos rightOf(int32_t w, int32_t h, int32_t x, int32_t y) { return neighbourAt(w, h, x, y, NB_R); }
inline GridPos lowerLeft(int32_t w, int32_t h, int32_t x, int32_t y) { return neighbourAt(w, h, x, y, NB_LL); }
inline GridPos lowerRight(int32_t w, int32_t h, int32_t x, int32_t y) { return neighbourAt(w, h, x, y, NB_LR); }

// Fills `out` with the radius-1 (7 entries) or radius-2 (19 entries) neighbourhood of
// (x, y); returns the number of entries written.
inline int neighbourhoodPositions(int32_t width, int32_t height, int32_t x, int32_t y, int radius,
                                  GridPos out[NEIGHBOURHOOD_RADIUS2]) {
    int count = radius >= 2 ? NEIGHBOURHOOD_RADIUS2 : NEIGHBOURHOOD_RADIUS1;
    for (int k = 0; k < count; ++k) out[k] = neighbourAt(width, height, x, y, k);
    return count;
}
