// SPDX-License-Identifier: GPL-3.0-or-later
// Regions of vertices: copy, paste and cut on a map (across its seams, layer by layer, as one
// undo step), the clipboard's mirrors and turn against the whole-map ones, and stamps.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/GameFile.h"
#include "editor/EditorFixture.h"
#include "editor/Region.h"
#include "editor/RegionEdit.h"
#include "formats/GameFormats.h"
#include "map/MapFile.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

using editortest::derivedAsOpened;
using editortest::makeView;
using editortest::sameVertices;

namespace {

// The value of objectInfo that marks a headquarters. On such a vertex objectType holds the
// player's number instead of a kind of object, so copies, pastes and cuts have to treat the vertex
// apart from the others.
constexpr uint8_t HEADQUARTERS = 0x80;

// A small deterministic generator, so every run sees the same map.
struct Dice {
    // The seed, and then the whole state. The multiply and add are unsigned, so overflow wraps
    // modulo 2^32 as the generator needs; a signed type would make it undefined.
    uint32_t state;
    // Returns 0 to n - 1, so n must be positive. The result comes from the upper 16 bits because
    // the low bits of such a generator repeat after short periods.
    int roll(int n) {
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % uint32_t(n));
    }
};

// A map of every kind of byte: hills, water, mining ground with deposits, trees, objects and
// animals, the unknown bytes, and headquarters (one on the seam), as opening it computes them.
std::unique_ptr<MapEditorView> variedMap(int width, int height, uint32_t seed = 7) {
    // The same size and seed give the same map, which the tests rely on when they build a second
    // copy to compare with. Adding, removing or reordering a roll changes all vertices that follow
    // it.
    auto view = makeView(width, height);
    Dice dice{seed};
    static const uint8_t textures[] = {0x08, 0x09, 0x0A, 0x05, 0x05, 0x01, 0x0C, 0x02, 0x04, 0x48};
    // Patches of meadow, water, mining ground and harbour ground, so deposits and shores occur.
    static const uint8_t patches[][2] = {{0x08, 0x09}, {0x05, 0x05}, {0x01, 0x0C}, {0x0A, 0x48}, {0x0C, 0x0C}};
    static const uint8_t objects[][2] = {{0, 0}, {0, 0}, {0x31, 0xC4}, {0x72, 0xC5}, {0x05, 0xC8}, {0x02, 0xCC}};
    for (MapVertex& v : view->map->vertices) {
        // The patch is picked by 5 x 4 tiles: column 12, row 9 gives 12 / 5 * 3 + 9 / 4 * 2 = 6 +
        // 4 = 10, and 10 % 5 picks patch 0. Neighbouring vertices therefore mostly share a ground.
        const uint8_t* patch = patches[(v.column / 5 * 3 + v.row / 4 * 2) % 5];
        // Five times in six the texture comes from the patch, otherwise from the full list, so the
        // ground is coherent but has stray triangles in it. Both bytes of a vertex are drawn
        // separately and may differ.
        auto texture = [&] { return dice.roll(6) == 0 ? textures[dice.roll(10)] : patch[dice.roll(2)]; };
        // Heights run from 8 to 16, well inside the limits 0 and 60 that most pastes here use.
        // Pasting a block back with relative heights therefore clamps nothing.
        v.h = uint8_t(8 + dice.roll(9));
        v.rsuTexture = texture();
        v.usdTexture = texture();
        const int o = dice.roll(6);
        v.objectType = objects[o][0];
        v.objectInfo = objects[o][1];
        v.animal = uint8_t(dice.roll(4) == 0 ? 1 + dice.roll(6) : 0);
        // One vertex in three gets a value from 0x41 to 0x5F. These are raw values; recomputeAll
        // below settles what the resources become on the ground drawn here.
        v.resource = uint8_t(dice.roll(3) == 0 ? 0x41 + dice.roll(0x1F) : 0);
        v.road = uint8_t(dice.roll(3));
        v.unknown1 = uint8_t(dice.roll(256));
        v.unknown3 = uint8_t(dice.roll(256));
        v.unknown5 = uint8_t(dice.roll(256));
    }
    // On a 40 x 32 map these are (3, 4), (0, 30) and (20, 16). Several tests choose their blocks
    // to hold or to avoid just these places, so moving one changes what those tests cover.
    const GridPos hqs[] = {{3, 4}, {0, height - 2}, {width / 2, height / 2}};
    for (int p = 0; p < 3; ++p) {
        MapVertex& v = view->map->at(hqs[p].x, hqs[p].y);
        v.objectInfo = HEADQUARTERS;
        v.objectType = uint8_t(p);
    }
    // Runs after the headquarters are in place, since the derived bytes must fit the final
    // objects. The scan then fills the view's player positions from the vertices.
    view->document.recomputeAll();
    view->scanHeadquarters();
    return view;
}

// The paste done by hand, vertex by vertex, field by field.
void pasteByHand(MapData& map, const Region& region, int column, int row, unsigned layers, int lowest, int highest) {
    // Limiting the block to the map's size keeps it from wrapping onto itself, where later
    // vertices would overwrite earlier ones.
    const int w = std::min(region.width, int(map.width)), h = std::min(region.height, int(map.height));
    MapVertex first;
    setFileBytes(first, region.at(0, 0));
    // Read before the loop, because the first vertex written is the paste point itself. With map
    // height 30 and region height 12 the lift is 18, and it applies to the whole block.
    const int lift = map.at(wrapIndex(column, map.width), wrapIndex(row, map.height)).h - first.h;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Columns and rows wrap separately, so on a 40 x 32 map a paste at (81, 66) begins at
            // (1, 2).
            MapVertex& v = map.at(wrapIndex(column + i, map.width), wrapIndex(row + j, map.height));
            // A headquarters vertex is skipped as a whole: its height, textures and resource stay
            // as well, not just its object.
            if (v.objectInfo == HEADQUARTERS) continue;
            MapVertex from;
            setFileBytes(from, region.at(i, j));
            if (layers & LAYER_HEIGHTS)
                v.h = (layers & LAYER_RELATIVE_HEIGHTS) ? uint8_t(std::clamp(from.h + lift, lowest, highest)) : from.h;
            if (layers & LAYER_TEXTURES) {
                v.rsuTexture = from.rsuTexture;
                v.usdTexture = from.usdTexture;
            }
            if (layers & LAYER_OBJECTS) {
                v.objectType = from.objectType;
                v.objectInfo = from.objectInfo;
                v.animal = from.animal;
            }
            if (layers & LAYER_RESOURCES) v.resource = from.resource;
        }
}

