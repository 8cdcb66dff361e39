// SPDX-License-Identifier: GPL-3.0-or-later
// Texture painting, objects, animals and headquarters.
#include <cstdlib>
#include <functional>

#include "editor/EditorFixture.h"

using editortest::makeView;

// Each combination starts from a fresh map whose ground is 0x08, so a triangle that was not asked
// for must still read 0x08 afterwards. With both flags false the call leaves the vertex as it was.
TEST(PaintTexture, WritesTheChosenTrianglesOnly) {
    struct PaintCase {
        bool rsu, usd;
    };
    for (const PaintCase& c : {PaintCase{true, true}, PaintCase{true, false}, PaintCase{false, true}, PaintCase{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "rsu " << c.rsu << ", usd " << c.usd);
        auto view = makeView(32, 32);
        view->content = 0x0C;
        view->paintTexture(5, 6, c.rsu, c.usd);
        EXPECT_EQ(c.rsu ? 0x0C : 0x08, view->map->at(5, 6).rsuTexture);
        EXPECT_EQ(c.usd ? 0x0C : 0x08, view->map->at(5, 6).usdTexture);
    }
}

// The expected textures come from replaying the generator: the same seed gives the same sequence,
// so draws[k] is the value vertex k consumes. Content 0xFF and 0xBF both pick one of the three
// textures 0x08 to 0x0A, and only 0xFF adds the 0x40 bit. A draw with remainder 2 gives 0x4A for
// 0xFF and 0x0A for 0xBF.
TEST(PaintTexture, RandomGroundDrawsOncePerVertex) {
    for (int content : {0xFF, 0xBF}) {
        SCOPED_TRACE(::testing::Message() << "content 0x" << std::hex << content);
        auto view = makeView(32, 32);
        view->content = content;
        const uint8_t mark = content == 0xFF ? 0x40 : 0;
        std::srand(11);
        int draws[6];
        for (int& d : draws) d = std::rand();
        // Seeding again rewinds the generator, so paintTexture meets the values just stored in
        // draws.
        std::srand(11);
        // The vertices are x = 3, 7, 11 and 15. The one at 11 paints nothing but still uses up
        // draws[2]; if it did not, the vertex at 15 would get draws[2] instead of draws[3].
        for (int k = 0; k < 4; ++k) view->paintTexture(3 + 4 * k, 8, k != 2, k != 2);  // vertex 2: no triangle
        for (int k = 0; k < 4; ++k) {
            const MapVertex& v = view->map->at(3 + 4 * k, 8);
            const uint8_t texture = k == 2 ? 0x08 : uint8_t((0x08 + draws[k] % 3) | mark);
            EXPECT_EQ(texture, v.rsuTexture) << "vertex " << k;
            EXPECT_EQ(texture, v.usdTexture) << "vertex " << k;
        }
        EXPECT_EQ(draws[4], std::rand()) << "one draw per painted vertex, also without a triangle";
    }
}

// Painting alone does not show the resource change, so this goes through applyTool, with the
// cursor placed and shaped first. Three distances are checked: the centre with mining ground all
// round, the rim where painted and old ground meet, and a vertex well outside the cursor.
TEST(PaintTexture, MiningGroundAroundAVertexGivesItAnEmptyDeposit) {
    auto view = makeView(32, 32);
    ASSERT_EQ(0x21, view->map->at(10, 10).resource) << "meadow all round is harbour ground";
    view->content = 0x0C;
    view->cursorVertexX = view->cursorVertexY = 10;
    view->cursorSize = 2;
    view->placeCursor();
    view->shapeCursor();
    editortest::FakeSeam seam(100);
    editortest::primeToolClock(*view);
    view->mode = ModeTexture;
    // The local variable seam does not get in the way here: a name before :: is looked up only
    // among namespaces and types. The ticks move on after the clock is primed, so that applyTool
    // finds time elapsed.
    seam::advanceTicks(5);
    view->applyTool();
    EXPECT_EQ(0x40, view->map->at(10, 10).resource) << "six mining triangles";
    EXPECT_EQ(0x0C, view->map->at(10, 10).rsuTexture);
    EXPECT_EQ(0x00, view->map->at(12, 10).resource) << "mixed ground at the cursor's rim";
    EXPECT_EQ(0x21, view->map->at(20, 10).resource) << "far away nothing changes";
}

// Each row gives the object as a function of the random draws and also states how many draws are
// made. Both matter: an extra or reordered draw would shift everything placed afterwards from the
// same seed.
TEST(PlaceObject, ContentDecidesTheObjectAndTheDrawsInOrder) {
    using Expect = std::function<std::pair<int, int>(const int* r)>;  // r: the draws in order
    struct ObjectCase {
        const char* name;
        int mode, content, content2;
        // Also the index of the first draw left over, so it may be at most 2 while r holds three
        // values.
        int draws;
        Expect expect;  // objectType, objectInfo
    };
    // The lambdas below capture these tables by reference, so the tables must live as long as the
    // cases.
    const uint8_t treeBases[3] = {0x30, 0x70, 0xB0};
    const uint8_t ground[3] = {0x00, 0x01, 0x22};
    const uint8_t stones[4] = {0x0E, 0x0F, 0x13, 0x14};
    const uint8_t ruins[4] = {0x10, 0x11, 0x12, 0x0A};
    const ObjectCase cases[] = {
        {"tree kind", ModeTrees, 0x70, 0xC5, 1, [](const int* r) { return std::make_pair(0x70 + r[0] % 8, 0xC5); }},
        {"any animated tree", ModeTrees, 0xFF, 0xC4, 2,
         [&](const int* r) { return std::make_pair(treeBases[r[0] % 3] + r[1] % 8, 0xC4); }},
        {"any tree", ModeTrees, 0xFF, 0xC6, 2,
         [](const int* r) {
             // The first draw picks the family and the second the kind, and content2 0xC6 is
             // itself never stored. Draws 4 and 10 give 0x32 with 0xC5; draws 5 and 10 give 0xF2
             // with 0xC4.
             return r[0] % 2 == 0 ? std::make_pair(0x30 + r[1] % 8, 0xC5) : std::make_pair(0xF0 + r[1] % 8, 0xC4);
         }},
        {"ground objects", ModeLandscape, 0x00, 0xC8, 1, [&](const int* r) { return std::make_pair(int(ground[r[0] % 3]), 0xC8); }},
        {"blocking objects", ModeLandscape, 0x01, 0xC8, 2,
         [](const int* r) { return std::make_pair(0x01 + r[0] % 6, 0xCC + r[1] % 2); }},
        {"0x02", ModeLandscape, 0x02, 0xC8, 1, [](const int* r) { return std::make_pair(0x02 + r[0] % 3, 0xC8); }},
        {"0x05", ModeLandscape, 0x05, 0xC8, 1, [](const int* r) { return std::make_pair(0x05 + r[0] % 2, 0xC8); }},
        {"0x07", ModeLandscape, 0x07, 0xC9, 1, [](const int* r) { return std::make_pair(0x07 + r[0] % 2, 0xC9); }},
        {"0x0C", ModeLandscape, 0x0C, 0xC8, 1, [](const int* r) { return std::make_pair(0x0C + r[0] % 2, 0xC8); }},
        {"0x09", ModeLandscape, 0x09, 0xC8, 0, [](const int*) { return std::make_pair(0x09, 0xC8); }},
        {"0x0E", ModeLandscape, 0x0E, 0xC8, 1, [&](const int* r) { return std::make_pair(int(stones[r[0] % 4]), 0xC8); }},
        {"0x10", ModeLandscape, 0x10, 0xC8, 1, [&](const int* r) { return std::make_pair(int(ruins[r[0] % 4]), 0xC8); }},
        {"0x18", ModeLandscape, 0x18, 0xC8, 1, [](const int* r) { return std::make_pair(0x18 + r[0] % 7, 0xC8); }},
        {"0x25", ModeLandscape, 0x25, 0xC8, 1, [](const int* r) { return std::make_pair(0x25 + r[0] % 3, 0xC8); }},
        {"unknown content", ModeLandscape, 0x03, 0xC8, 0, [](const int*) { return std::make_pair(0, 0); }},
    };
    auto view = makeView(32, 32);
    for (const ObjectCase& c : cases) {
        for (unsigned seed = 1; seed <= 24; ++seed) {
            SCOPED_TRACE(::testing::Message() << c.name << ", seed " << seed);
            MapVertex& v = view->map->at(6, 6);
            // The view is shared by all rows and seeds, and placeObject leaves an occupied vertex
            // alone, so the previous object has to go first.
            v.objectType = v.objectInfo = 0;
            view->mode = c.mode;
            view->content = c.content;
            view->content2 = c.content2;
            std::srand(seed);
            int r[3];
            for (int& d : r) d = std::rand();
            std::srand(seed);
            view->placeObject(6, 6);
            const std::pair<int, int> expected = c.expect(r);
            EXPECT_EQ(expected.first, v.objectType);
            EXPECT_EQ(expected.second, v.objectInfo);
            // The next value from the generator shows how many were taken: a row with one draw
            // must leave r[1] as the next.
            EXPECT_EQ(r[c.draws], std::rand()) << "draws made: expected " << c.draws;
        }
    }
}

// Placing on an occupied vertex changes neither the object nor the build help. Cutting removes the
// animal in both rows, but the object only when it is no headquarters.
TEST(PlaceObject, OccupiedVerticesAreLeftAloneAndCutSparesHeadquarters) {
    struct OccupiedCase {
        const char* name;
        int mode;
        uint8_t objectType, objectInfo, animal;
        uint8_t expectType, expectInfo, expectAnimal;
        // False means the stale build value must survive, so a refused placement triggers no
        // recomputation. Cutting beside a spared headquarters still does.
        bool recomputed;
    };
    const OccupiedCase cases[] = {
        {"tree on a tree", ModeTrees, 0x31, 0xC4, 0, 0x31, 0xC4, 0, false},
        {"tree on a headquarters", ModeTrees, 2, 0x80, 0, 2, 0x80, 0, false},
        {"object on an object", ModeLandscape, 0x03, 0xCC, 0, 0x03, 0xCC, 0, false},
        {"cut a tree and an animal", ModeCut, 0x31, 0xC4, 4, 0, 0, 0, true},
        {"cut spares a headquarters", ModeCut, 3, 0x80, 4, 3, 0x80, 0, true},
    };
    editortest::FakeSeam seam(100);
    for (const OccupiedCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeView(32, 32);
        editortest::primeToolClock(*view);
        MapVertex& v = view->map->at(12, 12);
        v.objectType = c.objectType;
        v.objectInfo = c.objectInfo;
        v.animal = c.animal;
        v.build = 7;  // a stale value shows whether build help was recomputed
        view->mode = c.mode;
        view->content = 0x30;
        view->content2 = 0xC4;
        editortest::activateOnly(*view, {{12, 12}});
        seam::advanceTicks(5);
        view->applyTool();
        EXPECT_EQ(c.expectType, v.objectType);
        EXPECT_EQ(c.expectInfo, v.objectInfo);
        EXPECT_EQ(c.expectAnimal, v.animal);
        EXPECT_EQ(c.recomputed, v.build != 7);
    }
}

// Kinds 1, 3 and 6 are accepted, while 0 and 7 lie just outside the range and write nothing. An
// animal already there is kept (5 stays 5 when 3 is placed), cutting clears it whatever the
// content, and tree mode places none.
TEST(PlaceAnimal, OnlyOnFreeVerticesAndOnlyKnownKinds) {
    struct AnimalCase {
        int mode, content;
        uint8_t animal, expect;
    };
    const AnimalCase cases[] = {
        {ModeAnimals, 3, 0, 3}, {ModeAnimals, 6, 0, 6}, {ModeAnimals, 1, 0, 1}, {ModeAnimals, 3, 5, 5},
        {ModeAnimals, 0, 0, 0}, {ModeAnimals, 7, 0, 0}, {ModeCut, 3, 5, 0},     {ModeTrees, 3, 0, 0},
    };
    auto view = makeView(32, 32);
    for (const AnimalCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", content " << c.content << ", animal " << int(c.animal));
        view->mode = c.mode;
        view->content = c.content;
        view->map->at(4, 4).animal = c.animal;
        view->placeAnimal(4, 4);
        EXPECT_EQ(c.expect, view->map->at(4, 4).animal);
    }
}

