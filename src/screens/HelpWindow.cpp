// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/HelpWindow.h"

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "data/Translation.h"
#include "ui/ScreenKit.h"
#include "ui/UiFont.h"
#include "ui/UiSelectBox.h"
#include "ui/WaitWindow.h"

namespace {

// The window is lined with the button texture rather than the usual window background.
constexpr int32_t PIC_HELP_BACKGROUND = PIC_BUTTON_BACKGROUND;
constexpr int32_t HELP_CLOSE = 0;
constexpr int32_t HELP_FONT = 11;
// The colour the key list draws its lines in; every colour has the same glyph widths.
constexpr int32_t HELP_COLOUR = 5;

// A key line is its label, a run of full stops and the key, so that the keys line up roughly
// at the right in the proportional font; remark lines have neither stops nor key.
struct HelpLine {
    const char* label;
    int fullStops;
    const char* key;
};

const HelpLine HELP_LINES[] = {
    {N_("Hilfe-Menu"), 104, N_("F1")},
    {N_("Fenster/Vollbild"), 95, N_("F2")},
    {N_("Zoom in/normal/out (experimentell)"), 64, N_("F5/F6/F7")},
    {N_("Zoom in/out"), 98, N_("Mausrad")},
    {N_("Scrollen"), 108, N_("Pfeiltasten")},
    {N_("Cursorgr\xf6sse 1-9 (von 11)"), 81, N_("1-9")},
    {N_("Cursor vergr\xf6ssern/verkleinern"), 66, N_("+/-")},
    {N_("Scheren-Modus"), 96, N_("Strg")},
    {N_("Modus umkehren"), 94, N_("Shift")},
    {N_("(bspw. H\xf6he senken, Spieler entfernen, Ressourcen senken)"), 0, ""},
    {N_("Planiermodus"), 100, N_("Alt")},
    {N_("Maximal-H\xf6he senken/standard/erh\xf6hen"), 54, N_("Einf/Pos1/BildAuf")},
    {N_("(\xfc" "ber dies kann dann nicht erh\xf6ht werden)"), 0, ""},
    {N_("Minimal-H\xf6he senken/standard/erh\xf6hen"), 55, N_("Entf/Ende/BildAb")},
    {N_("(unter dies kann dann nicht gesenkt werden)"), 0, ""},
    {N_("R\xfc" "ckg\xe4ngig"), 103, N_("Q")},
    {N_("Wiederherstellen"), 95, N_("A")},
    {N_("Bauhilfe an/aus"), 96, N_("Leertaste")},
    {N_("Schloss-Modus"), 98, N_("B")},
    {N_("(das umliegende Gel\xe4nde wird so geebnet,"), 0, ""},
    {N_(" dass ein grosses Haus gebaut werden kann)"), 0, ""},
    {N_("Hafen-Modus"), 101, N_("H")},
    {N_("(das umliegende Gel\xe4nde wird so ver\xe4ndert,"), 0, ""},
    {N_(" dass ein Hafen gebaut werden kann)"), 0, ""},
    {N_("Map \"on-the-fly\" konvertieren (Gr\xfcn-/Winter-/\xd6" "dland)"), 33, N_("G/W/O")},
    {N_("Neue/Originale Schattierung (experimentell)"), 49, N_("P")},
    {N_("Horizontale Bewegung sperren/entsperren"), 51, N_("F9")},
    {N_("Vertikale Bewegung sperren/entsperren"), 54, N_("F10")},
    {N_("R\xe4nder an-/abschalten"), 84, N_("F11")},
    {N_("Mirror X-Axis"), 97, N_("X")},
    {N_("Mirror Y-Axis"), 97, N_("Z")},
};

// The label's run of full stops: the German count as it stands, or for a translated line as
// many as bring its key where the German line puts it.
int fullStopsFor(const HelpLine& line, const char* label, const char* key) {
    if (std::strcmp(label, line.label) == 0 && std::strcmp(key, line.key) == 0) return line.fullStops;
    if (line.fullStops == 0) return 0;
    const std::string german = std::string(line.label) + std::string(size_t(line.fullStops), '.') + line.key;
    const int width = textWidth(german.c_str(), HELP_FONT, HELP_COLOUR);
    int stops = 1;
    while (textWidth((label + std::string(size_t(stops + 1), '.') + key).c_str(), HELP_FONT, HELP_COLOUR) <= width)
        ++stops;
    return stops;
}

// The select box keeps each line's pointer and may render it again, so every composition
// lives for the whole run: one per language the help was shown in.
const std::vector<std::string>& composedLines() {
    static std::list<std::vector<std::string>> compositions;
    std::vector<std::string> lines;
    for (const HelpLine& line : HELP_LINES) {
        const char* label = _(line.label);
        const char* key = line.key[0] ? _(line.key) : "";
        lines.push_back(label + std::string(size_t(fullStopsFor(line, label, key)), '.') + key + "\n");
    }
    for (const std::vector<std::string>& composed : compositions)
        if (composed == lines) return composed;
    compositions.push_back(std::move(lines));
    return compositions.back();
}

UiWindow* window = nullptr;
UiSelectBox* keyList = nullptr;

void open() {
    if (window) return;
    // Centred as if the window were 480 high: it sits a little above the middle.
    auto* built = new UiWindow(helpWindow, HELP_CLOSE, static_cast<int16_t>(displayWidth() / 2 - 320),
                               static_cast<int16_t>(displayHeight() / 2 - 240), 640, 380, _("Hilfe"),
                               PIC_HELP_BACKGROUND, WINDOW_MOVABLE | WINDOW_CLOSABLE |
                                                        WINDOW_MINIMIZABLE | WINDOW_RESIZABLE);
    window = registerOrDestroy(built);
    if (!window) return;
    keyList = window->addSelectBox(0, 20, 635, 345, HELP_FONT, colourScheme(2));
    if (!keyList) return;
    for (const std::string& line : composedLines()) keyList->addOption(line.c_str(), nullptr, 0);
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