// A snapshot of the players as the map's header and the view's own table hold them. Comparing two
// snapshots shows whether an edit disturbed either.
struct PlayerRecords {
    uint8_t count;
    std::vector<uint16_t> positions;
    bool operator==(const PlayerRecords& o) const { return count == o.count && positions == o.positions; }
};
PlayerRecords playersOf(const MapEditorView& view) {
    PlayerRecords r{view.map->playerCount, {}};
    // The map's slots come first and the view's positions after them, each as x then y. The two
    // tables have separate lengths, so they are walked in separate loops.
    for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) r.positions.insert(r.positions.end(), {view.map->headquarterX[p], view.map->headquarterY[p]});
    for (int p = 0; p < PLAYER_NUMBERS; ++p) r.positions.insert(r.positions.end(), {view.hqX[p], view.hqY[p]});
    return r;
}

}  // namespace

// Blocks inside the map, over each seam, over the corner and the whole map.
struct Block {
    const char* name;
    // Rows must be even, as a block can only begin there. The blocks fit a 40 x 32 map: "corner"
    // covers columns 38, 39 and 0 to 5 and rows 30, 31 and 0 to 2, which takes in the headquarters
    // at (0, 30).
    int column, row, width, height;
};
const Block BLOCKS[] = {
    {"inside", 5, 6, 7, 5},     {"right seam", 36, 8, 9, 6},  {"bottom seam", 10, 28, 6, 9},
    {"corner", 38, 30, 8, 5},   {"whole map", 0, 0, 40, 32},  {"one vertex", 39, 30, 1, 1},
};

TEST(Region, CopyThenPasteAtTheSamePlaceChangesNoByte) {
    for (const Block& b : BLOCKS) {
        // At the place the region came from the relative lift is 0, so both ways of pasting
        // heights must give the same bytes.
        for (unsigned layers : {unsigned(LAYERS_ALL), unsigned(LAYERS_ALL | LAYER_RELATIVE_HEIGHTS)}) {
            SCOPED_TRACE(std::string(b.name) + (layers & LAYER_RELATIVE_HEIGHTS ? ", relative heights" : ""));
            auto view = variedMap(40, 32);
            const std::vector<uint8_t> before = encodeMap(*view->map);
            const MapData vertices = *view->map;
            // For blocks holding a headquarters the copy is not identical to the map, since the
            // object is left out. The map still comes out unchanged because the paste passes over
            // headquarters vertices.
            const Region region = copyRegion(*view->map, b.column, b.row, b.width, b.height);
            ASSERT_EQ(b.width, region.width);
            ASSERT_EQ(b.height, region.height);
            const RegionEditResult r = pasteIntoMap(view->document, region, b.column, b.row, layers, 0, 60);
            // The paste reports success even though it alters nothing; only the history tells the
            // two outcomes apart.
            EXPECT_TRUE(r.done);
            EXPECT_EQ(before, encodeMap(*view->map));
            EXPECT_TRUE(sameVertices(vertices, *view->map));
            EXPECT_FALSE(view->history->canUndo()) << "a paste that changed nothing is no step";
        }
    }
}

TEST(Region, ACopyLeavesHeadquartersOutAndKeepsTheRestOfTheirVertices) {
    auto view = variedMap(40, 32);
    const Region region = copyRegion(*view->map, 0, 2, 6, 6);  // holds the headquarters at (3, 4)
    MapVertex got, want = view->map->at(3, 4);
    // The block starts at (0, 2), so the map's (3, 4) is the region's (3, 2).
    setFileBytes(got, region.at(3, 2));
    EXPECT_EQ(0, got.objectInfo);
    EXPECT_EQ(0, got.objectType);
    // Only the object fields are emptied in the expectation, so the comparison of stored bytes
    // also proves that height, textures and unknown bytes were copied.
    want.objectInfo = want.objectType = 0;
    EXPECT_EQ(fileBytes(want), fileBytes(got));
}

