// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/WholeMapPass.h"

#include <cstddef>

#include "editor/DerivedBytes.h"
#include "editor/EditorMode.h"
#include "map/MapData.h"
#include "map/MapGrid.h"
#include "map/RowBands.h"
#include "render/VertexGeometry.h"

namespace {

// Where the neighbourhood entries of the vertices of one row (or of its columns of one parity)
// lie: the row each entry is in and its column offset. Away from the seams an entry is a fixed
// distance from its vertex in the vertex array.
struct RowNeighbours {
    const MapVertex* rowOf[NEIGHBOURHOOD_RADIUS2];
    int columnOffset[NEIGHBOURHOOD_RADIUS2];
    ptrdiff_t bytesAway[NEIGHBOURHOOD_RADIUS2];  // from the vertex, where no column wraps
    int firstDirect = 0, lastDirect = -1;  // the columns whose entries all lie unwrapped

    // rowOffset[k] and columnOffset[k] of entry k relative to vertex (., row).
    RowNeighbours(const MapData& map, int row, const int* rowOffset, const int* columns) {
        const int w = map.width, h = map.height;
        const MapVertex* self = &map.at(0, row);
        int lowest = 0, highest = 0;
        for (int k = 0; k < NEIGHBOURHOOD_RADIUS2; ++k) {
            rowOf[k] = &map.at(0, wrapIndex(row + rowOffset[k], h));
            columnOffset[k] = columns[k];
            bytesAway[k] = ((rowOf[k] - self) + columns[k]) * ptrdiff_t(sizeof(MapVertex));
            if (columns[k] < lowest) lowest = columns[k];
            if (columns[k] > highest) highest = columns[k];
        }
        firstDirect = -lowest;
        lastDirect = w - 1 - highest;
    }

    bool direct(int col) const { return col >= firstDirect && col <= lastDirect; }

    // The entries of a vertex away from the seams, found as they are read.
    struct Direct {
        const char* self;
        const ptrdiff_t* bytesAway;
        const MapVertex& operator()(int k) const { return *reinterpret_cast<const MapVertex*>(self + bytesAway[k]); }
    };
    Direct direct(const MapVertex* self) const { return Direct{reinterpret_cast<const char*>(self), bytesAway}; }

    // The entries of a vertex near a seam, wrapped.
    void wrapped(int col, int w, const MapVertex* out[NEIGHBOURHOOD_RADIUS2]) const {
        for (int k = 0; k < NEIGHBOURHOOD_RADIUS2; ++k) out[k] = rowOf[k] + wrapIndex(col + columnOffset[k], w);
    }
};

// The ordinary neighbourhood of a row's vertices.
RowNeighbours ordinaryNeighbours(const MapData& map, int row) {
    const int e = row % 2 == 0 ? 1 : 0;
    int rows[NEIGHBOURHOOD_RADIUS2], columns[NEIGHBOURHOOD_RADIUS2];
    for (int k = 0; k < NEIGHBOURHOOD_RADIUS2; ++k) {
        const NeighbourOffset& o = NEIGHBOUR_OFFSETS[k];
        rows[k] = o.dy;
        columns[k] = o.dx - (o.shifted ? e : 0);
    }
    return RowNeighbours(map, row, rows, columns);
}

// The neighbourhood a vertex of a half-turned map had on the map turned by a quarter only:
// that map's rows are this map's columns, counted from the right, and its columns this map's
// rows, so an entry (dx, dy) lies at column -dy and row dx - e, where e is 1 when the vertex's
// quarter-turned row, w - 1 - column, is even. `parity` is that of w - 1 - column.
RowNeighbours quarterTurnedNeighbours(const MapData& map, int row, int parity) {
    const int e = parity == 0 ? 1 : 0;
    int rows[NEIGHBOURHOOD_RADIUS2], columns[NEIGHBOURHOOD_RADIUS2];
    for (int k = 0; k < NEIGHBOURHOOD_RADIUS2; ++k) {
        const NeighbourOffset& o = NEIGHBOUR_OFFSETS[k];
        rows[k] = o.dx - (o.shifted ? e : 0);
        columns[k] = -o.dy;
    }
    return RowNeighbours(map, row, rows, columns);
}

template <typename At>
void bytesOfVertex(MapVertex& self, const At& at) {
    self.build = uint8_t(derived::buildValueOf(at));
    self.shading = shadingOf(at(NB_UR).h, self.h, at(14).h, at(12).h, at(NB_L).h);
    self.resource = derived::resourceOf(at, ModeRaise, 0);
}

// Build help, shading and resources of one row; none of them reads what the others write.
void bytesOfRow(MapData& map, int row, bool halfTurned) {
    const int w = map.width;
    MapVertex* v = &map.at(0, row);
    const MapVertex* nb[NEIGHBOURHOOD_RADIUS2];
    if (halfTurned) {
        // The quarter turn's classification first: it reads only the vertex's own resource.
        const RowNeighbours turned[2] = {quarterTurnedNeighbours(map, row, 0), quarterTurnedNeighbours(map, row, 1)};
        for (int col = 0; col < w; ++col) {
            const RowNeighbours& t = turned[(w - 1 - col) % 2];
            if (t.direct(col)) {
                v[col].resource = derived::resourceOf(t.direct(v + col), ModeRaise, 0);
            } else {
                t.wrapped(col, w, nb);
                v[col].resource = derived::resourceOf(derived::NeighbourList{nb}, ModeRaise, 0);
            }
        }
    }
    const RowNeighbours around = ordinaryNeighbours(map, row);
    for (int col = 0; col < w; ++col) {
        if (around.direct(col)) {
            bytesOfVertex(v[col], around.direct(v + col));
        } else {
            around.wrapped(col, w, nb);
            bytesOfVertex(v[col], derived::NeighbourList{nb});
        }
    }
}

}  // namespace

void computeWholeMap(MapData& map, WholeMapPositions positions, bool halfTurned) {
    const int w = map.width, h = map.height;
    if (w <= 0 || h <= 0 || map.vertices.size() != size_t(w) * size_t(h)) return;
    const bool place = positions == WholeMapPositions::Computed;
    const unsigned bands = bandCount(map.vertices.size(), h, PassCost::Derive);
    if (bands > 1) {
        // In three steps, each reading only what the steps before wrote: positions; flat
        // vectors (the positions of the row below) and the bytes (which read no derived value);
        // vertex vectors (the flat vectors of the row above).
        if (place) forEachBand(h, bands, [&](int first, int end) {
            for (int row = first; row < end; ++row) placeRow(map, row);
        });
        forEachBand(h, bands, [&](int first, int end) {
            for (int row = first; row < end; ++row) {
                computeFlatVectorsOfRow(map, row);
                bytesOfRow(map, row, halfTurned);
            }
        });
        forEachBand(h, bands, [&](int first, int end) {
            for (int row = first; row < end; ++row) computeVertexVectorsOfRow(map, row);
        });
        return;
    }
    // A row's flat vectors read the positions of the row below, its vertex vectors the flat
    // vectors of the row above: the last row (below which the first lies) goes first.
    if (place) {
        placeRow(map, 0);
        if (h > 1) placeRow(map, h - 1);
    }
    computeFlatVectorsOfRow(map, h - 1);
    for (int row = 0; row < h; ++row) {
        if (place && row + 1 < h - 1) placeRow(map, row + 1);
        if (row != h - 1) computeFlatVectorsOfRow(map, row);
        computeVertexVectorsOfRow(map, row);
        bytesOfRow(map, row, halfTurned);
    }
}
