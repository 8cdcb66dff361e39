// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/SaveWarning.h"

#include <algorithm>
#include <string>

#include "map/MapCheck.h"
#include "screens/EditorMenu.h"
#include "screens/MapCheckText.h"
#include "screens/MapCheckWindow.h"
#include "ui/ScreenKit.h"
#include "ui/UiFont.h"
#include "ui/WaitWindow.h"

namespace {

enum SaveWarningId : int32_t {
    Dismiss = 0,
    CheckMap = 1,
};

constexpr int32_t FONT_SIZE = 9;
int lineHeight() { return fontLineHeight(FONT_SIZE); }
// Client coordinates.
constexpr int CLIENT_WIDTH = 360, MARGIN = 10, TEXT_Y = 6;
constexpr int32_t TEXT_COLOUR = 5;
constexpr int SHOWN_PROBLEMS = 5;  // the rest are counted
constexpr int BUTTON_HEIGHT = 20;

UiWindow* window = nullptr;
// The window's text points into one of these; a warning replaced by the next save's takes
// the other, since the one it replaces draws on until the frame ends.
std::string texts[2];
int current = 0;

std::string warningText(const MapCheckReport& report) {
    std::string text = "Gespeichert. Die Pr\xfc" "fung der Karte fand:";
    const size_t count = report.problems.size();
    const size_t shown = count <= size_t(SHOWN_PROBLEMS) ? count : size_t(SHOWN_PROBLEMS - 1);
    for (size_t k = 0; k < shown; ++k) {
        const std::string line = germanProblemLine(report.problems[k]);
        text += "\n" + cutToWidth(line, CLIENT_WIDTH - 2 * MARGIN, FONT_SIZE, TEXT_COLOUR);
    }
    if (shown < count) text += "\n... und " + std::to_string(count - shown) + " weitere";
    return text;
}

void build(const MapCheckReport& report) {
    current = 1 - current;
    texts[current] = warningText(report);
    const int lines = 1 + int(std::min(report.problems.size(), size_t(SHOWN_PROBLEMS)));
    const int buttonY = TEXT_Y + lines * lineHeight() + 12;
    const int width = CLIENT_WIDTH + 2 * UiWindow::clientX();
    const int height = buttonY + BUTTON_HEIGHT + 8 + UiWindow::clientY() + UiWindow::clientX();
    window = registerOrDestroy(new UiWindow(saveWarning, Dismiss, int16_t(displayWidth() / 2 - width / 2),
                                            int16_t(displayHeight() / 2 - height / 2), uint16_t(width),
                                            uint16_t(height), "Warnung", PIC_WINDOW_BACKGROUND, WINDOW_CLOSABLE));
    if (!window) return;
    window->makeDialog(Dismiss, Dismiss);
    window->addText(texts[current].c_str(), MARGIN, TEXT_Y, FONT_SIZE, TEXT_COLOUR);
    window->addButton(saveWarning, Dismiss, uint16_t(CLIENT_WIDTH / 2 - 130), uint16_t(buttonY), 90, BUTTON_HEIGHT,
                      colourScheme(0), "OK", -1);
    window->addButton(saveWarning, CheckMap, uint16_t(CLIENT_WIDTH / 2 - 20), uint16_t(buttonY), 150, BUTTON_HEIGHT,
                      colourScheme(3), "Karte pr\xfc" "fen", -1);
}

}  // namespace

void warnOfMapProblems(const MapData& map) {
    if (!uiHost) return;
    forgetUnlessRegistered(window);
    requestClose(window);  // a warning of an earlier save is out of date
    // A walk from every headquarters over the whole map: a second or two on the largest maps.
    MapCheckReport report;
    withWaitWindow([&] { report = checkMap(map); });
    if (!report.ok()) build(report);
}

int32_t saveWarning(int32_t code) {
    if (!uiHost) return 0;
    forgetUnlessRegistered(window);
    switch (code) {
    case CheckMap:
        // As from the main menu, which gives the middle of the view to the problems' places.
        requestClose(window);
        editorMenu(Close);
        mapCheckWindow(Open);
        break;
    case Dismiss:
    case Close: requestClose(window); break;
    default: break;
    }
    return 0;
}