// The paste against the same paste made field by field and a whole recompute, over every seam,
// each layer alone and all of them, with a region larger than the map among them.
TEST(Region, PasteEqualsThePasteDoneByHandAndTheMapAsOpened) {
    // LAYER_RELATIVE_HEIGHTS changes how LAYER_HEIGHTS is applied, so it is paired with it here
    // and not tried alone.
    const unsigned layerSets[] = {LAYERS_ALL, LAYER_HEIGHTS, LAYER_HEIGHTS | LAYER_RELATIVE_HEIGHTS,
                                  LAYER_TEXTURES, LAYER_OBJECTS, LAYER_RESOURCES};
    struct Target {
        const char* name;
        int column, row;
    };
    const Target targets[] = {{"inside", 12, 10}, {"right seam", 35, 4}, {"bottom seam", 3, 28},
                              {"corner", 37, 30}, {"past the edges", 81, 66}};
    auto source = variedMap(40, 32, 99);
    const Region small = copyRegion(*source->map, 20, 12, 9, 7);
    // The temporary map is gone at the end of this statement, so the region must own its bytes. At
    // 44 x 34 it exceeds the 40 x 32 target both ways, which exercises the clipping.
    const Region large = copyRegion(*variedMap(44, 34, 5)->map, 0, 0, 44, 34);
    for (const Region* region : {&small, &large})
        for (const Target& t : targets)
            for (unsigned layers : layerSets) {
                SCOPED_TRACE(std::string(t.name) + ", region " + std::to_string(region->width) + " x " +
                             std::to_string(region->height) + ", layers " + std::to_string(layers));
                auto view = variedMap(40, 32);
                const PlayerRecords players = playersOf(*view);
                // A second view with its own copy of the map, taken before the paste. It gets the
                // full recompute, so any derived byte that pasteIntoMap fails to refresh shows up
                // as a difference.
                MapEditorView byHand;
                byHand.map = std::make_unique<MapData>(*view->map);
                pasteByHand(*byHand.map, *region, t.column, t.row, layers, 0, 60);
                byHand.document.recomputeAll();

                const RegionEditResult r = pasteIntoMap(view->document, *region, t.column, t.row, layers, 0, 60);
                ASSERT_TRUE(r.done);
                EXPECT_EQ(region == &large, r.clipped);
                EXPECT_TRUE(sameVertices(*byHand.map, *view->map));
                EXPECT_TRUE(derivedAsOpened(*view->map));
                // The corner target covers the headquarters at (0, 30) and (3, 4), so this also
                // holds when a block lands on top of them.
                EXPECT_TRUE(players == playersOf(*view)) << "the players stay as they were";
            }
}

TEST(Region, RelativeHeightsMoveByTheDifferenceAtThePastePointWithinTheLimits) {
    // Each case gives the heights expected after the lift, which is pointHeight less the region's
    // first height, 12. At 55 the lift is 43, so 20 becomes 63 and is cut to 60, while 9 becomes
    // 52.
    struct Case {
        int pointHeight;  // the map's height under the paste point
        // Both limits are inclusive and apply even when the lift is 0: with 10 and 16, heights 20
        // and 9 still become 16 and 10.
        uint8_t lowest, highest;
        std::vector<int> expected;  // for region heights 12, 14, 20, 9
    };
    const Case cases[] = {
        {12, 0, 60, {12, 14, 20, 9}},   // no difference
        {30, 0, 60, {30, 32, 38, 27}},  // 18 higher
        {2, 0, 60, {2, 4, 10, 0}},      // 10 lower: 9 - 10 stops at 0
        {55, 0, 60, {55, 57, 60, 52}},  // 63 stops at the ceiling
        {12, 10, 16, {12, 14, 16, 10}}, // the editor's limits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("paste point at " + std::to_string(c.pointHeight));
        auto view = makeView(16, 16);
        // Built by hand as one row, with the bytes pushed in column order. The first vertex,
        // height 12, is the reference for the lift.
        Region region;
        region.width = 4;
        region.height = 1;
        for (int h : {12, 14, 20, 9}) {
            MapVertex v;
            v.h = uint8_t(h);
            region.bytes.push_back(fileBytes(v));
        }
        // Only the paste point needs a known height, because the other three results depend on the
        // region and the lift alone.
        editortest::setHeight(*view, 6, 8, c.pointHeight);
        view->document.recomputeAll();
        ASSERT_TRUE(pasteIntoMap(view->document, region, 6, 8, LAYER_HEIGHTS | LAYER_RELATIVE_HEIGHTS, c.lowest, c.highest).done);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.expected[size_t(i)], view->map->at(6 + i, 8).h) << "vertex " << i;
        EXPECT_TRUE(derivedAsOpened(*view->map));
    }
}

// Odd rows are shifted by half a cell, so a block taken from an odd row and placed on an even one
// would have its rows shifted the wrong way. Odd starts are refused instead.
TEST(Region, ABlockBeginsAtAnEvenRowOnly) {
    auto view = variedMap(40, 32);
    const std::vector<uint8_t> before = encodeMap(*view->map);
    const Region region = copyRegion(*view->map, 0, 0, 4, 4);
    std::vector<uint32_t> change;
    // With 32 rows, wrapping keeps a row's parity: -1 means row 31 and 33 means row 1, both odd.
    // Row 32 means row 0 and is accepted further down.
    for (int row : {1, 3, 31, -1, 33}) {
        SCOPED_TRACE("row " + std::to_string(row));
        // A refused copy shows itself as an empty region, while the paste and the clear return
        // false.
        EXPECT_TRUE(copyRegion(*view->map, 5, row, 4, 4).empty());
        EXPECT_FALSE(pasteRegion(*view->map, region, 5, row, LAYERS_ALL, 0, 60, change));
        EXPECT_FALSE(clearRegion(*view->map, 5, row, 4, 4, LAYERS_ALL, change));
        EXPECT_FALSE(pasteIntoMap(view->document, region, 5, row, LAYERS_ALL, 0, 60).done);
    }
    // The refusal has to come before the first write: neither the list of changed vertices nor the
    // map may hold traces of a half-done edit.
    EXPECT_TRUE(change.empty());
    EXPECT_EQ(before, encodeMap(*view->map));
    EXPECT_FALSE(copyRegion(*view->map, 5, 32, 4, 4).empty()) << "row 32 wraps to row 0";
}

TEST(Region, ASelectionIsNeverLargerThanTheMap) {
    auto view = variedMap(40, 32);
    const Region region = copyRegion(*view->map, 7, 2, 100, 70);
    EXPECT_EQ(40, region.width);
    EXPECT_EQ(32, region.height);
    // Wrapped from (7, 2): its first vertex is the map's (7, 2), its last row the map's row 1.
    EXPECT_EQ(fileBytes(view->map->at(7, 2)), region.at(0, 0));
    // (7 + 39) % 40 = 6 and (2 + 31) % 32 = 1. Neither vertex compared here is a headquarters, so
    // all their stored bytes must match.
    EXPECT_EQ(fileBytes(view->map->at(6, 1)), region.at(39, 31));
}

