// SPDX-License-Identifier: GPL-3.0-or-later
// "Zufallswelt" used by clicks and typing, from "Welt erschaffen": the preview is the picture of
// exactly the map "Erschaffen" makes, made anew on every change with the figures of its map
// check under it; what the size does not hold is not offered and the note says from which size
// it is; a typed seed is taken; creating makes that very map a new world with an empty history,
// asking first about unsaved changes.
#include "screens/ScreenFixture.h"

#include <algorithm>
#include <memory>

#include "editor/RandomWorld.h"
#include "editor/WorldCreation.h"
#include "map/MapFile.h"
#include "screens/UnsavedChanges.h"
#include "support/SurfacePixels.h"

using namespace screentest;

namespace {

enum Id {
    NewSeed = 0,
    Width128Down = 1,
    Width12Down = 2,
    Width12Up = 3,
    Width128Up = 4,
    Height128Down = 5,
    Height12Down = 6,
    PlayersDown = 10,
    PlayersUp = 11,
    WaterUp = 13,
    NextSymmetry = 20,
    Create = 21,
    OpenFromWorldCreation = 18,
};

class RandomWorldTest : public ScreenTest {
protected:
    UiWindow* dialog = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        enterEditor();
        clickBarIcon(BarWorld);
        UiWindow* creation = window("Welt erschaffen");
        ASSERT_NE(nullptr, creation);
        clickParam(creation, OpenFromWorldCreation);
        dialog = window("Zufallswelt");
        ASSERT_NE(nullptr, dialog);
    }

    void press(int param, int times = 1) {
        for (int k = 0; k < times; ++k) clickParam(dialog, param);
    }
    UiTextField* seedField() { return dialog->textFields[0]; }
    uint32_t seedShown() { return uint32_t(std::strtoul(seedField()->text(), nullptr, 10)); }
    bool shows(const std::string& line) { return text(dialog, line.c_str()) != nullptr; }

    // The texts of the `k`-th line under the figures' heading `heading` (the rightmost text so
    // worded: the settings have a label of that name), left to right.
    std::string rowUnder(const char* heading, int k) {
        UiFont* top = nullptr;
        for (UiFont* t : dialog->texts)
            if (t && std::strcmp(t->text, heading) == 0 && (!top || t->x > top->x)) top = t;
        if (!top) return "(no " + std::string(heading) + ")";
        std::vector<UiFont*> cells;
        for (UiFont* t : dialog->texts)
            if (t && t->x >= top->x && t->y == top->y + 14 * k) cells.push_back(t);
        std::sort(cells.begin(), cells.end(), [](UiFont* a, UiFont* b) { return a->x < b->x; });
        std::string row;
        for (UiFont* t : cells) row += (row.empty() ? "" : " | ") + std::string(t->text);
        return row;
    }

    // The settings the window shows, read back from its widgets and checked against the
    // preview's own: the seed field, the players, the size.
    GeneratorParams shownParams(int width, int height, int players) {
        GeneratorParams p;
        p.seed = seedShown();
        p.width = width;
        p.height = height;
        p.players = players;
        return p;
    }

    // The window's picture is the preview of `p`, pixel for pixel, and the heading and each
    // player's figures stand under it.
    void expectPreviewOf(const GeneratorParams& p) {
        const WorldPreview expected = makeWorldPreview(p);
        ASSERT_TRUE(expected.map);
        SDL_Surface* shown = dialog->ownPicture;
        ASSERT_NE(nullptr, shown);
        // A vertex a pixel from 256 vertices a side up (512 x 128: two a pixel), squares of 2 or
        // more pixels below (128 x 128: two a side, 128 x 32: two).
        const int s = p.width > 256 || p.height > 256 ? std::max(p.width, p.height) / 256 : 1;
        const int zoom = s > 1 ? 1 : std::max(1, 256 / std::max(p.width, p.height));
        ASSERT_EQ(p.width / s * zoom, shown->w);
        ASSERT_EQ(p.height / s * zoom, shown->h);
        SDL_Surface* drawn = SDL_CreateRGBSurface(SDL_SWSURFACE, shown->w, shown->h, 32, shown->format->Rmask,
                                                  shown->format->Gmask, shown->format->Bmask, 0);
        ASSERT_NE(nullptr, drawn);
        drawWorldPreview(drawn, expected, 0, 0);
        int differing = 0;
        for (int y = 0; y < shown->h; ++y)
            for (int x = 0; x < shown->w; ++x) differing += rgbPixel(shown, x, y) != rgbPixel(drawn, x, y);
        SDL_FreeSurface(drawn);
        EXPECT_EQ(0, differing) << "pixels unlike the preview of seed " << p.seed;
        EXPECT_EQ(p.players, int(expected.report.players.size()));
        // Each player's row, its cells left to right.
        for (size_t k = 0; k < expected.report.players.size(); ++k) {
            const int* f = expected.report.players[k].figures;
            std::string row;
            for (int v : {expected.report.players[k].player + 1, f[FigureLargeSites], f[FigureTrees],
                          f[FigureStonePiles], f[FigureWater]})
                row += std::to_string(v) + " | ";
            row += std::to_string(f[FigureDeposit0]) + "/" + std::to_string(f[FigureDeposit1]) + "/" +
                   std::to_string(f[FigureDeposit2]) + "/" + std::to_string(f[FigureDeposit3]);
            EXPECT_EQ(row, rowUnder("Spieler", int(k) + 1));
        }
        EXPECT_TRUE(shows(expected.report.ok() ? "Keine Probleme" : "")) << "the check's verdict";
    }
};

