// SPDX-License-Identifier: GPL-3.0-or-later
// New maps, opening and closing the view, the computations on opening and the landscape range.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "support/AppHarness.h"
#include "support/TempFolder.h"
#include "data/GameFile.h"
#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "formats/GameFormats.h"
#include "map/MapData.h"
#include "editor/MapEditorView.h"
#include "map/MapFile.h"
#include "map/NewMap.h"
#include "render/VertexGeometry.h"

namespace {

// Follows a map from creation through opening to closing. The first tests check createNewMap() and
// the derived values directly; the fixture tests go through openView() and closeView() with the
// log captured. Opening takes a map from a file or falls back to a new one, loads the landscape
// graphics and recomputes derived bytes and headquarters. Loading advances global cursors into the
// picture, shadow and palette stores, and closing must set them back to the startup position, or a
// later opening would fill a different range.
TEST(NewMap, BorderTextureFramesTheBaseTexture) {
    // A border of 0 leaves only base texture. In the 6x4 map a border of 5 is wider than the map,
    // so every vertex gets the border texture.
    const struct {
        int width, height, border;
    } cases[] = {{32, 32, 4}, {10, 6, 1}, {8, 8, 0}, {6, 4, 5}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.width << "x" << k.height << " border " << k.border);
        std::unique_ptr<MapData> map(createNewMap(k.width, k.height, 2, 8, k.border, 5));
        ASSERT_TRUE(map);
        for (int r = 0; r < k.height; ++r) {
            for (int c = 0; c < k.width; ++c) {
                // With 32 rows and a border of 4, rows 0 to 3 and 28 to 31 belong to the border;
                // columns work the same way.
                bool border = r < k.border || r >= k.height - k.border || c < k.border || c >= k.width - k.border;
                const MapVertex& v = map->at(c, r);
                EXPECT_EQ(v.rsuTexture, border ? 5 : 8) << "vertex (" << c << ", " << r << ")";
                EXPECT_EQ(v.usdTexture, border ? 5 : 8) << "vertex (" << c << ", " << r << ")";
            }
        }
    }
}

TEST(NewMap, StartsFlatNamelessAndWithoutPlayers) {
    std::unique_ptr<MapData> map(createNewMap(12, 6, 1, 8, 2, 5));
    ASSERT_TRUE(map);
    EXPECT_STREQ(map->name, "Ohne Namen");
    EXPECT_STREQ(map->author, "Niemand");
    EXPECT_EQ(map->width, 12);
    EXPECT_EQ(map->headerWidth, 12);
    EXPECT_EQ(map->height, 6);
    EXPECT_EQ(map->headerHeight, 6);
    EXPECT_EQ(map->pixelWidth, 12u * 56);
    EXPECT_EQ(map->pixelHeight, 6u * 28);
    EXPECT_EQ(map->type, 1);
    EXPECT_EQ(map->playerCount, 0);
    for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) {
        EXPECT_EQ(map->headquarterX[p], NO_POSITION) << "player " << p;
        EXPECT_EQ(map->headquarterY[p], NO_POSITION) << "player " << p;
    }
    EXPECT_EQ(map->passThroughRecords[0].d, 0u);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 12; ++c) {
            const MapVertex& v = map->at(c, r);
            SCOPED_TRACE(testing::Message() << "vertex (" << c << ", " << r << ")");
            EXPECT_EQ(v.column, c);
            EXPECT_EQ(v.row, r);
            EXPECT_EQ(v.h, 10);
            // Height 10 is the zero level, so z is 0 and y below is the plain row distance of 28
            // per row.
            EXPECT_EQ(v.z, 0);
            EXPECT_EQ(v.y, 28 * r);
            EXPECT_EQ(v.unknown2, 7);
            // Joining the fields with OR gives 0 only if each of them is 0.
            EXPECT_EQ(v.objectInfo | v.objectType | v.road | v.animal | v.unknown1 | v.unknown3 | v.unknown5, 0);
        }
    }
    // A zero or negative size yields null instead of an empty map, and callers must check for it.
    EXPECT_EQ(createNewMap(0, 6, 0, 8, 0, 8), nullptr);
    EXPECT_EQ(createNewMap(6, 0, 0, 8, 0, 8), nullptr);
    EXPECT_EQ(createNewMap(-2, 6, 0, 8, 0, 8), nullptr);
}

