#include "editor/BuildHelp.h"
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

template <typename Pred>
bool allOf(const uint8_t (&t)[6], Pred pred) {
    for (uint8_t v : t)
        if (!pred(v)) return false;
    return true;
}

}  // namespace

void MapEditorView::classifyResource(int x, int y) {
    if (!map || map->width == 0 || map->height == 0) return;
    MapData& m = *map;
    GridPos p[NEIGHBOURHOOD_RADIUS2];
    neighbourhoodPositions(m.width, m.height, x, y, 2, p);
    auto at = [&](int k) -> const MapVertex& { return m.at(p[k].x, p[k].y); };
    MapVertex& self = m.at(p[NB_SELF].x, p[NB_SELF].y);

    const uint8_t six[6] = {self.rsuTexture,    self.usdTexture,    at(NB_UL).rsuTexture,
                            at(NB_UL).usdTexture, at(NB_UR).rsuTexture, at(NB_L).usdTexture};

    if (allOf(six, isHarbourCapableTexture)) {
        self.resource = RESOURCE_HARBOUR_GROUND;
        return;
    }
    if (allOf(six, [](uint8_t t) { return t == TEXTURE_WATER; })) {
        // Open water has texture 5 on every triangle touching the six neighbours too.
        const uint8_t further[18] = {
            at(NB_UR).usdTexture, at(NB_L).rsuTexture,  at(NB_R).rsuTexture,  at(NB_R).usdTexture,
            at(NB_LL).rsuTexture, at(NB_LL).usdTexture, at(NB_LR).rsuTexture, at(NB_LR).usdTexture,
            at(7).rsuTexture,     at(7).usdTexture,     at(8).rsuTexture,     at(8).usdTexture,
            at(10).rsuTexture,    at(10).usdTexture,    at(9).rsuTexture,     at(11).rsuTexture,
            at(12).usdTexture,    at(14).usdTexture};
        bool open = true;
        for (uint8_t t : further) open &= t == TEXTURE_WATER;
        self.resource = open ? RESOURCE_NONE : RESOURCE_SHORE;
        return;
    }
    if (allOf(six, isMiningTexture)) {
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
        self.resource = uint8_t(r);
        return;
    }
    self.resource = RESOURCE_NONE;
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
    if (!map) return;
    MapData& m = *map;
    computeAllVertexVectors(m);
    // Resources are classified as outside the resource tools: a deposit is kept, not changed.
    const int32_t currentMode = mode;
    mode = ModeRaise;
    for (int row = 0; row < m.height; ++row) {
        for (int col = 0; col < m.width; ++col) {
            computeBuildValue(m, col, row);
            computeShading(m, col, row);
            classifyResource(col, row);
        }
    }
    mode = currentMode;
}
