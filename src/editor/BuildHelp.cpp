#include "editor/BuildHelp.h"

#include <cstdlib>

#include "map/MapData.h"
#include "map/MapGrid.h"
#include "map/TextureGroups.h"

namespace {

bool isTree(uint8_t info) { return info == 0xC4 || info == 0xC5 || info == 0xC6; }
bool isBlockingObject(uint8_t info) { return info == 0xCC || info == 0xCD; }
constexpr uint8_t HEADQUARTERS = 0x80;

constexpr int RING_FIRST = 7;

}  // namespace

int buildValueOf(const MapVertex* const* nb) {
    auto at = [&](int k) -> const MapVertex& { return *nb[k]; };
    const MapVertex& self = at(NB_SELF);
    // What makes the vertex unbuildable whatever the slope says, tested first: most of a
    // map's water and rock ends here.
    if (isTree(self.objectInfo) || isBlockingObject(self.objectInfo)) return BUILD_NOTHING;
    const uint8_t six[6] = {self.rsuTexture,    self.usdTexture,    at(NB_UL).rsuTexture,
                            at(NB_UL).usdTexture, at(NB_UR).rsuTexture, at(NB_L).usdTexture};
    uint8_t any = 0, all = 0xFF;
    for (uint8_t t : six) {
        any |= textureClass(t);
        all &= textureClass(t);
    }
    if ((any & TEXTURE_UNBUILDABLE) || (all & TEXTURE_WATER_LIKE)) return BUILD_NOTHING;
    for (int k = NB_UL; k <= NB_LR; ++k)
        if (at(k).objectInfo == HEADQUARTERS) return BUILD_NOTHING;

    const int h0 = self.h;
    auto rise = [&](int k) { return int(at(k).h) - h0; };  // how much higher entry k is
    int b;
    bool skipObjects = false;
    // Slope.
    if (isMiningTexture(self.rsuTexture)) {
        b = BUILD_MINE;
        if (rise(NB_LR) >= 4) {
            b = BUILD_FLAG;
            skipObjects = true;
        }
    } else {
        b = BUILD_LARGE;
        for (int k = NB_UL; k <= NB_LL; ++k)
            if (std::abs(rise(k)) >= 4) b = BUILD_FLAG;
        if (-rise(NB_LR) >= 4 || rise(NB_LR) >= 2) {
            b = BUILD_FLAG;
            skipObjects = true;
        }
        if (b == BUILD_LARGE)
            for (int k = RING_FIRST; k < NEIGHBOURHOOD_RADIUS2; ++k)
                if (std::abs(rise(k)) >= 3) b = BUILD_SMALL;
        if (b == BUILD_FLAG) skipObjects = true;
    }

    // Objects on the neighbours.
    if (!skipObjects) {
        for (int k = NB_UL; k <= NB_LR; ++k) {
            uint8_t info = at(k).objectInfo;
            if (isTree(info)) {
                b = BUILD_SMALL;
                if (k == NB_LR) {
                    b = BUILD_FLAG;
                    break;
                }
            }
            if (isBlockingObject(info)) {
                b = BUILD_FLAG;
                break;
            }
        }
    }

    // Unbuildable ground next to the vertex.
    if (b > BUILD_FLAG && (isUnbuildableTexture(at(NB_R).rsuTexture) || isUnbuildableTexture(at(NB_LL).usdTexture) ||
                           isUnbuildableTexture(at(NB_LR).rsuTexture) || isUnbuildableTexture(at(NB_LR).usdTexture)))
        b = BUILD_FLAG;

    // Water.
    if (any & TEXTURE_WATER_LIKE) {
        b = BUILD_FLAG;
    } else if (b > BUILD_FLAG) {
        if (any & TEXTURE_IS_4)
            b = BUILD_FLAG;
        else if (all & TEXTURE_MINING)
            b = BUILD_MINE;
        else if (any & TEXTURE_MINING)
            b = BUILD_FLAG;
    }

    // Headquarters nearby; below the vertex one leaves room only for a flag.
    if (b > BUILD_FLAG) {
        for (int k = RING_FIRST; k < NEIGHBOURHOOD_RADIUS2; ++k) {
            if (at(k).objectInfo != HEADQUARTERS) continue;
            if (k == 15 || k == 17 || k == 18)
                b = BUILD_FLAG;
            else if (b == BUILD_LARGE)
                b = BUILD_MEDIUM;
        }
    }
    return b;
}

void computeBuildValue(MapData& map, int x, int y) {
    if (map.width == 0 || map.height == 0) return;
    x = wrapIndex(x, map.width);
    y = wrapIndex(y, map.height);
    const MapVertex* nb[NEIGHBOURHOOD_RADIUS2];
    neighbourVertices(map, x, y, nb);
    map.at(x, y).build = uint8_t(buildValueOf(nb));
}
