// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard while the editor's dialogs are open, used as a user uses it: the map's keys
// stay away from the map behind them, Return and Escape answer them, Tab goes round their
// fields; tool windows leave the keys to the map.
#include "ScreenFixture.h"

#include "data/GameFile.h"
#include "editor/Undo.h"
#include "map/MapFile.h"
#include "render/VertexGeometry.h"
#include "screens/HelpWindow.h"
#include "screens/SaveWarning.h"
#include "ui/UiSelectBox.h"

using namespace screentest;

namespace {

class DialogKeysTest : public ScreenTest {
public:
    using ScreenTest::clickBarIcon;
    using ScreenTest::clickQuickLoad;
    using ScreenTest::view;
    void press(SDLKey sym, SDLMod mod = KMOD_NONE) {
        h.keyDown(sym, mod);
        h.keyUp(sym, mod);
        h.step();
    }
    UiWindow* openFromMainMenu(const char* entry, const char* title) {
        clickBarIcon(BarMainMenu);
        if (UiWindow* menu = window("Hauptmenu")) clickButton(menu, entry);
        return window(title);
    }
};

// What the map keys change, to tell whether a key reached the map.
struct MapLook {
    int type;
    size_t steps, done;
    bool buildHelp;
    int32_t cursorSize;
    int heightStep;
    bool operator==(const MapLook& o) const {
        return type == o.type && steps == o.steps && done == o.done && buildHelp == o.buildHelp &&
               cursorSize == o.cursorSize && heightStep == o.heightStep;
    }
};

MapLook lookOf(const MapEditorView& view) {
    return {view.map->type, view.history->steps.size(), view.history->done, view.buildHelpVisible, view.cursorSize,
            heightStep};
}

}  // namespace

// The habits: W switches the landscape, R O X turn, switch and mirror, Q and A undo and redo,
// Space shows build help, 5 sizes the cursor, F5 zooms. Each changes the map when it gets
// there; behind a dialog none may.
struct HabitCase {
    const char* name;
    void (*open)(DialogKeysTest& t);
    const char* title;  // of the window opened; none: not looked for
    bool mapGetsKeys;
};
void PrintTo(const HabitCase& c, std::ostream* out) { *out << c.name; }

class DialogKeysHabits : public DialogKeysTest, public ::testing::WithParamInterface<HabitCase> {};

TEST_P(DialogKeysHabits, TheMapsKeysStayAwayFromTheMapWhileADialogIsOpen) {
    const HabitCase& c = GetParam();
    enterEditor();
    ASSERT_NE(nullptr, view()->history);
    CapturedStdout quiet;  // the landscape graphics' log
    press(SDLK_w);         // a change, and a step for Q to undo
    ASSERT_EQ(2, view()->map->type);
    c.open(*this);
    if (c.title) {
        ASSERT_NE(nullptr, window(c.title));
    }
    for (SDLKey key : {SDLK_q, SDLK_a, SDLK_o, SDLK_x, SDLK_r, SDLK_SPACE, SDLK_5, SDLK_F5}) {
        const MapLook before = lookOf(*view());
        press(key);
        EXPECT_EQ(!c.mapGetsKeys, lookOf(*view()) == before) << "key " << SDL_GetKeyName(key);
    }
    if (c.title) {
        EXPECT_NE(nullptr, window(c.title)) << "still open";
    }
}

