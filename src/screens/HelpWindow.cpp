// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/HelpWindow.h"

#include <string>

#include "ui/ScreenKit.h"
#include "ui/UiSelectBox.h"
#include "ui/WaitWindow.h"

namespace {

// The window is lined with the button texture rather than the usual window background.
constexpr int32_t PIC_HELP_BACKGROUND = PIC_BUTTON_BACKGROUND;
constexpr int32_t HELP_CLOSE = 0;

// A key line is its label, a run of full stops and the key, so that the keys line up roughly
// at the right in the proportional font; remark lines have neither stops nor key.
struct HelpLine {
    const char* label;
    int fullStops;
    const char* key;
};

const HelpLine HELP_LINES[] = {
    {"Hilfe-Menu", 104, "F1"},
    {"Fenster/Vollbild", 95, "F2"},
    {"Zoom in/normal/out (experimentell)", 64, "F5/F6/F7"},
    {"Zoom in/out", 98, "Mausrad"},
    {"Scrollen", 108, "Pfeiltasten"},
    {"Cursorgr\xf6sse 1-9 (von 11)", 81, "1-9"},
    {"Cursor vergr\xf6ssern/verkleinern", 66, "+/-"},
    {"Scheren-Modus", 96, "Strg"},
    {"Modus umkehren", 94, "Shift"},
    {"(bspw. H\xf6he senken, Spieler entfernen, Ressourcen senken)", 0, ""},
    {"Planiermodus", 100, "Alt"},
    {"Maximal-H\xf6he senken/standard/erh\xf6hen", 54, "Einf/Pos1/BildAuf"},
    {"(\xfc" "ber dies kann dann nicht erh\xf6ht werden)", 0, ""},
    {"Minimal-H\xf6he senken/standard/erh\xf6hen", 55, "Entf/Ende/BildAb"},
    {"(unter dies kann dann nicht gesenkt werden)", 0, ""},
    {"R\xfc" "ckg\xe4ngig", 103, "Q"},
    {"Wiederherstellen", 95, "A"},
    {"Bauhilfe an/aus", 96, "Leertaste"},
    {"Schloss-Modus", 98, "B"},
    {"(das umliegende Gel\xe4nde wird so geebnet,", 0, ""},
    {" dass ein grosses Haus gebaut werden kann)", 0, ""},
    {"Hafen-Modus", 101, "H"},
    {"(das umliegende Gel\xe4nde wird so ver\xe4ndert,", 0, ""},
    {" dass ein Hafen gebaut werden kann)", 0, ""},
    {"Map \"on-the-fly\" konvertieren (Gr\xfcn-/Winter-/\xd6" "dland)", 33, "G/W/O"},
    {"Neue/Originale Schattierung (experimentell)", 49, "P"},
    {"Horizontale Bewegung sperren/entsperren", 51, "F9"},
    {"Vertikale Bewegung sperren/entsperren", 54, "F10"},
    {"R\xe4nder an-/abschalten", 84, "F11"},
    {"Mirror X-Axis", 97, "X"},
    {"Mirror Y-Axis", 97, "Z"},
};
constexpr int HELP_LINE_COUNT = sizeof HELP_LINES / sizeof HELP_LINES[0];

// The select box keeps each line's pointer and may render it again, so the composed lines
// live for the whole run.
const std::string* composedLines() {
    static std::string lines[HELP_LINE_COUNT];
    static bool composed = false;
    if (!composed) {
        for (int i = 0; i < HELP_LINE_COUNT; ++i) {
            const HelpLine& line = HELP_LINES[i];
            lines[i] = std::string(line.label) + std::string(size_t(line.fullStops), '.') + line.key + "\n";
        }
        composed = true;
    }
    return lines;
}

UiWindow* window = nullptr;
UiSelectBox* keyList = nullptr;

void open() {
    if (window) return;
    // Centred as if the window were 480 high: it sits a little above the middle.
    auto* built = new UiWindow(helpWindow, HELP_CLOSE, static_cast<int16_t>(displayWidth() / 2 - 320),
                               static_cast<int16_t>(displayHeight() / 2 - 240), 640, 380, "Hilfe",
                               PIC_HELP_BACKGROUND, WINDOW_MOVABLE | WINDOW_CLOSABLE |
                                                        WINDOW_MINIMIZABLE | WINDOW_RESIZABLE);
    window = registerOrDestroy(built);
    if (!window) return;
    keyList = window->addSelectBox(0, 20, 635, 345, 11, colourScheme(2));
    if (!keyList) return;
    const std::string* lines = composedLines();
    for (int i = 0; i < HELP_LINE_COUNT; ++i) keyList->addOption(lines[i].c_str(), nullptr, 0);
}

}  // namespace

int32_t helpWindow(int32_t code) {
    forgetUnlessRegistered(window);
    if (!window) keyList = nullptr;
    switch (code) {
    case Open: open(); break;
    case HELP_CLOSE:
    case Close:
    case WAIT_WINDOW_CLOSE:
        requestClose(window);
        keyList = nullptr;
        break;
    default: break;
    }
    return 0;
}
