// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generator's stages and what they hand each other. generateWorld (editor/WorldGenerator.cpp)
// runs them in this order, each with a random stream of its own:
//
//   sites         where the headquarters go: a regular layout, far apart (Sites.cpp)
//   starts        each start's reserved land and its kit: trees, stone piles, a mining hill
//                 (Starts.cpp)
//   land          the noise fields the shares are cut from (Land.cpp)
//   water         the water share, outside the reserves (Land.cpp)
//   mountains     the mountain share and its peaks (Land.cpp)
//   relief        heights: gentle land, water level, mountains rising inward (Land.cpp)
//   surface       the textures of every triangle from the classes of its corners (Surface.cpp)
//   deposits      ore in the mountains, none near a start but its own hill's (Surface.cpp)
//   forests       the forest share, stone piles and animals, and the starts' kits (Forests.cpp)
//   bridges       land across water and peaks between the starts (Bridges.cpp)
//   headquarters  and the map's records of them (Starts.cpp)
//   derived       every derived value as opening the map computes it
//   balance       the map check's figures measured, topped up where a start fell short
//                 (Balance.cpp)
//
// With a symmetry every stage treats a vertex and its twin alike (noise and hashes are taken
// at the canonical one of the pair, and what is placed at one is placed at the other), so the
// world is symmetric by construction rather than copied half onto half.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/Generator/Random.h"
#include "editor/Generator/Symmetry.h"
#include "editor/WorldGenerator.h"
#include "map/MapData.h"

namespace generator {

// What a vertex is, before textures.
enum VertexClass : uint8_t {
    ClassLand = 0,
    ClassWater = 1,
    ClassMountain = 2,
    ClassPeak = 3,  // a mountain's high interior; a peak too
};
inline bool isMountainClass(uint8_t c) { return c >= ClassMountain; }

// Figures of the map check a start is built to give (editor/Generator/Starts.cpp places them).
constexpr int KIT_STONE_PILES = 10;
constexpr int KIT_BASE_TREES = 64;
int kitTrees(const GeneratorParams& params);        // 64 and a share of the forest setting
int kitDepositUnits(const GeneratorParams& params);  // of each kind: 12, 20 or 32

// The guarantees every start meets.
constexpr int MIN_LARGE_SITES = 40, MIN_TREES = 60, MIN_STONE_PILES = 8, MIN_WATER = 20, MIN_DEPOSIT_UNITS = 12;

struct Site {
    int32_t x = 0, y = 0;
    int twin = -1;        // the site whose surroundings mirror this one's; -1 without symmetry
    bool source = true;   // of a pair, the one whose kit is laid out; its twin gets the image
};

struct World {
    const GeneratorParams& params;
    MapData& map;
    int w, h;
    Twinning twinning = Twinning::None;
    std::vector<Site> sites;
    // The land around each start that the shares leave alone, in steps from it.
    int reserveRadius = 0;
    // Steps to the nearest site, at most 255 (255 without sites).
    std::vector<uint8_t> siteDistance;
    std::vector<uint8_t> vertexClass;
    // Steps into a mountain from the nearest vertex that is none (0 outside mountains).
    std::vector<uint8_t> mountainDepth;
    // Noise fields (0..NOISE_MAX), symmetric with the world.
    std::vector<uint16_t> elevation, ridges, moisture, variety;
    // The kit's trees and stone piles, placed with the forest share.
    std::vector<uint32_t> kitTreeVertices, kitStoneVertices;
    // The kit hills' vertices with the deposit each is given.
    struct Deposit {
        uint32_t vertex;
        uint8_t resource;
    };
    std::vector<Deposit> kitDeposits;
    GeneratorNotes notes;

    World(const GeneratorParams& p, MapData& m) : params(p), map(m), w(m.width), h(m.height) {}

    size_t index(int x, int y) const { return size_t(y) * size_t(w) + size_t(x); }
    size_t count() const { return size_t(w) * size_t(h); }
    GridPos at(size_t index) const { return {int32_t(index % size_t(w)), int32_t(index / size_t(w))}; }
    GridPos canonical(int x, int y) const { return canonicalVertex(twinning, w, h, x, y); }
    GridPos twin(int x, int y) const { return twinVertex(twinning, w, h, x, y); }
    // A per-vertex hash that a vertex and its twin share.
    uint32_t hashAt(int x, int y, uint32_t salt) const {
        const GridPos c = canonical(x, y);
        return hash32(uint32_t(c.x), uint32_t(c.y), salt);
    }
    void note(std::string line) { notes.lines.push_back(std::move(line)); }

