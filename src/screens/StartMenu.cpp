// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/StartMenu.h"

#include "editor/MapEditorView.h"
#include "screens/OptionsMenu.h"
#include "screens/RecoveryOffer.h"
#include "screens/ScreenHost.h"
#include "screens/TestScreen.h"
#include "ui/ScreenKit.h"
#include "ui/WaitWindow.h"

namespace {

constexpr int32_t PIC_START_BACKGROUND = PIC_MENU_FIRST + 1;

enum StartMenuId : int32_t {
    QuitProgram = 1,
    StartEditor = 2,
    ShowOptions = 3,
};

struct StartButton {
    const char* caption;
    uint16_t y;
    int32_t scheme;
    UiCallback callback;
    int32_t id;
};

const StartButton START_BUTTONS[] = {
    {"Editor starten", 160, colourScheme(1), startMenu, StartEditor},
    {"Submenu_1", 200, colourScheme(0), testScreen, Open},
    {"Optionen", 370, colourScheme(3), startMenu, ShowOptions},
    {"Programm Verlassen", 400, colourScheme(1), startMenu, QuitProgram},
};

constexpr uint16_t BUTTON_X = 50;
constexpr uint16_t BUTTON_WIDTH = 200;
constexpr uint16_t BUTTON_HEIGHT = 20;

UiMenu* menu = nullptr;

void build() {
    auto* built = new UiMenu(PIC_START_BACKGROUND);
    for (const StartButton& b : START_BUTTONS)
        built->addButton(b.callback, b.id, BUTTON_X, b.y, BUTTON_WIDTH, BUTTON_HEIGHT, b.scheme, b.caption, -1);
    menu = registerOrDestroy(built);
}

}  // namespace

bool enterEditor(const std::function<bool(MapEditorView&)>& open) {
    if (!screenHost) return false;
    forgetUnlessRegistered(menu);
    waitWindow(Open);
    if (screenHost->mapView) {
        // Only reachable if a view was left behind; it must not leak.
        delete screenHost->mapView;
        screenHost->mapView = nullptr;
    }
    auto* view = new MapEditorView();
    const bool opened = open(*view);
    if (opened) {
        screenHost->mapView = view;
        requestClose(menu);
    } else {
        // Without a map there is no editor to enter; the start menu stays.
        delete view;
    }
    waitWindow(WAIT_WINDOW_CLOSE);
    return opened;
}

int32_t startMenu(int32_t code) {
    if (!screenHost) return 0;
    forgetUnlessRegistered(menu);
    // Whichever way the user leaves the start menu, the offer of recovery copies goes with it;
    // the copies stay for the next start.
    if (code != Open) recoveryOffer(Close);
    switch (code) {
    case Open: build(); break;
    case QuitProgram:
        requestClose(menu);
        screenHost->running = false;
        break;
    case StartEditor:
        enterEditor([](MapEditorView& view) { return view.openViewOrDefault(nullptr); });
        break;
    case ShowOptions:
        requestClose(menu);
        optionsMenu(Open);
        break;
    default: break;
    }
    return 0;
}
