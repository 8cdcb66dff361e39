// SPDX-License-Identifier: GPL-3.0-or-later
// "Karte prüfen" as a user uses it: the main menu's entry, the table of the players' figures,
// the problems whose lines scroll the map there, checking anew, and the German lines the
// window and the warning after a save show.
#include "ScreenFixture.h"

#include <algorithm>
#include <memory>

#include "map/MapCheck.h"
#include "render/VertexGeometry.h"
#include "screens/MapCheckText.h"
#include "screens/SaveWarning.h"
#include "support/CheckFixtures.h"
#include "ui/ScreenKit.h"

using namespace screentest;
using namespace checkfixture;

namespace {

const char TITLE[] = "Karte pr\xfc" "fen";

// The longest line of each kind: three-digit players, five-digit figures.
std::vector<MapProblem> widestProblems() {
    std::vector<MapProblem> widest = {
        unreachableProblem(254, 255),
        headquartersProblem(HeadquartersFault::PlayerCount, -1, -1, -1, 255, 65535),
        headquartersProblem(HeadquartersFault::RecordWithout, 6),
        headquartersProblem(HeadquartersFault::NotRecorded, 6),
        headquartersProblem(HeadquartersFault::BeyondRecords, 255),
        headquartersProblem(HeadquartersFault::Twice, 255),
        headquartersProblem(HeadquartersFault::NoLargeSite, 255),
    };
    for (int figure = 0; figure < CHECK_FIGURES; ++figure) widest.push_back(unfairProblem(255, figure, 19998, 19999));
    return widest;
}

// `players` headquarters (more than the players window can set: a map may hold them) spread
// over the meadow, with a deposit beside the first.
std::unique_ptr<MapData> crowdedMeadow(int players) {
    auto map = meadow({});
    for (int p = 0; p < players; ++p) {
        MapVertex& v = map->at(4 + (p % 6) * 10, 4 + (p / 6) * 20);
        v.objectInfo = 0x80;
        v.objectType = uint8_t(p);
    }
    deposit(*map, 4, 8, 0x51);
    return map;
}

class MapCheckWindowTest : public ScreenTest {
protected:
    // The editor with `map` open as if read from a file: derived values and headquarters as
    // opening makes them.
    void show(std::unique_ptr<MapData> map) {
        if (!view()) enterEditor();
        ASSERT_NE(nullptr, view());
        CapturedStdout quiet;  // the landscape graphics' log
        view()->showMap(map.release(), nullptr);
        h.step();
    }
    UiWindow* openFromMainMenu() {
        clickBarIcon(BarMainMenu);
        UiWindow* menu = window("Hauptmenu");
        EXPECT_NE(nullptr, menu);
        if (menu) clickButton(menu, TITLE);
        return window(TITLE);
    }
    static UiSelectBox* problemList(UiWindow* w) { return w ? w->selectBoxes[0] : nullptr; }
    static std::vector<std::string> listLines(const UiSelectBox* box) {
        std::vector<std::string> lines;
        for (int32_t k = 0; box && k < box->lineCount; ++k) lines.push_back(box->options[k]->text);
        return lines;
    }
    static std::vector<std::string> germanLines(const MapCheckReport& report) {
        std::vector<std::string> lines;
        for (const MapProblem& p : report.problems) lines.push_back(germanProblemLine(p));
        return lines;
    }
    void clickLine(UiWindow* w, UiSelectBox* box, int32_t k) {
        box->scrollToLine(k);
        click(w->x + box->x + 30, w->y + box->y + 10 + k * fontLineHeight(9) - box->scrollOffset + 3);
    }
};

}  // namespace

