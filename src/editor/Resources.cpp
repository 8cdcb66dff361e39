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

void MapEditorView::scanHeadquarters() {
    for (int p = 0; p < PLAYER_NUMBERS; ++p) hqX[p] = hqY[p] = NO_POSITION;
    if (!map) return;
    MapData& m = *map;
    int found = 0;
    for (int row = 0; row < m.height; ++row) {
        for (int col = 0; col < m.width; ++col) {
            const MapVertex& v = m.at(col, row);
            if (v.objectInfo != HEADQUARTERS) continue;
            ++found;
            int player = v.objectType;
            if (player < PLAYER_NUMBERS) {
                hqX[player] = uint16_t(col);
                hqY[player] = uint16_t(row);
            }
            if (player < MAP_PLAYER_SLOTS) {
                m.headquarterX[player] = uint16_t(col);
                m.headquarterY[player] = uint16_t(row);
            }
        }
    }
    // The count is a byte; a damaged map with hundreds of headquarters must not wrap it to a small number.
    m.playerCount = uint8_t(found > 255 ? 255 : found);
}

// Everything a map derives from its vertex bytes, as computed when it is opened.
void MapEditorView::computeDerivedValues() {
    if (map) computeWholeMap(*map, WholeMapPositions::Kept);
}
