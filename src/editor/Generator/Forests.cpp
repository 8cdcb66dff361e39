// SPDX-License-Identifier: GPL-3.0-or-later
// The forests stage: the forest share as clusters of one tree kind or a few, stone piles at
// the mountains' feet and here and there on open land, animals where each kind lives, and
// the trees and stone piles of the starts' kits.
#include <algorithm>

#include "editor/Generator/Noise.h"
#include "editor/Generator/Stages.h"

namespace generator {

namespace {

struct TreeKind {
    uint8_t firstType;  // objectType of its first frame (of eight)
    uint8_t info;
};

// The kinds each landscape's tree window offers.
const TreeKind GREENLAND_TREES[] = {{0x30, 0xC4}, {0x70, 0xC4}, {0xB0, 0xC4}, {0xF0, 0xC4}, {0x30, 0xC5},
                                    {0x70, 0xC5}, {0xB0, 0xC5}, {0xF0, 0xC5}, {0x30, 0xC6}};
const TreeKind WASTELAND_TREES[] = {{0x70, 0xC4}, {0x30, 0xC4}, {0x70, 0xC5}, {0xF0, 0xC5}};
const TreeKind WINTER_TREES[] = {{0x30, 0xC4}, {0x70, 0xC4}, {0xB0, 0xC5}, {0x30, 0xC6}};

struct TreeKinds {
    const TreeKind* kinds;
    int count;
};
template <size_t N>
constexpr TreeKinds kindsOf(const TreeKind (&k)[N]) {
    return {k, int(N)};
}
const TreeKinds TREES_BY_TYPE[3] = {kindsOf(GREENLAND_TREES), kindsOf(WASTELAND_TREES), kindsOf(WINTER_TREES)};

enum Animal : uint8_t { Rabbit = 1, Fox = 2, Deer = 3, Stag = 4, Duck = 5, Sheep = 6 };

}  // namespace

void plantForests(World& world, Stream stream) {
    const TreeKinds trees = TREES_BY_TYPE[drawnLandscape(world.params.type)];
    const Noise clusters(world.w, world.h, 12, 2, stream.salt());
    const Noise species(world.w, world.h, 18, 1, stream.salt());
    std::vector<uint16_t> cluster, kind;
    fillField(world, clusters, cluster);
    fillField(world, species, kind);
    const uint32_t treeSalt = stream.salt(), stoneSalt = stream.salt(), animalSalt = stream.salt();

    auto plant = [&](size_t k) {
        const GridPos p = world.at(k);
        const uint32_t r = world.hashAt(p.x, p.y, treeSalt);
        // Mostly the kind of the place, one tree in eight of another.
        int pick = int(kind[k]) * trees.count * 2 / (NOISE_MAX + 1) % trees.count;
        if ((r >> 8 & 7) == 0) pick = int(r >> 12) % trees.count;
        MapVertex& v = world.map.vertices[k];
        v.objectType = uint8_t(trees.kinds[pick].firstType + (r & 7));
        v.objectInfo = trees.kinds[pick].info;
    };
    auto pile = [&](size_t k) {
        const GridPos p = world.at(k);
        const uint32_t r = world.hashAt(p.x, p.y, stoneSalt);
        MapVertex& v = world.map.vertices[k];
        v.objectType = uint8_t(1 + r % 6);
        v.objectInfo = uint8_t(0xCC + (r >> 8 & 1));
    };

    // The forest share, ranked by moisture and cluster noise with a little grain; stone piles
    // often where the land meets a mountain, seldom elsewhere.
    takeShare(
        world, world.params.forest,
        [&](size_t k) {
            if (world.siteDistance[k] <= world.reserveRadius || world.vertexClass[k] != ClassLand) return -1;
            const GridPos p = world.at(k);
            const int grain = int(world.hashAt(p.x, p.y, treeSalt ^ 0x5A5A5A5Au) & 511) - 256;
            const int wood = (int(world.moisture[k]) + 2 * int(cluster[k])) / 3 + grain;
            return std::clamp(NOISE_MAX + 256 - wood, 0, SHARE_SCORES - 1);
        },
        [&](size_t k, bool taken) {
            if (taken) return plant(k);
            uint32_t around[6];
            world.neighbours(k, around);
            bool foot = false;
            for (uint32_t n : around) foot |= isMountainClass(world.vertexClass[n]);
            const GridPos p = world.at(k);
            if (world.hashAt(p.x, p.y, stoneSalt ^ 0x3C3C3C3Cu) % 1000 < (foot ? 60u : 3u)) pile(k);
        });
    for (uint32_t k : world.kitTreeVertices) plant(k);
    for (uint32_t k : world.kitStoneVertices) pile(k);

    if (!world.params.animals) return;
    forRows(world, [&](int first, int end) {
        uint32_t around[6];
        for (size_t k = world.index(0, first), last = world.index(0, end); k < last; ++k) {
            MapVertex& v = world.map.vertices[k];
            if (world.vertexClass[k] != ClassLand || v.objectInfo || world.siteDistance[k] <= 2) continue;
            world.neighbours(k, around);
            bool shore = false, wood = false;
            for (uint32_t n : around) {
                shore |= world.vertexClass[n] == ClassWater;
                wood |= world.map.vertices[n].objectInfo >= 0xC4 && world.map.vertices[n].objectInfo <= 0xC6;
            }
            const GridPos p = world.at(k);
            const uint32_t r = world.hashAt(p.x, p.y, animalSalt);
            // Ducks by the water, deer, stags and foxes at the edges of the woods, rabbits and
            // sheep in the open.
            if (shore) {
                if (r % 1000 < 25) v.animal = Duck;
            } else if (wood) {
                static const uint8_t WOODLAND[4] = {Deer, Stag, Deer, Fox};
                if (r % 1000 < 12) v.animal = WOODLAND[(r >> 12) & 3];
            } else if (r % 1000 < 5) {
                v.animal = (r >> 12) & 1 ? Sheep : Rabbit;
            }
        }
    });
}

}  // namespace generator
