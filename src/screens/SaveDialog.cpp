// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/SaveDialog.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/FileAccess.h"
#include "data/Latin1.h"
#include "editor/MapEditorView.h"
#include "editor/Region.h"
#include "screens/MapList.h"
#include "screens/Question.h"
#include "screens/ScreenHost.h"
#include "ui/ScreenKit.h"
#include "ui/UiSelectBox.h"
#include "ui/UiTextField.h"
#include "ui/WaitWindow.h"

namespace {

enum SaveId : int32_t {
    SaveMap = 0,
    Cancel = 1,
    SaveStamp = 2,  // the clipboard as a stamp, named by the same fields
    FirstLine = 1000,  // line k of the list of maps reports FirstLine + k
};

// The fields keep their places; the maps already in the folder are listed beside them.
constexpr int WIDTH = 520, HEIGHT = 200;
constexpr int LIST_X = 270, LIST_Y = 10, LIST_WIDTH = 235, LIST_HEIGHT = 158;
constexpr int MESSAGE_X = 10, MESSAGE_Y = 113;

const char FAILURE_MESSAGE[] = "Speichern fehlgeschlagen";

// The map's name and author fields are 20 bytes with their terminator.
constexpr size_t TEXT_LIMIT = sizeof(MapData::name) - 1;
static_assert(sizeof(MapData::author) == sizeof(MapData::name), "name and author share one limit");

UiWindow* window = nullptr;
UiTextField* fileField = nullptr;
UiTextField* nameField = nullptr;
UiTextField* authorField = nullptr;
UiSelectBox* list = nullptr;
UiFont* messageText = nullptr;
const char* message = nullptr;
MapEditorView* view = nullptr;
MapList maps;

void close() {
    requestClose(window);
    fileField = nameField = authorField = nullptr;
    list = nullptr;
    messageText = nullptr;
    message = nullptr;
    view = nullptr;
    maps.clear();
}

// One message line under the fields, the newest replacing the one before.
void showMessage(const char* text) {
    if (!window || message == text) return;
    if (messageText) window->removeText(messageText);
    message = text;
    messageText = window->addText(text, MESSAGE_X, MESSAGE_Y, 9, 2);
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
    const int w = screenHost->screenWidth, h = screenHost->screenHeight;
    window = registerOrDestroy(new UiWindow(saveDialog, Cancel, int16_t(w / 2 - WIDTH / 2), int16_t(h / 2 - HEIGHT / 2),
                                            WIDTH, HEIGHT, "Speichern", PIC_WINDOW_BACKGROUND, WINDOW_CLOSABLE));
    if (!window) return;
    window->makeDialog(SaveMap, Cancel);
    view = screenHost->mapView;
    window->addText("Dateiname", 100, 2, 9, 5);
    fileField = window->addTextField(10, 13, 21, 1, 5, -1, false);
    // A map read from a file, or saved before, proposes that file again.
    if (fileField) {
        fileField->setMaxLength(MAP_FILE_NAME_LIMIT);
        fileField->setText(latin1FromUtf8(nameInMapFolder(view ? view->filePath : "")).c_str());
    }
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
    window->addButton(saveDialog, SaveStamp, 10, 145, 150, 20, colourScheme(0), "Auswahl als Stempel", -1);
    list = window->addSelectBox(uint16_t(UiWindow::clientX() + LIST_X), uint16_t(UiWindow::clientY() + LIST_Y),
                                LIST_WIDTH, LIST_HEIGHT, 9, colourScheme(2));
    maps.fill(list, saveDialog, FirstLine, -1);
}

// Choosing a map of the folder takes its file name, to save over it.
void choose(int32_t line) {
    const MapCatalogEntry* entry = maps.entry(line);
    if (entry && fileField) fileField->setText(shownFileName(*entry).c_str());
}

// Why the save failed: the writer's reason for refusing the target, or just the failure.
const char* failureMessage(WriteError error) {
    switch (error) {
    case WriteError::NotAFile: return "Speichern fehlgeschlagen:\nZiel ist keine Datei";
    case WriteError::ReadOnlyFile: return "Speichern fehlgeschlagen:\nDatei schreibgesch\xfctzt";
    case WriteError::ReadOnlyFolder: return "Speichern fehlgeschlagen:\nOrdner schreibgesch\xfctzt";
    case WriteError::ReadOnlyFileSystem: return "Speichern fehlgeschlagen:\nDateisystem schreibgesch\xfctzt";
    case WriteError::DanglingLink: return "Speichern fehlgeschlagen:\nVerkn\xfcpfung ohne Ziel";
    case WriteError::LinkLoop: return "Speichern fehlgeschlagen:\nZu viele Verkn\xfcpfungen";
    default: return FAILURE_MESSAGE;
    }
}

// Why a typed name is refused, in lines short enough to end before the buttons.
const char* refusalMessage(SaveNameFault fault) {
    switch (fault) {
    case SaveNameFault::Empty: return "Dateiname fehlt";
    case SaveNameFault::Slash: return "Name nicht erlaubt:\nkein / im Namen";
    case SaveNameFault::DotDot: return "Name nicht erlaubt:\nkein .. im Namen";
    case SaveNameFault::LeadingDot: return "Name nicht erlaubt:\nkein . vorn";
    case SaveNameFault::TooLong: return "Name zu lang:\n\xe4, \xdf, \xe9 usw. z\xe4hlen doppelt";
    case SaveNameFault::None: break;
    }
    return nullptr;
}

// A failed write keeps the dialog open with a message, so the user knows the map is not on
// disk and can try another name; the map in memory is untouched by the failure.
void write(const std::string& path) {
    MapData* map = view && view == screenHost->mapView ? view->map.get() : nullptr;
    if (!map || !window) {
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
    const bool written = view->document.save(path.c_str(), SaveKind::OwnFile);
    waitWindow(WAIT_WINDOW_CLOSE);
    if (written) {
        close();
        return;
    }
    showMessage(failureMessage(lastWriteError()));
}

// Writes `path` at once when it is the map's own file (`own`) or no file is there; another
// file is replaced only when the user says so.
void writeAskingFirst(const std::string& path, bool own, void (*writeFile)(const std::string&)) {
    struct stat info;
    if (own || lstat(path.c_str(), &info) != 0) {
        writeFile(path);
        return;
    }
    askQuestion("\xdc" "berschreiben?", "Die Datei\n" + latin1FromUtf8(path) + "\ngibt es schon. \xdc" "berschreiben?",
                [path, writeFile, dialog = window] {
                    forgetUnlessRegistered(window);
                    if (window && window == dialog) writeFile(path);
                });
}

// A name that would leave the map folder is refused; another map's file is replaced only
// when the user says so.
void saveMap() {
    if (!view || view != screenHost->mapView || !view->map || !fileField) {
        close();
        return;
    }
    std::string path;
    const SaveNameFault fault = mapSavePath(fileField->text(), path);
    if (fault != SaveNameFault::None) {
        showMessage(refusalMessage(fault));
        return;
    }
    writeAskingFirst(path, path == view->filePath, write);
}

void writeStampFile(const std::string& path) {
    if (!view || view != screenHost->mapView || !window) {
        close();
        return;
    }
    // The folder is made on the first stamp; one there already is fine.
    mkdir(STAMP_FOLDER, 0777);
    char name[sizeof MapData::name] = {}, author[sizeof MapData::author] = {};
    storeMapText(name, nameField);
    storeMapText(author, authorField);
    waitWindow(Open);
    const bool written = writeStamp(path.c_str(), view->clipboard, name, author);
    waitWindow(WAIT_WINDOW_CLOSE);
    if (!written) {
        showMessage(failureMessage(lastWriteError()));
        return;
    }
    view->showNotice("Stempel gespeichert");
    close();
}

// The clipboard is written as a map file of its own size in the stamp folder; the open map,
// its file and its saved state stay as they are.
void saveStamp() {
    if (!view || view != screenHost->mapView || !fileField) {
        close();
        return;
    }
    if (view->clipboard.empty()) {
        showMessage("Zwischenablage leer:\nerst eine Auswahl kopieren");
        return;
    }
    std::string path;
    const SaveNameFault fault = mapSavePath(fileField->text(), path, STAMP_FOLDER);
    if (fault != SaveNameFault::None) {
        showMessage(refusalMessage(fault));
        return;
    }
    writeAskingFirst(path, false, writeStampFile);
}

}  // namespace

int32_t saveDialog(int32_t code) {
    if (!screenHost) return 0;
    forgetUnlessRegistered(window);
    if (!window) close();
    switch (code) {
    case Open:
        if (!window) build();
        break;
    case SaveMap: saveMap(); break;
    case SaveStamp: saveStamp(); break;
    case Cancel:
    case Close: close(); break;
    default:
        if (window && code >= FirstLine) choose(code - FirstLine);
        break;
    }
    return 0;
}
