// SPDX-License-Identifier: GPL-3.0-or-later
// The surface and deposits stages. A triangle's texture follows the classes of its three
// corners: water where all three are water, a shore where some are, a peak where all are
// peaks, mining ground where any is a mountain, else the land's texture of one corner. So a
// mountain vertex is surrounded by mining triangles (it can hold a deposit), and the
// unbuildable peak textures lie only where all corners are three steps inside a mountain,
// far from any vertex where one could build.
#include <algorithm>

#include "editor/Generator/Noise.h"
#include "editor/Generator/Stages.h"
#include "map/MapCheck.h"

namespace generator {

namespace {

struct Textures {
    uint8_t water, shore, peak, peakCore;
    uint8_t mining[4];  // the common one first
    uint8_t wet[2], meadow[2], dry[2], flowers;
};

// By landscape type: greenland's snow on the peaks, the wasteland's lava in their cores, winter's
// glaciers.
const Textures TEXTURES[3] = {
    {0x05, 0x04, 0x02, 0x02, {0x01, 0x0B, 0x0C, 0x0D}, {0x08, 0x0A}, {0x09, 0x00}, {0x0E, 0x12}, 0x0F},
    {0x05, 0x04, 0x02, 0x10, {0x01, 0x0B, 0x0C, 0x0D}, {0x09, 0x08}, {0x08, 0x09}, {0x0A, 0x0F}, 0x0E},
    {0x05, 0x04, 0x04, 0x04, {0x01, 0x0B, 0x0C, 0x0D}, {0x0A, 0x00}, {0x09, 0x08}, {0x0E, 0x0E}, 0x0F},
};

uint8_t landTexture(const Textures& t, int moisture, int variety) {
    if (moisture > 2600) return t.wet[variety > 2048];
    if (moisture < 1500) return t.dry[variety > 2048];
    if (variety > 3500) return t.flowers;
    return t.meadow[variety > 2600];
}

uint8_t miningTexture(const Textures& t, int variety) {
    if (variety < 2600) return t.mining[0];
    return t.mining[1 + std::min(2, (variety - 2600) * 3 / (NOISE_MAX + 1 - 2600))];
}

constexpr int PEAK_CORE_DEPTH = 6;

}  // namespace

void paintSurface(World& world, Stream stream) {
    const Textures& t = TEXTURES[drawnLandscape(world.params.type)];
    const uint32_t salt = stream.salt();
    // Which corner's land gives a triangle its texture: the one of the highest key, which a
    // vertex and its twin share.
    std::vector<uint32_t> key(world.count());
    std::vector<uint8_t> land(world.count());
    forRows(world, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            for (int x = 0; x < world.w; ++x) {
                const size_t k = world.index(x, y);
                key[k] = world.hashAt(x, y, salt);
                land[k] = landTexture(t, world.moisture[k], world.variety[k]);
            }
    });
    auto texture = [&](size_t a, size_t b, size_t c) -> uint8_t {
        const uint8_t ca = world.vertexClass[a], cb = world.vertexClass[b], cc = world.vertexClass[c];
        const int water = (ca == ClassWater) + (cb == ClassWater) + (cc == ClassWater);
        if (water == 3) return t.water;
        if (water > 0) return t.shore;
        const size_t lead = key[a] >= key[b] ? (key[a] >= key[c] ? a : c) : (key[b] >= key[c] ? b : c);
        if (ca == ClassPeak && cb == ClassPeak && cc == ClassPeak) {
            const bool core = std::min({world.mountainDepth[a], world.mountainDepth[b], world.mountainDepth[c]}) >= PEAK_CORE_DEPTH;
            return core ? t.peakCore : t.peak;
        }
        if (isMountainClass(ca) || isMountainClass(cb) || isMountainClass(cc)) return miningTexture(t, world.variety[lead]);
        return land[lead];
    };
    forRows(world, [&](int first, int end) {
        uint32_t around[6];
        for (int y = first; y < end; ++y)
            for (int x = 0; x < world.w; ++x) {
                const size_t k = world.index(x, y);
                world.neighbours(k, around);
                const size_t r = around[NB_R - 1], ll = around[NB_LL - 1], lr = around[NB_LR - 1];
                MapVertex& v = world.map.vertices[k];
                v.rsuTexture = texture(k, ll, lr);
                v.usdTexture = texture(lr, k, r);
            }
    });
}

void placeDeposits(World& world, Stream stream) {
    struct Level {
        int threshold, most;  // veins above the threshold hold deposits, of at most `most` units
    };
    static const Level LEVELS[3] = {{2700, 4}, {2300, 6}, {1900, 7}};
    const Level level = LEVELS[int(world.params.deposits)];
    const Noise region(world.w, world.h, 28, 2, stream.salt());
    const Noise vein(world.w, world.h, 7, 2, stream.salt());
    std::vector<uint16_t> kinds, veins;
    fillField(world, region, kinds);
    fillField(world, vein, veins);
    forRows(world, [&](int first, int end) {
        for (size_t k = world.index(0, first), last = world.index(0, end); k < last; ++k) {
            MapVertex& v = world.map.vertices[k];
            v.resource = 0;
            // Near a start only its own hill holds ore, so every start counts the same.
            if (!isMountainClass(world.vertexClass[k]) || world.siteDistance[k] <= CHECK_DEPOSIT_STEPS) continue;
            const int strength = veins[k];
            if (strength <= level.threshold) continue;
            // Bands of the region noise, so that each kind gathers in its own mountains.
            const int kind = int(kinds[k]) * 2 * DEPOSIT_KINDS / (NOISE_MAX + 1) % DEPOSIT_KINDS;
            const int amount = 1 + (strength - level.threshold) * level.most / (NOISE_MAX + 1 - level.threshold);
            v.resource = uint8_t(0x40 + 8 * kind + std::min(level.most, amount));
        }
    });
    for (const World::Deposit& d : world.kitDeposits) world.map.vertices[d.vertex].resource = d.resource;
}

}  // namespace generator
