// SPDX-License-Identifier: GPL-3.0-or-later
// "Größe ändern" used by clicks, from "Welt erschaffen": the amounts and their limits, what a
// crop removes told beforehand, the resize as one undo step with the same land under the
// screen's centre, and the heightmap's export and import as one step.
#include "screens/ScreenFixture.h"

#include <memory>
#include <string>

#include "data/PictureIndex.h"
#include "editor/Heightmap.h"
#include "editor/Resize.h"
#include "editor/ResizeWindow.h"
#include "map/MapFile.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

using namespace screentest;

namespace {

const char RESIZE_TITLE[] = "Gr\xf6\xdf" "e \xe4ndern";

class ResizeWindowTest : public ScreenTest {
protected:
    UiWindow* dialog = nullptr;

    // A 68 x 68 world with objects, animals and two headquarters near its left edge.
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        enterEditor();
        clickBarIcon(BarWorld);
        UiWindow* world = window("Welt erschaffen");
        ASSERT_NE(nullptr, world);
        for (int k = 0; k < 3; ++k) {
            clickParam(world, 2);  // width ->12
            clickParam(world, 6);  // height ->12
        }
        {
            CapturedStdout quiet;
            clickParam(world, 15);
        }
        ASSERT_EQ(68, view()->map->width);
        MapData& m = *view()->map;
        for (int r = 0; r < 68; r += 3) {
            m.at(1, r).objectInfo = 0xC4;  // trees in column 1
            m.at(1, r).objectType = 2;
            m.at(3, r + 1).animal = 2;
        }
        m.at(2, 20).objectInfo = 0x80;  // players 0 and 4 at columns 2 and 40
        m.at(2, 20).objectType = 0;
        m.at(40, 30).objectInfo = 0x80;
        m.at(40, 30).objectType = 4;
        for (int r = 0; r < 68; ++r)
            for (int c = 30; c < 50; ++c) m.at(c, r).h = uint8_t(10 + (c + r) % 20);
        view()->document.recomputeAll();
        view()->scanHeadquarters();
        view()->unrecordedChange();
        clickButton(world, RESIZE_TITLE);
        dialog = window(RESIZE_TITLE);
        ASSERT_NE(nullptr, dialog);
    }

    void press(int param, int times = 1) {
        for (int k = 0; k < times; ++k) clickParam(dialog, param);
    }
    bool shows(const std::string& line) { return text(dialog, line.c_str()) != nullptr; }
    // The vertex drawn under the middle of the screen.
    std::pair<int, int> vertexUnderCentre() {
        view()->pickVertex(view()->viewWidth / 2, view()->viewHeight / 2);
        return {view()->cursorVertexX, view()->cursorVertexY};
    }
    void keyPress(SDLKey key) {
        CapturedStdout quiet;
        h.keyDown(key);
        h.keyUp(key);
        h.step();
    }
};

}  // namespace

