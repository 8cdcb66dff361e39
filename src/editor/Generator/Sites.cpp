// SPDX-License-Identifier: GPL-3.0-or-later
// The sites stage: where the headquarters go. The starts form a regular pattern on the torus
// (a lattice of n points, or a grid of a x b), so that every start sees the others at the
// same distances; of the candidate patterns the one whose nearest neighbours lie furthest
// apart is taken. With a symmetry only patterns that the symmetry maps onto themselves, with
// no start its own twin, are candidates, and each twin is placed as the exact image of its
// start.
#include <algorithm>
#include <cstdlib>

#include "editor/Generator/Stages.h"

namespace generator {

int gridDistance(int w, int h, int x0, int y0, int x1, int y1) {
    // In half columns and rows; the torus is taken the shorter way round in each.
    int dx2 = std::abs((2 * x1 + (y1 & 1)) - (2 * x0 + (y0 & 1))) % (2 * w);
    int dy = std::abs(y1 - y0) % h;
    dx2 = std::min(dx2, 2 * w - dx2);
    dy = std::min(dy, h - dy);
    // A step to another row moves half a column; what is left takes whole columns.
    return std::max(dy, (dx2 + dy) / 2);
}

GridPos offsetVertex(int w, int h, int x, int y, int dx2, int dy) {
    const int row = wrapIndex(y + dy, h);
    const int x2 = 2 * x + (y & 1) + dx2;
    // On a torus of an even row count the parity of `row` is that of y + dy.
    return {wrapIndex(floorDiv(x2 - ((y + dy) & 1), 2), w), row};
}

namespace {

constexpr int64_t WHOLE = int64_t(1) << 24;  // a side of the map in the pattern's fixed point

struct Spot {
    int64_t fx, fy;  // fractions of the width and the height, 0..WHOLE-1
    int twin;        // the spot this one's twin stands on, -1 without
};

struct Pattern {
    Twinning twinning;
    std::vector<Spot> spots;
};

int64_t fraction(int64_t numerator, int64_t denominator) {
    return ((numerator % denominator + denominator) % denominator) * WHOLE / denominator;
}

GridPos vertexOf(int w, int h, int64_t fx, int64_t fy) {
    const int row = int((fy * h + WHOLE / 2) / WHOLE) % h;
    const int x2 = int((fx * 2 * w + WHOLE / 2) / WHOLE);
    return {wrapIndex(floorDiv(x2 - (row & 1), 2), w), row};
}

// n points k * (g / n, 1 / n), or with the axes exchanged, shifted by half the first step:
// the shift keeps the pattern its own image under the half turn with no point fixed.
Pattern lattice(int n, int g, bool columnsMajor, bool halfShifted) {
    Pattern p{halfShifted ? Twinning::Turn : Twinning::None, {}};
    for (int k = 0; k < n; ++k) {
        // In units of 1 / (2n), so that the half step is whole.
        const int64_t along = 2 * int64_t(k) + (halfShifted ? 1 : 0);
        const int64_t across = along * g;
        const int64_t fx = fraction(columnsMajor ? across : along, 2 * n);
        const int64_t fy = fraction(columnsMajor ? along : across, 2 * n);
        p.spots.push_back({fx, fy, halfShifted ? n - 1 - k : -1});
    }
    return p;
}

// a x b points in the middles of an a x b grid of cells, every other row shifted by half a
// cell when `staggered`.
Pattern grid(int a, int b, bool staggered, Twinning twinning) {
    Pattern p{twinning, {}};
    for (int j = 0; j < b; ++j)
        for (int i = 0; i < a; ++i) {
            const int64_t fx = fraction((2 * int64_t(i) + 1) * 2 + (staggered && (j & 1) ? 2 : 0), 4 * int64_t(a));
            const int64_t fy = fraction(2 * int64_t(j) + 1, 2 * int64_t(b));
            int twin = -1;
            switch (twinning) {
            case Twinning::Columns: twin = j * a + (a - 1 - i); break;
            case Twinning::Rows: twin = (b - 1 - j) * a + i; break;
            case Twinning::Turn: twin = (b - 1 - j) * a + (a - 1 - i); break;
            case Twinning::None: break;
            }
            p.spots.push_back({fx, fy, twin});
        }
    return p;
}

std::vector<Pattern> candidates(int n, WorldSymmetry symmetry) {
    std::vector<Pattern> out;
    if (n <= 1) {
        out.push_back(Pattern{Twinning::None, {{0, 0, -1}}});
        if (n == 0) out.back().spots.clear();
        return out;
    }
    for (int a = 1; a <= n; ++a) {
        if (n % a) continue;
        const int b = n / a;
        switch (symmetry) {
        case WorldSymmetry::None:
            out.push_back(grid(a, b, false, Twinning::None));
            if (b % 2 == 0) out.push_back(grid(a, b, true, Twinning::None));
            break;
        case WorldSymmetry::Mirrored:
            if (a % 2 == 0) out.push_back(grid(a, b, false, Twinning::Columns));
            if (b % 2 == 0) out.push_back(grid(a, b, false, Twinning::Rows));
            break;
        case WorldSymmetry::Turned: out.push_back(grid(a, b, false, Twinning::Turn)); break;
        }
    }
    if (symmetry != WorldSymmetry::Mirrored)
        for (int g = 1; g < n; ++g)
            for (bool columnsMajor : {true, false})
                out.push_back(lattice(n, g, columnsMajor, symmetry == WorldSymmetry::Turned));
    return out;
}

struct Placed {
    Twinning twinning = Twinning::None;
    std::vector<Site> sites;
    int nearest = 0;   // the shortest of the starts' distances to their nearest neighbour
    int farthest = 0;  // the longest of them
};

// The pattern's sites on the map, shifted by (ox, oy); twins as exact images of their starts.
Placed place(int w, int h, const Pattern& pattern, int64_t ox, int64_t oy) {
    Placed placed;
    placed.twinning = pattern.twinning;
    const size_t n = pattern.spots.size();
    placed.sites.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const Spot& s = pattern.spots[k];
        if (s.twin >= 0 && size_t(s.twin) < k) continue;  // placed with its start
        const GridPos v = vertexOf(w, h, (s.fx + ox) % WHOLE, (s.fy + oy) % WHOLE);
        placed.sites[k] = {v.x, v.y, s.twin, true};
        if (s.twin >= 0) {
            const GridPos t = twinVertex(pattern.twinning, w, h, v.x, v.y);
            placed.sites[size_t(s.twin)] = {t.x, t.y, int(k), false};
        }
    }
    placed.nearest = n > 1 ? 1 << 30 : 0;
    for (size_t a = 0; a < n && n > 1; ++a) {
        int closest = 1 << 30;
        for (size_t b = 0; b < n; ++b)
            if (a != b)
                closest = std::min(closest, gridDistance(w, h, placed.sites[a].x, placed.sites[a].y, placed.sites[b].x,
                                                         placed.sites[b].y));
        placed.nearest = std::min(placed.nearest, closest);
        placed.farthest = std::max(placed.farthest, closest);
    }
    return placed;
}

// Nearest-neighbour distances within this share of each other count as even.
constexpr int EVEN_NUMERATOR = 3, EVEN_DENOMINATOR = 4;

bool even(const Placed& p) { return int64_t(p.nearest) * EVEN_DENOMINATOR >= int64_t(p.farthest) * EVEN_NUMERATOR; }

}  // namespace

