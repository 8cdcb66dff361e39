/*
 * Holds back an action that would discard the open map until the user answers. askBeforeDiscarding
 * runs it at once when nothing is unsaved; otherwise it parks it in pending and shows the
 * question, whose buttons call unsavedChangesQuestion to run or drop it.
 */
#include "screens/UnsavedChanges.h"

#include <string>
#include <utility>

#include "app/EditorApp.h"
#include "app/Recovery.h"
#include "data/Latin1.h"
#include "map/MapEditorView.h"
#include "ui/ScreenKit.h"

namespace {

enum UnsavedId : int32_t {
    GoOn = UNSAVED_CHANGES_GO_ON,
    KeepEditing = UNSAVED_CHANGES_KEEP_EDITING,
};

UiWindow* window = nullptr;
std::function<void()> pending;
std::string text;  // the window's text widget keeps a pointer to it

void build(const MapEditorView& view) {
    const int w = theApp->screenWidth, h = theApp->screenHeight;
    text = "Die ungespeicherten \xc4nderungen an\n" + latin1FromUtf8(view.displayName()) + "\ngehen verloren.";
    // Centres the 280 by 120 window: on an 800 by 600 screen its corner lands at 260, 240.
    window = registerOrDestroy(new UiWindow(unsavedChangesQuestion, KeepEditing, int16_t(w / 2 - 140),
                                            int16_t(h / 2 - 60), 280, 120, "Ungespeicherte \xc4nderungen",
                                            PIC_WINDOW_BACKGROUND, WINDOW_CLOSABLE));
    if (!window) return;
    window->addText(text.c_str(), 10, 6, 9, 5);
    window->addButton(unsavedChangesQuestion, GoOn, 30, 65, 90, 20, colourScheme(0), "Ja", -1);
    window->addButton(unsavedChangesQuestion, KeepEditing, 150, 65, 90, 20, colourScheme(1), "Nein", -1);
}

}  // namespace

int32_t unsavedChangesQuestion(int32_t code) {
    if (!theApp) return 0;
    forgetUnlessRegistered(window);
    switch (code) {
    case GoOn: {
        requestClose(window);
        // Moved out first, so pending is already empty when goOn runs, and a question asked from
        // within it keeps its own action.
        std::function<void()> goOn = std::move(pending);
        pending = nullptr;
        // The user chose to lose the changes: their autosaved copies go with them.
        if (theApp->mapView) forgetRecoveryCopies(*theApp->mapView);
        if (goOn) goOn();
        break;
    }
    case KeepEditing:
    case Close:
        requestClose(window);
        pending = nullptr;
        break;
    default: break;
    }
    return 0;
}

void askBeforeDiscarding(std::function<void()> goOn) {
    MapEditorView* view = theApp ? theApp->mapView : nullptr;
    // Without an app, a view or a map there is nothing to lose, so the action runs at once then
    // too.
    if (!view || !view->map || !view->modified()) {
        if (goOn) goOn();
        return;
    }
    forgetUnlessRegistered(window);
    pending = std::move(goOn);
    if (window)
        theApp->registerWindow(window);  // to the top, over the window it was asked from
    else
        build(*view);
}