// One continuous story in which each step relies on the state left by the one before. Positions
// are kept twice, in the view's hqX and hqY and in the map header, and the header has fewer slots,
// so both must be followed along with the vertex and the player count.
TEST(SetPlayer, HeadquartersBookkeepingFollowsEveryMove) {
    auto view = makeView(64, 64);
    MapData& map = *view->map;
    view->mode = ModeSetPlayer;
    view->content = 2;
    // A precondition for the placement below: setPlayer refuses a vertex where no large building
    // fits.
    ASSERT_EQ(BUILD_LARGE, map.at(20, 20).build);

    view->setPlayer(20, 20);
    EXPECT_EQ(0x80, map.at(20, 20).objectInfo);
    EXPECT_EQ(2, map.at(20, 20).objectType);
    EXPECT_EQ(20, view->hqX[2]);
    EXPECT_EQ(20, view->hqY[2]);
    EXPECT_EQ(20, map.headquarterX[2]);
    EXPECT_EQ(20, map.headquarterY[2]);
    EXPECT_EQ(1, map.playerCount);
    EXPECT_EQ(BUILD_NOTHING, map.at(21, 20).build) << "a headquarters next door leaves no room";

    // Moving has to clear the old vertex, recompute build help around it and leave the count at 1.
    view->setPlayer(40, 30);  // the same player again, elsewhere
    EXPECT_EQ(0, map.at(20, 20).objectInfo);
    EXPECT_EQ(0, map.at(20, 20).objectType);
    EXPECT_EQ(0x80, map.at(40, 30).objectInfo);
    EXPECT_EQ(40, map.headquarterX[2]);
    EXPECT_EQ(30, map.headquarterY[2]);
    EXPECT_EQ(1, map.playerCount) << "moved, not added";
    EXPECT_EQ(BUILD_LARGE, map.at(21, 20).build) << "build help around the old place recomputed";

    view->content = 9;  // beyond the map header's seven slots
    view->setPlayer(10, 40);
    EXPECT_EQ(10, view->hqX[9]);
    EXPECT_EQ(2, map.playerCount);
    view->mode = ModeRemovePlayer;
    // Player 2 still stands at (40, 30) here. Removing player 9 must not touch any header slot,
    // since index 9 lies beyond them; the snapshot lets every slot be compared.
    const MapData before = map;
    view->setPlayer(10, 40);
    EXPECT_EQ(NO_POSITION, view->hqX[9]);
    EXPECT_EQ(NO_POSITION, view->hqY[9]);
    EXPECT_EQ(0, map.at(10, 40).objectInfo);
    EXPECT_EQ(1, map.playerCount);
    for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) {
        EXPECT_EQ(before.headquarterX[p], map.headquarterX[p]) << "player " << p;
        EXPECT_EQ(before.headquarterY[p], map.headquarterY[p]) << "player " << p;
    }

    // The content is still 9, yet player 2 is the one removed: removal goes by the player number
    // stored on the vertex, not by the selected content.
    view->setPlayer(40, 30);
    EXPECT_EQ(NO_POSITION, map.headquarterX[2]);
    EXPECT_EQ(NO_POSITION, view->hqX[2]);
    EXPECT_EQ(0, map.playerCount);
}

