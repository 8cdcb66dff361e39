// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/NewMap.h"

#include <cstring>
#include <memory>
#include <new>

#include "map/GridGeometry.h"
#include "map/MapData.h"
#include "map/RowBands.h"

// Builds the map inside a unique_ptr, so an early return frees it, and gives up ownership only at
// the end. The header fields are filled first, then the vertex storage is reserved and sized. One
// pass split into bands of rows then fills every vertex.
MapData* createNewMap(int width, int height, int type, int baseTexture, int borderWidth, int borderTexture) {
    // Sizes are stored in 16 bits, where 65536 would wrap to 0.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return nullptr;
    std::unique_ptr<MapData> map(new (std::nothrow) MapData());
    if (!map) return nullptr;
    std::strncpy(map->name, "Ohne Namen", sizeof map->name);
    std::strncpy(map->author, "Niemand", sizeof map->author);
    map->width = map->headerWidth = uint16_t(width);
    map->height = map->headerHeight = uint16_t(height);
    updatePixelSize(*map);
    map->type = uint8_t(type);
    map->playerCount = 0;
    for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) map->headquarterX[p] = map->headquarterY[p] = NO_POSITION;
    if (!reserveVertices(map->vertices, size_t(width) * size_t(height))) return nullptr;
    map->vertices.resize(size_t(width) * size_t(height));
    // Bands may run on several threads at once; each vertex belongs to exactly one band, so the
    // writes need no lock.
    forEachBand(height, bandCount(map->vertices.size(), height, PassCost::Placing), [&](int firstRow, int endRow) {
        for (int r = firstRow; r < endRow; ++r) {
            for (int c = 0; c < width; ++c) {
                MapVertex& v = map->at(c, r);
                v.h = NORMAL_NULL;
                // With height 10 and borderWidth 2, rows 0, 1, 8 and 9 are border; a borderWidth
                // of 0 gives none.
                bool border = r < borderWidth || r >= height - borderWidth || c < borderWidth || c >= width - borderWidth;
                v.rsuTexture = v.usdTexture = uint8_t(border ? borderTexture : baseTexture);
                v.unknown2 = 7;
                placeVertex(v, c, r);
            }
        }
    });
    return map.release();
}
