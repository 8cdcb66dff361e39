// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapCheck.h"

#include <algorithm>

#include "map/RowBands.h"
#include "map/TextureGroups.h"
#include "map/WorkerPool.h"

namespace {

constexpr uint8_t HEADQUARTERS = 0x80;
constexpr uint16_t NO_RECORD = 0xFFFF;
constexpr int RECORDED_PLAYERS = MAP_PLAYER_SLOTS;

// The unbuildable and water-like textures, as whole bytes: a harbour-marked texture is none.
bool blocksWalking(uint8_t texture) { return isUnbuildableTexture(texture) || isWaterLikeTexture(texture); }

bool walkableAt(const MapData& map, int x, int y) {
    const int w = map.width, h = map.height;
    const MapVertex& self = map.at(x, y);
    const GridPos ul = upperLeft(w, h, x, y), ur = upperRight(w, h, x, y);
    const GridPos l = neighbourAt(w, h, x, y, NB_L);
    const MapVertex& upLeft = map.at(ul.x, ul.y);
    const uint8_t six[6] = {self.rsuTexture,  self.usdTexture, upLeft.rsuTexture,
                            upLeft.usdTexture, map.at(ur.x, ur.y).rsuTexture, map.at(l.x, l.y).usdTexture};
    return !std::all_of(six, six + 6, blocksWalking);
}

struct Headquarters {
    int player, x, y;
};

}  // namespace

bool walkable(const MapData& map, int x, int y) { return walkableAt(map, x, y); }

namespace {

// Whether each vertex can be walked on, row by row: a row's six triangles of every vertex lie
// in the row itself and the one above, found by offsets away from the map's left and right edge.
std::vector<uint8_t> walkableVertices(const MapData& map) {
    const int w = map.width, h = map.height;
    std::vector<uint8_t> open(size_t(w) * h);
    forEachBand(h, bandCount(open.size(), h, PassCost::Scan), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const MapVertex* row = &map.at(0, y);
            const MapVertex* above = &map.at(0, y == 0 ? h - 1 : y - 1);
            const int e = y % 2 == 0 ? 1 : 0;  // the upper neighbours lie e columns further left
            uint8_t* out = &open[size_t(y) * w];
            for (int x = 0; x < w; ++x) {
                if (x < 1 || x + 1 >= w) {
                    out[x] = walkableAt(map, x, y);
                    continue;
                }
                const MapVertex& ul = above[x - e];
                const uint8_t six[6] = {row[x].rsuTexture, row[x].usdTexture, ul.rsuTexture, ul.usdTexture,
                                        above[x + 1 - e].rsuTexture, row[x - 1].usdTexture};
                out[x] = !std::all_of(six, six + 6, blocksWalking);
            }
        }
    });
    return open;
}

// Breadth first over the walkable vertices `open`, the frontier held as packed (row, column)
// so that no step divides.
std::vector<uint16_t> distancesOver(const std::vector<uint8_t>& open, int w, int h, int x, int y, int limit) {
    std::vector<uint16_t> distance(size_t(w) * h, WALK_UNREACHED);
    if (distance.empty()) return distance;
    distance[size_t(y) * w + x] = 0;
    if (!open[size_t(y) * w + x]) return distance;
    std::vector<uint32_t> frontier{uint32_t(y) << 16 | uint32_t(x)}, next;
    for (int steps = 1; steps <= limit && !frontier.empty(); ++steps) {
        next.clear();
        for (uint32_t at : frontier) {
            const int cx = int(at & 0xFFFF), cy = int(at >> 16);
            const int e = cy % 2 == 0 ? 1 : 0;
            const int up = cy == 0 ? h - 1 : cy - 1, down = cy == h - 1 ? 0 : cy + 1;
            auto column = [w](int c) { return c < 0 ? c + w : c >= w ? c - w : c; };
            // UL, UR, L, R, LL, LR.
            const int nx[6] = {column(cx - e), column(cx + 1 - e), column(cx - 1), column(cx + 1), column(cx - e), column(cx + 1 - e)};
            const int ny[6] = {up, up, cy, cy, down, down};
            for (int k = 0; k < 6; ++k) {
                const size_t to = size_t(ny[k]) * w + nx[k];
                if (distance[to] != WALK_UNREACHED || !open[to]) continue;
                distance[to] = uint16_t(steps);
                next.push_back(uint32_t(ny[k]) << 16 | uint32_t(nx[k]));
            }
        }
        frontier.swap(next);
    }
    return distance;
}

}  // namespace

std::vector<uint16_t> walkingDistances(const MapData& map, int x, int y, int limit) {
    return distancesOver(walkableVertices(map), map.width, map.height, x, y, limit);
}

void countFigures(const MapVertex& v, int distance, int (&figures)[CHECK_FIGURES]) {
    if (distance <= CHECK_NEAR_STEPS) {
        if ((v.build & 7) == 4) ++figures[FigureLargeSites];
        if (v.objectInfo >= 0xC4 && v.objectInfo <= 0xC6) ++figures[FigureTrees];
        if (v.objectInfo == 0xCC || v.objectInfo == 0xCD) ++figures[FigureStonePiles];
        if (v.resource == 0x21) ++figures[FigureWater];
    }
    // Deposits: four kinds from 0x41, 0x49, 0x51 and 0x59, the amount in the low three bits.
    if (distance <= CHECK_DEPOSIT_STEPS && v.resource > 0x40 && v.resource < 0x60)
        figures[FigureDeposit0 + ((v.resource - 0x40) >> 3)] += v.resource & 7;
}

