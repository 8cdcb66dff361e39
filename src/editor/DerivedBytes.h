// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The build help value and the resource byte of one vertex from its neighbourhood: the rules
// themselves, inline so that the whole-map pass (editor/WholeMapPass.cpp) runs them without a
// call per vertex; computeBuildValue (editor/BuildHelp.cpp) and classifyResource
// (editor/Resources.cpp) use the same for one vertex.
#include <cstdint>
#include <cstdlib>

#include "editor/BuildHelp.h"
#include "editor/EditorMode.h"
#include "map/MapData.h"
#include "map/MapGrid.h"
#include "map/TextureGroups.h"

namespace derived {

inline bool isTree(uint8_t info) { return info == 0xC4 || info == 0xC5 || info == 0xC6; }
inline bool isBlockingObject(uint8_t info) { return info == 0xCC || info == 0xCD; }
constexpr uint8_t HEADQUARTERS = 0x80;
constexpr int RING_FIRST = 7;

constexpr uint8_t RESOURCE_NONE = 0x00;
constexpr uint8_t RESOURCE_HARBOUR_GROUND = 0x21;
constexpr uint8_t RESOURCE_SHORE = 0x87;
constexpr uint8_t RESOURCE_NO_DEPOSIT = 0x40;

// From the 19 vertices of the radius-2 neighbourhood: at(k) is entry k (NeighbourIndex order).
template <typename At>
int buildValueOf(const At& at) {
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

// The same neighbourhood, with the editor's mode and content deciding what the resource tools
// do to a deposit.
template <typename At>
uint8_t resourceOf(const At& at, int32_t mode, int32_t content) {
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

// Entries held as pointers, as neighbourVertices gives them.
struct NeighbourList {
    const MapVertex* const* nb;
    const MapVertex& operator()(int k) const { return *nb[k]; }
};

}  // namespace derived