// Maps narrower than a neighbourhood wrap onto themselves; nothing may read outside them.
TEST(NewMap, TinyMapsGetTheirDerivedValuesSafely) {
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {1, 2}, {2, 1}, {3, 3}, {1, 7}, {5, 1}, {2, 2}};
    for (const auto& k : sizes) {
        SCOPED_TRACE(testing::Message() << k.width << "x" << k.height);
        // The map is put into the view directly, without openView(), so no graphics are needed to
        // run the computations.
        MapEditorView view;
        view.map.reset(createNewMap(k.width, k.height, 0, 8, 0, 8));
        ASSERT_TRUE(view.map);
        // A raised vertex makes the slopes and shading uneven. On the 1x1 map it is also its own
        // neighbour in every direction.
        view.map->at(0, 0).h = 14;
        // 0x80 marks a headquarters and objectType holds the player, still 0 here. The scan below
        // must therefore count one player, even where the map has a single vertex.
        view.map->at(0, 0).objectInfo = 0x80;
        view.computeDerivedValues();
        view.scanHeadquarters();
        // Every vertex is taken as the centre once, so the wrap is exercised at all edges and
        // corners.
        for (int r = 0; r < k.height; ++r)
            for (int c = 0; c < k.width; ++c) updateVertexVectorsAround(*view.map, c, r);
        EXPECT_EQ(view.map->playerCount, 1);
        EXPECT_LE(view.map->at(0, 0).shading, 128);
    }
}

class MapLifecycle : public AppTest {
protected:
    TempFolder dir;

    // Opens `path` (or a new map) into `view` with the log swallowed; returns the log.
    std::string open(MapEditorView& view, const char* path, int width = 32, int height = 32, int type = 0,
                     bool* opened = nullptr) {
        CapturedStdout capture;
        // Size and type describe the new map made when there is no path or the file cannot be
        // read. A readable file brings its own.
        bool ok = view.openView(path, width, height, type, 8, 4, 5);
        // The return value is the log, so success is handed out through the optional pointer.
        if (opened) *opened = ok;
        return capture.finish();
    }
    std::string close(MapEditorView& view) {
        CapturedStdout capture;
        view.closeView();
        return capture.finish();
    }
};

TEST_F(MapLifecycle, OpeningAFileScansHeadquartersAndRecomputesDerivedBytes) {
    std::unique_ptr<MapData> source(createNewMap(16, 12, 0, 8, 0, 8));
    // Player 9 lies beyond the seven headquarters slots of the file header, so its position can be
    // found only by scanning the vertices.
    const struct {
        int col, row, player;
    } hqs[] = {{3, 2, 0}, {9, 4, 3}, {12, 8, 9}};
    for (const auto& q : hqs) {
        source->at(q.col, q.row).objectInfo = 0x80;
        source->at(q.col, q.row).objectType = uint8_t(q.player);
    }
    source->headquarterX[5] = 0x0102;  // a player without headquarters keeps the file's entry
    // Deliberately wrong: opening has to replace it with the number of headquarters found, which
    // is 3.
    source->playerCount = 6;
    // None of these values is a correct result. The 4, 64 and 0x21 expected later can therefore
    // only come from recomputing, not from the file.
    for (MapVertex& v : source->vertices) {
        v.build = 0xEE;
        v.shading = 0;
        v.resource = 0x55;
    }
    const std::string path = dir / "players.swd";
    ASSERT_TRUE(writeMapFile(path.c_str(), FILE_MAP, source.get()));

    MapEditorView view;
    bool opened = false;
    open(view, path.c_str(), 32, 32, 0, &opened);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(view.map);
    MapData& map = *view.map;
    EXPECT_EQ(map.width, 16) << "the file, not the fallback size";
    EXPECT_EQ(map.playerCount, 3);
    EXPECT_EQ(map.headquarterX[0], 3);
    EXPECT_EQ(map.headquarterY[0], 2);
    EXPECT_EQ(map.headquarterX[3], 9);
    EXPECT_EQ(map.headquarterY[3], 4);
    EXPECT_EQ(map.headquarterX[5], 0x0102);
    // The view keeps positions for more players than the map header does, so player 9 appears here
    // and in the count but not in the map's own arrays.
    EXPECT_EQ(view.hqX[9], 12);
    EXPECT_EQ(view.hqY[9], 8);
    EXPECT_EQ(view.hqX[3], 9);
    // Players without a headquarters read as NO_POSITION in the view, while the map header keeps
    // what the file held, as for player 5.
    EXPECT_EQ(view.hqX[1], NO_POSITION);
    EXPECT_EQ(view.hqX[15], NO_POSITION);

    // Flat ground away from all three headquarters, so the results show the plain case.
    const MapVertex& plain = map.at(6, 6);
    EXPECT_EQ(plain.build, 4);
    EXPECT_EQ(plain.shading, 64);
    EXPECT_EQ(plain.resource, 0x21) << "texture 8 all round is harbour ground";
    EXPECT_EQ(plain.i, 68756);
    EXPECT_EQ(map.at(4, 2).build, 0) << "right next to player 0's headquarters";
    EXPECT_TRUE(view.viewOpen);
    EXPECT_TRUE(view.cursor);
    close(view);
    EXPECT_FALSE(view.viewOpen);
    EXPECT_FALSE(view.map);
    EXPECT_FALSE(view.cursor);
}