const HabitCase HABIT_CASES[] = {
    {"LoadDialog", [](DialogKeysTest& t) { t.openFromMainMenu("Karte laden", "Laden"); }, "Laden", false},
    {"SaveDialog", [](DialogKeysTest& t) { t.openFromMainMenu("Karte speichern", "Speichern"); }, "Speichern", false},
    {"QuitQuestion", [](DialogKeysTest& t) { t.openFromMainMenu("Editor verlassen", "Beenden?"); }, "Beenden?", false},
    {"UnsavedChangesQuestion", [](DialogKeysTest& t) { t.clickQuickLoad(); }, "Ungespeicherte \xc4nderungen", false},
    {"MainMenu", [](DialogKeysTest& t) { t.clickBarIcon(BarMainMenu); }, "Hauptmenu", true},
    {"TerrainWindow", [](DialogKeysTest& t) { t.clickBarIcon(BarTerrain); }, nullptr, true},
    {"Minimap", [](DialogKeysTest& t) { t.clickBarIcon(BarOverview); }, nullptr, true},
    {"WorldCreation", [](DialogKeysTest& t) { t.clickBarIcon(BarWorld); }, "Welt erschaffen", true},
    {"HelpWindow", [](DialogKeysTest& t) { t.press(SDLK_F1); }, nullptr, true},
    {"SaveWarning",
     [](DialogKeysTest& t) {
         MapData saved = *t.view()->map;
         saved.playerCount = 2;  // a count without headquarters: a problem to warn of
         warnOfMapProblems(saved);
     },
     "Warnung", false},
    {"MapCheckWindow", [](DialogKeysTest& t) { t.openFromMainMenu("Karte pr\xfc" "fen", "Karte pr\xfc" "fen"); },
     "Karte pr\xfc" "fen", true},
};

INSTANTIATE_TEST_SUITE_P(Windows, DialogKeysHabits, ::testing::ValuesIn(HABIT_CASES),
                         [](const ::testing::TestParamInfo<HabitCase>& info) { return std::string(info.param.name); });

TEST_F(DialogKeysTest, TheLoadDialogTypesAtOnceAndReturnLoadsEscapeCancels) {
    enterEditor();
    UiWindow* dialog = openFromMainMenu("Karte laden", "Laden");
    ASSERT_NE(nullptr, dialog);
    UiTextField* field = dialog->textFields[0];
    ASSERT_TRUE(field->inputActive) << "its field takes the keys from the start";
    press(SDLK_HOME);
    press(SDLK_END, KMOD_LSHIFT);
    for (char c : std::string("WORLDS/insel.swd")) key(c);  // replaces the chosen map's name
    h.step();
    ASSERT_STREQ("WORLDS/insel.swd", field->text());
    CapturedStdout quiet;
    h.keyDown(SDLK_RETURN);
    h.step();
    EXPECT_EQ(nullptr, window("Laden")) << "Return is \"Laden\"";
    EXPECT_EQ(64, view()->map->width) << "the island, 64 x 64";
    h.keyUp(SDLK_RETURN);
    h.step();

    dialog = openFromMainMenu("Karte laden", "Laden");
    ASSERT_NE(nullptr, dialog);
    press(SDLK_ESCAPE);
    EXPECT_EQ(nullptr, window("Laden")) << "Escape is \"Abbrechen\"";
    EXPECT_EQ(64, view()->map->width);
}

