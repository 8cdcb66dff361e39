// SPDX-License-Identifier: GPL-3.0-or-later
// `tervala-tool render`: the whole-map picture it writes shows what the editor's view shows at
// the same place, across the tool's tile boundaries and the map's edges.
#include <gtest/gtest.h>


#include "render/TerrainFixture.h"
#include "render/TerrainRenderer.h"
#include "support/AppHarness.h"

using namespace terraintest;

namespace {

// Runs the tool's render command and judges it by its exit status, its error text and the picture
// file it leaves. One test compares that picture pixel by pixel with what drawTerrain paints for
// an opened view; the other two expect refusals and no output file. exists() serves both ends: it
// lets a test skip when the tool or the map cannot be opened, and it shows that a refused command
// wrote nothing.
bool exists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

}  // namespace

TEST(RenderCommand, WholeMapPictureMatchesTheViewEverywhere) {
    if (!exists(toolPath())) GTEST_SKIP() << "no " << toolPath();
    const std::string data = AppHarness::gameDataDir();
    if (!exists(data + "/WORLDS/insel.swd")) GTEST_SKIP() << "stand-in game data missing";

    for (int depth : {32, 8}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        const std::string out = buildDir() + "/render-command-" + std::to_string(depth) + ".png";
        // A picture left by an earlier run must not be read back as this run's result.
        std::remove(out.c_str());
        ASSERT_EQ(runTool("render --data " + data + " --depth " + std::to_string(depth) + " " + data + "/WORLDS/insel.swd " +
                          out),
                  0);
        SurfacePtr whole = readPng(out);
        ASSERT_TRUE(whole) << out;

        AppHarness harness;
        LOAD_GAME_DATA_OR_SKIP(harness);
        MapEditorView view;
        CapturedStdout quiet;
        ASSERT_TRUE(view.openView("WORLDS/insel.swd", 32, 32, 0, 8, 4, 5));
        quiet.finish();
        view.colourDepth = depth;
        const int pw = int(view.map->pixelWidth), ph = int(view.map->pixelHeight);
        // The sizes have to agree before any pixel is compared, since pw and ph bound the
        // coordinates read from the picture below.
        ASSERT_EQ(whole->w, pw);
        ASSERT_EQ(whole->h, ph);

        // The picture is the map's own window of the endless plane of repeated maps: any view,
        // across the tool's tiles or the map's edges, shows the picture repeated.
        constexpr int W = 300, H = 200;
        // With the 300 x 200 window, the second place covers x from -150 to 149 and y from -100 to
        // 99, so all four sides of the map's corner are in view.
        const struct {
            const char* name;
            int x, y;
        } places[] = {{"across tile boundaries", 900, 400}, {"across the map's corner", -150, -100}};
        for (const auto& place : places) {
            SCOPED_TRACE(place.name);
            SurfacePtr s(makeSurface(W, H, depth));
            drawTerrain(s.get(), *view.map, place.x, place.y, W, H, view);
            // Both sides are copied into 32-bit surfaces, so that even at depth 8 the comparison
            // is between colours and not palette indices.
            SurfacePtr expected(makeSurface(W, H, 32)), got(makeSurface(W, H, 32));
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // % keeps the sign of a negative left operand, hence the added pw and second
                    // %. On a map 448 wide, -150 gives -150, then 298; 900 gives 4, then 452, then
                    // 4 again.
                    const int mx = ((place.x + x) % pw + pw) % pw, my = ((place.y + y) % ph + ph) % ph;
                    putRgb(expected.get(), x, y, rgbPixel(whole.get(), mx, my));
                    putRgb(got.get(), x, y, rgbPixel(s.get(), x, y));
                }
            EXPECT_EQ(firstDifference(expected.get(), got.get()), "");
        }
        std::remove(out.c_str());
    }
}

TEST(RenderCommand, RefusesBadArgumentsAndUnreadableMaps) {
    if (!exists(toolPath())) GTEST_SKIP() << "no " << toolPath();
    const std::string data = AppHarness::gameDataDir();
    const std::string out = buildDir() + "/render-command-bad.png";
    // Status 2 is expected where the arguments themselves are refused, status 1 where they are
    // well formed but the map or data cannot be read.
    struct {
        std::string arguments;
        int status;
    } cases[] = {
        {"", 2},
        {"only-a-map.swd", 2},
        {"--depth 16 a.swd b.png", 2},
        {"--zoom 0 a.swd b.png", 2},
        {"--zoom 11 a.swd b.png", 2},
        {"--colour a.swd b.png", 2},
        {"--data " + data + " " + data + "/WORLDS/missing.swd " + out, 1},
        {"--data " + data + " " + data + "/GFX " + out, 1},
        {"--data /nonexistent " + data + "/WORLDS/insel.swd " + out, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runTool("render " + c.arguments), c.status) << c.arguments;
        EXPECT_FALSE(exists(out)) << c.arguments;
    }
}

// render reads the map beside the start-up loading, without the loader's entry: a map it
// cannot read is refused with the loader's own reason, the one `refresh` gives.
TEST(RenderCommand, GivesTheLoadersReasonForAMapItCannotRead) {
    if (!exists(toolPath())) GTEST_SKIP() << "no " << toolPath();
    const std::string data = AppHarness::gameDataDir();
    if (!exists(data + "/WORLDS/insel.swd")) GTEST_SKIP() << "stand-in game data missing";
    const std::string out = buildDir() + "/render-command-unreadable.png";
    // This file opens and begins like a map, but ends after 28 bytes, so reading fails later than
    // for a missing file.
    const std::string shortFile = buildDir() + "/render-command-short.swd";
    std::FILE* f = std::fopen(shortFile.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("WORLD_V1.0 but nothing after", f);
    std::fclose(f);
    const std::string maps[] = {data + "/WORLDS/missing.swd", data + "/GFX", shortFile};
    for (const std::string& map : maps) {
        SCOPED_TRACE(map);
        const ToolRun render = runToolCapturing({"render", "--data", data, map, out});
        const ToolRun refresh = runToolCapturing({"refresh", map, out});
        EXPECT_EQ(render.status, 1);
        EXPECT_EQ(refresh.status, 1);
        const std::string prefix = "tervala-tool render: ", loaderPrefix = "tervala-tool refresh: ";
        // Asserted, not just expected: substr below throws if the text is shorter than the prefix.
        ASSERT_EQ(render.errors.compare(0, prefix.size(), prefix), 0) << render.errors;
        ASSERT_EQ(refresh.errors.compare(0, loaderPrefix.size(), loaderPrefix), 0) << refresh.errors;
        // The prefixes differ in length, 21 and 22 characters, so each is cut off by its own size
        // before the reasons are compared.
        EXPECT_EQ(render.errors.substr(prefix.size()), refresh.errors.substr(loaderPrefix.size()));
        EXPECT_FALSE(exists(out));
    }
    std::remove(shortFile.c_str());
}
