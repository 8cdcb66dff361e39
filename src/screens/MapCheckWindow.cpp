// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/MapCheckWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/EditorHost.h"
#include "editor/MapEditorView.h"
#include "editor/ToolWindows.h"
#include "map/MapCheck.h"
#include "screens/MapCheckText.h"
#include "ui/ScreenKit.h"
#include "ui/UiFont.h"
#include "ui/UiSelectBox.h"
#include "ui/WaitWindow.h"

namespace {

enum MapCheckId : int32_t {
    CloseWindow = 0,
    CheckAgain = 1,
    FirstProblem = 1000,  // line k of the problem list reports FirstProblem + k
};

constexpr int32_t FONT_SIZE = 9;
int lineHeight() { return fontLineHeight(FONT_SIZE); }
constexpr int32_t HEADING_COLOUR = 2, VALUE_COLOUR = 5;

// The table: the player, his headquarters and the eight figures, each column as wide as its
// heading or its widest cell needs, and a gap.
constexpr int COLUMNS = 2 + CHECK_FIGURES;
constexpr int COLUMN_GAP = 12;
// Every player the editor's players window can set; a map of more players shows their count.
constexpr int TABLE_ROWS = PLAYER_NUMBERS;

// Client coordinates.
constexpr int MARGIN = 8;
constexpr int TABLE_Y = 6;
constexpr int MIN_CLIENT_WIDTH = 400;  // the problems' lines fit
constexpr int LIST_HEIGHT = 110;       // ten lines
constexpr int BUTTON_WIDTH = 100, BUTTON_HEIGHT = 20;

UiWindow* window = nullptr;
MapEditorView* checkedView = nullptr;
const MapData* checkedMap = nullptr;  // the map the report is about: another one closes the window
MapCheckReport report;
int16_t nextX = -1, nextY = -1;  // where it opens next; -1 until it was first placed

// The window's texts point into these; a window rebuilt by "Neu prüfen" takes the other set,
// since the one it replaces draws on until the frame ends.
struct Texts {
    std::string columns[COLUMNS];
    int columnX[COLUMNS] = {};
    int tableWidth = 0;
    std::string count;
};
Texts texts[2];
int current = 0;

const char* heading(int column) {
    if (column == 0) return "Spieler";
    if (column == 1) return "Ort";
    return germanFigureName(column - 2);
}

// One text per column, one line per player; a map of more players than rows ends in their
// count.
void fillTable(Texts& t) {
    std::vector<std::string> cells[COLUMNS];
    const size_t players = report.players.size();
    const size_t shown = players <= size_t(TABLE_ROWS) ? players : size_t(TABLE_ROWS - 1);
    for (size_t row = 0; row < shown; ++row) {
        const PlayerReport& r = report.players[row];
        cells[0].push_back(std::to_string(r.player + 1));
        cells[1].push_back(std::to_string(r.x) + "," + std::to_string(r.y));
        for (int figure = 0; figure < CHECK_FIGURES; ++figure)
            cells[2 + figure].push_back(std::to_string(r.figures[figure]));
    }
    int x = MARGIN;
    for (int column = 0; column < COLUMNS; ++column) {
        int width = textWidth(heading(column), FONT_SIZE, HEADING_COLOUR);
        t.columns[column].clear();
        for (const std::string& cell : cells[column]) {
            width = std::max(width, textWidth(cell.c_str(), FONT_SIZE, VALUE_COLOUR));
            t.columns[column] += (t.columns[column].empty() ? "" : "\n") + cell;
        }
        t.columnX[column] = x;
        x += width + COLUMN_GAP;
    }
    t.tableWidth = x - COLUMN_GAP - MARGIN;
    // Its own line, under the first columns, which it may cross.
    if (shown < players) t.columns[0] += "\n... und " + std::to_string(players - shown) + " weitere";
}

int tableRows() {
    return std::max<int>(1, int(std::min(report.players.size(), size_t(TABLE_ROWS))));
}

void close() {
    if (window) {
        nextX = window->x;
        nextY = window->y;
    }
    requestClose(window);
    checkedView = nullptr;
    checkedMap = nullptr;
    report = MapCheckReport();
    if (uiHost) uiHost->unregisterCallback(mapCheckWindow);
}

// The window of the open map's check, built anew at the place of the one before.
void build() {
    MapEditorView* view = editorHost->mapView;
    if (!view || !view->map) return;
    close();
    withWaitWindow([view] { report = checkMap(*view->map); });
    current = 1 - current;
    Texts& t = texts[current];
    fillTable(t);
    t.count = germanProblemCount(report.problems.size());

    const int countY = TABLE_Y + lineHeight() * (1 + tableRows()) + 8;
    const int listY = countY + lineHeight() + 2;
    const int buttonY = listY + LIST_HEIGHT + 6;
    const int clientWidth = std::max(MIN_CLIENT_WIDTH, t.tableWidth + 2 * MARGIN);
    const int width = clientWidth + 2 * UiWindow::clientX();
    const int height = buttonY + BUTTON_HEIGHT + 6 + UiWindow::clientY() + UiWindow::clientX();
    // First at the lower left, away from the middle of the view where a problem's place comes.
    if (nextX < 0) {
        nextX = 0;
        nextY = int16_t(std::max(0, displayHeight() - height - 50));
    }
    UiWindow* built = registerOrDestroy(new UiWindow(mapCheckWindow, CloseWindow, nextX, nextY, uint16_t(width),
                                                     uint16_t(height), "Karte pr\xfc" "fen", PIC_WINDOW_BACKGROUND,
                                                     WINDOW_MOVABLE | WINDOW_CLOSABLE | WINDOW_MINIMIZABLE));
    if (!built) return;
    if (!uiHost->registerCallback(mapCheckWindow)) {
        uiHost->unregisterWindow(built);
        return;
    }
    window = built;
    checkedView = view;
    checkedMap = view->map.get();
    for (int column = 0; column < COLUMNS; ++column) {
        const int16_t x = int16_t(t.columnX[column]);
        window->addText(heading(column), x, TABLE_Y, FONT_SIZE, HEADING_COLOUR);
        if (!t.columns[column].empty())
            window->addText(t.columns[column].c_str(), x, TABLE_Y + lineHeight(), FONT_SIZE, VALUE_COLOUR);
    }
    window->addText(t.count.c_str(), MARGIN, int16_t(countY), FONT_SIZE, HEADING_COLOUR);
    UiSelectBox* list = window->addSelectBox(uint16_t(UiWindow::clientX() + MARGIN),
                                             uint16_t(UiWindow::clientY() + listY), uint16_t(clientWidth - 2 * MARGIN),
                                             LIST_HEIGHT, FONT_SIZE, colourScheme(2));
    if (list) {
        list->keepsSelection = true;
        list->scrollBar = true;
        for (size_t k = 0; k < report.problems.size(); ++k) {
            const MapProblem& p = report.problems[k];
            const bool placed = p.x >= 0 && p.y >= 0;
            list->addLine(germanProblemLine(p).c_str(), placed ? mapCheckWindow : nullptr,
                          FirstProblem + int32_t(k));
        }
    }
    window->addButton(mapCheckWindow, CheckAgain, uint16_t(clientWidth - MARGIN - BUTTON_WIDTH), uint16_t(buttonY),
                      BUTTON_WIDTH, BUTTON_HEIGHT, colourScheme(0), "Neu pr\xfc" "fen", -1);
}

void goToProblem(size_t k) {
    if (k >= report.problems.size() || !checkedView || checkedView != editorHost->mapView) return;
    const MapProblem& p = report.problems[k];
    if (p.x >= 0 && p.y >= 0) centreViewOn(*checkedView, p.x, p.y);
}

// The report is about the map it checked: a map loaded, created or quick-loaded in its place
// (a new MapData, made while the old one still lives) ends it.
bool mapReplaced() {
    return !checkedView || checkedView != editorHost->mapView || checkedView->map.get() != checkedMap;
}

}  // namespace

int32_t mapCheckWindow(int32_t code) {
    if (!editorHost) return 0;
    const UiWindow* held = window;
    forgetUnlessRegistered(window);
    if (held && !window) close();  // removed behind our back: its tick goes with it
    switch (code) {
    case Open:
    case CheckAgain: build(); break;
    case Tick:
        if (window && mapReplaced()) close();
        break;
    case CloseWindow:
    case Close: close(); break;
    default:
        if (window && code >= FirstProblem) goToProblem(size_t(code - FirstProblem));
        break;
    }
    return 0;
}