MapCheckReport checkMap(const MapData& map) {
    MapCheckReport report;
    const int w = map.width, h = map.height;
    auto problem = [&report](MapProblem p) { report.problems.push_back(p); };

    // The headquarters the vertices hold; a player's is the last in row order, as the editor
    // keeps it, and any earlier one is a second.
    std::vector<Headquarters> found;
    int latest[256];
    std::fill(std::begin(latest), std::end(latest), -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const MapVertex& v = map.at(x, y);
            if (v.objectInfo != HEADQUARTERS) continue;
            found.push_back({v.objectType, x, y});
        }
    for (size_t k = 0; k < found.size(); ++k) latest[found[k].player] = int(k);

    // Headquarters consistency: the count, the seven records and the vertices agree.
    if (map.playerCount != found.size()) {
        MapProblem p;
        p.fault = HeadquartersFault::PlayerCount;
        p.value = map.playerCount;
        p.largest = int(found.size());
        problem(p);
    }
    for (size_t k = 0; k < found.size(); ++k) {
        const Headquarters& hq = found[k];
        MapProblem p;
        p.player = hq.player;
        p.x = hq.x;
        p.y = hq.y;
        if (latest[hq.player] != int(k)) {
            p.fault = HeadquartersFault::Twice;
            problem(p);
        }
        if ((map.at(hq.x, hq.y).build & 7) != 4) {
            p.fault = HeadquartersFault::NoLargeSite;
            problem(p);
        }
        if (hq.player >= RECORDED_PLAYERS) {
            p.fault = HeadquartersFault::BeyondRecords;
            problem(p);
        }
    }
    for (int player = 0; player < RECORDED_PLAYERS; ++player) {
        const uint16_t rx = map.headquarterX[player], ry = map.headquarterY[player];
        const bool recorded = rx != NO_RECORD || ry != NO_RECORD;
        const bool inside = rx < w && ry < h;
        const bool namesOne = recorded && inside && map.at(rx, ry).objectInfo == HEADQUARTERS &&
                              map.at(rx, ry).objectType == player;
        if (recorded && !namesOne) {
            MapProblem p;
            p.fault = HeadquartersFault::RecordWithout;
            p.player = player;
            if (inside) p.x = rx, p.y = ry;
            problem(p);
        }
        if (latest[player] >= 0 && !namesOne) {
            const Headquarters& hq = found[size_t(latest[player])];
            MapProblem p;
            p.fault = HeadquartersFault::NotRecorded;
            p.player = player;
            p.x = hq.x;
            p.y = hq.y;
            problem(p);
        }
    }

    // Each player's figures, and whom he can walk to: one walk per player, on the worker pool.
    for (int player = 0; player < 256; ++player) {
        if (latest[player] < 0) continue;
        const Headquarters& hq = found[size_t(latest[player])];
        PlayerReport r;
        r.player = player;
        r.x = hq.x;
        r.y = hq.y;
        report.players.push_back(r);
    }
    std::vector<std::vector<uint16_t>> reach(report.players.size());
    if (!reach.empty()) {
        const std::vector<uint8_t> open = walkableVertices(map);
        auto walk = [&](unsigned k, unsigned) {
            PlayerReport& r = report.players[k];
            reach[k] = distancesOver(open, w, h, r.x, r.y, WALK_UNREACHED - 1);
            const std::vector<uint16_t>& distance = reach[k];
            for (size_t at = 0; at < distance.size(); ++at)
                if (distance[at] <= CHECK_DEPOSIT_STEPS) countFigures(map.vertices[at], distance[at], r.figures);
        };
        // Small maps stay on the calling thread (and make no pool).
        if (reach.size() > 1 && map.vertices.size() >= bandedVertices(PassCost::Scan))
            WorkerPool::shared().run(unsigned(reach.size()), POOL_THREADS, walk);
        else
            for (unsigned k = 0; k < reach.size(); ++k) walk(k, 0);
    }
    const size_t players = report.players.size();
    for (size_t a = 0; a < players; ++a)
        for (size_t b = 0; b < players; ++b) {
            if (a == b) continue;
            const PlayerReport& to = report.players[b];
            const bool reaches = reach[a][size_t(to.y) * w + to.x] != WALK_UNREACHED;
            // Walking is mutual but across the seam of a map with an odd number of rows: a pair
            // is named once, by its lower player, unless only one way is barred.
            const bool back = reach[b][size_t(report.players[a].y) * w + report.players[a].x] != WALK_UNREACHED;
            if (reaches || (a > b && !back)) continue;
            MapProblem p;
            p.kind = ProblemKind::Unreachable;
            p.player = report.players[a].player;
            p.other = to.player;
            p.x = report.players[a].x;
            p.y = report.players[a].y;
            problem(p);
        }

    // Fairness: every figure within its share of the best player's.
    if (players >= 2)
        for (int figure = 0; figure < CHECK_FIGURES; ++figure) {
            int largest = 0;
            for (const PlayerReport& r : report.players) largest = std::max(largest, r.figures[figure]);
            for (const PlayerReport& r : report.players) {
                if (fairShare(r.figures[figure], largest)) continue;
                MapProblem p;
                p.kind = ProblemKind::Unfair;
                p.player = r.player;
                p.figure = figure;
                p.value = r.figures[figure];
                p.largest = largest;
                p.x = r.x;
                p.y = r.y;
                problem(p);
            }
        }
    return report;
}
