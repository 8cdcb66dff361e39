// SPDX-License-Identifier: GPL-3.0-or-later
// The land, water, mountains and relief stages: noise fields, the shares cut from them by
// rank (so a share is met whatever the noise of a seed looks like), and the heights.
//
// Heights are built so that no slope ever keeps a vertex of open ground from a large
// building: the land's heights change by at most one between neighbours, and a mountain
// rises only from its third step inward. Open ground then has room for a large building
// wherever its textures and objects allow, on every map alike, which is what makes the
// starts' figures equal.
#include <algorithm>

#include "editor/Generator/Noise.h"
#include "editor/Generator/Stages.h"

namespace generator {

namespace {

// How far land near a reserve is kept from a share: 0 from `reach` steps beyond the reserve,
// rising toward it, so the reserve's edge is no sharp ring.
int nearReserve(const World& world, size_t k, int reach) {
    const int d = world.siteDistance[k] - world.reserveRadius;
    return d >= reach ? 0 : (reach - d) * 160;
}

}  // namespace

void shapeLand(World& world, Stream stream) {
    const int side = std::min(world.w, world.h);
    const Noise elevation(world.w, world.h, std::clamp(side / 3, 24, 160), 4, stream.salt());
    const Noise ridges(world.w, world.h, std::clamp(side / 4, 16, 96), 3, stream.salt());
    const Noise moisture(world.w, world.h, std::clamp(side / 4, 12, 48), 3, stream.salt());
    const Noise variety(world.w, world.h, 10, 2, stream.salt());
    fillField(world, elevation, world.elevation);
    // Ridged: high along the lines where the noise crosses its middle.
    fillField(world, ridges, world.ridges, [](int v) { return NOISE_MAX - std::abs(2 * v - NOISE_MAX); });
    fillField(world, moisture, world.moisture);
    fillField(world, variety, world.variety);
}

void floodWater(World& world, Stream stream) {
    (void)stream;
    takeShare(
        world, world.params.water,
        [&](size_t k) {
            if (world.siteDistance[k] <= world.reserveRadius) return -1;
            return std::min(SHARE_SCORES - 1, int(world.elevation[k]) + nearReserve(world, k, 10));
        },
        [&](size_t k, bool taken) {
            if (taken) world.vertexClass[k] = ClassWater;
        });
}

void raiseMountains(World& world, Stream stream) {
    (void)stream;
    // Ranked from the top: the ridges, where the land is high.
    takeShare(
        world, world.params.mountains,
        [&](size_t k) {
            if (world.siteDistance[k] <= world.reserveRadius || world.vertexClass[k] != ClassLand) return -1;
            const int high = (2 * int(world.ridges[k]) + int(world.elevation[k])) / 3;
            return std::min(SHARE_SCORES - 1, NOISE_MAX + nearReserve(world, k, 8) - high);
        },
        [&](size_t k, bool taken) {
            if (taken) world.vertexClass[k] = ClassMountain;
        });

    // Steps into each mountain, breadth first from its edge.
    world.mountainDepth.assign(world.count(), 0);
    forRows(world, [&](int first, int end) {
        uint32_t around[6];
        for (size_t k = world.index(0, first), last = world.index(0, end); k < last; ++k) {
            if (!isMountainClass(world.vertexClass[k])) continue;
            world.neighbours(k, around);
            for (uint32_t n : around)
                if (!isMountainClass(world.vertexClass[n])) world.mountainDepth[k] = 1;
        }
    });
    std::vector<uint32_t> frontier, next;
    for (size_t k = 0; k < world.count(); ++k)
        if (world.mountainDepth[k]) frontier.push_back(uint32_t(k));
    uint32_t around[6];
    for (int depth = 2; !frontier.empty(); ++depth) {
        next.clear();
        for (uint32_t k : frontier) {
            world.neighbours(k, around);
            for (uint32_t n : around) {
                if (!isMountainClass(world.vertexClass[n]) || world.mountainDepth[n]) continue;
                world.mountainDepth[n] = uint8_t(std::min(depth, 255));
                next.push_back(n);
            }
        }
        frontier.swap(next);
    }
    // A mountain covering the whole map has no edge: its depth is taken as deep.
    for (size_t k = 0; k < world.count(); ++k)
        if (isMountainClass(world.vertexClass[k]) && !world.mountainDepth[k]) world.mountainDepth[k] = 255;
}

void shapeRelief(World& world, Stream stream) {
    (void)stream;
    constexpr int WATER_LEVEL = 8, LAND_LOW = 10, LAND_RISE = 16, TOP = 0x3C, PEAK_LEVEL = 0x2E;
    std::vector<uint8_t> g(world.count());
    // Where a neighbour stands more than one higher, the lowering starts.
    std::vector<uint8_t> steep(world.count());
    forRows(world, [&](int first, int end) {
        for (size_t k = world.index(0, first), last = world.index(0, end); k < last; ++k)
            g[k] = uint8_t(world.vertexClass[k] == ClassWater ? WATER_LEVEL
                                                             : LAND_LOW + world.elevation[k] * LAND_RISE / (NOISE_MAX + 1));
    });
    forRows(world, [&](int first, int end) {
        uint32_t around[6];
        for (size_t k = world.index(0, first), last = world.index(0, end); k < last; ++k) {
            world.neighbours(k, around);
            for (uint32_t n : around) steep[k] |= g[n] > g[k] + 1;
        }
    });

    // Every height lowered to at most one above its lowest neighbour, and so on outward: the
    // least height within one step per step of every vertex (by level, lowest first, from the
    // vertices below a steep neighbour).
    std::vector<std::vector<uint32_t>> level(TOP + 2);
    for (size_t k = 0; k < world.count(); ++k)
        if (steep[k]) level[g[k]].push_back(uint32_t(k));
    std::vector<uint8_t>().swap(steep);
    uint32_t around[6];
    for (int l = 0; l <= TOP; ++l) {
        for (size_t i = 0; i < level[size_t(l)].size(); ++i) {
            const uint32_t k = level[size_t(l)][i];
            if (g[k] != l) continue;
            world.neighbours(k, around);
            for (uint32_t n : around)
                if (g[n] > l + 1) {
                    g[n] = uint8_t(l + 1);
                    level[size_t(l) + 1].push_back(n);
                }
        }
        std::vector<uint32_t>().swap(level[size_t(l)]);
    }

    // Mountains rise two to four a step from their third step inward.
    forRows(world, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            for (int x = 0; x < world.w; ++x) {
                const size_t k = world.index(x, y);
                int height = g[k];
                const int depth = world.mountainDepth[k];
                if (depth >= 3) {
                    const int inward = std::min(depth, 16) - 2;
                    height = std::min(TOP, height + 2 * inward + ((inward * int(world.ridges[k])) >> 11));
                    if (height >= PEAK_LEVEL) world.vertexClass[k] = ClassPeak;
                }
                world.map.at(x, y).h = uint8_t(height);
            }
    });
}

}  // namespace generator
