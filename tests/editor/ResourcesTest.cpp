// SPDX-License-Identifier: GPL-3.0-or-later
// The resource byte from the triangles around a vertex, and the headquarters scan.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "map/MapData.h"
#include "editor/MapEditorView.h"
#include "map/MapGrid.h"
#include "map/NewMap.h"

namespace {

// Checks what MapEditorView writes into a vertex's resource byte, using small maps built in
// memory. ResourceView fills a map with one texture, a test then changes single triangles around
// the vertex P, and classify() runs the editor's rule on P and hands back the byte. Each case
// builds a fresh ResourceView, so no texture or resource carries over to the next. The last test
// leaves the ground aside and checks that the headquarters scan fills both the map's and the
// view's position tables.
constexpr int W = 16, H = 12;
const GridPos P{6, 6};

struct ResourceView {
    MapEditorView view;
    explicit ResourceView(uint8_t texture) { view.map.reset(createNewMap(W, H, 0, texture, 0, texture)); }
    MapVertex& at(int entry) {
        GridPos q = neighbourAt(W, H, P.x, P.y, entry);
        return view.map->at(q.x, q.y);
    }
    // The six triangles that meet at P belong to four different vertices: both of P itself, both
    // of the upper left one, the RSU of the upper right one and the USD of the left one. Textures
    // further out keep the map's ground.
    void setSix(uint8_t t) {
        at(NB_SELF).rsuTexture = at(NB_SELF).usdTexture = t;
        at(NB_UL).rsuTexture = at(NB_UL).usdTexture = t;
        at(NB_UR).rsuTexture = t;
        at(NB_L).usdTexture = t;
    }
    // The old byte has to be stored before the call, as the result can depend on it: on mining
    // ground 0x4B becomes 0x4C when raised, but 0x43 stays under ModeRaise.
    uint8_t classify(int mode, int content, uint8_t resource) {
        view.mode = mode;
        view.content = content;
        at(NB_SELF).resource = resource;
        view.classifyResource(P.x, P.y);
        return at(NB_SELF).resource;
    }
};

TEST(Resources, GroundKinds) {
    const struct {
        const char* name;
        uint8_t ground;  // every triangle of the map
        std::function<void(ResourceView&)> setup;
        uint8_t expected;
    } cases[] = {
        {"harbour ground", 0x08, [](ResourceView&) {}, 0x21},
        {"harbour ground with marks", 0x08, [](ResourceView& v) { v.setSix(0x48); }, 0x21},
        {"mixed harbour textures", 0x0E, [](ResourceView& v) { v.at(NB_L).usdTexture = 0x52; }, 0x21},
        {"harbour ground with one other triangle", 0x08, [](ResourceView& v) { v.at(NB_UR).rsuTexture = 0x04; }, 0},
        {"open water", 0x05, [](ResourceView&) {}, 0},
        {"water near a shore", 0x08, [](ResourceView& v) { v.setSix(0x05); }, 0x87},
        {"marked texture 5 is no water", 0x05, [](ResourceView& v) { v.at(NB_SELF).rsuTexture = 0x45; }, 0},
        {"mixed ground", 0x03, [](ResourceView&) {}, 0},
    };
    for (const auto& k : cases) {
        ResourceView v(k.ground);
        // The byte starts as 0x33, which no case expects, so even an expected 0 proves that it was
        // written.
        k.setup(v);
        EXPECT_EQ(v.classify(ModeRaise, 0, 0x33), k.expected) << k.name;
    }
}

TEST(Resources, WaterIsOpenOnlyWhenEveryTouchingTriangleIsWater) {
    // The triangles that touch the six neighbours: each one that is dry makes a shore.
    const struct {
        int entry;
        bool rsu;
        bool touches;
    } triangles[] = {
        {NB_UR, false, true}, {NB_L, true, true},   {NB_R, true, true},   {NB_R, false, true},
        {NB_LL, true, true},  {NB_LL, false, true}, {NB_LR, true, true},  {NB_LR, false, true},
        {7, true, true},      {7, false, true},     {8, true, true},      {8, false, true},
        {10, true, true},     {10, false, true},    {9, true, true},      {11, true, true},
        {12, false, true},    {14, false, true},    {9, false, false},    {11, false, false},
        {12, true, false},    {13, true, false},    {16, true, false},    {18, false, false},
    };
    for (const auto& t : triangles) {
        // One dry triangle on a map of water, built anew each time, so the result hangs on that
        // triangle alone. Those marked false lie just outside the neighbours' reach and must leave
        // the water open.
        ResourceView v(0x05);
        MapVertex& vertex = v.at(t.entry);
        (t.rsu ? vertex.rsuTexture : vertex.usdTexture) = 0x08;
        EXPECT_EQ(v.classify(ModeRaise, 0, 0), t.touches ? 0x87 : 0)
            << (t.rsu ? "RSU" : "USD") << " of neighbourhood entry " << t.entry << " dry";
    }
}

TEST(Resources, MiningDepositsByMode) {
    // Raising takes the content when the old byte is outside its group of eight: with 0x49, both
    // 0x42 and 0x50 become 0x49. Inside it the amount grows by one up to 0x4F. Lowering goes by
    // the old byte, not the content: 0x4C gives 0x4B, and an amount of one, such as 0x59, falls to
    // 0x40.
    const struct {
        int mode;
        int content;
        uint8_t before;
        uint8_t after;
    } cases[] = {
        {ModeRaise, 0, 0x00, 0x40},          {ModeRaise, 0, 0x43, 0x43},
        {ModeTexture, 0x49, 0x00, 0x40},     {ModeRaiseResource, 0x49, 0x40, 0x49},
        {ModeRaiseResource, 0x49, 0x42, 0x49}, {ModeRaiseResource, 0x49, 0x50, 0x49},
        {ModeRaiseResource, 0x49, 0x4B, 0x4C}, {ModeRaiseResource, 0x49, 0x4F, 0x4F},
        {ModeLowerResource, 0x41, 0x49, 0x40}, {ModeLowerResource, 0x41, 0x41, 0x40},
        {ModeLowerResource, 0x41, 0x40, 0x40}, {ModeLowerResource, 0x41, 0x4C, 0x4B},
        {ModeLowerResource, 0x41, 0x59, 0x40}, {ModeLowerResource, 0x41, 0x51, 0x40},
    };
    for (const auto& k : cases) {
        ResourceView v(0x0B);
        v.setSix(0x0D);
        EXPECT_EQ(v.classify(k.mode, k.content, k.before), k.after)
            << "mode " << k.mode << " content " << k.content << " resource " << int(k.before);
    }
    ResourceView partly(0x0C);
    partly.at(NB_UL).usdTexture = 0x4C;  // a marked mining texture is no mining ground
    // One such triangle among the six is enough: the deposit 0x4A is wiped to 0 even while the
    // tool is raising it.
    EXPECT_EQ(partly.classify(ModeRaiseResource, 0x49, 0x4A), 0);
}

TEST(Resources, HeadquartersScanCountsEveryPlayerNumber) {
    MapEditorView view;
    view.map.reset(createNewMap(W, H, 0, 8, 0, 8));
    MapData& map = *view.map;
    const struct {
        // The corner 15, 11 is the last vertex of the 16 x 12 map, so the scan must run to the end
        // of both axes.
        int col, row, player;
    } hqs[] = {{1, 1, 0}, {5, 3, 3}, {9, 0, 9}, {15, 11, 20}};
    for (const auto& q : hqs) {
        map.at(q.col, q.row).objectInfo = 0x80;
        map.at(q.col, q.row).objectType = uint8_t(q.player);
    }
    map.at(2, 2).objectType = 4;  // a player number without the headquarters mark
    view.hqX[4] = 7;
    view.scanHeadquarters();
    EXPECT_EQ(map.playerCount, 4) << "player numbers of 16 and above count too";
    EXPECT_EQ(map.headquarterX[0], 1);
    EXPECT_EQ(map.headquarterY[3], 3);
    EXPECT_EQ(map.headquarterX[4], NO_POSITION);
    EXPECT_EQ(view.hqX[9], 9);
    EXPECT_EQ(view.hqY[9], 0);
    // Player 20 would also land here if its number were wrapped at 16, as 20 - 16 = 4.
    EXPECT_EQ(view.hqX[4], NO_POSITION) << "stale entries are cleared";
    EXPECT_EQ(view.hqX[15], NO_POSITION);
}

}  // namespace
