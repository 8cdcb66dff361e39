// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/EditorMenu.h"

#include "screens/LoadDialog.h"
#include "screens/MapCheckWindow.h"
#include "screens/QuitQuestion.h"
#include "screens/SaveDialog.h"
#include "screens/ScreenHost.h"
#include "ui/ScreenKit.h"

namespace {

enum EditorMenuId : int32_t {
    LoadMap = 0,
    SaveMap = 1,
    LeaveEditor = 2,
    CloseMenu = 3,
    CheckMap = 4,
};

struct MenuEntry {
    const char* caption;
    uint16_t y;
    int32_t id;
};

const MenuEntry ENTRIES[] = {
    {"Karte laden", 100, LoadMap},
    {"Karte speichern", 125, SaveMap},
    {"Karte pr\xfc" "fen", 150, CheckMap},
    {"Editor verlassen", 260, LeaveEditor},
};

UiWindow* window = nullptr;

void build() {
    const int w = screenHost->screenWidth, h = screenHost->screenHeight;
    window = registerOrDestroy(new UiWindow(editorMenu, CloseMenu, int16_t(w / 2 - 110), int16_t(h / 2 - 160), 220,
                                            320, "Hauptmenu", PIC_WINDOW_BACKGROUND, WINDOW_CLOSABLE));
    if (!window) return;
    for (const MenuEntry& entry : ENTRIES)
        window->addButton(editorMenu, entry.id, 8, entry.y, 190, 20, colourScheme(3), entry.caption, -1);
}

}  // namespace

// The menu stays open under the dialogs it opens.
int32_t editorMenu(int32_t code) {
    if (!screenHost) return 0;
    forgetUnlessRegistered(window);
    switch (code) {
    case Open:
        if (!window) build();
        break;
    case LoadMap: loadDialog(Open); break;
    case SaveMap: saveDialog(Open); break;
    case LeaveEditor: quitQuestion(Open); break;
    // The check's window is a tool of the map: the menu gives it the middle of the view,
    // where a problem's place is shown.
    case CheckMap:
        requestClose(window);
        mapCheckWindow(Open);
        break;
    case CloseMenu:
    case Close: requestClose(window); break;
    default: break;
    }
    return 0;
}
