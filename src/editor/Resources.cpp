#include "editor/BuildHelp.h"
#include "editor/DerivedBytes.h"
#include "editor/WholeMapPass.h"
#include "map/MapData.h"
#include "map/MapEditorView.h"
#include "map/MapGrid.h"
#include "map/TextureGroups.h"
#include "render/VertexGeometry.h"

namespace {

constexpr uint8_t HEADQUARTERS = 0x80;

}  // namespace

void MapEditorView::classifyResource(int x, int y) {
    if (!map || map->width == 0 || map->height == 0) return;
    const MapVertex* nb[NEIGHBOURHOOD_RADIUS2];
    neighbourVertices(*map, x, y, nb);
    map->at(wrapIndex(x, map->width), wrapIndex(y, map->height)).resource = derived::resourceOf(derived::NeighbourList{nb}, mode, content);
}

int findHeadquarters(const MapData& m, uint16_t (&hqX)[PLAYER_NUMBERS], uint16_t (&hqY)[PLAYER_NUMBERS]) {
    for (int p = 0; p < PLAYER_NUMBERS; ++p) hqX[p] = hqY[p] = NO_POSITION;
    int found = 0;
    for (int row = 0; row < m.height; ++row) {
        for (int col = 0; col < m.width; ++col) {
            const MapVertex& v = m.at(col, row);
            if (v.objectInfo != HEADQUARTERS) continue;
            ++found;
            const int player = v.objectType;
            if (player < PLAYER_NUMBERS) {
                hqX[player] = uint16_t(col);
                hqY[player] = uint16_t(row);
            }
        }
    }
    return found;
}

void MapEditorView::scanHeadquarters() {
    if (!map) {
        for (int p = 0; p < PLAYER_NUMBERS; ++p) hqX[p] = hqY[p] = NO_POSITION;
        return;
    }
    MapData& m = *map;
    const int found = findHeadquarters(m, hqX, hqY);
    for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) {
        if (hqX[p] == NO_POSITION) continue;
        m.headquarterX[p] = hqX[p];
        m.headquarterY[p] = hqY[p];
    }
    // The count is a byte; a damaged map with hundreds of headquarters must not wrap it to a small number.
    m.playerCount = uint8_t(found > 255 ? 255 : found);
}

// Everything a map derives from its vertex bytes, as computed when it is opened.
void MapEditorView::computeDerivedValues() {
    if (map) computeWholeMap(*map, WholeMapPositions::Kept);
}