// A refusal must leave no trace: the vertices, the player count and every remembered position stay
// as they were.
TEST(SetPlayer, RefusedWhereNoLargeBuildingFitsOrThePlayerIsUnknown) {
    struct RefusedCase {
        const char* name;
        int mode, content;
        std::function<void(MapEditorView&)> prepare;
    };
    const RefusedCase cases[] = {
        {"tree on the left neighbour", ModeSetPlayer, 2,
         [](MapEditorView& v) {
             v.map->at(19, 20).objectInfo = 0xC4;
             // Writing objectInfo directly does not update the stored build value, so it is
             // computed here for the vertex about to be tried.
             computeBuildValue(*v.map, 20, 20);
         }},
        {"steep ground", ModeSetPlayer, 2,
         [](MapEditorView& v) {
             editortest::setHeight(v, 21, 20, 15);
             editortest::refresh(v);
         }},
        {"player number past the bookkeeping", ModeSetPlayer, 16, [](MapEditorView&) {}},
        {"negative player number", ModeSetPlayer, -1, [](MapEditorView&) {}},
        {"remove where there is none", ModeRemovePlayer, 2, [](MapEditorView&) {}},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeView(64, 64);
        c.prepare(*view);
        view->mode = c.mode;
        view->content = c.content;
        // Taken after prepare, so that only changes made by setPlayer count as differences.
        const MapData before = *view->map;
        view->setPlayer(20, 20);
        EXPECT_TRUE(editortest::sameVertices(before, *view->map));
        EXPECT_EQ(0, view->map->playerCount);
        for (int p = 0; p < PLAYER_NUMBERS; ++p) EXPECT_EQ(NO_POSITION, view->hqX[p]) << "player " << p;
    }
}

