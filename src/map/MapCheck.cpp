// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapCheck.h"

#include <algorithm>

#include "map/TextureGroups.h"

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

std::vector<uint16_t> walkingDistances(const MapData& map, int x, int y, int limit) {
    const int w = map.width, h = map.height;
    std::vector<uint16_t> distance(size_t(w) * h, WALK_UNREACHED);
    if (distance.empty()) return distance;
    std::vector<uint8_t> open(distance.size());
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) open[size_t(row) * w + column] = walkableAt(map, column, row);
    // Breadth first: every vertex of one distance before the next.
    std::vector<uint32_t> frontier{uint32_t(size_t(y) * w + x)}, next;
    distance[frontier[0]] = 0;
    if (!open[frontier[0]]) return distance;
    for (int steps = 1; steps <= limit && !frontier.empty(); ++steps) {
        next.clear();
        for (uint32_t at : frontier) {
            const int cx = int(at % w), cy = int(at / w);
            for (int k = NB_UL; k <= NB_LR; ++k) {
                const GridPos n = neighbourAt(w, h, cx, cy, k);
                const uint32_t to = uint32_t(size_t(n.y) * w + n.x);
                if (distance[to] != WALK_UNREACHED || !open[to]) continue;
                distance[to] = uint16_t(steps);
                next.push_back(to);
            }
        }
        frontier.swap(next);
    }
    return distance;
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

    // Each player's figures, and whom he can walk to.
    std::vector<std::vector<uint16_t>> reach;
    for (int player = 0; player < 256; ++player) {
        if (latest[player] < 0) continue;
        const Headquarters& hq = found[size_t(latest[player])];
        PlayerReport r;
        r.player = player;
        r.x = hq.x;
        r.y = hq.y;
        reach.push_back(walkingDistances(map, hq.x, hq.y));
        const std::vector<uint16_t>& distance = reach.back();
        for (size_t at = 0; at < distance.size(); ++at)
            if (distance[at] <= CHECK_DEPOSIT_STEPS) countFigures(map.vertices[at], distance[at], r.figures);
        report.players.push_back(r);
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
