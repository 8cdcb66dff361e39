// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Resize.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "editor/WholeMapPass.h"
#include "editor/MapDocument.h"
#include "map/MapFile.h"
#include "map/RowBands.h"
#include "map/TextureGroups.h"
#include "render/VertexGeometry.h"

namespace {

// Checks a requested map size, builds a resized copy of a map and counts what a crop would take
// away. Objections come back as text, and an empty string means the size is accepted. The new map
// takes over the header and player records, gets its vertices band by band from the old one, and
// has its derived values computed once all rows are in place. The old map is only read, so a
// failure at any stage leaves it as it was and the caller gets null.
constexpr uint8_t HEADQUARTERS = 0x80;

std::string sizeText(long width, long height) { return std::to_string(width) + " x " + std::to_string(height); }

// The ground a new vertex takes from the old vertex nearest to it: a harbour mark stays where
// it was set, or a whole new strip would be harbour sites.
uint8_t extendedTexture(uint8_t t) {
    // A byte that has the bit but is no harbour-capable texture passes unchanged; clearing the bit
    // there would turn it into another texture.
    return (t & HARBOUR_MARK_BIT) && isHarbourCapableTexture(t) ? uint8_t(t & ~HARBOUR_MARK_BIT) : t;
}

// A headquarters record moved with its vertex; one that names no vertex of the new map (or
// named none of the old) is none.
void moveRecord(uint16_t& x, uint16_t& y, const MapData& old, ResizeSides s, int width, int height) {
    // Tested before the shift, or a record outside the old map could land on a real vertex: x = 70
    // on a 64 wide map with left -16 and right 16 would become 54.
    if (x >= old.width || y >= old.height) {
        x = y = NO_POSITION;
        return;
    }
    // Signed and wider than the record, so that x = 10 with left -16 is seen as -6 and dropped
    // instead of wrapping to 65530.
    const long nx = long(x) + s.left, ny = long(y) + s.top;
    if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
        x = y = NO_POSITION;
        return;
    }
    x = uint16_t(nx);
    y = uint16_t(ny);
}

}  // namespace

std::string mapSizeProblem(long w, long h, int maxSide) {
    const std::string result = "the map would be " + sizeText(w, h) + " vertices";
    if (w < RESIZE_MIN_SIDE || h < RESIZE_MIN_SIDE || w > maxSide || h > maxSide)
        return result + ", each side must be " + std::to_string(RESIZE_MIN_SIDE) + ".." + std::to_string(maxSide);
    if (h % 2 != 0) return result + ", its height must be even for the rows to meet at the seam";
    // Both sides are known to be positive by now, so the casts cannot turn a negative side into a
    // huge one.
    return overBudget(size_t(w), size_t(h));
}

std::string resizeProblem(int width, int height, ResizeSides s, int maxSide) {
    // The remainder of a negative odd number is -1, so comparing with 0 catches odd crops as well.
    // An odd bottom amount is caught by the height test in mapSizeProblem.
    if (s.top % 2 != 0)
        return "top " + std::to_string(s.top) +
               ": rows come and go at the top in pairs only, as odd rows sit half a cell to the right";
    return mapSizeProblem(long(width) + s.left + s.right, long(height) + s.top + s.bottom, maxSide);
}

