// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/BuildHelp.h"

#include "editor/DerivedBytes.h"
#include "map/MapData.h"

// Puts the coordinates through wrapIndex, gathers the vertex's neighbours and stores what
// buildValueOf derives from them; a map without width or height is left untouched.
void computeBuildValue(MapData& map, int x, int y) {
    if (map.width == 0 || map.height == 0) return;
    x = wrapIndex(x, map.width);
    y = wrapIndex(y, map.height);
    const MapVertex* nb[NEIGHBOURHOOD_RADIUS2];
    neighbourVertices(map, x, y, nb);
    map.at(x, y).build = uint8_t(derived::buildValueOf(derived::NeighbourList{nb}));
}
