/*
 * Rates how large a building a vertex can carry, from its own data and that of the 18 vertices
 * within two steps. The rating starts from the slope and is then adjusted by rules for objects,
 * ground, water and mining textures, and nearby headquarters, in that order. Because the result
 * depends on neighbours, a change to one vertex calls for recomputing those around it too.
 */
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

int buildValue(const MapData& map, int x, int y) {
    GridPos p[NEIGHBOURHOOD_RADIUS2];
    neighbourhoodPositions(map.width, map.height, x, y, 2, p);
    auto at = [&](int k) -> const MapVertex& { return map.at(p[k].x, p[k].y); };
    const MapVertex& self = at(NB_SELF);
    const int h0 = self.h;
    auto rise = [&](int k) { return int(at(k).h) - h0; };  // how much higher entry k is

    // The six triangles that meet at the vertex. Each vertex stores two triangles, so four of the
    // six come from neighbours.
    const uint8_t six[6] = {self.rsuTexture,    self.usdTexture,    at(NB_UL).rsuTexture,
                            at(NB_UL).usdTexture, at(NB_UR).rsuTexture, at(NB_L).usdTexture};

    int b;
    bool skipObjects = false;
    // Slope.
    if (isMiningTexture(self.rsuTexture)) {
        b = BUILD_MINE;
        // For a mine only the lower-right slope counts: from height 10, a neighbour at 13 still
        // allows it and one at 14 leaves a flag.
        if (rise(NB_LR) >= 4) {
            b = BUILD_FLAG;
            skipObjects = true;
        }
    } else {
        b = BUILD_LARGE;
        for (int k = NB_UL; k <= NB_LL; ++k)
            if (std::abs(rise(k)) >= 4) b = BUILD_FLAG;
        // The lower-right neighbour has a tighter limit upwards: from height 10 it may lie between
        // 7 and 11.
        if (-rise(NB_LR) >= 4 || rise(NB_LR) >= 2) {
            b = BUILD_FLAG;
            skipObjects = true;
        }
        if (b == BUILD_LARGE)
            for (int k = RING_FIRST; k < NEIGHBOURHOOD_RADIUS2; ++k)
                if (std::abs(rise(k)) >= 3) b = BUILD_SMALL;
        // A flag set by the slope must skip the object step, where a tree would raise it to
        // BUILD_SMALL.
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
            // Leaving the loop here keeps a tree on a later neighbour from raising the flag to
            // small.
            if (isBlockingObject(info)) {
                b = BUILD_FLAG;
                break;
            }
        }
    }

    // The vertex itself and unbuildable ground.
    if (isTree(self.objectInfo) || isBlockingObject(self.objectInfo)) return BUILD_NOTHING;
    for (uint8_t t : six)
        if (isUnbuildableTexture(t)) return BUILD_NOTHING;
    // These four triangles do not touch the vertex, so bad ground there rules out a building but
    // not the flag.
    if (b > BUILD_FLAG && (isUnbuildableTexture(at(NB_R).rsuTexture) || isUnbuildableTexture(at(NB_LL).usdTexture) ||
                           isUnbuildableTexture(at(NB_LR).rsuTexture) || isUnbuildableTexture(at(NB_LR).usdTexture)))
        b = BUILD_FLAG;

    // Water.
    int water = 0;
    for (uint8_t t : six) water += isWaterLikeTexture(t);
    if (water == 6) return BUILD_NOTHING;
    if (water > 0) {
        b = BUILD_FLAG;
    } else if (b > BUILD_FLAG) {
        int mining = 0;
        bool texture4 = false;
        for (uint8_t t : six) {
            mining += isMiningTexture(t);
            texture4 |= t == 0x04;
        }
        // Six mining triangles give a mine even where a tree had set the rating to small; one to
        // five leave a flag.
        if (texture4)
            b = BUILD_FLAG;
        else if (mining == 6)
            b = BUILD_MINE;
        else if (mining > 0)
            b = BUILD_FLAG;
    }

    // Headquarters nearby.
    for (int k = NB_UL; k <= NB_LR; ++k)
        if (at(k).objectInfo == HEADQUARTERS) return BUILD_NOTHING;
    if (b > BUILD_FLAG) {
        // A headquarters elsewhere in the ring only takes large down to medium; small and mine
        // stay.
        for (int k = RING_FIRST; k < NEIGHBOURHOOD_RADIUS2; ++k) {
            if (at(k).objectInfo != HEADQUARTERS) continue;
            // Below the vertex a headquarters leaves room only for a flag.
            if (k == 15 || k == 17 || k == 18)
                b = BUILD_FLAG;
            else if (b == BUILD_LARGE)
                b = BUILD_MEDIUM;
        }
    }
    return b;
}

}  // namespace

void computeBuildValue(MapData& map, int x, int y) {
    // An empty map has no range to wrap the coordinates into.
    if (map.width == 0 || map.height == 0) return;
    x = wrapIndex(x, map.width);
    y = wrapIndex(y, map.height);
    map.at(x, y).build = uint8_t(buildValue(map, x, y));
}
