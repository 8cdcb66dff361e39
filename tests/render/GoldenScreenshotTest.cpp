// SPDX-License-Identifier: GPL-3.0-or-later
// Whole map-view frames of the sample maps on the stand-in game data, compared pixel by pixel
// with the pictures in tests/render/golden/. After an intended change of the renderer or of
// the stand-in data, refresh them (see tests/render/golden/README.md):
//
//   TERVALA_UPDATE_GOLDEN=1 build/tests/test_render --gtest_filter='GoldenScreenshot*'
//
// and look at every refreshed picture before committing it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/TerrainFixture.h"
#include "render/TerrainRenderer.h"
#include "support/AppHarness.h"

using namespace terraintest;

namespace {

std::string goldenPath(const std::string& name) {
    return std::string(TERVALA_SOURCE_DIR) + "/tests/render/golden/" + name + ".png";
}

void compareWithGolden(SDL_Surface* frame, const std::string& name) {
    ASSERT_TRUE(frame);
    if (std::getenv("TERVALA_UPDATE_GOLDEN")) {
        ASSERT_TRUE(writePng(frame, goldenPath(name))) << "could not write " << goldenPath(name);
        std::printf("refreshed %s\n", goldenPath(name).c_str());
        return;
    }
    SurfacePtr golden = readPng(goldenPath(name));
    ASSERT_TRUE(golden) << goldenPath(name) << " is missing or unreadable; make it with TERVALA_UPDATE_GOLDEN=1";
    const std::string difference = firstDifference(golden.get(), frame);
    if (!difference.empty()) {
        const std::string actual = std::string(TERVALA_GAMEDATA_DIR) + "/../" + name + ".actual.png";
        writePng(frame, actual);
        ADD_FAILURE() << name << ": " << difference << " (this run's frame: " << actual << ")";
    }
}

struct Shot {
    const char* name;
    const char* map;
    int colourDepth;
    int scrollX, scrollY;
};

class GoldenScreenshot : public ::testing::TestWithParam<Shot> {};

}  // namespace

TEST_P(GoldenScreenshot, FrameMatchesTheGoldenPicture) {
    const Shot& shot = GetParam();
    AppHarness harness(1024, 768);
    LOAD_GAME_DATA_OR_SKIP(harness);
    terrainAnimation = TerrainAnimation();  // the clock stands still: every animation at frame 0
    MapEditorView view;
    CapturedStdout quiet;
    const bool opened = view.openView(shot.map, 32, 32, 0, 8, 4, 5);
    quiet.finish();
    ASSERT_TRUE(opened && view.map && view.map->width > 32) << shot.map << " not opened";
    view.colourDepth = shot.colourDepth;
    view.scrollX = shot.scrollX;
    view.scrollY = shot.scrollY;
    view.pickVertex(512, 384);  // the cursor in the middle of the screen
    view.render();
    compareWithGolden(view.viewSurface, shot.name);
}

// The canyon's land reaches every edge: scrolled to (-400, -300) its top-left corner lies in
// the view, so all four seams meet on screen. The continent's forest crosses the top edge.
INSTANTIATE_TEST_SUITE_P(
    SampleMaps, GoldenScreenshot,
    ::testing::Values(Shot{"canyon_corner_32", "WORLDS/canyon.swd", 32, -400, -300},
                      Shot{"canyon_corner_8", "WORLDS/canyon.swd", 8, -400, -300},
                      Shot{"continent_top_edge_32", "WORLDS/kontinent.swd", 32, 2800, -350},
                      Shot{"winter_corner_32", "WORLDS/winter.swd", 32, 4480 - 500, 1792 - 400}),
    [](const auto& info) { return std::string(info.param.name); });
