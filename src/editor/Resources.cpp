#include "editor/Resources.h"

#include "editor/BuildHelp.h"
#include "editor/WholeMapPass.h"
#include "map/MapData.h"
#include "map/MapEditorView.h"
#include "map/MapGrid.h"
#include "map/TextureGroups.h"
#include "render/VertexGeometry.h"

namespace {

constexpr uint8_t RESOURCE_NONE = 0x00;
constexpr uint8_t RESOURCE_HARBOUR_GROUND = 0x21;
constexpr uint8_t RESOURCE_SHORE = 0x87;
constexpr uint8_t RESOURCE_NO_DEPOSIT = 0x40;
constexpr uint8_t HEADQUARTERS = 0x80;

}  // namespace

uint8_t resourceOf(const MapVertex* const* nb, int32_t mode, int32_t content) {
    auto at = [&](int k) -> const MapVertex& { return *nb[k]; };
    const MapVertex& self = at(NB_SELF);
    const uint8_t six[6] = {self.rsuTexture,    self.usdTexture,    at(NB_UL).rsuTexture,
                            at(NB_UL).usdTexture, at(NB_UR).rsuTexture, at(NB_L).usdTexture};
    uint8_t all = 0xFF;
    for (uint8_t t : six) all &= textureClass(t);

    if (all & TEXTURE_HARBOUR_CAPABLE) return RESOURCE_HARBOUR_GROUND;
    if (all & TEXTURE_IS_WATER) {
        // Open water has texture 5 on every triangle touching the six neighbours too.
        const uint8_t further[18] = {
            at(NB_UR).usdTexture, at(NB_L).rsuTexture,  at(NB_R).rsuTexture,  at(NB_R).usdTexture,
            at(NB_LL).rsuTexture, at(NB_LL).usdTexture, at(NB_LR).rsuTexture, at(NB_LR).usdTexture,
            at(7).rsuTexture,     at(7).usdTexture,     at(8).rsuTexture,     at(8).usdTexture,
            at(10).rsuTexture,    at(10).usdTexture,    at(9).rsuTexture,     at(11).rsuTexture,
            at(12).usdTexture,    at(14).usdTexture};
        bool open = true;
        for (uint8_t t : further) open &= t == TEXTURE_WATER;
        return open ? RESOURCE_NONE : RESOURCE_SHORE;
    }
    if (all & TEXTURE_MINING) {
        int r = self.resource;
        if (mode == ModeRaiseResource) {
            if (r == RESOURCE_NO_DEPOSIT || r < content || r > content + 6)
                r = content;
            else if (r < content + 6)
                r += 1;
        } else if (mode == ModeLowerResource) {
            if (r != RESOURCE_NO_DEPOSIT) {
                r -= 1;
                // Each kind's amount lives in the low three bits; its last unit gone, no deposit.
                if (r == 0x48 || r == 0x50 || r == 0x58) r = RESOURCE_NO_DEPOSIT;
            }
        } else if (r == RESOURCE_NONE) {
            r = RESOURCE_NO_DEPOSIT;
        }
        return uint8_t(r);
    }
    return RESOURCE_NONE;
}

void MapEditorView::classifyResource(int x, int y) {
    if (!map || map->width == 0 || map->height == 0) return;
    const MapVertex* nb[NEIGHBOURHOOD_RADIUS2];
    neighbourVertices(*map, x, y, nb);
    map->at(wrapIndex(x, map->width), wrapIndex(y, map->height)).resource = resourceOf(nb, mode, content);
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
