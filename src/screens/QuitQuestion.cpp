// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/QuitQuestion.h"

#include <string>

#include "data/Latin1.h"
#include "editor/Minimap.h"
#include "editor/ToolWindows.h"
#include "editor/WorldCreation.h"
#include "editor/MapEditorView.h"
#include "screens/EditorMenu.h"
#include "screens/HelpWindow.h"
#include "screens/LoadDialog.h"
#include "screens/MapCheckWindow.h"
#include "screens/SaveDialog.h"
#include "screens/SaveWarning.h"
#include "screens/ScreenHost.h"
#include "screens/StartMenu.h"
#include "ui/ScreenKit.h"

namespace {

enum QuitId : int32_t {
    LeaveEditor = 1,
    KeepEditing = 2,
    // The window's right-click parameter, which the question ignores: only its two buttons
    // answer it.
    RightClick = 3,
};

UiWindow* window = nullptr;

// What yes does, set by whoever asked last: there is one question on screen, and it must
// answer the path the user took to it, not one taken before.
enum class YesMeans { LeaveEditor, EndProgram };
YesMeans yesMeans = YesMeans::LeaveEditor;

std::string warning;  // the window's text widget keeps a pointer to it

// With unsaved changes the question also says they will be lost, below its two answers.
void build() {
    const int w = screenHost->screenWidth, h = screenHost->screenHeight;
    const MapEditorView* view = screenHost->mapView;
    const bool unsaved = view && view->map && view->modified();
    auto* built = new UiWindow(quitQuestion, RightClick, int16_t(w / 2 - 106), int16_t(h / 2 - 55), 212,
                               unsaved ? 150 : 110, "Beenden?", PIC_WINDOW_BACKGROUND, 0);
    window = registerOrDestroy(built);
    if (!window) return;
    window->makeDialog(LeaveEditor, KeepEditing);  // Escape keeps editing, as "no" does
    window->addButton(quitQuestion, LeaveEditor, 0, 0, 100, 80, colourScheme(3), nullptr, PIC_QUIT_YES);
    window->addButton(quitQuestion, KeepEditing, 100, 0, 100, 80, colourScheme(1), nullptr, PIC_QUIT_NO);
    if (unsaved) {
        warning = "Ungespeicherte \xc4nderungen an\n" + latin1FromUtf8(view->displayName()) + " gehen verloren.";
        window->addText(warning.c_str(), 4, 84, 9, 2);
    }
}

// Throws the open map away and closes every editor window, so nothing of the editor is
// left when the start menu comes back.
void leaveEditor() {
    if (screenHost->mapView) {
        screenHost->forgetRecoveryCopies(*screenHost->mapView);  // the user chose to lose its unsaved changes
        screenHost->mapView->closeView();
        delete screenHost->mapView;
        screenHost->mapView = nullptr;
    }
    requestClose(window);
    helpWindow(Close);
    editorMenu(Close);
    loadDialog(Close);
    saveDialog(Close);
    // Every tool window, the terrain window included, keeps its position for the next editor.
    closeToolWindows();
    minimap(Close);
    worldCreation(Close);
    mapCheckWindow(Close);
    saveWarning(Close);
    startMenu(Open);
}

// Asked again while it shows, the question takes the new meaning and comes to the top: the
// window the user asked from would otherwise hide it.
bool ask(YesMeans meaning) {
    if (window)
        screenHost->registerWindow(window);
    else
        build();
    if (!window) return false;
    yesMeans = meaning;
    return true;
}

}  // namespace

int32_t quitQuestion(int32_t code) {
    if (!screenHost) return 0;
    forgetUnlessRegistered(window);
    switch (code) {
    case Open: ask(YesMeans::LeaveEditor); break;
    case KeepEditing: requestClose(window); break;
    case LeaveEditor: {
        const bool endProgram = yesMeans == YesMeans::EndProgram;
        leaveEditor();
        if (endProgram) screenHost->running = false;
        break;
    }
    default: break;
    }
    return 0;
}

bool askBeforeQuitting() {
    if (!screenHost) return false;
    forgetUnlessRegistered(window);
    if (window && yesMeans == YesMeans::EndProgram) return false;  // pressed again: no more asking
    return ask(YesMeans::EndProgram);
}