TEST(Region, CutCopiesThenClearsTheChosenLayersAroundTheHeadquarters) {
    // Selects layers and says what each vertex must hold after the clear. Cleared ground is flat
    // at height 10 with texture 0x08 in both triangles; the other cleared fields become 0.
    struct Case {
        unsigned layers;
        int h;            // what the cut leaves, -1 where it keeps the map's
        int texture;
        bool objectsCleared, resourcesCleared;
    };
    const Case cases[] = {
        {LAYERS_ALL, 10, 0x08, true, true},
        {LAYER_HEIGHTS, 10, -1, false, false},
        {LAYER_TEXTURES, -1, 0x08, false, false},
        {LAYER_OBJECTS, -1, -1, true, false},
        {LAYER_RESOURCES, -1, -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("layers " + std::to_string(c.layers));
        auto view = variedMap(40, 32);
        const MapData before = *view->map;
        const PlayerRecords players = playersOf(*view);
        // The bytes the cut writes, before the resources are classified again.
        MapData cleared = before;
        std::vector<uint32_t> change;
        ASSERT_TRUE(clearRegion(cleared, 36, 30, 10, 6, c.layers, change));
        Region clipboard;
        const RegionEditResult r = cutFromMap(view->document, 36, 30, 10, 6, c.layers, clipboard);
        ASSERT_TRUE(r.done);
        EXPECT_EQ(10, clipboard.width);
        EXPECT_EQ(6, clipboard.height);
        int headquarters = 0;
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 10; ++i) {
                // The block spans columns 36 to 39 and 0 to 5 and rows 30, 31 and 0 to 3. The
                // headquarters at (0, 30) lies inside, the one at (3, 4) just outside.
                const int x = (36 + i) % 40, y = (30 + j) % 32;
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                const MapVertex& was = before.at(x, y);
                const MapVertex& now = cleared.at(x, y);
                MapVertex copied;
                setFileBytes(copied, clipboard.at(i, j));
                if (was.objectInfo == HEADQUARTERS) {
                    ++headquarters;
                    EXPECT_EQ(0, copied.objectInfo) << "no headquarters in the clipboard";
                    EXPECT_EQ(fileBytes(was), fileBytes(now)) << "a headquarters vertex keeps everything";
                    continue;
                }
                // The clipboard gets all stored bytes whatever layers are cut; the layers decide
                // only what is cleared on the map.
                EXPECT_EQ(fileBytes(was), fileBytes(copied));
                EXPECT_EQ(c.h >= 0 ? c.h : was.h, now.h);
                EXPECT_EQ(c.texture >= 0 ? c.texture : was.rsuTexture, now.rsuTexture);
                EXPECT_EQ(c.texture >= 0 ? c.texture : was.usdTexture, now.usdTexture);
                EXPECT_EQ(c.objectsCleared ? 0 : was.objectInfo, now.objectInfo);
                EXPECT_EQ(c.objectsCleared ? 0 : was.objectType, now.objectType);
                EXPECT_EQ(c.objectsCleared ? 0 : was.animal, now.animal);
                EXPECT_EQ(c.resourcesCleared ? 0 : was.resource, now.resource);
                // Roads and these unknown bytes belong to no layer, so even a cut of all layers
                // leaves them.
                EXPECT_EQ(was.road, now.road);
                EXPECT_EQ(was.unknown1, now.unknown1);
                EXPECT_EQ(was.unknown5, now.unknown5);
            }
        // Guards the test itself: if the block held no headquarters, the branch above would pass
        // without having checked anything.
        EXPECT_EQ(1, headquarters) << "the block holds the headquarters on the seam";
        EXPECT_TRUE(derivedAsOpened(*view->map));
        EXPECT_TRUE(players == playersOf(*view));
    }
}

TEST(Region, APasteAndACutAreOneStepEachUndoneAndRedoneByteForByte) {
    auto view = variedMap(40, 32);
    const MapData opened = *view->map;
    const Region region = copyRegion(*view->map, 2, 2, 30, 20);

    // A large paste (the whole map recomputed) and a small one over a seam, then a cut.
    ASSERT_TRUE(pasteIntoMap(view->document, region, 20, 14, LAYERS_ALL, 0, 60).done);
    const MapData afterLarge = *view->map;
    // The small block comes from the snapshot and not from the current map, so its content does
    // not depend on the large paste before it.
    ASSERT_TRUE(pasteIntoMap(view->document, copyRegion(opened, 0, 0, 5, 5), 38, 30, LAYERS_ALL, 0, 60).done);
    const MapData afterSmall = *view->map;
    Region clipboard;
    ASSERT_TRUE(cutFromMap(view->document, 10, 10, 4, 4, LAYERS_ALL, clipboard).done);
    const MapData afterCut = *view->map;
    // Each of the three edits really changes the map, and each adds one step however many vertices
    // it touches.
    ASSERT_EQ(3u, view->history->steps.size());

    // states[k] is the map after k edits. The first undo therefore leads to state 2 and the third
    // to state 0; the redos climb from 1 to 3.
    const MapData* states[] = {&opened, &afterLarge, &afterSmall, &afterCut};
    for (int k = 2; k >= 0; --k) {
        view->undo();
        EXPECT_TRUE(sameVertices(*states[k], *view->map)) << "undone to state " << k;
        EXPECT_EQ(encodeMap(*states[k]), encodeMap(*view->map));
    }
    for (int k = 1; k <= 3; ++k) {
        view->redo();
        EXPECT_TRUE(sameVertices(*states[k], *view->map)) << "redone to state " << k;
    }
    // The file image the saves take is in step with every one of them.
    EXPECT_EQ(encodeMap(*view->map), *view->fileImage.bytes(*view->map));
}

