// SPDX-License-Identifier: GPL-3.0-or-later
// The warning after a save: the map as written is checked, its problems shown in "Warnung"
// over a save that stands; a map without problems is saved without a word.
#include "ScreenFixture.h"

#include <sys/stat.h>

#include <memory>

#include "map/MapCheck.h"
#include "map/MapFile.h"
#include "screens/MapCheckText.h"
#include "support/CheckFixtures.h"
#include "support/TempFolder.h"

using namespace screentest;
using namespace checkfixture;

namespace {

const char WARNING[] = "Warnung";
const char CHECK_TITLE[] = "Karte pr\xfc" "fen";
const char FIRST_LINE[] = "Gespeichert. Die Pr\xfc" "fung der Karte fand:";

class SaveWarningTest : public ScreenTest {
protected:
    void show(std::unique_ptr<MapData> map) {
        enterEditor();
        ASSERT_NE(nullptr, view());
        CapturedStdout quiet;
        view()->showMap(map.release(), nullptr);
        h.step();
    }
    // Through the main menu's save dialog, as a user saves.
    void saveAs(const std::string& name) {
        clickBarIcon(BarMainMenu);
        UiWindow* menu = window("Hauptmenu");
        ASSERT_NE(nullptr, menu);
        clickButton(menu, "Karte speichern");
        UiWindow* dialog = window("Speichern");
        ASSERT_NE(nullptr, dialog);
        typeInto(dialog, dialog->textFields[0], name);
        clickButton(dialog, "Speichern");
        h.step();
        EXPECT_EQ(nullptr, window("Speichern")) << "the save went through";
    }
    void clickQuickSave() { click(view()->viewWidth - 18, view()->viewHeight / 2 + 220); }
    // The warning's lines, one text.
    std::string warningText() {
        UiWindow* w = window(WARNING);
        if (!w) return "";
        for (UiFont* t : w->texts)
            if (t && t->text) return t->text;
        return "";
    }
    std::string expectedText(size_t shownProblems) {
        const MapCheckReport report = checkMap(*view()->map);
        std::string text = FIRST_LINE;
        for (size_t k = 0; k < shownProblems; ++k) text += "\n" + germanProblemLine(report.problems[k]);
        if (shownProblems < report.problems.size())
            text += "\n... und " + std::to_string(report.problems.size() - shownProblems) + " weitere";
        return text;
    }
};

std::unique_ptr<MapData> island() {
    auto map = meadow({{0, 10, 10}, {1, 42, 42}});
    moat(*map, 42, 42, 5, 9);
    return map;
}

}  // namespace

TEST_F(SaveWarningTest, AnUnreachablePlayerIsShownAfterTheSaveWhichStands) {
    show(island());
    ScratchMapFile saved("Warnung");
    saveAs(saved.name());
    UiWindow* w = window(WARNING);
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(w->dialog);
    const MapCheckReport report = checkMap(*view()->map);
    ASSERT_LE(report.problems.size(), 5u);
    EXPECT_EQ(expectedText(report.problems.size()), warningText());
    EXPECT_NE(std::string::npos, warningText().find("\nSpieler 1 erreicht Spieler 2 nicht")) << warningText();
    EXPECT_EQ(encodeMap(*view()->map), fileBytes(saved.path())) << "the file is written as ever";
    EXPECT_EQ(saved.path(), view()->filePath);
    EXPECT_FALSE(view()->modified());

    h.keyDown(SDLK_RETURN);
    h.keyUp(SDLK_RETURN);
    h.step();
    EXPECT_EQ(nullptr, window(WARNING)) << "Return closes it";
    EXPECT_EQ(nullptr, window(CHECK_TITLE));
}

TEST_F(SaveWarningTest, AMapWithoutProblemsIsSavedWithoutAWord) {
    show(meadow({{0, 10, 10}, {1, 42, 42}}));
    ASSERT_TRUE(checkMap(*view()->map).ok());
    ScratchMapFile saved("OhneWarnung");
    saveAs(saved.name());
    EXPECT_EQ(nullptr, window(WARNING));
    EXPECT_EQ(encodeMap(*view()->map), fileBytes(saved.path()));
}

// The first problems as far as the window holds them, then their count; "Karte prüfen" takes
// the warning's place with the whole check.
TEST_F(SaveWarningTest, ManyProblemsAreCountedAndTheCheckWindowShowsThemAll) {
    auto map = island();
    for (const Spot& s : {Spot{2, 10, 42}, Spot{3, 42, 10}}) {
        map->at(s.x, s.y).objectInfo = 0x80;
        map->at(s.x, s.y).objectType = uint8_t(s.player);
    }
    deposit(*map, 10, 30, 0x59);
    show(std::move(map));
    const MapCheckReport report = checkMap(*view()->map);
    ASSERT_GT(report.problems.size(), 5u);
    ScratchMapFile saved("Viele");
    saveAs(saved.name());
    EXPECT_EQ(expectedText(4), warningText());
    clickButton(window(WARNING), CHECK_TITLE);
    EXPECT_EQ(nullptr, window(WARNING));
    UiWindow* check = window(CHECK_TITLE);
    ASSERT_NE(nullptr, check);
    EXPECT_EQ(int32_t(report.problems.size()), check->selectBoxes[0]->lineCount);
    EXPECT_EQ(nullptr, window("Hauptmenu")) << "the middle of the view is free for the places";
}

// The quick save's snapshot is checked as it was written; its own failure notice is untouched.
TEST_F(SaveWarningTest, AQuickSaveWarnsOfTheSnapshotsProblems) {
    show(island());
    TemporaryWorkingDir folder;  // the snapshot's file, away from the shared game folder
    ASSERT_EQ(0, mkdir("WORLDS", 0700));
    clickQuickSave();
    EXPECT_EQ(encodeMap(*view()->map), fileBytes("WORLDS/quicksave.swd"));
    EXPECT_EQ(nullptr, view()->notice);
    UiWindow* w = window(WARNING);
    ASSERT_NE(nullptr, w);
    EXPECT_NE(std::string::npos, warningText().find("\nSpieler 1 erreicht Spieler 2 nicht")) << warningText();
    clickButton(w, "OK");
    EXPECT_EQ(nullptr, window(WARNING));

    // A failed quick save says so as before, and warns of nothing.
    ASSERT_EQ(0, std::remove("WORLDS/quicksave.swd"));
    ASSERT_EQ(0, rmdir("WORLDS"));
    clickQuickSave();
    EXPECT_STREQ("Schnellspeichern fehlgeschlagen", view()->notice);
    EXPECT_EQ(nullptr, window(WARNING));
}
