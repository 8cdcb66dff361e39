// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-map pass (opening, the mirrors, the half turn, the landscape switch) and the local
// recompute after edits against the straightforward recompute: every per-vertex function over
// the whole map in row order. Random maps of odd and tiny sizes, so that every seam, every
// row parity and neighbourhoods wrapping more than once are met.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "editor/BuildHelp.h"
#include "editor/EditorFixture.h"
#include "editor/WholeMapPass.h"
#include "editor/MapEditorView.h"
#include "map/MapGrid.h"
#include "map/RowBands.h"
#include "render/VertexGeometry.h"

using namespace editortest;

namespace {

// Everything derived, straightforwardly: the positions (with columns and rows) when asked,
// then the flat vectors of every vertex, the vertex vectors, and build help, shading and
// resource vertex by vertex.
void referenceRecompute(MapEditorView& view, bool positions) {
    MapData& m = *view.map;
    if (positions)
        for (int r = 0; r < m.height; ++r)
            for (int c = 0; c < m.width; ++c) {
                m.at(c, r).column = uint16_t(c);
                m.at(c, r).row = uint16_t(r);
                vertexPosition(m, c, r);
            }
    for (int r = 0; r < m.height; ++r)
        for (int c = 0; c < m.width; ++c) computeFlatVector(m, c, r);
    for (int r = 0; r < m.height; ++r)
        for (int c = 0; c < m.width; ++c) computeVertexVector(m, c, r);
    const int32_t mode = view.mode;
    view.mode = ModeRaise;
    for (int r = 0; r < m.height; ++r)
        for (int c = 0; c < m.width; ++c) {
            computeBuildValue(m, c, r);
            computeShading(m, c, r);
            view.classifyResource(c, r);
        }
    view.mode = mode;
}

// The half turn as two quarter turns, each followed by the straightforward recompute.
void referenceHalfTurn(MapEditorView& view) {
    MapData& m = *view.map;
    for (int turn = 0; turn < 2; ++turn) {
        const int w = m.width, h = m.height;
        std::vector<MapVertex> turned(m.vertices.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) turned[size_t(x) * h + (h - 1 - y)] = m.at(x, y);
        m.vertices.swap(turned);
        std::swap(m.width, m.height);
        std::swap(m.headerWidth, m.headerHeight);
        std::swap(m.pixelWidth, m.pixelHeight);
        referenceRecompute(view, true);
    }
}

// Ground that reaches every rule: slopes of every size, mining, water, unbuildable and
// harbour-capable textures (marked and not), trees, blocking objects, headquarters, deposits;
// the derived values are garbage until recomputed.
void randomise(MapData& m, unsigned seed) {
    std::mt19937 random(seed);
    auto pick = [&](const std::vector<int>& values) { return values[random() % values.size()]; };
    const std::vector<int> textures = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x05, 0x05, 0x08, 0x09, 0x0B,
                                       0x0C, 0x0D, 0x0E, 0x10, 0x12, 0x48, 0x40, 0x01, 0x0B, 0x05, 0x08};
    const std::vector<int> objects = {0, 0, 0, 0, 0xC4, 0xC5, 0xC6, 0xCC, 0xCD, 0x80, 0x11};
    const std::vector<int> resources = {0x00, 0x00, 0x40, 0x41, 0x47, 0x49, 0x57, 0x21, 0x87};
    for (MapVertex& v : m.vertices) {
        v.h = uint8_t(random() % 4 == 0 ? random() % 256 : 8 + random() % 7);
        v.rsuTexture = uint8_t(pick(textures));
        v.usdTexture = uint8_t(pick(textures));
        v.objectInfo = uint8_t(pick(objects));
        v.objectType = uint8_t(random() % 9);
        v.resource = uint8_t(pick(resources));
        v.animal = uint8_t(random() % 3);
        v.build = uint8_t(random());
        v.shading = uint8_t(random());
        v.x = int32_t(random()), v.y = int32_t(random()), v.z = int32_t(random() % 100), v.i = int32_t(random());
        for (int k = 0; k < 3; ++k) v.flatVector[k] = v.vertexVector[k] = float(random() % 7);
    }
}

std::unique_ptr<MapEditorView> randomView(int w, int h, unsigned seed) {
    auto view = makeView(w, h);
    randomise(*view->map, seed);
    return view;
}

std::unique_ptr<MapEditorView> copyOf(const MapEditorView& from) {
    auto view = makeView(from.map->width, from.map->height);
    *view->map = *from.map;
    return view;
}

struct Size {
    int w, h;
};
// The last is large enough to be split into bands of rows on threads (map/RowBands.h).
const Size SIZES[] = {{1, 1}, {1, 7},   {7, 1},   {2, 3},  {3, 2},  {4, 4},
                      {5, 9}, {9, 5},   {13, 31}, {37, 11}, {64, 3}, {3, 64}, {301, 257}};

std::string named(const Size& s, unsigned seed) {
    return std::to_string(s.w) + " x " + std::to_string(s.h) + ", seed " + std::to_string(seed);
}

}  // namespace

static_assert(301 * 257 >= BANDED_VERTICES, "the largest size is split into bands");