namespace {

// Distinct stored bytes for each vertex of a region up to 128 vertices: an id in the two
// triangle bytes (the downward one with bit 7 set) and in unknown1, which goes with the vertex.
Region markedRegion(int width, int height) {
    Region region;
    region.width = width;
    region.height = height;
    // Ids count row by row, so a vertex's origin can be read back as column id % width and row id
    // / width. In a region 7 wide, id 16 came from column 2, row 2.
    for (int id = 0; id < width * height; ++id) {
        MapVertex v;
        v.rsuTexture = uint8_t(id);
        // Bit 7 tells which kind of triangle a byte came from, which is needed once a transform
        // turns downward triangles into upward ones. It leaves seven bits for the id, hence the
        // limit of 128 vertices.
        v.usdTexture = uint8_t(id | 0x80);
        v.unknown1 = uint8_t(id);
        v.h = uint8_t(id % 61);
        v.objectType = uint8_t(id);
        // Id 128 would otherwise equal the headquarters mark and be handled by the headquarters
        // rules.
        v.objectInfo = uint8_t(id == HEADQUARTERS ? 0 : id);
        region.bytes.push_back(fileBytes(v));
    }
    return region;
}

MapVertex vertexOf(const Region& region, int c, int r) {
    MapVertex v;
    setFileBytes(v, region.at(c, r));
    return v;
}

// Where, in half cells across and thirds of a row down, a vertex or the centre of one of its
// triangles lies on a grid whose odd rows are shifted right.
struct Spot {
    int x, y;
};
// The factors 2 and 3 keep all positions whole numbers. Vertex (2, 3) lies at x = 4 + 1 + 1 = 6, y
// = 9, the last 1 being the shift of an odd row.
Spot vertexSpot(int c, int r) { return {2 * c + 1 + (r % 2), 3 * r}; }
Spot triangleSpot(int c, int r, bool upward) {
    const Spot v = vertexSpot(c, r);
    // An upward triangle has its vertex at the tip, so its centre is two thirds of a row below it.
    // A downward one hangs between the vertex and its right neighbour, half a cell across and one
    // third down. For (2, 3) that gives (6, 11) and (7, 10).
    return upward ? Spot{v.x, v.y + 2} : Spot{v.x + 1, v.y + 1};
}

}  // namespace

// Every vertex and triangle lands where the mirror or turn of the grid puts it, in both row
// parities, so nothing shears; the moves match the whole-map operations on a map of the
// region's size; and each done twice gives the region back.
TEST(RegionTransforms, EveryPieceLandsWhereTheGridsMirrorOrTurnPutsIt) {
    struct Transform {
        const char* name;
        void (*apply)(Region&);
        bool flipX, flipY;  // which coordinates the transform turns over
        bool triangles;     // the triangles are placed by the grid's geometry too
    };
    const Transform transforms[] = {
        {"left-right", mirrorRegionLeftRight, true, false, true},
        {"top-bottom", mirrorRegionTopBottom, false, true, true},
        {"half turn", turnRegionHalf, true, true, false},  // whole records, as the whole-map turn
    };
    const GridPos sizes[] = {{8, 8}, {7, 12}, {6, 5}, {9, 3}, {1, 1}, {5, 1}, {1, 4}, {4, 2}};
    for (const Transform& t : transforms)
        for (const GridPos& size : sizes) {
            const int w = size.x, h = size.y;
            SCOPED_TRACE(std::string(t.name) + " of " + std::to_string(w) + " x " + std::to_string(h));
            const Region original = markedRegion(w, h);
            Region region = original;
            t.apply(region);
            // Sums of target and source positions are one constant everywhere (modulo the
            // region's size in half cells and thirds of rows), coordinates not turned over agree.
            bool first = true;
            Spot constant{0, 0};
            // A mirror about a line x = m sends a to 2m - a, so target plus source stays constant
            // along a flipped axis; along the other, target minus source does. The first call sets
            // the constant and later calls must agree. For a left-right mirror this makes odd rows
            // pair columns whose sum is one less than in even rows.
            auto check = [&](Spot target, Spot source, const std::string& what) {
                Spot s{t.flipX ? target.x + source.x : target.x - source.x,
                       t.flipY ? target.y + source.y : target.y - source.y};
                // The region is treated as wrapping like a map, with 2w half cells around and 3h
                // thirds of rows. Without the modulo, pieces that cross the edge would give a
                // second constant.
                s = {wrapIndex(s.x, 2 * w), wrapIndex(s.y, 3 * h)};
                if (first) constant = s, first = false;
                EXPECT_TRUE(s.x == constant.x && s.y == constant.y) << what;
            };
            // A triangle reaches from its vertex's row to the next one, so those of the last row
            // span the seam to row 0. With an odd height both of these rows are unshifted, as rows
            // 4 and 0 are for height 5, and the spots above do not describe such triangles. That
            // row is left out.
            const bool wrappedTriangleRow = t.flipY && h % 2 != 0;
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c) {
                    const MapVertex v = vertexOf(region, c, r);
                    // unknown1 travels with the vertex record, so it tells where this vertex came
                    // from before the transform.
                    const int id = v.unknown1;
                    check(vertexSpot(c, r), vertexSpot(id % w, id / w),
                          "vertex " + std::to_string(c) + "," + std::to_string(r));
                    EXPECT_EQ(vertexOf(original, id % w, id / w).h, v.h);
                }
            if (t.triangles) {
                // Starts a new constant for the triangles, shared by upward and downward ones, so
                // a transform that places one kind correctly and the other one off is caught.
                first = true;
                for (int r = 0; r < h - (wrappedTriangleRow ? 1 : 0); ++r)
                    for (int c = 0; c < w; ++c) {
                        const MapVertex v = vertexOf(region, c, r);
                        const int rsu = v.rsuTexture & 0x7F, usd = v.usdTexture & 0x7F;
                        // The byte's position says which kind of triangle it now is, bit 7 which
                        // kind it was. A top-bottom flip exchanges the two, a left-right flip
                        // keeps them.
                        check(triangleSpot(c, r, true), triangleSpot(rsu % w, rsu / w, (v.rsuTexture & 0x80) == 0),
                              "upward triangle " + std::to_string(c) + "," + std::to_string(r));
                        check(triangleSpot(c, r, false), triangleSpot(usd % w, usd / w, (v.usdTexture & 0x80) == 0),
                              "downward triangle " + std::to_string(c) + "," + std::to_string(r));
                    }
            }
            t.apply(region);
            EXPECT_TRUE(region.bytes == original.bytes) << "twice gives the region back";
        }
}

