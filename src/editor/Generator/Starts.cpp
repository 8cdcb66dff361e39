// SPDX-License-Identifier: GPL-3.0-or-later
// The starts stage: the land each start keeps for itself, and the kit laid out on it. Every
// start gets the same kit at the same places around its headquarters (its twin the mirror
// image): two groves, a quarry of stone piles and a small mining hill with all four deposit
// kinds, all within 13 steps. The reserve around it (18 steps) is meadow that the shares do not
// touch, so everything the map check counts within 16 steps of a headquarters is the kit's,
// and the same for every player.
#include <algorithm>
#include <cstdlib>

#include "editor/Generator/Stages.h"
#include "map/MapCheck.h"

namespace generator {

int kitTrees(const GeneratorParams& params) { return KIT_BASE_TREES + params.forest / 4; }

int kitDepositUnits(const GeneratorParams& params) {
    switch (params.deposits) {
    case DepositRichness::Sparse: return 12;
    case DepositRichness::Normal: return 20;
    case DepositRichness::Rich: return 32;
    }
    return 20;
}

namespace {

// A place of the kit: half columns and rows from the headquarters.
struct Offset {
    int dx2, dy;
};

// The kit's parts, each a hexagonal patch of `radius` steps around its centre.
constexpr Offset HILL_CENTRE{20, 0};  // 10 steps to the right
constexpr int HILL_RADIUS = 3;
constexpr Offset GROVE_CENTRES[2] = {{-8, 8}, {-8, -8}};  // 8 steps down and up to the left
constexpr int GROVE_RADIUS = 4;
constexpr Offset QUARRY_CENTRE{6, -10};  // 10 steps up
constexpr int QUARRY_RADIUS = 2;

// The offsets of a hexagonal patch, nearest the centre first and, at one distance, in a fixed
// order: a patch cut to fewer places stays round.
std::vector<Offset> patch(Offset centre, int radius) {
    std::vector<Offset> out;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx2 = -2 * radius; dx2 <= 2 * radius; ++dx2) {
            if ((dx2 + dy) & 1) continue;
            if (std::max(std::abs(dy), (std::abs(dx2) + std::abs(dy)) / 2) > radius) continue;
            out.push_back({centre.dx2 + dx2, centre.dy + dy});
        }
    auto steps = [centre](const Offset& o) {
        const int dx2 = std::abs(o.dx2 - centre.dx2), dy = std::abs(o.dy - centre.dy);
        return std::max(dy, (dx2 + dy) / 2);
    };
    std::stable_sort(out.begin(), out.end(), [&](const Offset& a, const Offset& b) { return steps(a) < steps(b); });
    return out;
}

// Which of the four deposit kinds a hill place holds: by quarter around the hill's centre.
int depositKind(Offset o) {
    const int dx2 = o.dx2 - HILL_CENTRE.dx2, dy = o.dy - HILL_CENTRE.dy;
    if (dy < 0) return dx2 >= 0 ? 0 : 1;
    if (dy == 0 && dx2 == 0) return 0;
    return dx2 < 0 ? 2 : 3;
}

}  // namespace

void reserveStarts(World& world, Stream stream) {
    (void)stream;  // the kit is the same for every start; its trees' kinds come with the forests
    world.vertexClass.assign(world.count(), ClassLand);
    const int trees = kitTrees(world.params);
    std::vector<Offset> treePlaces;
    for (int g = 0; g < 2; ++g) {
        std::vector<Offset> grove = patch(GROVE_CENTRES[g], GROVE_RADIUS);
        const int here = g == 0 ? (trees + 1) / 2 : trees / 2;
        treePlaces.insert(treePlaces.end(), grove.begin(), grove.begin() + here);
    }
    std::vector<Offset> stonePlaces = patch(QUARRY_CENTRE, QUARRY_RADIUS);
    stonePlaces.resize(KIT_STONE_PILES);
    const std::vector<Offset> hill = patch(HILL_CENTRE, HILL_RADIUS);

    // Each kind's units, up to seven a place, on the places of its quarter nearest the centre.
    const int units = kitDepositUnits(world.params);
    int left[DEPOSIT_KINDS];

    for (const Site& site : world.sites) {
        if (!site.source) continue;
        const Site* twin = site.twin >= 0 ? &world.sites[size_t(site.twin)] : nullptr;
        auto mark = [&](Offset o, auto&& use) {
            const GridPos v = offsetVertex(world.w, world.h, site.x, site.y, o.dx2, o.dy);
            use(world.index(v.x, v.y));
            if (twin) {
                const GridPos t = world.twin(v.x, v.y);
                use(world.index(t.x, t.y));
            }
        };
        for (const Offset& o : treePlaces) mark(o, [&](size_t k) { world.kitTreeVertices.push_back(uint32_t(k)); });
        for (const Offset& o : stonePlaces) mark(o, [&](size_t k) { world.kitStoneVertices.push_back(uint32_t(k)); });
        std::fill(std::begin(left), std::end(left), units);
        for (const Offset& o : hill) {
            const int kind = depositKind(o);
            const int amount = std::min(7, left[kind]);
            left[kind] -= amount;
            const uint8_t resource = uint8_t(amount > 0 ? 0x40 + 8 * kind + amount : 0x40);
            mark(o, [&](size_t k) {
                world.vertexClass[k] = ClassMountain;
                world.kitDeposits.push_back({uint32_t(k), resource});
            });
        }
    }
}

void placeHeadquarters(World& world) {
    MapData& map = world.map;
    for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) map.headquarterX[p] = map.headquarterY[p] = NO_POSITION;
    for (size_t p = 0; p < world.sites.size(); ++p) {
        const Site& s = world.sites[p];
        MapVertex& v = map.at(s.x, s.y);
        v.objectInfo = 0x80;
        v.objectType = uint8_t(p);
        v.animal = 0;
        if (p < size_t(MAP_PLAYER_SLOTS)) {
            map.headquarterX[p] = uint16_t(s.x);
            map.headquarterY[p] = uint16_t(s.y);
        }
    }
    map.playerCount = uint8_t(world.sites.size());
}

}  // namespace generator
