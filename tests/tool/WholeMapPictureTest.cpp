// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-map picture of `tervala-tool render` drawn on several threads is the picture drawn
// on one, pixel for pixel and byte for byte: at both depths, with the build help's symbols
// (overlays drawn from each thread's own copies of the pictures), on a map of several rows
// and columns of tiles, in fewer threads than a band has tiles and in as many as the pool has.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/GameFile.h"
#include "map/MapFile.h"
#include "support/TempFolder.h"
#include "support/AppHarness.h"
#include "support/FileBytes.h"
#include "support/PngFiles.h"
#include "support/SurfacePixels.h"
#include "tool/WholeMapPicture.h"

namespace {

// Both read by readPng, so both in its one format: rows that are the same bytes are the same
// pixels.
std::string firstDifference(SDL_Surface* expected, SDL_Surface* got) {
    if (expected->w != got->w || expected->h != got->h)
        return "size " + std::to_string(got->w) + " x " + std::to_string(got->h);
    const size_t rowBytes = size_t(got->w) * got->format->BytesPerPixel;
    for (int y = 0; y < got->h; ++y) {
        const auto row = [y](SDL_Surface* s) { return static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch; };
        if (std::memcmp(row(expected), row(got), rowBytes) == 0) continue;
        for (int x = 0; x < got->w; ++x)
            if (rgbPixel(expected, x, y) != rgbPixel(got, x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       hexColour(rgbPixel(got, x, y)) + ", expected " + hexColour(rgbPixel(expected, x, y));
    }
    return "";
}

}  // namespace

TEST(WholeMapPicture, SeveralThreadsDrawWhatOneThreadDraws) {
    AppHarness harness;
    LOAD_GAME_DATA_OR_SKIP(harness);
    // The map as the tool prepares it.
    MapEditorView view;
    installMapFileReader();
    view.map.reset(reinterpret_cast<MapData*>(loadGameFile("WORLDS/insel.swd", FILE_MAP, false)));
    ASSERT_TRUE(view.map);
    CapturedStdout landscapeLog;
    view.loadLandscapeGraphics();
    landscapeLog.finish();
    view.computeDerivedValues();
    const int pw = int(view.map->pixelWidth), ph = int(view.map->pixelHeight);
    ASSERT_GT(ph, PICTURE_TILE) << "more than one row of tiles";
    ASSERT_GT(pw, 3 * PICTURE_TILE) << "more columns of tiles than the fewest threads tried";

    TempFolder dir;
    const struct {
        int depth;
        bool buildHelp;
    } pictures[] = {{32, false}, {8, true}};
    for (const auto& picture : pictures) {
        SCOPED_TRACE(testing::Message() << "depth " << picture.depth << (picture.buildHelp ? ", build help" : ""));
        view.colourDepth = picture.depth;
        view.buildHelpVisible = picture.buildHelp;
        WriteError refusal = WriteError::None;
        const std::string single = dir / "one-thread.png";
        ASSERT_TRUE(writeWholeMap(*view.map, view, single, refusal, 1));
        const SurfacePtr expected = readPng(single);
        ASSERT_TRUE(expected);
        for (int threads : {3, 0}) {
            SCOPED_TRACE(testing::Message() << threads << " threads (0: the pool's)");
            const std::string several = dir / "threads.png";
            ASSERT_TRUE(writeWholeMap(*view.map, view, several, refusal, threads));
            const SurfacePtr got = readPng(several);
            ASSERT_TRUE(got);
            EXPECT_EQ(firstDifference(expected.get(), got.get()), "");
            EXPECT_TRUE(readBytes(single) == readBytes(several)) << "the same pixels, other bytes";
        }
    }
}