std::unique_ptr<MapData> resizeMap(const MapData& old, ResizeSides s, std::optional<uint8_t> texture) {
    const int oldW = old.width, oldH = old.height;
    // The code below takes whole rows by address and clamps to oldW - 1 and oldH - 1, which needs
    // at least one vertex and a vertex count that matches the sides.
    if (oldW <= 0 || oldH <= 0 || old.vertices.size() != size_t(oldW) * size_t(oldH)) return nullptr;
    if (!resizeProblem(oldW, oldH, s, RESIZE_FILE_MAX_SIDE).empty()) return nullptr;
    const int w = oldW + s.left + s.right, h = oldH + s.top + s.bottom;

    std::unique_ptr<MapData> map(new (std::nothrow) MapData());
    if (!map) return nullptr;
    std::memcpy(map->name, old.name, sizeof map->name);
    std::memcpy(map->author, old.author, sizeof map->author);
    std::copy(std::begin(old.passThroughRecords), std::end(old.passThroughRecords), map->passThroughRecords);
    map->type = old.type;
    map->width = map->headerWidth = uint16_t(w);
    map->height = map->headerHeight = uint16_t(h);
    updatePixelSize(*map);
    for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) {
        map->headquarterX[p] = old.headquarterX[p];
        map->headquarterY[p] = old.headquarterY[p];
        moveRecord(map->headquarterX[p], map->headquarterY[p], old, s, w, h);
    }
    if (!reserveVertices(map->vertices, size_t(w) * size_t(h))) return nullptr;
    try {
        map->vertices.resize(size_t(w) * size_t(h));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }

    // The columns of each new row that old vertices fill.
    const int firstOld = std::max(0, s.left), endOld = std::min(w, oldW + s.left);
    MapVertex fresh;
    fresh.h = RESIZE_NEW_HEIGHT;
    fresh.unknown2 = 7;  // as on a new map
    forEachBand(h, bandCount(map->vertices.size(), h, PassCost::Placing), [&](int firstRow, int endRow) {
        for (int r = firstRow; r < endRow; ++r) {
            MapVertex* row = &map->at(0, r);
            // With top = 2 the new rows 0 and 1 give -2 and -1, lie outside and take their ground
            // from old row 0; with top = -2 new row 0 is old row 2.
            const int oldRow = r - s.top;
            const bool inside = oldRow >= 0 && oldRow < oldH;
            const MapVertex* nearestRow = &old.at(0, std::clamp(oldRow, 0, oldH - 1));
            auto newVertex = [&](int c) {
                MapVertex& v = row[c];
                v = fresh;
                const MapVertex& near = nearestRow[std::clamp(c - s.left, 0, oldW - 1)];
                v.rsuTexture = texture ? *texture : extendedTexture(near.rsuTexture);
                v.usdTexture = texture ? *texture : extendedTexture(near.usdTexture);
            };
            // A large crop on one side with growth on the other can leave no old column: width 64,
            // left -70, right 40 gives endOld = -6. The copy below would then get a reversed
            // range.
            if (!inside || firstOld >= endOld) {
                for (int c = 0; c < w; ++c) newVertex(c);
                continue;
            }
            // With an old width of 64, left 8 and right 4, columns 0..7 are new, 8..71 are copied
            // and 72..75 are new.
            for (int c = 0; c < firstOld; ++c) newVertex(c);
            std::copy(nearestRow + (firstOld - s.left), nearestRow + (endOld - s.left), row + firstOld);
            for (int c = endOld; c < w; ++c) newVertex(c);
        }
    });
    computeWholeMap(*map, WholeMapPositions::Computed);
    // The arrays only satisfy the call; it is made for what it writes into the map, the
    // headquarters records and the player count.
    uint16_t hqX[PLAYER_NUMBERS], hqY[PLAYER_NUMBERS];
    recordHeadquarters(*map, hqX, hqY);
    return map;
}

CropLosses countCropLosses(const MapData& map, ResizeSides s) {
    CropLosses losses;
    const int w = map.width, h = map.height;
    if (map.vertices.size() != size_t(w) * size_t(h)) return losses;
    // The old columns and rows that stay.
    const int keepLeft = std::max(0, -s.left), keepRight = std::min(w, w + s.right);
    const int keepTop = std::max(0, -s.top), keepBottom = std::min(h, h + s.bottom);
    for (int r = 0; r < h; ++r) {
        const bool rowKept = r >= keepTop && r < keepBottom;
        const MapVertex* v = &map.at(0, r);
        for (int c = 0; c < w; ++c) {
            if (rowKept && c >= keepLeft && c < keepRight) {
                // Jumps to the last kept column, and the loop's increment then goes on to the
                // first one cropped at the right.
                c = std::max(c, keepRight - 1);
                continue;
            }
            const uint8_t info = v[c].objectInfo;
            losses.headquarters += info == HEADQUARTERS;
            losses.objects += info != 0 && info != HEADQUARTERS;
            losses.animals += v[c].animal != 0;
        }
    }
    return losses;
}