// The steps stop where the map would leave 32..1024, rows at the top and bottom go in pairs,
// and a crop's removals are counted before it is done.
TEST_F(ResizeWindowTest, StepsWithinTheLimitsAndTellsWhatACropRemoves) {
    EXPECT_TRUE(shows("Neue Gr\xf6\xdf" "e: 68 x 68"));
    EXPECT_TRUE(shows("Entfernt: 0 Objekte, 0 Tiere"));
    EXPECT_TRUE(shows("wie am Rand"));
    press(ResizeTopMinusMany + 2);     // +2
    press(ResizeBottomMinusMany + 1);  // -2
    EXPECT_TRUE(shows("Neue Gr\xf6\xdf" "e: 68 x 68"));
    press(ResizeLeftMinusMany + 2);    // +1
    EXPECT_TRUE(shows("Neue Gr\xf6\xdf" "e: 69 x 68"));
    press(ResizeLeftMinusMany + 1, 3);  // -1 three times: -2
    press(ResizeLeftMinusMany, 3);      // -16 twice more is 36 wide; the third would leave 20
    EXPECT_TRUE(shows("-34"));
    EXPECT_TRUE(shows("Neue Gr\xf6\xdf" "e: 34 x 68"));
    press(ResizeLeftMinusMany + 1, 3);  // 33, 32, and no further
    EXPECT_TRUE(shows("-36"));
    const CropLosses losses = countCropLosses(*view()->map, {-36, 0, 2, -2});
    EXPECT_EQ(23u, losses.objects);
    EXPECT_EQ(1u, losses.headquarters) << "the one in column 40 stays";
    EXPECT_TRUE(shows("Entfernt: " + std::to_string(losses.objects) + " Objekte, " + std::to_string(losses.animals) +
                      " Tiere"));
    EXPECT_TRUE(shows("und 1 Hauptquartier"));

    press(ResizeRightMinusMany + 3, 70);  // up to 1024 and no further
    EXPECT_TRUE(shows("Neue Gr\xf6\xdf" "e: 1024 x 68"));
    press(ResizeTextureUp);
    EXPECT_FALSE(shows("wie am Rand"));
    int pictures = 0;
    for (const StaticPicture& p : dialog->staticPictures) pictures += p.picture == PIC_TERRAIN_BUTTONS_GREENLAND;
    EXPECT_EQ(1, pictures) << "the first texture of the list shown instead";
}

// The count follows the map while the window is open: what an edit puts into or takes out of
// the strip a crop removes is told before the crop is done.
TEST_F(ResizeWindowTest, WhatACropRemovesFollowsEditsMadeWhileTheWindowIsOpen) {
    press(ResizeLeftMinusMany + 1, 3);  // -3: the trees and animals near the left edge, player 0
    EXPECT_TRUE(shows("und 1 Hauptquartier"));
    EXPECT_FALSE(shows("Entfernt: 0 Objekte, 0 Tiere"));
    MapData& m = *view()->map;
    for (int r = 0; r < 68; ++r)
        for (int c = 0; c < 3; ++c) m.at(c, r).objectInfo = m.at(c, r).animal = 0;
    view()->unrecordedChange();
    h.step();
    EXPECT_TRUE(shows("Entfernt: 0 Objekte, 0 Tiere"));
    EXPECT_TRUE(shows("und 0 Hauptquartiere"));

    m.at(0, 5).objectInfo = 0xC4;  // a tree set in the strip
    m.at(0, 5).objectType = 2;
    view()->unrecordedChange();
    h.step();
    EXPECT_TRUE(shows("Entfernt: 1 Objekt, 0 Tiere"));
}

// One undo step that Q takes back to the same bytes and A does again; the land under the
// screen's centre stays there; players keep their numbers, one cropped away goes.
TEST_F(ResizeWindowTest, ResizesAsOneUndoStepKeepingTheLandUnderTheCentre) {
    const std::vector<uint8_t> before = encodeMap(*view()->map);
    const std::pair<int, int> centre = vertexUnderCentre();
    press(ResizeLeftMinusMany + 1, 3);  // -3: the headquarters in column 2 goes
    press(ResizeTopMinusMany + 2);      // +2
    press(ResizeRightMinusMany + 3);    // +16
    press(ResizeBottomMinusMany + 2);   // +2
    const std::unique_ptr<MapData> expected = resizeMap(*view()->map, {-3, 16, 2, 2}, std::nullopt);
    ASSERT_NE(nullptr, expected);
    const size_t stepsBefore = view()->history->done;
    press(ResizeApply);
    ASSERT_EQ(81, view()->map->width);
    ASSERT_EQ(72, view()->map->height);
    EXPECT_EQ(encodeMap(*expected), encodeMap(*view()->map));
    EXPECT_EQ(stepsBefore + 1, view()->history->done);
    EXPECT_EQ(1, view()->map->playerCount);
    EXPECT_EQ(37, view()->hqX[4]);
    EXPECT_EQ(32, view()->hqY[4]);
    EXPECT_EQ(NO_POSITION, view()->hqX[0]);
    const std::pair<int, int> moved = vertexUnderCentre();
    EXPECT_EQ(centre.first - 3, moved.first);
    EXPECT_EQ(centre.second + 2, moved.second);
    EXPECT_TRUE(shows("+0")) << "the amounts start again at nothing";
    EXPECT_TRUE(shows("Neue Gr\xf6\xdf" "e: 81 x 72"));
    EXPECT_TRUE(view()->modified());

    keyPress(SDLK_q);
    EXPECT_EQ(before, encodeMap(*view()->map));
    EXPECT_EQ(centre, vertexUnderCentre());
    EXPECT_EQ(2, view()->hqX[0]);
    EXPECT_EQ(20, view()->hqY[0]);
    keyPress(SDLK_a);
    EXPECT_EQ(encodeMap(*expected), encodeMap(*view()->map));
    EXPECT_EQ(moved, vertexUnderCentre());

    // Amounts set for one map start again when the map changes under the window.
    press(ResizeLeftMinusMany + 2, 2);
    EXPECT_TRUE(shows("Neue Gr\xf6\xdf" "e: 83 x 72"));
    keyPress(SDLK_q);
    EXPECT_TRUE(shows("Neue Gr\xf6\xdf" "e: 68 x 68"));
    EXPECT_FALSE(shows("+2"));
}