namespace {

// A view on a map of the region's size holding the region's bytes, as opened.
std::unique_ptr<MapEditorView> viewOfRegion(const Region& region) {
    auto view = std::make_unique<MapEditorView>();
    view->map = mapOfRegion(region, nullptr);
    view->document.recomputeAll();
    view->scanHeadquarters();
    return view;
}

// The bytes the whole-map operations move (they compute build help, shading and resources anew).
std::string movedBytesDiffer(const MapVertex& a, const MapVertex& b) {
    std::string d;
    if (a.h != b.h) d += " h";
    if (a.rsuTexture != b.rsuTexture) d += " rsu";
    if (a.usdTexture != b.usdTexture) d += " usd";
    if (a.objectType != b.objectType || a.objectInfo != b.objectInfo) d += " object";
    if (a.animal != b.animal) d += " animal";
    return d;
}

}  // namespace

TEST(RegionTransforms, MatchTheWholeMapOperationsOnAMapOfTheRegionsSize) {
    const Region original = markedRegion(10, 12);  // 12 rows: a multiple of four, as the X mirror assumes
    {
        // The Y mirror copies the left half onto the right: there the two agree, rows below row 0.
        Region region = original;
        mirrorRegionLeftRight(region);
        auto whole = viewOfRegion(original);
        whole->mirrorY();
        // Only columns 6 to 8 are compared, inside the half that the map's mirror overwrites and
        // clear of the right edge.
        for (int r = 1; r < 12; ++r)
            for (int d = 6; d <= 8; ++d)
                EXPECT_EQ("", movedBytesDiffer(whole->map->at(d, r), vertexOf(region, d, r))) << d << "," << r;
    }
    {
        // The X mirror copies the upper half below the middle about row 7, the region about row
        // 6 (its row 0 kept at the top): two rows apart, in the rows and columns it writes.
        Region region = original;
        mirrorRegionTopBottom(region);
        auto whole = viewOfRegion(original);
        whole->mirrorX();
        // The map pairs row r with 14 - r, the region its row q with 12 - q. With q = r - 2 both
        // have the same source: map row 9 and region row 7 both come from row 5.
        for (int r = 7; r < 12; ++r)
            for (int c = 2; c <= 8; ++c) {
                const MapVertex& w = whole->map->at(c, r);
                const MapVertex mine = vertexOf(region, c, r - 2);
                EXPECT_EQ(w.rsuTexture, mine.rsuTexture) << c << "," << r;
                EXPECT_EQ(w.usdTexture, mine.usdTexture) << c << "," << r;
                // Row 7 is the map's axis, so heights are compared only below it. The triangles of
                // row 7 already hang between rows 7 and 8, so their textures are compared from
                // there.
                if (r >= 8) {
                    EXPECT_EQ(w.h, mine.h) << c << "," << r;
                }
            }
    }
    {
        Region region = original;
        turnRegionHalf(region);
        auto whole = viewOfRegion(original);
        whole->rotateHalf();
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 10; ++c)
                EXPECT_EQ("", movedBytesDiffer(whole->map->at(c, r), vertexOf(region, c, r))) << c << "," << r;
    }
}

TEST(RegionTransforms, AWholeMapTurnedInTheClipboardPastesAsTheMapTurned) {
    auto view = variedMap(40, 32);
    // The same size and default seed give the same map as view, so one can be turned as a whole
    // and the other through the clipboard.
    auto turned = variedMap(40, 32);
    Region region = copyRegion(*view->map, 0, 0, 40, 32);
    turnRegionHalf(region);
    ASSERT_TRUE(pasteIntoMap(view->document, region, 0, 0, LAYERS_ALL, 0, 60).done);
    turned->rotateHalf();
    // The turn moves the headquarters too, which a paste never writes: away from them the two agree.
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 40; ++c) {
            const MapVertex& a = view->map->at(c, r);
            const MapVertex& b = turned->map->at(c, r);
            // Two sets of places are passed over: where the headquarters stood, which the paste
            // leaves alone, and where the turn moved them, for which the clipboard holds an empty
            // object.
            if (a.objectInfo == HEADQUARTERS || b.objectInfo == HEADQUARTERS) continue;
            EXPECT_EQ("", movedBytesDiffer(b, a)) << c << "," << r;
        }
}