    // The six neighbours of vertex `index` (UL, UR, L, R, LL, LR), wrapped.
    void neighbours(size_t index, uint32_t out[6]) const {
        const int y = int(index / size_t(w)), x = int(index - size_t(y) * size_t(w));
        const int e = (y & 1) == 0 ? 1 : 0;
        const size_t up = size_t(y == 0 ? h - 1 : y - 1) * size_t(w), down = size_t(y == h - 1 ? 0 : y + 1) * size_t(w);
        const size_t row = size_t(y) * size_t(w);
        auto column = [this](int c) { return size_t(c < 0 ? c + w : c >= w ? c - w : c); };
        out[0] = uint32_t(up + column(x - e));
        out[1] = uint32_t(up + column(x + 1 - e));
        out[2] = uint32_t(row + column(x - 1));
        out[3] = uint32_t(row + column(x + 1));
        out[4] = uint32_t(down + column(x - e));
        out[5] = uint32_t(down + column(x + 1 - e));
    }
};

// Steps between two vertices of the torus (the walking distance over open ground).
int gridDistance(int w, int h, int x0, int y0, int x1, int y1);

// The vertex `dx2` half columns and `dy` rows from (x, y) (dx2 and dy of the same parity),
// wrapped.
GridPos offsetVertex(int w, int h, int x, int y, int dx2, int dy);

// fn(firstRow, endRow) over bands of rows, on the worker pool for large maps; fn writes only
// what belongs to its rows.
template <typename Fn>
void forRows(const World& world, const Fn& fn);

// Ranks the candidates by score (score(k) of 0..SHARE_SCORES-1; below 0 for a vertex that is
// none) and calls take(k, taken) for each, `taken` for the `percent` share of them with the
// lowest scores (those tied at the share's edge all stay out). Both run on the worker pool:
// each may write only what belongs to vertex k.
constexpr int SHARE_SCORES = 1 << 14;
template <typename Score, typename Take>
void takeShare(const World& world, int percent, const Score& score, const Take& take);

class Noise;
// The noise at every vertex, through `shape` (a value 0..NOISE_MAX to the field's), into `out`;
// with a symmetry a vertex takes its canonical twin's.
template <typename Shape>
void fillField(const World& world, const Noise& noise, std::vector<uint16_t>& out, const Shape& shape);
void fillField(const World& world, const Noise& noise, std::vector<uint16_t>& out);

void placeSites(World& world, Stream stream);
void reserveStarts(World& world, Stream stream);
void shapeLand(World& world, Stream stream);
void floodWater(World& world, Stream stream);
void raiseMountains(World& world, Stream stream);
void shapeRelief(World& world, Stream stream);
void paintSurface(World& world, Stream stream);
void placeDeposits(World& world, Stream stream);
void plantForests(World& world, Stream stream);
void connectStarts(World& world, Stream stream);
void placeHeadquarters(World& world);
void deriveValues(World& world);
void balanceStarts(World& world, Stream stream);

}  // namespace generator

#include "map/RowBands.h"

template <typename Fn>
void generator::forRows(const World& world, const Fn& fn) {
    forEachBand(world.h, bandCount(world.count(), world.h, PassCost::Derive), fn);
}

#include "editor/Generator/Noise.h"

template <typename Shape>
void generator::fillField(const World& world, const Noise& noise, std::vector<uint16_t>& out, const Shape& shape) {
    out.resize(world.count());
    forRows(world, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            uint16_t* row = &out[world.index(0, y)];
            noise.row(y, row);
            for (int x = 0; x < world.w; ++x) row[x] = uint16_t(shape(int(row[x])));
        }
    });
    if (world.twinning == Twinning::None) return;
    // The canonical vertices keep theirs, so every twin reads a value no band changes.
    forRows(world, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            for (int x = 0; x < world.w; ++x) {
                const GridPos c = world.canonical(x, y);
                if (c.x != x || c.y != y) out[world.index(x, y)] = out[world.index(c.x, c.y)];
            }
    });
}

template <typename Score, typename Take>
void generator::takeShare(const World& world, int percent, const Score& score, const Take& take) {
    std::vector<int16_t> scores(world.count());
    forRows(world, [&](int first, int end) {
        for (size_t k = world.index(0, first), last = world.index(0, end); k < last; ++k) scores[k] = int16_t(score(k));
    });
    std::vector<uint32_t> histogram(SHARE_SCORES);
    size_t candidates = 0;
    for (int16_t s : scores)
        if (s >= 0) ++histogram[size_t(s)], ++candidates;
    const size_t wanted = candidates * size_t(percent) / 100;
    size_t taken = 0;
    int below = 0;
    while (below < SHARE_SCORES && taken + histogram[size_t(below)] <= wanted) taken += histogram[size_t(below++)];
    forRows(world, [&](int first, int end) {
        for (size_t k = world.index(0, first), last = world.index(0, end); k < last; ++k)
            if (scores[k] >= 0) take(k, scores[k] < below);
    });
}

inline void generator::fillField(const World& world, const Noise& noise, std::vector<uint16_t>& out) {
    fillField(world, noise, out, [](int v) { return v; });
}
