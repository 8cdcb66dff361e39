// SPDX-License-Identifier: GPL-3.0-or-later
// The balance stage: each start's figures measured as the map check counts them, and where a
// start falls short of a minimum or of the fair share of the best, trees, stone piles or
// deposit units are added near it (and at its twin's mirrored places) until it does not. The
// kits make every start alike, so on the offered sizes this finds nothing to do; it is the
// net under the layouts a stage could not keep apart, and what it cannot mend it notes.
#include <algorithm>
#include <string>

#include "editor/Generator/Stages.h"
#include "editor/WholeMapPass.h"
#include "map/MapCheck.h"

namespace generator {

namespace {

struct Figures {
    int value[CHECK_FIGURES] = {};
};

// Breadth first from a headquarters up to the deposits' reach, as the map check walks.
class Reach {
public:
    explicit Reach(const World& world) : world_(world), distance_(world.count(), WALK_UNREACHED) {}

    // The vertices within `limit` steps of (x, y), nearest first, with their distances.
    const std::vector<uint32_t>& from(int x, int y, int limit) {
        for (uint32_t k : order_) distance_[k] = WALK_UNREACHED;
        order_.clear();
        const uint32_t start = uint32_t(world_.index(x, y));
        distance_[start] = 0;
        order_.push_back(start);
        if (!walkable(world_.map, x, y)) return order_;
        uint32_t around[6];
        for (size_t i = 0; i < order_.size(); ++i) {
            const uint32_t k = order_[i];
            if (distance_[k] >= limit) continue;
            world_.neighbours(k, around);
            for (uint32_t n : around) {
                if (distance_[n] != WALK_UNREACHED) continue;
                const GridPos p = world_.at(n);
                if (!walkable(world_.map, p.x, p.y)) continue;
                distance_[n] = uint16_t(distance_[k] + 1);
                order_.push_back(n);
            }
        }
        return order_;
    }
    int distance(uint32_t k) const { return distance_[k]; }

private:
    const World& world_;
    std::vector<uint16_t> distance_;
    std::vector<uint32_t> order_;
};

Figures measure(const World& world, Reach& reach, const Site& site) {
    Figures f;
    for (uint32_t k : reach.from(site.x, site.y, CHECK_DEPOSIT_STEPS))
        countFigures(world.map.vertices[k], reach.distance(k), f.value);
    return f;
}

int minimumOf(int figure) {
    switch (figure) {
    case FigureLargeSites: return MIN_LARGE_SITES;
    case FigureTrees: return MIN_TREES;
    case FigureStonePiles: return MIN_STONE_PILES;
    case FigureWater: return MIN_WATER;
    default: return MIN_DEPOSIT_UNITS;
    }
}

const char* const FIGURE_NAMES[CHECK_FIGURES] = {"large sites", "trees", "stone piles", "water",
                                                 "deposit 1",   "deposit 2", "deposit 3", "deposit 4"};

bool nearHeadquarters(const World& world, uint32_t k) {
    const GridPos p = world.at(k);
    for (const Site& s : world.sites)
        if (gridDistance(world.w, world.h, s.x, s.y, p.x, p.y) <= 2) return true;
    return false;
}

// Adds `missing` of figure `figure` near `site`; how many it could.
int topUp(World& world, Reach& reach, const Site& site, int figure, int missing) {
    MapData& map = world.map;
    const bool object = figure == FigureTrees || figure == FigureStonePiles;
    const bool deposit = figure >= FigureDeposit0;
    if (!object && !deposit) return 0;
    const int kind = figure - FigureDeposit0;
    int added = 0;
    const std::vector<uint32_t> around = reach.from(site.x, site.y, object ? CHECK_NEAR_STEPS : CHECK_DEPOSIT_STEPS);
    // Objects go as far out as they may, where they take the least building room.
    for (auto it = around.rbegin(); it != around.rend() && missing > 0; ++it) {
        const uint32_t k = *it;
        MapVertex& v = map.vertices[k];
        const GridPos p = world.at(k);
        const GridPos t = world.twin(p.x, p.y);
        MapVertex& twin = map.at(t.x, t.y);
        if (object) {
            if (v.objectInfo || twin.objectInfo || nearHeadquarters(world, k) || isMountainClass(world.vertexClass[k]))
                continue;
            for (MapVertex* m : {&v, &twin}) {
                m->objectInfo = figure == FigureTrees ? 0xC4 : 0xCC;
                m->objectType = figure == FigureTrees ? 0x30 : 0x01;
            }
            --missing, ++added;
        } else {
            // A mountain vertex of this kind with room for more, or one without a deposit.
            const int r = v.resource;
            const bool same = r > 0x40 && r < 0x60 && (r - 0x40) >> 3 == kind && (r & 7) < 7;
            if (!same && r != 0x40) continue;
            if (twin.resource != r) continue;
            const int amount = std::min(7, (same ? (r & 7) : 0) + missing);
            const int more = amount - (same ? (r & 7) : 0);
            v.resource = twin.resource = uint8_t(0x40 + 8 * kind + amount);
            missing -= more, added += more;
        }
    }
    return added;
}

}  // namespace

void balanceStarts(World& world, Stream stream) {
    (void)stream;
    const size_t n = world.sites.size();
    if (n == 0) return;
    Reach reach(world);
    struct Shortfall {
        size_t player;
        int figure, have, least;
    };
    constexpr int ROUNDS = 4;
    for (int round = 0;; ++round) {
        std::vector<Figures> figures;
        for (const Site& s : world.sites) figures.push_back(measure(world, reach, s));
        std::vector<Shortfall> shortfalls;
        for (int f = 0; f < CHECK_FIGURES; ++f) {
            int largest = 0;
            for (const Figures& g : figures) largest = std::max(largest, g.value[f]);
            // The least a start may have: the minimum, and the fair share of the best.
            const int fair = (largest * FAIR_SHARE_NUMERATOR + FAIR_SHARE_DENOMINATOR - 1) / FAIR_SHARE_DENOMINATOR;
            const int least = std::max(minimumOf(f), n >= 2 ? fair : 0);
            for (size_t p = 0; p < n; ++p)
                if (figures[p].value[f] < least) shortfalls.push_back({p, f, figures[p].value[f], least});
        }
        if (shortfalls.empty()) return;
        bool changed = false;
        for (const Shortfall& s : shortfalls) {
            const Site& site = world.sites[s.player];
            // A twin's top-up is its start's, mirrored.
            if (round < ROUNDS && (site.source || site.twin < 0))
                changed |= topUp(world, reach, site, s.figure, s.least - s.have) > 0;
        }
        if (!changed) {
            for (const Shortfall& s : shortfalls)
                world.note("balance: player " + std::to_string(s.player + 1) + " has " + std::to_string(s.have) + " " +
                           FIGURE_NAMES[s.figure] + ", wants " + std::to_string(s.least));
            return;
        }
        computeWholeMap(world.map, WholeMapPositions::Kept);
    }
}

}  // namespace generator
