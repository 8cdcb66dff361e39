// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/BuildHelp.h"
#include "editor/DerivedBytes.h"
#include "editor/MapDocument.h"
#include "editor/WholeMapPass.h"
#include "map/MapData.h"
#include "map/MapGrid.h"
#include "map/RowBands.h"
#include "map/TextureGroups.h"
#include "render/VertexGeometry.h"

namespace {

// Finds the headquarters on a map, records them, and hands resource bytes and whole-map derivation
// to shared code. findHeadquarters only reads; recordHeadquarters builds on it and writes the
// map's records and player count, and scanHeadquarters does this for the document's map, keeping
// the positions in the document too.
constexpr uint8_t HEADQUARTERS = 0x80;

}  // namespace

void MapDocument::classifyResource(int x, int y, int32_t mode, int32_t content) {
    // A side of 0 leaves nothing to wrap into, so it is refused along with a missing map.
    if (!map || map->width == 0 || map->height == 0) return;
    const MapVertex* nb[NEIGHBOURHOOD_RADIUS2];
    neighbourVertices(*map, x, y, nb);
    // The position is wrapped, so x = -1 on a map 64 wide writes column 63.
    map->at(wrapIndex(x, map->width), wrapIndex(y, map->height)).resource = derived::resourceOf(derived::NeighbourList{nb}, mode, content);
}

int findHeadquarters(const MapData& m, uint16_t (&hqX)[PLAYER_NUMBERS], uint16_t (&hqY)[PLAYER_NUMBERS]) {
    // Each band of rows finds its own; taken in map order, a player's last one wins.
    struct Found {
        uint16_t x[PLAYER_NUMBERS], y[PLAYER_NUMBERS];
        int count = 0;
    };
    Found bands[MAX_BANDS];
    const unsigned count = bandCount(m.vertices.size(), m.height, PassCost::Scan);
    forEachBand(m.height, count, [&](int firstRow, int endRow) {
        // Each band writes its own slot, so the bands share no result. The slot is found from the
        // first row, which needs the same count that forEachBand was given.
        Found& f = bands[bandStartingAt(firstRow, m.height, count)];
        for (int p = 0; p < PLAYER_NUMBERS; ++p) f.x[p] = f.y[p] = NO_POSITION;
        for (int row = firstRow; row < endRow; ++row) {
            const MapVertex* v = &m.at(0, row);
            for (int col = 0; col < m.width; ++col) {
                if (v[col].objectInfo != HEADQUARTERS) continue;
                // A headquarters with a player number out of range is still counted but gets no
                // position.
                ++f.count;
                const int player = v[col].objectType;
                if (player < PLAYER_NUMBERS) {
                    f.x[player] = uint16_t(col);
                    f.y[player] = uint16_t(row);
                }
            }
        }
    });
    for (int p = 0; p < PLAYER_NUMBERS; ++p) hqX[p] = hqY[p] = NO_POSITION;
    int found = 0;
    // Going through the bands in order lets a later band overwrite an earlier one, as a single
    // pass would. With no rows no slot was filled, so none may be read.
    for (unsigned b = 0; b < count && m.height > 0; ++b) {
        found += bands[b].count;
        for (int p = 0; p < PLAYER_NUMBERS; ++p)
            if (bands[b].x[p] != NO_POSITION) hqX[p] = bands[b].x[p], hqY[p] = bands[b].y[p];
    }
    return found;
}

void recordHeadquarters(MapData& m, uint16_t (&hqX)[PLAYER_NUMBERS], uint16_t (&hqY)[PLAYER_NUMBERS]) {
    const int found = findHeadquarters(m, hqX, hqY);
    for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) {
        // A player without a headquarters on the ground keeps the record the map already had.
        if (hqX[p] == NO_POSITION) continue;
        m.headquarterX[p] = hqX[p];
        m.headquarterY[p] = hqY[p];
    }
    // The count is a byte; a damaged map with hundreds of headquarters must not wrap it to a small number.
    m.playerCount = uint8_t(found > 255 ? 255 : found);
}

void MapDocument::scanHeadquarters() {
    // Without a map the positions are cleared, so none of a previous map remain.
    if (!map) {
        for (int p = 0; p < PLAYER_NUMBERS; ++p) hqX[p] = hqY[p] = NO_POSITION;
        return;
    }
    recordHeadquarters(*map, hqX, hqY);
}

// Everything a map derives from its vertex bytes, as computed when it is opened.
void MapDocument::computeDerivedValues() {
    if (map) computeWholeMap(*map, WholeMapPositions::Kept);
}