TEST(Stamp, ARegionComesBackFromItsFileByteForByte) {
    TemporaryWorkingDir dir;
    auto view = variedMap(40, 32);
    const Block blocks[] = {{"one vertex", 3, 4, 1, 1}, {"with a headquarters", 0, 2, 9, 7}, {"whole", 0, 0, 40, 32}};
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.name);
        // The vertex (3, 4) is itself a headquarters, so the single-vertex block also covers a
        // region that consists of nothing but an emptied one.
        Region region = copyRegion(*view->map, b.column, b.row, b.width, b.height);
        region.type = 2;
        ASSERT_TRUE(writeStamp("stamp.swd", region, "Festung", "Tervala"));
        // A stamp takes exactly the space of a map file of its size, as it is written in the map
        // format. That is why the map reader below can open it too.
        EXPECT_EQ(mapFileSize(size_t(b.width), size_t(b.height)), readBytes("stamp.swd").size());
        Region back;
        ASSERT_TRUE(readStamp("stamp.swd", back));
        EXPECT_EQ(region.width, back.width);
        EXPECT_EQ(region.height, back.height);
        EXPECT_EQ(2, back.type);
        EXPECT_TRUE(region.bytes == back.bytes);
        installMapFileReader();
        std::unique_ptr<MapData> file(readMapFile(readBytes("stamp.swd").data(), readBytes("stamp.swd").size()));
        ASSERT_NE(nullptr, file);
        EXPECT_EQ(std::string("Festung"), file->name);
        EXPECT_EQ(std::string("Tervala"), file->author);
        EXPECT_EQ(0, file->playerCount);
    }
}

TEST(Stamp, ADamagedOrMissingStampIsRefusedAndTheClipboardKept) {
    TemporaryWorkingDir dir;
    Region region = markedRegion(4, 4);
    ASSERT_TRUE(writeStamp("stamp.swd", region, "a", "b"));
    std::vector<uint8_t> bytes = readBytes("stamp.swd");
    bytes.resize(bytes.size() - 20);  // the last block cut short
    ASSERT_TRUE(formats::writeFile("short.swd", bytes));
    Region clipboard = markedRegion(2, 2);
    for (const char* path : {"short.swd", "missing.swd", "."}) {
        EXPECT_FALSE(readStamp(path, clipboard)) << path;
        // readStamp may change its output only once the whole file has been read successfully.
        // Each path is tried on the same clipboard, so damage from an earlier refusal would show
        // here as well.
        EXPECT_TRUE(clipboard.bytes == markedRegion(2, 2).bytes) << path;
    }
}

namespace {

std::unique_ptr<MapData> readFile(const char* path) {
    // The named vector keeps the bytes alive while they are parsed. If the reader refuses them,
    // the caller gets a null pointer and has to check for it.
    const std::vector<uint8_t> bytes = readBytes(path);
    return std::unique_ptr<MapData>(readMapFile(bytes.data(), bytes.size()));
}

}  // namespace

TEST(RegionTool, CropWritesTheBlockWithEveryStoredByteAsItIs) {
    // The tool is a separate program, so the test is skipped rather than failed when no executable
    // is found at its path.
    if (std::system(("test -x " + toolPath()).c_str()) != 0) GTEST_SKIP() << "no " << toolPath();
    TemporaryWorkingDir dir;
    auto view = variedMap(40, 32);
    // Derived bytes no opening would compute: a crop keeps them.
    for (MapVertex& v : view->map->vertices) v.shading = uint8_t(v.column * 3 + v.row);
    ASSERT_TRUE(writeMapFile("in.swd", FILE_MAP, view->map.get()));
    for (const Block& b : BLOCKS) {
        SCOPED_TRACE(b.name);
        const std::string args = "crop in.swd " + std::to_string(b.column) + " " + std::to_string(b.row) + " " +
                                 std::to_string(b.width) + " " + std::to_string(b.height) + " out.swd";
        ASSERT_EQ(0, runTool(args)) << args;
        std::unique_ptr<MapData> in = readFile("in.swd"), out = readFile("out.swd");
        ASSERT_NE(nullptr, out);
        ASSERT_EQ(b.width, out->width);
        ASSERT_EQ(b.height, out->height);
        EXPECT_EQ(std::string(in->name), out->name);
        EXPECT_EQ(in->type, out->type);
        EXPECT_EQ(0, out->playerCount);
        for (int j = 0; j < b.height; ++j)
            for (int i = 0; i < b.width; ++i) {
                // The expectation is read from the input file, not from the view, so both sides
                // have been through the same writing and reading.
                MapVertex want = in->at((b.column + i) % 40, (b.row + j) % 32);
                if (want.objectInfo == HEADQUARTERS) want.objectInfo = want.objectType = 0;
                EXPECT_EQ(fileBytes(want), fileBytes(out->at(i, j))) << i << "," << j;
            }
    }
    // Without headquarters the crop of the whole map is the map's own file.
    for (MapVertex& v : view->map->vertices)
        if (v.objectInfo == HEADQUARTERS) v.objectInfo = v.objectType = 0;
    view->scanHeadquarters();
    // Whole files are compared below, header included, so clearing the headquarters vertices is
    // not enough: the player slots in the header must be empty too.
    for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) view->map->headquarterX[p] = view->map->headquarterY[p] = NO_POSITION;
    ASSERT_TRUE(writeMapFile("in.swd", FILE_MAP, view->map.get()));
    ASSERT_EQ(0, runTool("crop in.swd 0 0 40 32 out.swd"));
    EXPECT_TRUE(readBytes("in.swd") == readBytes("out.swd"));
}