// Return saves; in the question it asks, a Return still held from the save does not say yes.
TEST_F(DialogKeysTest, TabGoesRoundTheSaveDialogsFieldsAndAHeldReturnAnswersNoQuestion) {
    enterEditor();
    ScratchMapFile saved("Tab");
    {
        CapturedStdout quiet;
        ASSERT_TRUE(writeMapFile(saved.path().c_str(), FILE_MAP, view()->map.get()));
    }
    const std::vector<uint8_t> before = fileBytes(saved.path());
    UiWindow* dialog = openFromMainMenu("Karte speichern", "Speichern");
    ASSERT_NE(nullptr, dialog);
    UiTextField* const* fields = dialog->textFields;
    for (char c : saved.name()) key(c);
    press(SDLK_TAB);
    EXPECT_TRUE(fields[1]->inputActive);
    for (char c : std::string("Tabland")) key(c);  // Tab selected the name: typing replaces it
    press(SDLK_TAB);
    for (char c : std::string("Tabea")) key(c);
    press(SDLK_TAB);
    UiSelectBox* list = dialog->selectBoxes[0];
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(list->keyFocus) << "the list of maps comes after the fields";
    press(SDLK_TAB);
    EXPECT_TRUE(fields[0]->inputActive) << "round to the first";
    EXPECT_FALSE(list->keyFocus);
    press(SDLK_TAB, KMOD_LSHIFT);
    press(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_TRUE(fields[2]->inputActive) << "and back";
    EXPECT_EQ(saved.name(), fields[0]->text());
    EXPECT_STREQ("Tabland", fields[1]->text());
    EXPECT_STREQ("Tabea", fields[2]->text());

    h.keyDown(SDLK_RETURN);
    h.step();
    UiWindow* question = window("\xdc" "berschreiben?");
    ASSERT_NE(nullptr, question) << "Return is \"Speichern\", which asks first";
    h.keyDown(SDLK_RETURN);  // the key repeats while held
    h.keyDown(SDLK_RETURN);
    h.step();
    EXPECT_EQ(question, window("\xdc" "berschreiben?")) << "a held Return is no answer";
    EXPECT_EQ(before, fileBytes(saved.path()));
    h.keyUp(SDLK_RETURN);
    press(SDLK_ESCAPE);
    EXPECT_EQ(nullptr, window("\xdc" "berschreiben?")) << "Escape is \"Nein\"";
    EXPECT_NE(nullptr, window("Speichern"));
    EXPECT_EQ(before, fileBytes(saved.path()));
    press(SDLK_RETURN);
    question = window("\xdc" "berschreiben?");
    ASSERT_NE(nullptr, question);
    CapturedStdout quiet;
    press(SDLK_RETURN);
    EXPECT_EQ(nullptr, window("\xdc" "berschreiben?")) << "Return is \"Ja\"";
    EXPECT_EQ(nullptr, window("Speichern")) << "saved";
    EXPECT_STREQ("Tabland", view()->map->name);
    EXPECT_STREQ("Tabea", view()->map->author);
}

TEST_F(DialogKeysTest, EscapeKeepsEditingAndReturnLeavesTheEditor) {
    enterEditor();
    ASSERT_NE(nullptr, openFromMainMenu("Editor verlassen", "Beenden?"));
    press(SDLK_ESCAPE);
    EXPECT_EQ(nullptr, window("Beenden?"));
    EXPECT_NE(nullptr, view()) << "\"no\": the editor goes on";
    ASSERT_NE(nullptr, openFromMainMenu("Editor verlassen", "Beenden?"));
    press(SDLK_RETURN);
    EXPECT_EQ(nullptr, view()) << "\"yes\": the editor is left";
    EXPECT_NE(nullptr, activeMenu()) << "for the start menu";
}

// Tab reaches the load dialog's list of maps, whose keys then choose a map and fill the field
// with it; letters still stay away from the map.
TEST_F(DialogKeysTest, TabGivesTheLoadDialogsListTheKeys) {
    enterEditor();
    UiWindow* dialog = openFromMainMenu("Karte laden", "Laden");
    ASSERT_NE(nullptr, dialog);
    UiTextField* field = dialog->textFields[0];
    UiSelectBox* list = dialog->selectBoxes[0];
    ASSERT_NE(nullptr, list);
    press(SDLK_TAB);
    ASSERT_TRUE(list->keyFocus);
    EXPECT_FALSE(field->inputActive);
    press(SDLK_HOME);
    const int32_t first = list->selectedLine;
    ASSERT_GE(first, 0);
    const std::string firstPath = field->text();
    press(SDLK_DOWN);
    EXPECT_GT(list->selectedLine, first);
    EXPECT_NE(firstPath, field->text()) << "the chosen map's path is in the field";
    const int type = view()->map->type;
    press(SDLK_w);
    EXPECT_EQ(type, view()->map->type);
    EXPECT_NE(nullptr, window("Laden"));
}
