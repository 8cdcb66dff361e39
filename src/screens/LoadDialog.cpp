// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/LoadDialog.h"

#include <limits.h>

#include <cstdio>
#include <string>

#include "data/Latin1.h"
#include "editor/MapPreview.h"
#include "editor/Minimap.h"
#include "editor/ToolWindows.h"
#include "editor/MapEditorView.h"
#include "screens/MapList.h"
#include "screens/ScreenHost.h"
#include "screens/UnsavedChanges.h"
#include "ui/ScreenKit.h"
#include "ui/UiFont.h"
#include "ui/UiSelectBox.h"
#include "ui/UiTextField.h"
#include "ui/WaitWindow.h"

namespace {

enum LoadId : int32_t {
    LoadMap = 0,
    Cancel = 1,
    OpenChosen = 2,     // the second click of a double click on a line
    FirstLine = 1000,   // line k of the list reports FirstLine + k
};

// Client coordinates. The list and the preview sit below and beside the file name, which
// keeps its place.
constexpr int WIDTH = 440, HEIGHT = 300;
constexpr int LIST_X = 10, LIST_Y = 40, LIST_WIDTH = 250, LIST_HEIGHT = 230;
constexpr int PREVIEW_X = 275, PREVIEW_Y = 10, PREVIEW_SIDE = 150;
constexpr int DETAILS_Y = PREVIEW_Y + PREVIEW_SIDE + 6;
constexpr int BUTTONS_X = 305, LOAD_Y = 215, CANCEL_Y = 240;
// "WORLDS/" and the longest name a file in it can have (its Latin-1 characters are at most
// its bytes), so every listed file can be chosen; or a path typed by hand.
constexpr size_t PATH_LIMIT = sizeof MAP_FOLDER - 1 + NAME_MAX;

UiWindow* window = nullptr;
UiTextField* fileField = nullptr;
UiSelectBox* list = nullptr;
UiFont* sizeText = nullptr;
UiFont* authorText = nullptr;
UiFont* playersText = nullptr;
UiFont* failureText = nullptr;
UiFont* reasonText = nullptr;
MapEditorView* view = nullptr;
MapList maps;
int32_t chosen = -1;    // the line whose file the field was filled with
std::string chosenText;  // what the field then said
// The texts under the preview; their widgets keep pointers to them.
std::string sizeLine, authorLine, playersLine;

void close() {
    requestClose(window);
    fileField = nullptr;
    list = nullptr;
    sizeText = authorText = playersText = failureText = reasonText = nullptr;
    view = nullptr;
    maps.clear();
    chosen = -1;
}

void replaceText(UiFont*& text, std::string& keep, std::string line, int y) {
    if (text) window->removeText(text);
    keep = std::move(line);
    text = window->addText(keep.c_str(), PREVIEW_X, int16_t(y), 9, 5);
}

void removeText(UiFont*& text) {
    if (text) window->removeText(text);
    text = nullptr;
}

// A load that failed concerns the path in the field, not the map shown: its place under the
// preview says why instead, until another map is chosen.
void showFailure(const char* reason) {
    window->setOwnPicture(0, 0, nullptr);
    for (UiFont** text : {&sizeText, &authorText, &playersText, &failureText, &reasonText}) removeText(*text);
    failureText = window->addText("Karte nicht lesbar", PREVIEW_X, DETAILS_Y, 9, 2);
    if (reason) reasonText = window->addText(reason, PREVIEW_X, DETAILS_Y + 12, 9, 2);
}

// The preview of the chosen map, centred in its square, with its size, landscape, author and
// player count.
void showChosen(const MapCatalogEntry& entry) {
    SDL_Surface* preview = maps.isStamp(chosen) ? makeEnlargedPreview(maps.path(chosen), PREVIEW_SIDE)
                                                : makeMapPreview(maps.path(chosen), PREVIEW_SIDE);
    const int w = preview ? preview->w : 0, h = preview ? preview->h : 0;
    window->setOwnPicture(int16_t(PREVIEW_X + (PREVIEW_SIDE - w) / 2), int16_t(PREVIEW_Y + (PREVIEW_SIDE - h) / 2),
                          preview);
    removeText(failureText);
    removeText(reasonText);
    replaceText(sizeText, sizeLine, mapSizeLine(entry), DETAILS_Y);
    replaceText(authorText, authorLine, "Author: " + printableLatin1(entry.author), DETAILS_Y + 12);
    replaceText(playersText, playersLine, "Spieler: " + std::to_string(entry.playerCount), DETAILS_Y + 24);
}

void choose(int32_t line) {
    const MapCatalogEntry* entry = maps.entry(line);
    if (!entry || !entry->opens() || !fileField) return;
    chosen = line;
    chosenText = maps.shownPath(line);
    fileField->setText(chosenText.c_str());
    showChosen(*entry);
}

void build() {
    const int w = screenHost->screenWidth, h = screenHost->screenHeight;
    window = registerOrDestroy(new UiWindow(loadDialog, Cancel, int16_t(w / 2 - WIDTH / 2), int16_t(h / 2 - HEIGHT / 2),
                                            WIDTH, HEIGHT, "Laden", PIC_WINDOW_BACKGROUND, WINDOW_CLOSABLE));
    if (!window) return;
    window->makeDialog(LoadMap, Cancel);
    view = screenHost->mapView;
    fileField = window->addTextField(10, 10, 21, 1, 5, -1, false);
    if (fileField) {
        fileField->setMaxLength(PATH_LIMIT);
        fileField->setText(MAP_FOLDER);
    }
    list = window->addSelectBox(uint16_t(UiWindow::clientX() + LIST_X), uint16_t(UiWindow::clientY() + LIST_Y),
                                LIST_WIDTH, LIST_HEIGHT, 9, colourScheme(2));
    maps.fill(list, loadDialog, FirstLine, OpenChosen, true);
    window->addButton(loadDialog, LoadMap, BUTTONS_X, LOAD_Y, 90, 20, colourScheme(0), "Laden", -1);
    window->addButton(loadDialog, Cancel, BUTTONS_X, CANCEL_Y, 90, 20, colourScheme(1), "Abbrechen", -1);

    // The open map's own file is chosen to begin with.
    const int32_t line = maps.lineOfFile(nameInMapFolder(view ? view->filePath : ""));
    if (list && maps.entry(line) && maps.entry(line)->opens()) {
        list->selectLine(line);
        list->scrollToLine(line);
        choose(line);
    }
}

// The file to open: the chosen line's own file while the field still names it (its name on
// disk may hold characters the field cannot show), else what was typed.
std::string pathToOpen() {
    const MapCatalogEntry* entry = maps.entry(chosen);
    if (entry && chosenText == fileField->text()) return maps.path(chosen);
    return utf8FromLatin1(fileField->text());
}

// With unsaved changes the user is asked first; the dialog stays open until the answer, and
// after it while the file cannot be read.
void loadMap() {
    // The view the dialog was opened for is used only while it is still the open one.
    if (!view || view != screenHost->mapView || !fileField) {
        close();
        return;
    }
    MapEditorView* target = view;
    const std::string path = pathToOpen();
    // A stamp goes into the clipboard, ready to paste: the open map stays.
    if (isStampPath(path)) {
        if (!target->loadStamp(path.c_str())) {
            showFailure(target->openFailureShown);
            return;
        }
        target->showNotice("Stempel in der Zwischenablage: Klick f\xfcgt ein");
        loadDialog(Close);
        return;
    }
    askBeforeDiscarding([target, path] {
        if (!screenHost || target != screenHost->mapView) return;
        waitWindow(Open);
        closeToolWindows();
        minimap(Close);
        // The old map is replaced only once the new one has been read.
        const bool opened = target->openMapFile(path.c_str());
        waitWindow(WAIT_WINDOW_CLOSE);
        if (!opened) {
            // A name mistyped, a damaged file, a map too large: the dialog stays, so the user
            // can pick another, and the log says why.
            if (window) showFailure(target->openFailureShown);
            return;
        }
        loadDialog(Close);
    });
}

}  // namespace

int32_t loadDialog(int32_t code) {
    if (!screenHost) return 0;
    forgetUnlessRegistered(window);
    if (!window) close();
    switch (code) {
    case Open:
        if (!window) build();
        break;
    case LoadMap: loadMap(); break;
    case OpenChosen:
        if (window && list && maps.entry(list->selectedLine)) {
            choose(list->selectedLine);
            loadMap();
        }
        break;
    case Cancel:
    case Close: close(); break;
    default:
        if (window && code >= FirstLine) choose(code - FirstLine);
        break;
    }
    return 0;
}