// The view still remembers (8, 8) for player 3 although a tree now stands there. Before clearing a
// remembered position, setPlayer has to see that the headquarters is really still on it; otherwise
// the move to (20, 20) would delete the tree.
TEST(SetPlayer, AStalePositionDoesNotWipeTheObjectStandingThere) {
    auto view = makeView(32, 32);
    view->mode = ModeSetPlayer;
    view->content = 3;
    view->setPlayer(8, 8);
    MapVertex& old = view->map->at(8, 8);
    old.objectInfo = 0xC4;  // overwritten since, as a mirror copy would
    old.objectType = 0x31;
    view->setPlayer(20, 20);
    EXPECT_EQ(0xC4, old.objectInfo);
    EXPECT_EQ(0x31, old.objectType);
    EXPECT_EQ(20, view->hqX[3]);
    EXPECT_EQ(0x80, view->map->at(20, 20).objectInfo);
}

// The headquarters is written straight into the vertex, so the count stays 0 while one stands on
// the map. Removal must clear the vertex and stop the count at 0 instead of stepping below it.
TEST(SetPlayer, RemovingWithAStaleCountDoesNotWrapIt) {
    auto view = makeView(32, 32);
    view->map->at(8, 8).objectInfo = 0x80;
    view->map->at(8, 8).objectType = 1;
    view->map->playerCount = 0;
    view->mode = ModeRemovePlayer;
    view->setPlayer(8, 8);
    EXPECT_EQ(0, view->map->at(8, 8).objectInfo);
    EXPECT_EQ(0, view->map->playerCount);
}
