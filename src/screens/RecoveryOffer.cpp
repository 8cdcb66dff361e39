// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/RecoveryOffer.h"

#include <ctime>
#include <string>
#include <vector>

#include "data/Formatted.h"
#include "data/Translation.h"
#include "editor/MapEditorView.h"
#include "screens/Question.h"
#include "screens/ScreenHost.h"
#include "screens/StartMenu.h"
#include "ui/ScreenKit.h"

namespace {

// Widget identifiers: the close box, then two per row.
constexpr int32_t LATER = 0;
constexpr int32_t FIRST_ROW = 10;
enum RowAction : int32_t { Restore = 0, Discard = 1 };
constexpr int32_t rowId(size_t row, RowAction action) { return FIRST_ROW + 2 * int32_t(row) + action; }

constexpr size_t ROWS_SHOWN = 8;  // the newest; more come up as these are discarded
constexpr uint16_t WIDTH = 470;
constexpr int16_t ROW_TOP = 24;
constexpr int16_t ROW_STEP = 26;
constexpr size_t NAME_LIMIT = 24;  // bytes of a map's name that fit before its time

struct Row {
    RecoveryEntry entry;
    std::string name, when;  // the texts shown; alive as long as a window may draw them
    bool gone = false;       // discarded, or its copy could not be read
};

UiWindow* window = nullptr;
std::vector<Row> rows;

std::string shownTime(int64_t seconds) {
    const time_t t = time_t(seconds);
    struct tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local);
    return text;
}

Row makeRow(const RecoveryEntry& entry) {
    Row row;
    row.entry = entry;
    row.name = entry.name.size() > NAME_LIMIT ? entry.name.substr(0, NAME_LIMIT - 2) + ".." : entry.name;
    row.when = entry.damaged ? _("besch\xe4" "digt") : shownTime(entry.time);
    return row;
}

// The rows still on offer, as widgets, centred or with its top left corner at `at`; no window
// when none is left.
void build(const UiWindow* at = nullptr) {
    std::vector<size_t> shown;
    for (size_t i = 0; i < rows.size() && shown.size() < ROWS_SHOWN; ++i)
        if (!rows[i].gone) shown.push_back(i);
    if (shown.empty()) return;
    const uint16_t height = uint16_t(UiWindow::clientY() + ROW_TOP + ROW_STEP * int(shown.size()) + 12);
    const int16_t x = at ? at->x : int16_t(displayWidth() / 2 - WIDTH / 2);
    const int16_t y = at ? at->y : int16_t(displayHeight() / 2 - height / 2);
    window = registerOrDestroy(new UiWindow(recoveryOffer, LATER, x, y, WIDTH, height, _("Wiederherstellung"),
                                            PIC_WINDOW_BACKGROUND, WINDOW_CLOSABLE));
    if (!window) return;
    // Each row has its own answers, so Return has none to give; Escape decides later.
    window->makeDialog(std::nullopt, LATER);
    window->addText(_("Nicht gespeicherte \xc4nderungen von:"), 10, 5, 9, 5);
    for (size_t n = 0; n < shown.size(); ++n) {
        const Row& row = rows[shown[n]];
        const int16_t y = int16_t(ROW_TOP + ROW_STEP * int(n));
        window->addText(row.name.c_str(), 10, int16_t(y + 5), 9, 5);
        window->addText(row.when.c_str(), 170, int16_t(y + 5), 9, row.entry.damaged ? 2 : 5);
        if (!row.entry.damaged)
            window->addButton(recoveryOffer, rowId(shown[n], Restore), 265, uint16_t(y), 110, 20, colourScheme(0),
                              C_("recovery" "\004" "Wiederherstellen"), -1);
        window->addButton(recoveryOffer, rowId(shown[n], Discard), 380, uint16_t(y), 80, 20, colourScheme(1),
                          _("Verwerfen"), -1);
    }
}

// A row changed: the window is built again from the rows left, where it was, so the rows
// under the pointer stay put. The old one goes with the frame's logic, before anything draws
// it again.
void rebuild() {
    const UiWindow* old = window;
    requestClose(window);
    build(old);
}

void restore(size_t index) {
    Row& row = rows[index];
    const RecoveryEntry entry = row.entry;
    if (enterEditor([&entry](MapEditorView& view) { return screenHost->restoreRecoveryCopy(view, entry); })) {
        requestClose(window);
        return;
    }
    // The copy was readable when the list was made and is not now: it can only be discarded.
    row.entry.damaged = true;
    row.when = _("besch\xe4" "digt");
    rebuild();
}

// Deleting copies cannot be taken back: "Verwerfen" asks first. The answer finds its row
// again by its files, and acts only while the offer still shows it (restoring a map or
// closing the offer meanwhile keeps the copies).
void askToDiscard(const Row& asked) {
    const std::vector<std::string> files = asked.entry.files;
    askQuestion(_("Verwerfen?"), formatted(_("Die Kopien von\n%s\nwirklich l\xf6schen?"), asked.name.c_str()), [files] {
        forgetUnlessRegistered(window);
        if (!window) return;
        for (Row& row : rows) {
            if (row.gone || row.entry.files != files) continue;
            screenHost->discardRecoveryCopies(row.entry);
            row.gone = true;
            rebuild();
            return;
        }
    });
}

}  // namespace

int32_t recoveryOffer(int32_t code) {
    if (!screenHost) return 0;
    forgetUnlessRegistered(window);
    switch (code) {
    case Open:
        if (window) break;
        rows.clear();
        for (const RecoveryEntry& entry : screenHost->findRecoveryCopies()) rows.push_back(makeRow(entry));
        build();
        break;
    case LATER:
    case Close: requestClose(window); break;
    default: {
        if (code < FIRST_ROW || !window) break;
        const size_t index = size_t(code - FIRST_ROW) / 2;
        if (index >= rows.size() || rows[index].gone) break;
        if ((code - FIRST_ROW) % 2 == Restore)
            restore(index);
        else
            askToDiscard(rows[index]);
        break;
    }
    }
    return 0;
}
