// SPDX-License-Identifier: GPL-3.0-or-later
// The build value of a vertex from slopes, objects, textures and nearby headquarters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "editor/BuildHelp.h"
#include "map/MapData.h"
#include "map/MapGrid.h"
#include "map/NewMap.h"

namespace {

constexpr int W = 16, H = 12;

// Addresses the neighbourhood of one vertex by entry number. It holds a reference, so the map has
// to outlive it.
struct Probe {
    MapData& map;
    GridPos p;
    MapVertex& at(int entry) {
        // `neighbourAt` gets the map size, so a neighbourhood at a corner of the map continues on
        // the opposite edge.
        GridPos q = neighbourAt(W, H, p.x, p.y, entry);
        return map.at(q.x, q.y);
    }
    // The six triangles around the vertex: its RSU and USD, UL's RSU and USD, UR's RSU, L's USD.
    void setSix(const uint8_t t[6]) {
        at(NB_SELF).rsuTexture = t[0];
        at(NB_SELF).usdTexture = t[1];
        at(NB_UL).rsuTexture = t[2];
        at(NB_UL).usdTexture = t[3];
        at(NB_UR).rsuTexture = t[4];
        at(NB_L).usdTexture = t[5];
    }
};

// Gives one expected value to several entries; `operator+` joins such lists, so that a case can
// expect different values in different parts of the neighbourhood.
std::vector<std::pair<int, int>> entries(std::initializer_list<int> list, int value) {
    std::vector<std::pair<int, int>> out;
    for (int k : list) out.push_back({k, value});
    return out;
}
std::vector<std::pair<int, int>> operator+(std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The twelve entries that follow the vertex itself (0) and its six direct neighbours (1 to 6).
const std::initializer_list<int> RING = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

TEST(BuildHelp, ValuesAroundOneChangedVertex) {
    const uint8_t allMining[6] = {0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C};
    const uint8_t allWater[6] = {0x05, 0x05, 0x05, 0x05, 0x05, 0x05};
    // One triangle of the six is changed and the rest keep 0x08, the texture the test maps are
    // created with. A single water triangle lowers the value to 1, while six bring it to 0.
    const uint8_t oneWater[6] = {0x08, 0x05, 0x08, 0x08, 0x08, 0x08};
    // The third triangle, UL's RSU, is the odd one out. It shows that a mine needs all six: the
    // value falls from 5 to 1.
    const uint8_t fiveMining[6] = {0x0C, 0x0C, 0x08, 0x0C, 0x0C, 0x0C};
    // The outer lambda returns the setup function, so the inner one captures by value; its
    // parameters are gone by the time the setup runs. In the table 0x80 gives 0 on the right, 3
    // two rows above or two to the left, 1 below, and leaves 4 when it stands on the vertex
    // itself.
    auto object = [](int entry, uint8_t info) { return [=](Probe& p) { p.at(entry).objectInfo = info; }; };
    // Sets the height to 10 + by, with 10 as the level of the flat ground. The table pins the
    // limits from both sides: a vertex raised by 3 to 13 keeps value 2 and one raised by 4 drops
    // to 1, while a lower-right neighbour at 11 keeps 4 and one at 12 gives 1.
    auto raise = [](int entry, int by) { return [=](Probe& p) { p.at(entry).h = uint8_t(10 + by); }; };
    // The two corners make the neighbourhood wrap across the edges, and they lie on an even row
    // (0) and an odd row (11), where the neighbours' columns differ. The expected values are the
    // same as inside the map.
    const GridPos inside{6, 6}, corner{0, 0}, farCorner{W - 1, H - 1};

    const struct {
        const char* name;
        GridPos p;
        std::function<void(Probe&)> setup;
        std::vector<std::pair<int, int>> expected;  // neighbourhood entry, build value
    } cases[] = {
        {"flat ground", inside, [](Probe&) {}, entries({0, 1, 2, 3, 4, 5, 6}, 4) + entries(RING, 4)},
        {"raised by 3", inside, raise(0, 3),
         entries({0}, 2) + entries({1}, 1) + entries({2, 3, 4, 5, 6}, 4) + entries(RING, 2)},
        {"raised by 3 on the corner", corner, raise(0, 3),
         entries({0}, 2) + entries({1}, 1) + entries({2, 3, 4, 5, 6}, 4) + entries(RING, 2)},
        {"raised by 3 on the far corner", farCorner, raise(0, 3),
         entries({0}, 2) + entries({1}, 1) + entries({2, 3, 4, 5, 6}, 4) + entries(RING, 2)},
        {"raised by 4", inside, raise(0, 4), entries({0, 1, 2, 3, 4, 5, 6}, 1) + entries(RING, 2)},
        {"lower-right one higher", inside, raise(NB_LR, 1), entries({0}, 4)},
        {"lower-right two higher", inside, raise(NB_LR, 2), entries({0}, 1)},
        {"tree on the left", inside, object(NB_L, 0xC4), entries({0}, 2)},
        {"tree on the lower right", inside, object(NB_LR, 0xC5), entries({0}, 1)},
        {"tree on the vertex", inside, object(NB_SELF, 0xC6), entries({0}, 0)},
        {"blocking object next door", inside, object(NB_UR, 0xCC), entries({0}, 1)},
        {"blocking object on the vertex", inside, object(NB_SELF, 0xCD), entries({0}, 0)},
        {"six water triangles", inside, [&](Probe& p) { p.setSix(allWater); }, entries({0}, 0)},
        {"one water triangle", inside, [&](Probe& p) { p.setSix(oneWater); }, entries({0}, 1)},
        {"six mining triangles", inside, [&](Probe& p) { p.setSix(allMining); }, entries({0}, 5)},
        {"five mining triangles", inside, [&](Probe& p) { p.setSix(fiveMining); }, entries({0}, 1)},
        {"mine ignores all but the lower-right height", inside,
         [&](Probe& p) {
             p.setSix(allMining);
             // Entry NB_UL and entry 12 stand 5 above the ground and are ignored for a mine. The
             // lower-right neighbour stands 3 above it, the largest difference the table shows a
             // mine to accept.
             p.at(NB_UL).h = 15;
             p.at(12).h = 15;
             p.at(NB_LR).h = 13;
         },
         entries({0}, 5)},
        {"mine below a steep lower-right", inside,
         [&](Probe& p) {
             p.setSix(allMining);
             // One step more than the accepted 13: a difference of 4 ends the mine and gives 1.
             p.at(NB_LR).h = 14;
         },
         entries({0}, 1)},
        {"mine with a tree on the left", inside,
         [&](Probe& p) {
             p.setSix(allMining);
             // On ordinary ground a tree here lowers the value to 2, but on mining ground the 5
             // stays.
             p.at(NB_L).objectInfo = 0xC4;
         },
         entries({0}, 5)},
        {"mine with a tree on the lower right", inside,
         [&](Probe& p) {
             p.setSix(allMining);
             // The lower-right neighbour counts for a mine too, so the same tree on this side
             // gives 1.
             p.at(NB_LR).objectInfo = 0xC4;
         },
         entries({0}, 1)},
        {"unbuildable triangle around", inside, [](Probe& p) { p.at(NB_L).usdTexture = 0x02; }, entries({0}, 0)},
        {"unbuildable triangle to the lower right", inside, [](Probe& p) { p.at(NB_R).rsuTexture = 0x10; },
         entries({0}, 1)},
        {"texture 4 around", inside, [](Probe& p) { p.at(NB_UR).rsuTexture = 0x04; }, entries({0}, 1)},
        {"harbour-marked ground", inside, [](Probe& p) { p.at(NB_SELF).rsuTexture = 0x48; }, entries({0}, 4)},
        {"headquarters on the right", inside, object(NB_R, 0x80), entries({0}, 0)},
        {"headquarters two rows above", inside, object(8, 0x80), entries({0}, 3)},
        {"headquarters two to the left", inside, object(12, 0x80), entries({0}, 3)},
        {"headquarters two rows below", inside, object(17, 0x80), entries({0}, 1)},
        {"headquarters below to the right", inside, object(15, 0x80), entries({0}, 1)},
        {"headquarters on the vertex itself", inside, object(NB_SELF, 0x80), entries({0}, 4)},
        {"headquarters above and a slope", inside,
         [](Probe& p) {
             // Two limits at once: the headquarters alone would allow 3, and the height of 13 at
             // entry 13 allows 2. The lower one has to win.
             p.at(8).objectInfo = 0x80;
             p.at(13).h = 13;
         },
         entries({0}, 2)},
    };
    for (const auto& k : cases) {
        // Every case gets a new map, so no setup carries over into the next.
        std::unique_ptr<MapData> map(createNewMap(W, H, 0, 0x08, 0, 0x08));
        Probe probe{*map, k.p};
        k.setup(probe);
        // Computes the whole map before checking, since a changed vertex also affects the values
        // of its neighbours and the ring around them.
        for (int r = 0; r < H; ++r)
            for (int c = 0; c < W; ++c) computeBuildValue(*map, c, r);
        // Checks just the entries that the case lists; values elsewhere in the neighbourhood are
        // not compared.
        for (const auto& e : k.expected)
            EXPECT_EQ(probe.at(e.first).build, e.second) << k.name << ", neighbourhood entry " << e.first;
    }
}

TEST(BuildHelp, FlatMapIsLargeEverywhereAndOnlyBuildIsWritten) {
    std::unique_ptr<MapData> map(createNewMap(W, H, 0, 0x08, 0, 0x08));
    // Kept from before the computation, as the reference for the fields that must not change.
    MapData before = *map;
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) computeBuildValue(*map, c, r);
    for (size_t k = 0; k < map->vertices.size(); ++k) {
        const MapVertex& v = map->vertices[k];
        const MapVertex& b = before.vertices[k];
        EXPECT_EQ(v.build, 4) << "vertex " << k;
        // The fields are listed one by one because `build` itself may change. A field that is not
        // in both lists is not checked.
        const uint8_t got[] = {v.h, v.rsuTexture, v.usdTexture, v.objectInfo, v.objectType, v.resource, v.shading};
        const uint8_t was[] = {b.h, b.rsuTexture, b.usdTexture, b.objectInfo, b.objectType, b.resource, b.shading};
        // `sizeof got` equals the number of fields only because each element is one byte.
        for (size_t f = 0; f < sizeof got; ++f) EXPECT_EQ(got[f], was[f]) << "vertex " << k << ", byte field " << f;
    }
}

}  // namespace
