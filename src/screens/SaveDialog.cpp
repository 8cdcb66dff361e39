#include "screens/SaveDialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/EditorApp.h"
#include "app/Recovery.h"
#include "data/GameFile.h"
#include "map/MapEditorView.h"
#include "map/MapFile.h"
#include "ui/ScreenKit.h"
#include "ui/UiFont.h"
#include "ui/UiTextField.h"
#include "ui/WaitWindow.h"

namespace {

enum SaveId : int32_t {
    SaveMap = 0,
    Cancel = 1,
};

// The map's name and author fields are 20 bytes with their terminator.
constexpr size_t TEXT_LIMIT = sizeof(MapData::name) - 1;
static_assert(sizeof(MapData::author) == sizeof(MapData::name), "name and author share one limit");

UiWindow* window = nullptr;
UiTextField* fileField = nullptr;
UiTextField* nameField = nullptr;
UiTextField* authorField = nullptr;
UiFont* failureText = nullptr;
UiFont* reasonText = nullptr;
MapEditorView* view = nullptr;

void close() {
    requestClose(window);
    fileField = nameField = authorField = nullptr;
    failureText = reasonText = nullptr;
    view = nullptr;
}

// A map read from a file may fill all 20 bytes without a terminator.
void showMapText(UiTextField* field, const char (&text)[20]) {
    if (!field) return;
    char shown[TEXT_LIMIT + 1] = {};
    std::memcpy(shown, text, TEXT_LIMIT);
    field->setText(shown);
}

void storeMapText(char (&text)[20], const UiTextField* field) {
    std::memset(text, 0, sizeof text);
    if (field) std::strncpy(text, field->text(), TEXT_LIMIT);
}

void build() {
    const int w = theApp->screenWidth, h = theApp->screenHeight;
    window = registerOrDestroy(new UiWindow(saveDialog, Cancel, int16_t(w / 2 - 140), int16_t(h / 2 - 100), 280,
                                            200, "Speichern", PIC_WINDOW_BACKGROUND, WINDOW_CLOSABLE));
    if (!window) return;
    view = theApp->mapView;
    window->addText("Dateiname", 100, 2, 9, 5);
    fileField = window->addTextField(10, 13, 21, 1, 5, -1, false);
    // A map read from a file, or saved before, proposes that file again.
    if (fileField) fileField->setText(view && !view->filePath.empty() ? view->filePath.c_str() : "WORLDS/");
    window->addText("Kartenname", 98, 38, 9, 5);
    nameField = window->addTextField(10, 50, 19, 1, 5, -1, false);
    window->addText("Author", 110, 75, 9, 5);
    authorField = window->addTextField(10, 87, 19, 1, 5, -1, false);
    if (view && view->map) {
        showMapText(nameField, view->map->name);
        showMapText(authorField, view->map->author);
    }
    window->addButton(saveDialog, SaveMap, 170, 120, 90, 20, colourScheme(0), "Speichern", -1);
    window->addButton(saveDialog, Cancel, 170, 145, 90, 20, colourScheme(1), "Abbrechen", -1);
}

// The line under the failure message: why the target was refused; none for a failed write.
const char* refusalReason(MapWriteError error) {
    switch (error) {
    case MapWriteError::NotAFile: return "Ziel ist keine Datei";
    case MapWriteError::ReadOnlyFile: return "Datei schreibgesch\xfctzt";
    case MapWriteError::ReadOnlyFolder: return "Ordner schreibgesch\xfctzt";
    case MapWriteError::DanglingLink: return "Verkn\xfcpfung ohne Ziel";
    case MapWriteError::LinkLoop: return "Zu viele Verkn\xfcpfungen";
    default: return nullptr;
    }
}

// A failed write keeps the dialog open with a message, so the user knows the map is not on
// disk and can try another name; the map in memory is untouched by the failure.
void saveMap() {
    MapData* map = view && view == theApp->mapView ? view->map.get() : nullptr;
    if (!map || !fileField) {
        close();
        return;
    }
    waitWindow(Open);
    char name[sizeof map->name], author[sizeof map->author];
    std::memcpy(name, map->name, sizeof name);
    std::memcpy(author, map->author, sizeof author);
    storeMapText(map->name, nameField);
    storeMapText(map->author, authorField);
    if (std::memcmp(name, map->name, sizeof name) != 0 || std::memcmp(author, map->author, sizeof author) != 0)
        view->mapState = MapEditorView::newState();  // a header change of its own, saved or not
    const std::string path = fileField->text();
    const bool written = writeMapFile(path.c_str(), FILE_MAP, map);
    waitWindow(WAIT_WINDOW_CLOSE);
    if (written) {
        view->markSaved();
        view->filePath = path;
        forgetRecoveryCopies(*view);
        close();
        return;
    }
    logSaveFailure(fileField->text());
    if (!failureText) failureText = window->addText("Speichern fehlgeschlagen", 10, 113, 9, 2);
    const char* reason = refusalReason(lastMapWriteError());
    if (!reasonText) {
        if (reason) reasonText = window->addText(reason, 10, 126, 9, 2);
    } else if (reasonText->text != reason) {
        // A blank line rather than a removed widget: the window owns its texts.
        reasonText->text = reason ? reason : " ";
        reasonText->render();
    }
}

}  // namespace

int32_t saveDialog(int32_t code) {
    if (!theApp) return 0;
    forgetUnlessRegistered(window);
    if (!window) close();
    switch (code) {
    case Open:
        if (!window) build();
        break;
    case SaveMap: saveMap(); break;
    case Cancel:
    case Close: close(); break;
    default: break;
    }
    return 0;
}
