// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The symmetries of a generated world: maps of the vertex grid onto itself that keep every
// vertex's six neighbours its neighbours, so walking distances, the six triangles around a
// vertex and everything the map check counts come out the same for a vertex and its twin.
// The map has an even number of rows, so a row and its twin have the same parity.
//
// A vertex of column c on a row of parity p lies at 2c + p half columns; mirroring that across
// column 0 gives 2W - 2c - p, the column W - c - p on the same parity.
#include <cstddef>
#include <cstdint>

#include "map/MapGrid.h"

namespace generator {

enum class Twinning : uint8_t {
    None,
    Columns,  // mirrored left to right: (c, r) to (W - c - p, r)
    Rows,     // mirrored top to bottom: (c, r) to (c, H - r)
    Turn,     // half turn: both
};

struct Triangle {
    int32_t x, y;  // the vertex owning it
    bool usd;      // its USD triangle, else its RSU triangle
};

inline GridPos twinVertex(Twinning t, int32_t w, int32_t h, int32_t x, int32_t y) {
    const int32_t p = y & 1;
    switch (t) {
    case Twinning::Columns: return {wrapIndex(w - x - p, w), y};
    case Twinning::Rows: return {x, wrapIndex(h - y, h)};
    case Twinning::Turn: return {wrapIndex(w - x - p, w), wrapIndex(h - y, h)};
    case Twinning::None: break;
    }
    return {x, y};
}

// RSU(X) has the corners X, LL(X), LR(X); USD(X) LR(X), X, R(X). Mirrored left to right an
// apex-up triangle stays one; top to bottom, or turned, it becomes an apex-down one.
inline Triangle twinTriangle(Twinning t, int32_t w, int32_t h, Triangle tri) {
    const GridPos v = twinVertex(t, w, h, tri.x, tri.y);
    switch (t) {
    case Twinning::Columns: {
        if (!tri.usd) return {v.x, v.y, false};
        const GridPos l = neighbourAt(w, h, v.x, v.y, NB_L);
        return {l.x, l.y, true};
    }
    case Twinning::Rows: {
        const GridPos n = neighbourAt(w, h, v.x, v.y, tri.usd ? NB_UR : NB_UL);
        return {n.x, n.y, !tri.usd};
    }
    case Twinning::Turn: {
        const GridPos ul = neighbourAt(w, h, v.x, v.y, NB_UL);
        return {ul.x, ul.y, !tri.usd};
    }
    case Twinning::None: break;
    }
    return tri;
}

// The one of a vertex and its twin that the per-vertex hashes and noise are taken at, so that
// both get the same.
inline GridPos canonicalVertex(Twinning t, int32_t w, int32_t h, int32_t x, int32_t y) {
    const GridPos twin = twinVertex(t, w, h, x, y);
    const size_t self = size_t(y) * size_t(w) + size_t(x), other = size_t(twin.y) * size_t(w) + size_t(twin.x);
    return other < self ? twin : GridPos{x, y};
}

}  // namespace generator