void placeSites(World& world, Stream stream) {
    const int n = world.params.players;
    const bool shifted = world.params.symmetry == WorldSymmetry::None;
    const int64_t ox = shifted ? int64_t(stream.below(uint32_t(WHOLE))) : 0;
    const int64_t oy = shifted ? int64_t(stream.below(uint32_t(WHOLE))) : 0;
    std::vector<Placed> options;
    int best = -1;
    for (const Pattern& pattern : candidates(n, world.params.symmetry)) {
        Placed p = place(world.w, world.h, pattern, ox, oy);
        if (n > 1 && !even(p)) continue;
        best = std::max(best, p.nearest);
        options.push_back(std::move(p));
    }
    if (options.empty()) {
        // Every pattern is uneven on this size: the most even one, and the note says so.
        for (const Pattern& pattern : candidates(n, world.params.symmetry))
            options.push_back(place(world.w, world.h, pattern, ox, oy));
        world.note("sites: no pattern of " + std::to_string(n) + " starts has even distances on this size");
        best = 0;
        for (const Placed& p : options) best = std::max(best, p.nearest);
    }
    // Of the patterns nearly as open as the best, the stream picks one, so that the starts
    // are not always laid out alike.
    std::vector<const Placed*> good;
    for (const Placed& p : options)
        if (int64_t(p.nearest) * 20 >= int64_t(best) * 19) good.push_back(&p);
    const Placed& chosen = *good[stream.below(uint32_t(good.size()))];
    world.twinning = chosen.twinning;
    // Without players a symmetric world still has its symmetry.
    if (n == 0 && world.params.symmetry == WorldSymmetry::Mirrored)
        world.twinning = world.w >= world.h ? Twinning::Columns : Twinning::Rows;
    if (n == 0 && world.params.symmetry == WorldSymmetry::Turned) world.twinning = Twinning::Turn;

    // Players are numbered in reading order of their headquarters.
    std::vector<int> order(chosen.sites.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = int(k);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const Site &sa = chosen.sites[size_t(a)], &sb = chosen.sites[size_t(b)];
        return sa.y != sb.y ? sa.y < sb.y : sa.x < sb.x;
    });
    std::vector<int> rank(order.size());
    for (size_t k = 0; k < order.size(); ++k) rank[size_t(order[k])] = int(k);
    world.sites.clear();
    for (int k : order) {
        Site s = chosen.sites[size_t(k)];
        if (s.twin >= 0) s.twin = rank[size_t(s.twin)];
        world.sites.push_back(s);
    }

    world.reserveRadius = n >= 2 ? 18 : n == 1 ? 14 : 0;
    world.siteDistance.assign(world.count(), 255);
    forRows(world, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            uint8_t* row = &world.siteDistance[world.index(0, y)];
            for (const Site& s : world.sites) {
                int dy = std::abs(y - s.y);
                dy = std::min(dy, world.h - dy);
                if (dy >= 255) continue;
                // gridDistance along the row, without its wrapping divisions.
                const int sx2 = 2 * s.x + (s.y & 1), round = 2 * world.w;
                for (int x = 0, x2 = y & 1; x < world.w; ++x, x2 += 2) {
                    int dx2 = std::abs(x2 - sx2);
                    dx2 = std::min(dx2, round - dx2);
                    const int steps = std::max(dy, (dx2 + dy) / 2);
                    if (steps < row[x]) row[x] = uint8_t(steps);
                }
            }
        }
    });
}

}  // namespace generator