// Opening keeps the read positions; every other recompute places the vertices afresh.
TEST(WholeMapPass, MatchesTheStraightforwardRecompute) {
    for (const Size& s : SIZES)
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(named(s, seed));
            for (WholeMapPositions positions : {WholeMapPositions::Kept, WholeMapPositions::Computed}) {
                auto fast = randomView(s.w, s.h, seed);
                if (positions == WholeMapPositions::Kept)
                    for (int r = 0; r < s.h; ++r) placeRow(*fast->map, r);
                auto reference = copyOf(*fast);
                computeWholeMap(*fast->map, positions);
                referenceRecompute(*reference, positions == WholeMapPositions::Computed);
                EXPECT_TRUE(sameVertices(*reference->map, *fast->map));
            }
        }
}

TEST(WholeMapPass, HalfTurnMatchesTwoQuarterTurnsEachRecomputed) {
    for (const Size& s : SIZES)
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(named(s, seed));
            auto fast = randomView(s.w, s.h, seed);
            referenceRecompute(*fast, true);  // as opened
            auto reference = copyOf(*fast);
            ASSERT_TRUE(fast->rotateHalf());
            referenceHalfTurn(*reference);
            EXPECT_TRUE(sameVertices(*reference->map, *fast->map));
        }
}

// The mirrors move bytes and recompute: the result is what the straightforward recompute
// gives on those bytes (the resource classification gives back what it was given, so a
// second classification cannot hide a wrong first one).
TEST(WholeMapPass, MirrorsAndLandscapeSwitchLeaveTheStraightforwardValues) {
    struct Operation {
        const char* name;
        void (*apply)(MapEditorView&);
    };
    const Operation operations[] = {
        {"mirror X", [](MapEditorView& v) { v.mirrorX(); }},
        {"mirror Y", [](MapEditorView& v) { v.mirrorY(); }},
        {"landscape switch", [](MapEditorView& v) { v.switchLandscape(2); }},
    };
    for (const Operation& o : operations)
        for (const Size& s : SIZES)
            for (unsigned seed = 1; seed <= 3; ++seed) {
                SCOPED_TRACE(std::string(o.name) + ", " + named(s, seed));
                auto fast = randomView(s.w, s.h, seed);
                referenceRecompute(*fast, true);
                o.apply(*fast);
                auto reference = copyOf(*fast);
                randomise(*reference->map, seed + 100);
                for (size_t k = 0; k < fast->map->vertices.size(); ++k)  // the same bytes, fresh garbage otherwise
                    setFileBytes(reference->map->vertices[k], fileBytes(fast->map->vertices[k]));
                referenceRecompute(*reference, true);
                EXPECT_TRUE(sameVertices(*reference->map, *fast->map));
            }
}

// Edits at the four corners and inside, recomputed around the changed vertices only.
TEST(WholeMapPass, LocalRecomputeAfterEditsAtTheSeamsMatchesAWholeOne) {
    const Size sizes[] = {{37, 11}, {13, 31}, {40, 40}, {64, 9}};
    for (const Size& s : sizes)
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(named(s, seed));
            auto local = randomView(s.w, s.h, seed);
            computeWholeMap(*local->map, WholeMapPositions::Computed);
            MapData& m = *local->map;
            std::mt19937 random(seed);
            const GridPos edited[] = {{0, 0}, {s.w - 1, 0}, {0, s.h - 1}, {s.w - 1, s.h - 1}, {s.w / 2, s.h / 2}};
            std::vector<uint32_t> changed;
            for (const GridPos& p : edited) {
                MapVertex& v = m.at(p.x, p.y);
                v.h = uint8_t(v.h + 3 + random() % 5);
                v.rsuTexture = uint8_t(random() % 2 ? 0x01 : 0x05);
                v.objectInfo = uint8_t(random() % 2 ? 0x80 : 0);
                changed.push_back(uint32_t(p.y) * uint32_t(s.w) + uint32_t(p.x));
            }
            auto reference = copyOf(*local);
            local->recomputeChanged(changed);
            referenceRecompute(*reference, true);
            EXPECT_TRUE(sameVertices(*reference->map, *local->map));
        }
}

// Found band by band on a large map, the headquarters are those a scan in map order finds: the
// last of each player's, and all of them counted.
TEST(WholeMapPass, HeadquartersScanMatchesAScanInMapOrder) {
    for (const Size& s : SIZES) {
        SCOPED_TRACE(named(s, 7));
        auto view = randomView(s.w, s.h, 7);
        uint16_t x[PLAYER_NUMBERS], y[PLAYER_NUMBERS], wantX[PLAYER_NUMBERS], wantY[PLAYER_NUMBERS];
        for (int p = 0; p < PLAYER_NUMBERS; ++p) wantX[p] = wantY[p] = NO_POSITION;
        int want = 0;
        for (int r = 0; r < s.h; ++r)
            for (int c = 0; c < s.w; ++c) {
                const MapVertex& v = view->map->at(c, r);
                if (v.objectInfo != 0x80) continue;
                ++want;
                if (v.objectType < PLAYER_NUMBERS) wantX[v.objectType] = uint16_t(c), wantY[v.objectType] = uint16_t(r);
            }
        EXPECT_EQ(want, findHeadquarters(*view->map, x, y));
        for (int p = 0; p < PLAYER_NUMBERS; ++p) {
            EXPECT_EQ(wantX[p], x[p]) << "player " << p;
            EXPECT_EQ(wantY[p], y[p]) << "player " << p;
        }
    }
}