// The export writes the heights; an import of another picture is one undo step that changes
// the heights alone; a picture that is not one leaves the map and says so.
TEST_F(ResizeWindowTest, ExportsAndImportsHeightmaps) {
    TempFolder folder;
    UiTextField* field = dialog->textFields[0];
    ASSERT_NE(nullptr, field);
    field->setText((folder / "h.png").c_str());
    press(HeightmapExport);
    GreyPicture picture;
    ASSERT_TRUE(readGreyPngFile((folder / "h.png").c_str(), picture).ok());
    EXPECT_EQ(68u, picture.width);
    EXPECT_EQ(heightmapValue(view()->map->at(40, 3).h), picture.at(40, 3));

    // The heights upside down, written as another picture.
    std::vector<uint16_t> flipped(size_t(68) * 68);
    for (int r = 0; r < 68; ++r)
        for (int c = 0; c < 68; ++c) flipped[size_t(r) * 68 + c] = picture.at(uint32_t(c), uint32_t(67 - r));
    std::vector<uint8_t> file;
    ASSERT_TRUE(encodeGreyPng16(68, 68, flipped.data(), file));
    {
        std::FILE* f = std::fopen((folder / "flipped.png").c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
    }
    const MapData before = *view()->map;
    const size_t stepsBefore = view()->history->done;
    field->setText((folder / "flipped.png").c_str());
    press(HeightmapImport);
    EXPECT_EQ(stepsBefore + 1, view()->history->done);
    for (int r = 0; r < 68; ++r)
        for (int c = 0; c < 68; ++c) {
            ASSERT_EQ(before.at(c, 67 - r).h, view()->map->at(c, r).h) << c << ", " << r;
            ASSERT_EQ(before.at(c, r).objectInfo, view()->map->at(c, r).objectInfo);
            ASSERT_EQ(before.at(c, r).rsuTexture, view()->map->at(c, r).rsuTexture);
        }
    keyPress(SDLK_q);
    EXPECT_EQ(encodeMap(before), encodeMap(*view()->map));

    field->setText((folder / "missing.png").c_str());
    {
        CapturedStdout log;
        press(HeightmapImport);
        EXPECT_NE(std::string::npos, log.finish().find("Heightmap import from")) << "the log says why";
    }
    EXPECT_EQ(encodeMap(before), encodeMap(*view()->map));
    EXPECT_STREQ("H\xf6henkarte nicht lesbar", view()->notice);

    // Black and white become the height limits the keys set.
    view()->minHeight = 10;
    view()->maxHeight = 30;
    field->setText((folder / "h.png").c_str());
    press(HeightmapImport);
    const std::vector<uint8_t> expected = heightsFromPicture(picture, 68, 68, {10, 30, false, 0});
    for (size_t k = 0; k < expected.size(); ++k) ASSERT_EQ(expected[k], view()->map->vertices[k].h) << k;
    EXPECT_NE(before.at(40, 3).h, view()->map->at(40, 3).h);
}
