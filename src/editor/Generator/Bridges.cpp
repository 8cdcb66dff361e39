// SPDX-License-Identifier: GPL-3.0-or-later
// The bridges stage: every start can walk to its nearest neighbours along a shortest line of
// the grid, and all starts to each other. Along the lines of a spanning tree of the starts and
// from each start to its nearest ones, water and peaks are made walkable ground: a causeway of
// shore across water, mining ground through the peaks. Since no walk between two starts is
// shorter than the grid's distance, each start's nearest neighbour then lies exactly as far
// as the layout put it.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "editor/Generator/Stages.h"
#include "map/TextureGroups.h"

namespace generator {

namespace {

struct Step {
    int dx2, dy;
};
// UL, UR, L, R, LL, LR in half columns and rows.
constexpr Step STEPS[6] = {{-1, -1}, {1, -1}, {-2, 0}, {2, 0}, {-1, 1}, {1, 1}};

int stepsFor(int dx2, int dy) { return std::max(std::abs(dy), (std::abs(dx2) + std::abs(dy)) / 2); }

// The shorter way round the torus from `from` to `to`, in half columns (2 W round) or rows.
int shortest(int from, int to, int round) {
    int d = ((to - from) % round + round) % round;
    return d > round / 2 ? d - round : d;
}

// The vertices of a shortest line from site a to site b: each step one nearer to b, the one
// that keeps closest to the straight line.
std::vector<GridPos> line(const World& world, const Site& a, const Site& b) {
    const int dx2 = shortest(2 * a.x + (a.y & 1), 2 * b.x + (b.y & 1), 2 * world.w);
    const int dy = shortest(a.y, b.y, world.h);
    std::vector<GridPos> out{{a.x, a.y}};
    int ox = 0, oy = 0;
    for (int left = stepsFor(dx2, dy); left > 0; --left) {
        int best = -1;
        int64_t bestOff = 0;
        for (int s = 0; s < 6; ++s) {
            const int nx = ox + STEPS[s].dx2, ny = oy + STEPS[s].dy;
            if (stepsFor(dx2 - nx, dy - ny) != left - 1) continue;
            // Off the line, as the map is drawn: a half column is as wide as a row is high.
            const int64_t off = std::llabs(int64_t(dx2) * ny - int64_t(dy) * nx);
            if (best < 0 || off < bestOff) best = s, bestOff = off;
        }
        ox += STEPS[best].dx2;
        oy += STEPS[best].dy;
        out.push_back(offsetVertex(world.w, world.h, a.x, a.y, ox, oy));
    }
    return out;
}

bool blocking(uint8_t t) { return isUnbuildableTexture(t) || isWaterLikeTexture(t); }

constexpr uint8_t CAUSEWAY = 0x04, PASS = 0x01;

// The six triangles around (x, y) walkable: water becomes shore, peaks mining ground.
void open(World& world, int x, int y) {
    MapData& map = world.map;
    const int w = world.w, h = world.h;
    const GridPos ul = neighbourAt(w, h, x, y, NB_UL), ur = neighbourAt(w, h, x, y, NB_UR), l = neighbourAt(w, h, x, y, NB_L);
    uint8_t* six[6] = {&map.at(x, y).rsuTexture,   &map.at(x, y).usdTexture,   &map.at(ul.x, ul.y).rsuTexture,
                       &map.at(ul.x, ul.y).usdTexture, &map.at(ur.x, ur.y).rsuTexture, &map.at(l.x, l.y).usdTexture};
    for (uint8_t* t : six)
        if (blocking(*t)) *t = isWaterLikeTexture(*t) ? CAUSEWAY : PASS;
}

}  // namespace

void connectStarts(World& world, Stream stream) {
    (void)stream;
    const size_t n = world.sites.size();
    if (n < 2) return;
    auto distance = [&](size_t a, size_t b) {
        return gridDistance(world.w, world.h, world.sites[a].x, world.sites[a].y, world.sites[b].x, world.sites[b].y);
    };
    std::set<std::pair<size_t, size_t>> edges;
    auto add = [&](size_t a, size_t b) { edges.insert({std::min(a, b), std::max(a, b)}); };
    // Each start to all of its nearest.
    for (size_t a = 0; a < n; ++a) {
        int nearest = 1 << 30;
        for (size_t b = 0; b < n; ++b)
            if (b != a) nearest = std::min(nearest, distance(a, b));
        for (size_t b = 0; b < n; ++b)
            if (b != a && distance(a, b) == nearest) add(a, b);
    }
    // A spanning tree of short lines (Prim's, from the first start).
    std::vector<bool> joined(n, false);
    joined[0] = true;
    for (size_t round = 1; round < n; ++round) {
        size_t from = 0, to = 0;
        int best = 1 << 30;
        for (size_t a = 0; a < n; ++a)
            for (size_t b = 0; b < n && joined[a]; ++b)
                if (!joined[b] && distance(a, b) < best) best = distance(a, b), from = a, to = b;
        joined[to] = true;
        add(from, to);
    }
    for (const auto& e : edges) {
        for (const GridPos& v : line(world, world.sites[e.first], world.sites[e.second])) {
            open(world, v.x, v.y);
            if (world.twinning != Twinning::None) {
                const GridPos t = world.twin(v.x, v.y);
                open(world, t.x, t.y);
            }
        }
    }
}

}  // namespace generator