TEST_F(MapLifecycle, UnreadableFileFallsBackToANewMap) {
    const std::string damaged = dir / "short.swd";
    // 3000 bytes are enough for the 2352-byte header, so the size fields can be read. They hold
    // 0x0101, or 257 by 257, which needs over 900,000 bytes, and the file is refused for that.
    ASSERT_TRUE(formats::writeFile(damaged, std::vector<uint8_t>(3000, 0x01)));
    const struct {
        const char* what;
        std::string path;
    } cases[] = {{"missing", dir / "none.swd"}, {"too short", damaged}};
    for (const auto& k : cases) {
        MapEditorView view;
        bool opened = false;
        open(view, k.path.c_str(), 20, 14, 2, &opened);
        ASSERT_TRUE(opened) << k.what;
        // The sizes and type passed to open() differ from the helper's defaults, which proves that
        // they reach the fallback map.
        EXPECT_EQ(view.map->width, 20) << k.what;
        EXPECT_EQ(view.map->height, 14) << k.what;
        EXPECT_EQ(view.map->type, 2) << k.what;
        EXPECT_STREQ(view.map->name, "Ohne Namen") << k.what;
        close(view);
    }
}

TEST_F(MapLifecycle, MapThatCannotBeMadeKeepsTheOpenView) {
    MapEditorView view;
    bool opened = false;
    open(view, nullptr, 16, 12, 1, &opened);
    ASSERT_TRUE(opened);
    // An unchanged address shows that the old map was neither replaced nor rebuilt. The view still
    // owns it.
    MapData* before = view.map.get();
    // A size of 0x0 makes createNewMap() return null. The view must find that out before it gives
    // up the map it has.
    open(view, nullptr, 0, 0, 0, &opened);
    EXPECT_FALSE(opened);
    EXPECT_EQ(view.map.get(), before);
    EXPECT_TRUE(view.viewOpen);
    EXPECT_EQ(view.map->type, 1);

    // The same failure in a view that was never opened must leave it closed, with no half-made
    // state.
    MapEditorView fresh;
    open(fresh, nullptr, 0, 8, 0, &opened);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(fresh.map);
    EXPECT_FALSE(fresh.viewOpen);
    close(view);
}

TEST_F(MapLifecycle, LandscapeGraphicsByTypeAndLogLines) {
    // Type 7 has no landscape of its own and must load the graphics of type 0.
    const struct {
        int type;
        const char* archive;
        const char* palette;
    } cases[] = {{0, "MAP00", "PAL5"}, {1, "MAP01", "PAL6"}, {2, "MAP02", "PAL7"}, {7, "MAP00", "PAL5"}};
    for (const auto& k : cases) {
        MapEditorView view;
        std::string log = open(view, nullptr, 8, 6, k.type);
        std::string a = std::string("/DATA/") + k.archive + ".LST...";
        std::string p = std::string("/GFX/PALETTE/") + k.palette + ".BBM...";
        // Position 0 is required: the palette inside the landscape archive is the first thing
        // logged. The other two lines may stand anywhere after it.
        EXPECT_EQ(log.find("\nLoading palette from file: " + a), 0u) << "type " << k.type << " log:" << log;
        EXPECT_NE(log.find("\nLoading file: " + a), std::string::npos) << "type " << k.type << " log:" << log;
        EXPECT_NE(log.find("\nLoading palette from file: " + p), std::string::npos) << "type " << k.type;
        close(view);
    }
}

