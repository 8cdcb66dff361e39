// `tervala-tool render`: the whole-map picture it writes shows what the editor's view shows at
// the same place, across the tool's tile boundaries and the map's edges.
#include <gtest/gtest.h>


#include "render/TerrainFixture.h"
#include "render/TerrainRenderer.h"
#include "support/AppHarness.h"

using namespace terraintest;

namespace {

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
        ASSERT_EQ(whole->w, pw);
        ASSERT_EQ(whole->h, ph);

        // Trees of vertices below a view's bottom edge are missing from that view; compare
        // only the middle of a view that is larger on every side. On the map's outermost
        // column and row the triangles of both sides meet and are drawn in another order
        // by a view across the edge than by the tool's tile there: a few pixels of their
        // common edges may differ.
        constexpr int MARGIN = 100, W = 300, H = 200;
        const struct {
            const char* name;
            int x, y;
        } places[] = {{"across tile boundaries", 900, 400}, {"across the map's corner", -150, -100}};
        for (const auto& place : places) {
            SCOPED_TRACE(place.name);
            SurfacePtr s(makeSurface(W + 2 * MARGIN, H + 2 * MARGIN, depth));
            drawTerrain(s.get(), *view.map, place.x - MARGIN, place.y - MARGIN, s->w, s->h, view);
            std::string wrong;
            int onSeam = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const int mx = ((place.x + x) % pw + pw) % pw, my = ((place.y + y) % ph + ph) % ph;
                    if (rgbPixel(s.get(), x + MARGIN, y + MARGIN) == rgbPixel(whole.get(), mx, my)) continue;
                    if (mx == 0 || mx == pw - 1 || my == 0 || my == ph - 1)
                        ++onSeam;
                    else if (wrong.empty())
                        wrong = "map pixel (" + std::to_string(mx) + ", " + std::to_string(my) + ")";
                }
            EXPECT_EQ(wrong, "");
            EXPECT_LE(onSeam, 8) << "pixels on the outermost column and row";
        }
        std::remove(out.c_str());
    }
}

TEST(RenderCommand, RefusesBadArgumentsAndUnreadableMaps) {
    if (!exists(toolPath())) GTEST_SKIP() << "no " << toolPath();
    const std::string data = AppHarness::gameDataDir();
    const std::string out = buildDir() + "/render-command-bad.png";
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