TEST_F(RandomWorldTest, ThePreviewFollowsEveryChange) {
    EXPECT_TRUE(shows("Stand " + std::to_string(GENERATOR_REVISION)));
    expectPreviewOf(shownParams(128, 128, 2));

    press(PlayersUp, 2);
    expectPreviewOf(shownParams(128, 128, 4));
    press(Width128Up, 3);  // 512: drawn at half the scale
    expectPreviewOf(shownParams(512, 128, 4));

    const uint32_t before = seedShown();
    press(NewSeed);
    EXPECT_NE(before, seedShown());
    expectPreviewOf(shownParams(512, 128, 4));

    // A seed typed in is taken.
    clickToTheEnd(dialog, seedField());
    backspaces(12);
    typeInto(dialog, seedField(), "4294967295");
    h.step();
    EXPECT_EQ(0xFFFFFFFFu, seedShown());
    expectPreviewOf(shownParams(512, 128, 4));
    // Too large: the preview stays that of the seed before.
    typeInto(dialog, seedField(), "9");
    h.step();
    GeneratorParams kept = shownParams(512, 128, 4);
    kept.seed = 0xFFFFFFFFu;
    expectPreviewOf(kept);
}

TEST_F(RandomWorldTest, OffersOnlyWhatTheSizeHolds) {
    press(Height128Down);  // 32 high (the sides stop at 32): one player at most
    EXPECT_TRUE(shows("2 Spieler erst ab 64 x 64"));
    expectPreviewOf(shownParams(128, 32, 1));
    press(PlayersUp);
    EXPECT_TRUE(shows("2 Spieler erst ab 64 x 64"));
    expectPreviewOf(shownParams(128, 32, 1));
    press(NextSymmetry);
    EXPECT_TRUE(shows("Symmetrie nur bei gerader Spielerzahl"));
    EXPECT_NE(nullptr, button(dialog, "keine"));
    press(Width128Up, 7);
    press(PlayersUp, 9);  // on 1024 x 32 still one
    expectPreviewOf(shownParams(1024, 32, 1));
    EXPECT_TRUE(shows("2 Spieler erst ab 64 x 64"));
}

TEST_F(RandomWorldTest, ErschaffenMakesThePreviewedMapANewWorld) {
    press(PlayersUp, 1);  // 3 players
    press(WaterUp, 2);    // 30 % water
    GeneratorParams p = shownParams(128, 128, 3);
    p.water = 30;
    expectPreviewOf(p);
    const std::unique_ptr<MapData> expected = generateWorld(p);
    ASSERT_TRUE(expected);

    view()->onKey(SDLK_x, true);  // a mirror: an unsaved change, so creating asks first
    view()->onKey(SDLK_x, false);
    ASSERT_TRUE(view()->modified());
    {
        CapturedStdout quiet;
        press(Create);
    }
    ASSERT_NE(nullptr, window("Ungespeicherte \xc4nderungen"));
    {
        CapturedStdout quiet;
        unsavedChangesQuestion(UNSAVED_CHANGES_GO_ON);
        h.step();
    }
    ASSERT_TRUE(view()->map);
    EXPECT_TRUE(encodeMap(*expected) == encodeMap(*view()->map)) << "not the previewed map";
    EXPECT_FALSE(view()->modified());
    EXPECT_EQ(0, view()->history->done) << "a new world starts with an empty history";
    EXPECT_NE(nullptr, window("Zufallswelt")) << "the window stays with its settings";

    // Edited like any new world: a mirror, then Q, gives the generated map back.
    view()->onKey(SDLK_x, true);
    view()->onKey(SDLK_x, false);
    EXPECT_FALSE(encodeMap(*expected) == encodeMap(*view()->map));
    view()->onKey(SDLK_q, true);
    view()->onKey(SDLK_q, false);
    EXPECT_TRUE(encodeMap(*expected) == encodeMap(*view()->map)) << "undo did not give the generated map back";

    // Closing world creation closes this window too.
    worldCreation(Close);
    h.step();
    EXPECT_EQ(nullptr, window("Zufallswelt"));
    EXPECT_EQ(0, app().callbackCount) << "the seed field is no longer read";
}

}  // namespace