// Players one higher than their number, as the players window shows them; the fonts have no
// multiplication sign.
TEST(MapCheckText, EveryProblemIsOneGermanLine) {
    const struct {
        MapProblem problem;
        const char* line;
    } cases[] = {
        {unreachableProblem(2, 0), "Spieler 3 erreicht Spieler 1 nicht"},
        {unfairProblem(1, FigureTrees, 31, 64), "Spieler 2: 31 B\xe4ume, weniger als 0,8 x 64"},
        {unfairProblem(0, FigureLargeSites, 1, 30), "Spieler 1: 1 Bauplatz, weniger als 0,8 x 30"},
        {unfairProblem(0, FigureLargeSites, 20, 30), "Spieler 1: 20 Baupl\xe4tze, weniger als 0,8 x 30"},
        {unfairProblem(3, FigureStonePiles, 2, 9), "Spieler 4: 2 Steine, weniger als 0,8 x 9"},
        {unfairProblem(3, FigureWater, 200, 400), "Spieler 4: 200 Wasser, weniger als 0,8 x 400"},
        {unfairProblem(6, FigureDeposit0, 0, 28), "Spieler 7: 0 Gold, weniger als 0,8 x 28"},
        {unfairProblem(6, FigureDeposit1, 0, 28), "Spieler 7: 0 Eisen, weniger als 0,8 x 28"},
        {unfairProblem(6, FigureDeposit2, 0, 28), "Spieler 7: 0 Kohle, weniger als 0,8 x 28"},
        {unfairProblem(6, FigureDeposit3, 0, 28), "Spieler 7: 0 Granit, weniger als 0,8 x 28"},
        {headquartersProblem(HeadquartersFault::PlayerCount, -1, -1, -1, 3, 2), "Spielerzahl 3, aber 2 Hauptquartiere"},
        {headquartersProblem(HeadquartersFault::PlayerCount, -1, -1, -1, 2, 1), "Spielerzahl 2, aber 1 Hauptquartier"},
        {headquartersProblem(HeadquartersFault::RecordWithout, 1),
         "Eintrag von Spieler 2 zeigt auf kein Hauptquartier"},
        {headquartersProblem(HeadquartersFault::NotRecorded, 1), "Hauptquartier von Spieler 2 fehlt im Eintrag"},
        {headquartersProblem(HeadquartersFault::BeyondRecords, 9),
         "Spieler 10: h\xf6" "chstens 7 Spieler in der Karte"},
        {headquartersProblem(HeadquartersFault::Twice, 0), "Spieler 1 hat zwei Hauptquartiere"},
        {headquartersProblem(HeadquartersFault::NoLargeSite, 1),
         "Hauptquartier von Spieler 2 ohne Platz f\xfcr ein gro\xdf" "es Haus"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.line, germanProblemLine(c.problem));
    EXPECT_STREQ("Baupl\xe4tze", germanFigureName(FigureLargeSites));
    EXPECT_STREQ("Granit", germanFigureName(FigureDeposit3));
    EXPECT_EQ("Keine Probleme", germanProblemCount(0));
    EXPECT_EQ("Ein Problem", germanProblemCount(1));
    EXPECT_EQ("38 Probleme", germanProblemCount(38));
}

// The main menu's entry closes the menu, which would hide the middle of the view where a
// problem's place is shown; the window takes no keys from the map.
TEST_F(MapCheckWindowTest, TheMainMenuOpensATableOfTheFiguresAndTheProblems) {
    auto map = meadow({{0, 10, 10}, {1, 42, 42}});
    moat(*map, 42, 42, 5, 9);
    show(std::move(map));
    clickBarIcon(BarMainMenu);
    UiWindow* menu = window("Hauptmenu");
    ASSERT_NE(nullptr, menu);
    const struct {
        const char* caption;
        int y;
    } entries[] = {{"Karte laden", 100}, {"Karte speichern", 125}, {TITLE, 150}, {"Editor verlassen", 260}};
    for (const auto& e : entries) {
        UiButton* b = button(menu, e.caption);
        ASSERT_NE(nullptr, b) << e.caption;
        EXPECT_EQ(UiWindow::clientY() + e.y, b->y) << e.caption;
    }
    clickButton(menu, TITLE);
    UiWindow* w = window(TITLE);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(nullptr, window("Hauptmenu"));
    EXPECT_FALSE(w->dialog);

    const MapCheckReport report = checkMap(*view()->map);
    ASSERT_EQ(2u, report.players.size());
    for (const char* heading : {"Spieler", "Ort", "Baupl\xe4tze", "B\xe4ume", "Steine", "Wasser", "Gold", "Eisen",
                                "Kohle", "Granit"})
        EXPECT_NE(nullptr, text(w, heading)) << heading;
    EXPECT_NE(nullptr, text(w, "1\n2"));
    EXPECT_NE(nullptr, text(w, "10,10\n42,42"));
    const std::string water = std::to_string(report.players[0].figures[FigureWater]) + "\n" +
                              std::to_string(report.players[1].figures[FigureWater]);
    EXPECT_NE(nullptr, text(w, water.c_str())) << water;
    EXPECT_NE(nullptr, text(w, germanProblemCount(report.problems.size()).c_str()));
    EXPECT_EQ(germanLines(report), listLines(problemList(w)));
    EXPECT_EQ("Spieler 1 erreicht Spieler 2 nicht", listLines(problemList(w)).at(0));

    // Keys still reach the map.
    const int32_t scrollY = view()->scrollY;
    h.keyDown(SDLK_DOWN);
    h.keyUp(SDLK_DOWN);
    h.step();
    EXPECT_NE(scrollY, view()->scrollY);
}

// The same centring as "Gehe zu" of the players window; a line without a place (a record
// beyond the map) cannot be chosen.
TEST_F(MapCheckWindowTest, AProblemsLineScrollsItsPlaceIntoTheMiddleOfTheView) {
    auto map = meadow({{0, 10, 10}, {1, 42, 42}});
    moat(*map, 42, 42, 5, 9);
    show(std::move(map));
    view()->map->headquarterX[4] = 900;  // a stale record no headquarters is behind
    UiWindow* w = openFromMainMenu();
    ASSERT_NE(nullptr, w);
    const MapCheckReport report = checkMap(*view()->map);
    UiSelectBox* list = problemList(w);
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(int32_t(report.problems.size()), list->lineCount);
    bool unplaced = false;
    for (int32_t k = 0; k < list->lineCount; ++k) {
        const MapProblem& p = report.problems[size_t(k)];
        SCOPED_TRACE(germanProblemLine(p));
        view()->scrollX = view()->scrollY = 12345;
        clickLine(w, list, k);
        if (p.x < 0) {
            unplaced = true;
            EXPECT_EQ(12345, view()->scrollX);
            EXPECT_EQ(12345, view()->scrollY);
            continue;
        }
        EXPECT_EQ(p.x * triangleWidth - view()->viewWidth / 2, view()->scrollX);
        EXPECT_EQ(p.y * triangleHeight - view()->viewHeight / 2, view()->scrollY);
        EXPECT_EQ(k, list->selectedLine);
    }
    EXPECT_TRUE(unplaced) << "the stale record is a problem without a place";

    // The players window's "Gehe zu" centres the first player's headquarters alike.
    clickBarIcon(BarPlayers);
    UiWindow* players = window("Spieler");
    ASSERT_NE(nullptr, players);
    clickButton(players, "-");
    clickButton(players, "Gehe zu");
    EXPECT_EQ(10 * triangleWidth - view()->viewWidth / 2, view()->scrollX);
    EXPECT_EQ(10 * triangleHeight - view()->viewHeight / 2, view()->scrollY);
}

// The window keeps the check it made when it opened; "Neu prüfen" checks the map as it is
// now, in the same place. A map opened in its place ends it.
TEST_F(MapCheckWindowTest, ItShowsItsCheckUntilCheckedAnewAndGoesWithItsMap) {
    show(meadow({{0, 10, 10}, {1, 42, 42}}));
    UiWindow* w = openFromMainMenu();
    ASSERT_NE(nullptr, w);
    EXPECT_NE(nullptr, text(w, "Keine Probleme"));
    EXPECT_EQ(0, problemList(w)->lineCount);

    moat(*view()->map, 42, 42, 5, 9);
    view()->document.recomputeAll();
    h.step();
    EXPECT_EQ(w, window(TITLE)) << "no check of its own accord";
    EXPECT_NE(nullptr, text(w, "Keine Probleme"));
    w->x = 40;
    w->y = 30;
    clickButton(w, "Neu pr\xfc" "fen");
    UiWindow* again = window(TITLE);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(40, again->x);
    EXPECT_EQ(30, again->y);
    EXPECT_EQ(1, windowsTitled(TITLE));
    const MapCheckReport report = checkMap(*view()->map);
    EXPECT_EQ(germanLines(report), listLines(problemList(again)));
    EXPECT_NE(nullptr, text(again, germanProblemCount(report.problems.size()).c_str()));

    show(meadow({{0, 10, 10}}));
    EXPECT_EQ(nullptr, window(TITLE)) << "another map replaced the one it checked";
    EXPECT_EQ(0, app().callbackCount) << "its frame callback went with it";
}

// Each column as wide as its heading or widest number, inside the window; more players than
// the players window can set end the table in their count.
TEST_F(MapCheckWindowTest, TheTableAndTheLinesFitTheWindow) {
    show(crowdedMeadow(PLAYER_NUMBERS + 1));
    UiWindow* w = openFromMainMenu();
    ASSERT_NE(nullptr, w);
    std::vector<UiFont*> headings, columns;
    for (UiFont* t : w->texts) {
        if (!t) continue;
        if (t->y == UiWindow::clientY() + 6) headings.push_back(t);
        if (t->y == UiWindow::clientY() + 6 + fontLineHeight(9)) columns.push_back(t);
    }
    ASSERT_EQ(size_t(2 + CHECK_FIGURES), headings.size());
    ASSERT_EQ(size_t(2 + CHECK_FIGURES), columns.size());
    const auto byX = [](const UiFont* a, const UiFont* b) { return a->x < b->x; };
    std::sort(headings.begin(), headings.end(), byX);
    std::sort(columns.begin(), columns.end(), byX);
    for (size_t k = 0; k < headings.size(); ++k) {
        SCOPED_TRACE(headings[k]->text);
        EXPECT_EQ(headings[k]->x, columns[k]->x) << "a column begins under its heading";
        const int right = std::max(headings[k]->x + headings[k]->width, k == 0 ? 0 : columns[k]->x + columns[k]->width);
        const int next = k + 1 < headings.size() ? headings[k + 1]->x : w->width - UiWindow::clientX();
        EXPECT_LT(right, next);
    }
    const std::string first = columns[0]->text;
    EXPECT_EQ(size_t(PLAYER_NUMBERS), size_t(std::count(first.begin(), first.end(), '\n')) + 1) << first;
    EXPECT_NE(std::string::npos, first.find("\n... und 2 weitere")) << first;
    EXPECT_LE(columns[0]->y + columns[0]->height, problemList(w)->y - fontLineHeight(9)) << "above the count";

    // The longest line of every kind of problem is shown whole in the list, and in the warning
    // after a save within its margins.
    UiSelectBox* list = problemList(w);
    UiSelectBox probe(0, 0, list->width, list->height, 9, colourScheme(2));
    probe.scrollBar = true;
    warnOfMapProblems(*view()->map);
    UiWindow* warning = window("Warnung");
    ASSERT_NE(nullptr, warning);
    ASSERT_NE(nullptr, warning->texts[0]);
    const int margin = warning->texts[0]->x - UiWindow::clientX();
    for (const MapProblem& p : widestProblems()) {
        const std::string line = germanProblemLine(p);
        probe.addLine(line.c_str(), nullptr, 0);
        EXPECT_EQ(line, probe.options[probe.lineCount - 1]->text);
        EXPECT_LE(warning->texts[0]->x + textWidth(line.c_str(), 9, 5), warning->width - UiWindow::clientX() - margin)
            << line;
    }
}