TEST(RegionTool, PasteWritesWhatTheEditorsPasteMakesOfTheOpenedMap) {
    if (std::system(("test -x " + toolPath()).c_str()) != 0) GTEST_SKIP() << "no " << toolPath();
    TemporaryWorkingDir dir;
    ASSERT_TRUE(writeMapFile("in.swd", FILE_MAP, variedMap(40, 32)->map.get()));
    const Region stamp = copyRegion(*variedMap(40, 32, 3)->map, 5, 6, 12, 9);
    ASSERT_TRUE(writeStamp("stamp.swd", stamp, "Berg", ""));
    struct Case {
        // Column and row as text. The same string goes into the command line and through sscanf,
        // so the tool and the editor get the same place; "50 40" wraps to (10, 8).
        const char* place;
        const char* option;  // --layers, or none
        // The flags that the option's words must stand for. Without the option the tool has to
        // paste all layers with absolute heights.
        unsigned layers;
    };
    const Case cases[] = {
        {"34 28", nullptr, LAYERS_ALL},
        {"0 30", "heights", LAYER_HEIGHTS},
        {"33 4", "relative-heights,textures", LAYER_HEIGHTS | LAYER_RELATIVE_HEIGHTS | LAYER_TEXTURES},
        {"50 40", "objects,resources", LAYER_OBJECTS | LAYER_RESOURCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " " + (c.option ? c.option : ""));
        const std::string args =
            std::string("paste in.swd stamp.swd ") + c.place + " out.swd" + (c.option ? std::string(" --layers ") + c.option : "");
        ASSERT_EQ(0, runTool(args)) << args;
        MapEditorView expected;
        expected.map = readFile("in.swd");
        // The tool is expected to open the map the way the editor does, so the derived values and
        // the players are computed here before the paste.
        expected.computeDerivedValues();
        expected.scanHeadquarters();
        int column = 0, row = 0;
        std::sscanf(c.place, "%d %d", &column, &row);
        // Takes the region from memory, whereas the tool reads it from stamp.swd, so a loss in the
        // stamp file would also make the results differ.
        ASSERT_TRUE(pasteIntoMap(expected.document, stamp, column, row, c.layers, 0, 60).done);
        ASSERT_TRUE(writeMapFile("expected.swd", FILE_MAP, expected.map.get()));
        EXPECT_TRUE(readBytes("expected.swd") == readBytes("out.swd")) << "the written map differs from the editor's paste";
        // Opening the pasted map computes nothing differently.
        ASSERT_EQ(0, runTool("refresh out.swd refreshed.swd"));
        EXPECT_TRUE(readBytes("out.swd") == readBytes("refreshed.swd"));
    }
}

TEST(RegionTool, RefusesOddRowsAndWhatCannotBeRead) {
    if (std::system(("test -x " + toolPath()).c_str()) != 0) GTEST_SKIP() << "no " << toolPath();
    TemporaryWorkingDir dir;
    ASSERT_TRUE(writeMapFile("in.swd", FILE_MAP, variedMap(40, 32)->map.get()));
    ASSERT_TRUE(writeMapFile("odd.swd", FILE_MAP, variedMap(40, 33)->map.get()));
    std::vector<uint8_t> damaged = readBytes("in.swd");
    damaged.resize(damaged.size() / 2);
    ASSERT_TRUE(formats::writeFile("damaged.swd", damaged));
    struct Case {
        std::vector<std::string> arguments;
        // 2 is for arguments that are wrong by themselves, such as an odd row or an unknown layer.
        // 1 is for what shows only once files are involved: an unreadable stamp, a width beyond
        // the map's, an output that cannot be written.
        int status;
        std::string says;  // the first line on standard error
    };
    // odd.swd has 33 rows, so an even R can still end on an odd row: 34 % 33 = 1. That needs the
    // map's height, hence status 1 there and 2 for R 3.
    const Case cases[] = {
        {{"crop", "in.swd", "0", "3", "4", "4", "out.swd"}, 2,
         "tervala-tool crop: R 3: must be even (the grid's rows shift by half a cell)"},
        {{"paste", "in.swd", "in.swd", "5", "7", "out.swd"}, 2,
         "tervala-tool paste: R 7: must be even (the grid's rows shift by half a cell)"},
        {{"crop", "odd.swd", "0", "34", "4", "4", "out.swd"}, 1,
         "tervala-tool crop: R 34 wraps to row 1 of the map's 33 rows, which is odd"},
        {{"crop", "in.swd", "0", "0", "41", "4", "out.swd"}, 1, "tervala-tool crop: W 41: the map is 40 vertices wide"},
        {{"crop", "in.swd", "0", "0", "4", "0", "out.swd"}, 2, "tervala-tool crop: H 0: must be 1..65535"},
        {{"paste", "in.swd", "damaged.swd", "0", "0", "out.swd"}, 1,
         "tervala-tool paste: could not read damaged.swd: not a map file, or damaged"},
        {{"paste", "in.swd", "in.swd", "0", "0", "out.swd", "--layers", "heights,relative-heights"}, 2,
         "tervala-tool paste: --layers heights,relative-heights: heights and relative-heights exclude each other"},
        {{"paste", "in.swd", "in.swd", "0", "0", "out.swd", "--layers", "trees"}, 2,
         "tervala-tool paste: --layers trees: unknown layer \"trees\" (the layers are heights, relative-heights, "
         "textures, objects, resources)"},
        {{"paste", "in.swd", "in.swd", "0", "0"}, 2, "tervala-tool paste: needs IN, STAMP, C, R and OUT, got 4 arguments"},
        {{"paste", "in.swd", "in.swd", "0", "0", "no-such-dir/out.swd"}, 1,
         "tervala-tool paste: could not write no-such-dir/out.swd: No such file or directory"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runToolCapturing(c.arguments);
        EXPECT_EQ(c.status, run.status) << run.errors;
        // Only the first line is compared, so further lines after it do not matter. If there is no
        // line break, find returns npos and substr yields the whole text.
        EXPECT_EQ(c.says, run.errors.substr(0, run.errors.find('\n')));
    }
    EXPECT_TRUE(readBytes("out.swd").empty()) << "no refused command wrote anything";

    // A stamp larger than the map covers it once and says so.
    ASSERT_TRUE(writeMapFile("big.swd", FILE_MAP, variedMap(44, 34)->map.get()));
    // Clipping is no failure: the status is 0 and the map is written, but the loss is reported on
    // standard error, compared here in full.
    const ToolRun large = runToolCapturing({"paste", "in.swd", "big.swd", "2", "2", "out.swd"});
    EXPECT_EQ(0, large.status);
    EXPECT_EQ("tervala-tool paste: the stamp big.swd (44 x 34) is larger than the map (40 x 32): 40 x 32 of it pasted, "
              "the rest dropped\n",
              large.errors);
}
