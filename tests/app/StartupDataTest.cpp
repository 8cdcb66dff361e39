// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up loading on small game folders made with the format writers: the order, the log,
// the fallbacks and where loading stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/StartupData.h"
#include "app/StartupLog.h"
#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "formats/GameFormats.h"
#include "support/AppHarness.h"

namespace {

using formats::Palette;

// Every picture of the folder has its own width, so the store shows which file sits where.
const char* const SCREEN_PICTURES[] = {
    "SETUP997", "SETUP998", "SETUP000", "SETUP010", "SETUP011", "SETUP012", "SETUP013", "SETUP014",
    "SETUP015", "SETUP666", "SETUP667", "SETUP801", "SETUP802", "SETUP803", "SETUP804", "SETUP805",
    "SETUP806", "SETUP810", "SETUP811", "SETUP895", "SETUP896", "SETUP897", "SETUP898", "SETUP899",
    "SETUP990", "WORLD",    "WORLDMSK"};

// The width is the 1-based position in SCREEN_PICTURES: SETUP997 gets 1, SETUP998 gets 2 and
// WORLDMSK gets 27. An unknown name gives 0, which no listed picture has. Adding or moving a name
// changes these widths, but writer and checks both ask here, so they stay in step.
uint16_t widthOf(const std::string& name) {
    for (size_t i = 0; i < std::size(SCREEN_PICTURES); ++i)
        if (name == SCREEN_PICTURES[i]) return uint16_t(i + 1);
    return 0;
}

// The two splash pictures differ in colour as well as width, so a display pixel tells which of
// them was drawn.
constexpr formats::Rgb SPLASH_997 = {200, 40, 40};
constexpr formats::Rgb SPLASH_998 = {40, 40, 200};
constexpr formats::Rgb EDITRES_COLOUR = {10, 220, 30};
constexpr formats::Rgb EDITIO_COLOUR = {230, 200, 10};
// Both widths lie above 27, the widest screen picture, so a search by width cannot mistake one for
// the other. Keep them above the length of SCREEN_PICTURES when names are added.
constexpr uint16_t EDITRES_PICTURE_WIDTH = 41, EDITIO_PICTURE_WIDTH = 42;

// Only index 1 gets a colour and the rest stay black. The pictures written below are solid index
// 1, so one pixel is enough to show which palette a picture ended up with.
Palette paletteWith(formats::Rgb colour) {
    Palette palette{};
    palette[1] = colour;
    return palette;
}

// Writes the whole start-up file set into the working directory, except `omitted` (paths
// relative to the game folder).
void writeGameFolder(const std::set<std::string>& omitted) {
    // The paths are relative, so a scratch folder must already be the working directory when this
    // runs.
    for (const char* dir : {"GFX/PICS", "GFX/TEXTURES", "DATA/TEXTURES", "DATA/IO"})
        std::filesystem::create_directories(dir);
    auto wanted = [&](const std::string& path) { return omitted.count(path) == 0; };
    // ASSERT_TRUE returns from the lambda only. A failed write is recorded as a fatal failure, but
    // the remaining files are still written and the caller goes on.
    auto check = [](bool written, const std::string& path) { ASSERT_TRUE(written) << "could not write " << path; };

    for (const char* name : SCREEN_PICTURES) {
        const std::string path = std::string("GFX/PICS/") + name + ".LBM";
        if (!wanted(path)) continue;
        const formats::Rgb colour = std::string(name) == "SETUP998" ? SPLASH_998 : SPLASH_997;
        check(formats::writeLbmFile(path, formats::solidPicture(widthOf(name), 2, 1), paletteWith(colour)), path);
    }
    for (const char* name : {"GOU5", "GOU6", "GOU7"}) {
        const std::string path = std::string("DATA/TEXTURES/") + name + ".DAT";
        if (wanted(path)) check(formats::writeGouFile(path, std::vector<uint8_t>(formats::GOU_TABLE_SIZE, 0)), path);
    }
    // Each archive brings its palettes; its pictures must get the last one, wherever they
    // stand in the archive.
    struct Archive {
        const char* path;
        formats::Rgb colour;
        uint16_t width;
    } archives[] = {{"DATA/EDITRES.IDX", EDITRES_COLOUR, EDITRES_PICTURE_WIDTH},
                    {"DATA/IO/EDITIO.IDX", EDITIO_COLOUR, EDITIO_PICTURE_WIDTH}};
    // With the items in this order the picture stands between two palettes. A loader that used the
    // palette in force at the picture's place would give it SPLASH_998 instead of the archive's
    // own colour. Omitting the .IDX path skips the whole call, so neither file of the pair is
    // written.
    for (const Archive& a : archives) {
        if (!wanted(a.path)) continue;
        check(formats::writeIdxDatFiles(a.path, {formats::paletteItem(paletteWith(SPLASH_998)),
                                                 formats::rawItem(formats::solidPicture(a.width, 2, 1)),
                                                 formats::paletteItem(paletteWith(a.colour))}),
              a.path);
    }
    // One object per archive makes each .LST add exactly one store entry, which the picture count
    // in the full-folder test relies on.
    const std::vector<formats::Item> oneObject = {formats::rawItem(formats::solidPicture(3, 3, 1))};
    for (const char* path : {"DATA/EDITBOB.LST", "DATA/MIS0BOBS.LST", "DATA/MIS1BOBS.LST", "DATA/MIS2BOBS.LST",
                             "DATA/MIS3BOBS.LST", "DATA/MIS4BOBS.LST", "DATA/MIS5BOBS.LST"})
        if (wanted(path)) check(formats::writeLstFile(path, oneObject), path);
    for (const char* path : {"GFX/TEXTURES/TEX5.LBM", "GFX/TEXTURES/TEX6.LBM", "GFX/TEXTURES/TEX7.LBM"})
        if (wanted(path)) check(formats::writeLbmFile(path, formats::solidPicture(8, 8, 1), paletteWith(SPLASH_997)), path);
}

struct Loaded {
    bool ok;
    std::string log;
};

// Needs a live AppHarness and a scratch working directory. The capture starts after the files are
// written and ends before the caller checks anything, so the log holds the loader's output alone.
Loaded startUp(const std::set<std::string>& omitted) {
    writeGameFolder(omitted);
    CapturedStdout capture;
    const bool ok = loadStartupData();
    return {ok, capture.finish()};
}

// Which screen picture (by its width) sits at each of the indices 0..25.
std::vector<std::string> screenPictureNames() {
    std::vector<std::string> names;
    // PIC_WORLD_MASK is included, since it is the last screen picture. An entry without a surface,
    // or with a width that belongs to no listed picture, stays "?" and so fails the comparison
    // with a readable list.
    for (int i = 0; i <= PIC_WORLD_MASK; ++i) {
        std::string name = "?";
        for (const char* candidate : SCREEN_PICTURES)
            if (PictureStore[i].surface && PictureStore[i].width == widthOf(candidate)) name = candidate;
        names.push_back(name);
    }
    return names;
}

// SETUP998 is dropped because it is loaded only in place of SETUP997. What remains is in store
// order, so SETUP011, fifth in SCREEN_PICTURES, lands at index 3. Each pair in `replaced` then
// overwrites one index with the fallback's name, without shifting the others.
std::vector<std::string> expectedNames(std::vector<std::pair<int, std::string>> replaced) {
    std::vector<std::string> names;
    for (const char* name : SCREEN_PICTURES)
        if (std::string(name) != "SETUP998") names.push_back(name);
    for (auto& [index, name] : replaced) names[size_t(index)] = name;
    return names;
}

// Packs the channels as 0xRRGGBB, the form the pixel readers are compared in: {200, 40, 40}
// becomes 0xC82828.
std::string rgb(formats::Rgb c) { return hexColour(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b); }

class StartupTest : public AppTest {
protected:
    TemporaryWorkingDir folder;
};

TEST_F(StartupTest, AFullFolderLoadsInOrderWithTheSplashOnScreen) {
    // Blanked first, so a splash colour found afterwards must have been drawn by the load.
    SDL_FillRect(app().display, nullptr, 0);
    const Loaded result = startUp({});
    ASSERT_TRUE(result.ok) << result.log;
    EXPECT_EQ(result.log, fullStartupLog());
    EXPECT_EQ(screenPictureNames(), expectedNames({}));
    EXPECT_TRUE(app().splashShown);
    EXPECT_EQ(hexColour(h.displayPixel(0, 0)), rgb(SPLASH_997));
    // SETUP997 is only 1 by 2 pixels here, so its colour in the far corner shows that the splash
    // is stretched over the whole display.
    EXPECT_EQ(hexColour(h.displayPixel(app().display->w - 1, app().display->h - 1)), rgb(SPLASH_997));

    // Each archive's pictures come out in the colours of the palette that archive brings.
    int editres = -1, editio = -1;
    // The search starts behind the screen pictures and goes by width, so it does not fix the
    // archives' exact indices. The -1 marks a picture that was not found and must be ruled out
    // before it is used as an index.
    for (int i = PIC_FONT_11; i < nextPicture - PictureStore; ++i) {
        if (PictureStore[i].width == EDITRES_PICTURE_WIDTH) editres = i;
        if (PictureStore[i].width == EDITIO_PICTURE_WIDTH) editio = i;
    }
    ASSERT_GE(editres, 0);
    ASSERT_GE(editio, 0);
    EXPECT_EQ(hexColour(rgbPixel(PictureStore[editres].surface, 0, 0)), rgb(EDITRES_COLOUR));
    EXPECT_EQ(hexColour(rgbPixel(PictureStore[editio].surface, 0, 0)), rgb(EDITIO_COLOUR));
    EXPECT_EQ(currentPalette, nextPalette) << "the next palette loaded becomes the current one";

    // Objects of EDITBOB, the three texture pairs, one object per mission archive.
    EXPECT_EQ(nextPicture - PictureStore, editio + 1 + 1 + 6 + 6);
    // The saved cursors must match the end of the whole load. Saved one mission archive too early,
    // the picture cursor would be one entry short.
    EXPECT_EQ(startupCursors.picture, nextPicture);
    EXPECT_EQ(startupCursors.nextPalette, nextPalette);
    EXPECT_EQ(startupCursors.currentPalette, currentPalette);
    EXPECT_EQ(startupCursors.shadow, nextShadow);
}

TEST(Startup, FallbacksTakeThePlaceOfTheMissingFile) {
    struct Case {
        const char* missing;
        const char* logged;  // the failing line, the fallback line and the next line
        std::vector<std::pair<int, std::string>> replaced;
    } cases[] = {
        {"GFX/PICS/SETUP997.LBM",
         "\nLoading file: /GFX/PICS/SETUP997.LBM...failure"
         "\nTry to load file: /GFX/PICS/SETUP998.LBM instead..."
         "\nLoading file: /GFX/PICS/SETUP000.LBM...",
         {{0, "SETUP998"}}},
        {"GFX/PICS/SETUP000.LBM",
         "\nLoading file: /GFX/PICS/SETUP000.LBM...failure"
         "\nLoading file: /GFX/PICS/SETUP010.LBM instead..."
         "\nLoading file: /GFX/PICS/SETUP010.LBM...",
         {{1, "SETUP010"}}},
        {"GFX/PICS/SETUP011.LBM",
         "\nLoading file: /GFX/PICS/SETUP011.LBM...failure"
         "\nLoading file: /GFX/PICS/SETUP010.LBM instead..."
         "\nLoading file: /GFX/PICS/SETUP012.LBM...",
         {{3, "SETUP010"}}},
        {"GFX/PICS/SETUP014.LBM",
         "\nLoading file: /GFX/PICS/SETUP014.LBM...failure"
         "\nLoading file: /GFX/PICS/SETUP010.LBM instead..."
         "\nLoading file: /GFX/PICS/SETUP015.LBM...",
         {{6, "SETUP010"}}},
        {"GFX/PICS/SETUP898.LBM",
         "\nLoading file: /GFX/PICS/SETUP898.LBM...failure"
         "\nLoading file: /GFX/PICS/SETUP896.LBM instead..."
         "\nLoading file: /GFX/PICS/SETUP899.LBM...",
         {{21, "SETUP896"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Each case needs its own harness and folder. writeGameFolder never deletes anything, so
        // in a reused folder the file omitted now would still be there from the case before.
        AppHarness h;
        TemporaryWorkingDir dir;
        const Loaded result = startUp({c.missing});
        EXPECT_TRUE(result.ok) << result.log;
        // Matching three lines in a row shows that loading continues with the next file after the
        // fallback. When SETUP000 is missing, that next file is SETUP010 itself, which is
        // therefore loaded twice, at indices 1 and 2.
        EXPECT_NE(result.log.find(c.logged), std::string::npos) << result.log;
        // First and last match coincide only if the word occurs once; the check above already
        // rules out a log without it.
        EXPECT_EQ(result.log.find("failure"), result.log.rfind("failure")) << "one failure only:" << result.log;
        EXPECT_EQ(screenPictureNames(), expectedNames(c.replaced));
        EXPECT_EQ(PictureStore[PIC_WORLD_MASK].width, widthOf("WORLDMSK")) << "later indices moved";
    }
}

TEST_F(StartupTest, WithoutSetup997TheSplashComesFromSetup998) {
    SDL_FillRect(app().display, nullptr, 0);
    const Loaded result = startUp({"GFX/PICS/SETUP997.LBM"});
    ASSERT_TRUE(result.ok) << result.log;
    EXPECT_EQ(PictureStore[PIC_SPLASH].width, widthOf("SETUP998"));
    EXPECT_TRUE(app().splashShown);
    // SETUP998 is 2 by 2 pixels, so (10, 10) is reached only by the stretched splash.
    EXPECT_EQ(hexColour(h.displayPixel(10, 10)), rgb(SPLASH_998));
}

TEST(Startup, AMissingFileWithoutFallbackStopsWithFailureOnItsLine) {
    struct Case {
        // Where a fallback exists, both files have to be missing before loading stops.
        std::set<std::string> missing;
        const char* lastLine;
        // False only when both splash files are missing; the other cases fail after the splash has
        // been drawn.
        bool splashShown;
    } cases[] = {
        {{"GFX/PICS/SETUP997.LBM", "GFX/PICS/SETUP998.LBM"},
         "\nTry to load file: /GFX/PICS/SETUP998.LBM instead...failure", false},
        {{"GFX/PICS/SETUP000.LBM", "GFX/PICS/SETUP010.LBM"},
         "\nLoading file: /GFX/PICS/SETUP010.LBM instead...failure", true},
        {{"GFX/PICS/SETUP013.LBM"}, "\nLoading file: /GFX/PICS/SETUP013.LBM...failure", true},
        {{"DATA/TEXTURES/GOU7.DAT"}, "\nLoading file: /DATA/TEXTURES/GOU7.DAT...failure", true},
        {{"DATA/EDITRES.IDX"}, "\nLoading palette from file: /DATA/EDITRES.IDX...failure", true},
        {{"DATA/IO/EDITIO.IDX"}, "\nLoading palette from file: /DATA/IO/EDITIO.IDX...failure", true},
        {{"GFX/TEXTURES/TEX6.LBM"}, "\nLoading file: /GFX/TEXTURES/TEX6.LBM...failure", true},
        {{"DATA/MIS5BOBS.LST"}, "\nLoading file: /DATA/MIS5BOBS.LST...failure", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLine);
        AppHarness h;
        TemporaryWorkingDir dir;
        const Loaded result = startUp(c.missing);
        EXPECT_FALSE(result.ok);
        const std::string line = c.lastLine;
        // Without this guard a shorter log would make the unsigned subtraction wrap, and substr
        // would throw.
        ASSERT_GE(result.log.size(), line.size());
        // Comparing the end of the log proves that nothing more is attempted after the failure.
        // For an .IDX archive that end is the palette line, because its palettes are read before
        // its pictures.
        EXPECT_EQ(result.log.substr(result.log.size() - line.size()), line) << "the log stops elsewhere:" << result.log;
        EXPECT_EQ(h.app().splashShown, c.splashShown);
    }
}

}  // namespace
