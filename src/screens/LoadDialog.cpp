#include "screens/LoadDialog.h"

#include <string>

#include "app/EditorApp.h"
#include "editor/Minimap.h"
#include "editor/ToolWindows.h"
#include "map/MapEditorView.h"
#include "screens/UnsavedChanges.h"
#include "ui/ScreenKit.h"
#include "ui/UiTextField.h"
#include "ui/WaitWindow.h"

namespace {

enum LoadId : int32_t {
    LoadMap = 0,
    Cancel = 1,
};

UiWindow* window = nullptr;
UiTextField* fileField = nullptr;
UiFont* failureText = nullptr;
MapEditorView* view = nullptr;

void close() {
    requestClose(window);
    fileField = nullptr;
    failureText = nullptr;
    view = nullptr;
}

void build() {
    const int w = theApp->screenWidth, h = theApp->screenHeight;
    window = registerOrDestroy(new UiWindow(loadDialog, Cancel, int16_t(w / 2 - 140), int16_t(h / 2 - 45), 280, 120,
                                            "Laden", PIC_WINDOW_BACKGROUND, WINDOW_CLOSABLE));
    if (!window) return;
    fileField = window->addTextField(10, 10, 21, 1, 5, -1, false);
    if (fileField) fileField->setText("WORLDS/");
    window->addButton(loadDialog, LoadMap, 170, 40, 90, 20, colourScheme(0), "Laden", -1);
    window->addButton(loadDialog, Cancel, 170, 65, 90, 20, colourScheme(1), "Abbrechen", -1);
    view = theApp->mapView;
}

// A file that cannot be read gives the editor's starting map instead. With unsaved changes
// the user is asked first; the dialog stays open until the answer.
void loadMap() {
    // The view the dialog was opened for is used only while it is still the open one.
    if (!view || view != theApp->mapView || !fileField) {
        close();
        return;
    }
    MapEditorView* target = view;
    const std::string path = fileField->text();
    askBeforeDiscarding([target, path] {
        if (!theApp || target != theApp->mapView) return;
        waitWindow(Open);
        closeToolWindows();
        minimap(Close);
        // openView replaces the old map only once the new one exists, so even a failure to
        // make a new map leaves the editor with the map it had.
        const bool opened = target->openViewOrDefault(path.c_str());
        waitWindow(WAIT_WINDOW_CLOSE);
        if (!opened) {
            // A map too large to be read: the dialog stays, so the user can pick another.
            if (window && !failureText) failureText = window->addText("Karte nicht lesbar", 10, 40, 9, 2);
            return;
        }
        loadDialog(Close);
    });
}

}  // namespace

int32_t loadDialog(int32_t code) {
    if (!theApp) return 0;
    forgetUnlessRegistered(window);
    if (!window) close();
    switch (code) {
    case Open:
        if (!window) build();
        break;
    case LoadMap: loadMap(); break;
    case Cancel:
    case Close: close(); break;
    default: break;
    }
    return 0;
}