TEST_F(MapLifecycle, ClosingReleasesWhatTheLandscapeAddedToTheStores) {
    // Puts the store cursors at the startup position first, so the result does not depend on what
    // ran before.
    restoreCursors(startupCursors);
    MapEditorView view;
    open(view, nullptr, 8, 6, 0);
    // Stand in for a landscape archive with pictures and shadows, wherever loading left off.
    const StoreCursors startup = startupCursors;
    // The first and last entries of the landscape range show that closing clears it up to both
    // ends.
    PictureEntry* pictures[] = {PictureStore + PIC_LANDSCAPE_FIRST, PictureStore + PIC_LANDSCAPE_LAST};
    for (PictureEntry* p : pictures) p->surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 8, 0, 0, 0, 0);
    for (int k = 0; k < 3; ++k) startup.shadow[k].surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 8, 0, 0, 0, 0);
    // The cursors are moved past the planted entries, as real loading would leave them. The
    // current palette points at one of the added palettes, which must not stay selected once they
    // are gone.
    nextPicture = PictureStore + PIC_LANDSCAPE_LAST + 1;
    nextShadow = startup.shadow + 3;
    nextPalette = startup.nextPalette + 2;
    currentPalette = startup.nextPalette + 1;
    close(view);
    // Closing has to release the surfaces as well as move the cursors back; the loops check the
    // first, the comparisons below the second.
    for (PictureEntry* p : pictures) EXPECT_FALSE(p->surface) << "picture " << p - PictureStore;
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(startup.shadow[k].surface) << "shadow " << k;
    EXPECT_EQ(nextPicture, startup.picture);
    EXPECT_EQ(nextShadow, startup.shadow);
    EXPECT_EQ(nextPalette, startup.nextPalette);
    EXPECT_EQ(currentPalette, startup.currentPalette);
}

TEST_F(MapLifecycle, ReopeningFillsTheSameLandscapeRange) {
    LOAD_GAME_DATA_OR_SKIP(h);
    struct stat st;
    // The path is relative, so this depends on the working directory being the game data folder.
    if (stat("DATA/MAP00.LST", &st) != 0) GTEST_SKIP() << "stand-in data has no landscape archives";
    const StoreCursors startup = startupCursors;
    std::unique_ptr<MapData> winter(createNewMap(8, 6, 2, 8, 0, 8));
    const std::string path = dir / "winter.swd";
    ASSERT_TRUE(writeMapFile(path.c_str(), FILE_MAP, winter.get()));

    MapEditorView view;
    std::string log = open(view, nullptr, 8, 6, 0);
    EXPECT_EQ(log.find("failure"), std::string::npos) << log;
    // The end positions after the first type 0 landscape are the reference for the later openings.
    PictureEntry* const afterGreenland = nextPicture;
    PictureEntry* const shadowsAfterGreenland = nextShadow;
    EXPECT_GT(afterGreenland, PictureStore + PIC_LANDSCAPE_FIRST);
    EXPECT_TRUE(PictureStore[PIC_LANDSCAPE_FIRST].surface);

    // The winter map comes between two type 0 openings so that leftovers of another landscape
    // would shift the cursors. The last round repeats the same type directly.
    const struct {
        const char* path;
        int type;
    } openings[] = {{path.c_str(), 2}, {nullptr, 0}, {nullptr, 0}};
    for (const auto& o : openings) {
        close(view);
        EXPECT_EQ(nextPicture, startup.picture) << "closing puts the picture cursor back";
        EXPECT_EQ(nextShadow, startup.shadow) << "closing puts the shadow cursor back";
        EXPECT_FALSE(PictureStore[PIC_LANDSCAPE_FIRST].surface);
        log = open(view, o.path, 8, 6, 0);
        // Type 0 was requested, but the winter file must win with its own type 2.
        ASSERT_EQ(view.map->type, o.type);
        EXPECT_EQ(log.find("failure"), std::string::npos) << log;
        // The reference positions were taken with type 0; another landscape may hold a different
        // number of pictures.
        if (o.type == 0) {
            EXPECT_EQ(nextPicture, afterGreenland) << "picture cursor after reopening";
            EXPECT_EQ(nextShadow, shadowsAfterGreenland) << "shadow cursor after reopening";
        }
    }
    close(view);
}

}  // namespace
