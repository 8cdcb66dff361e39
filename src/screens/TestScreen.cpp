// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/TestScreen.h"

#include <algorithm>
#include <cstdio>

#include "screens/ScreenHost.h"
#include "ui/ScreenKit.h"
#include "ui/UiButton.h"
#include "ui/UiDraw.h"
#include "ui/UiFont.h"
#include "ui/UiPicture.h"
#include "ui/UiSelectBox.h"
#include "ui/UiTextField.h"

namespace {

// Shows a menu and two windows filled with sample widgets, and routes their events through the one
// callback testScreen. Opening registers that callback for ticks and builds the menu; button
// clicks and hover codes then come back as values of this enum, and a switch passes them to small
// helpers. The helpers share file-level handles in which null, or -1 for the picture slot, means
// "not there". Stale handles are therefore cleared before each dispatch, and closing the screen
// undoes the menu, the tick registration and both windows.
enum TestScreenId : int32_t {
    Back = 1,
    AddHeadings = 2,
    RemoveBigButton = 3,
    ShowStaticPicture = 4,
    OpenWindows = 5,
    EnterBigButton = 6,
    LeaveBigButton = 7,
    PictureClicked = 8,
    EnterPicture = 9,
    LeavePicture = 10,
    FortressClicked = 11,
    EnterFortress = 12,
    LeaveFortress = 13,
    CloseFirstWindow = 14,
    CloseSecondWindow = 15,
    FirstOption = 16,
    SecondOption = 17,
    ThirdOption = 18,
    WindowButton = -10,
};

constexpr int32_t PIC_TEST_MENU_BACKGROUND = 3;
constexpr int32_t PIC_TEST_MENU_PICTURE = PIC_MISSION_FIRST;
constexpr int32_t PIC_FORTRESS = 2690;
constexpr int32_t PIC_STATIC_TEST = PIC_MAP_FRAME_640;
constexpr int32_t ALL_WINDOW_FLAGS = WINDOW_MOVABLE | WINDOW_CLOSABLE | WINDOW_MINIMIZABLE | WINDOW_RESIZABLE;
// The menu texts follow the counter and the text field every tenth tick.
constexpr int32_t TICKS_PER_ECHO = 10;

const char* const TEXT_BLOCK = "\nTextblock:\n\nNeue Zeile\nNoch eine neue Zeile";
const char* const HOVER_TEXT = "Test-Text\xf6\xe4\xfc\xdf";
const char* const WINDOW_TEXT = "Text innerhalb des Fensters";
const char* const LONG_TEXT =
    "Die ist ein sehr langer Testtext in der Hoffnung, das Textfeld ein f\xfcr alle mal zu sprengen";

UiMenu* menu = nullptr;
UiWindow* firstWindow = nullptr;   // "Fenster"
UiWindow* secondWindow = nullptr;  // "Noch ein Fenster"
UiButton* bigButton = nullptr;
UiFont* hoverText = nullptr;
UiFont* counterText = nullptr;
UiFont* echoText = nullptr;
UiTextField* menuField = nullptr;
UiFont* fortressText = nullptr;
UiFont* statusText = nullptr;
// Slot number from addStaticPicture; -1 while the menu shows no static picture.
int staticSlot = -1;
int32_t tickCounter = 0;

// Text objects keep their string's pointer; each formatted text has its own buffer.
char counterBuffer[32];
// The fixed words take 29 characters, so 70 remain for the field's text before the terminator;
// snprintf cuts off anything longer.
char echoBuffer[100];
char sizeBuffer[64];

// Clears the pointers only and frees nothing. It has to run whenever firstWindow is given up, or a
// reopened window would be asked to remove texts of the previous one.
void forgetFirstWindowWidgets() {
    fortressText = nullptr;
    statusText = nullptr;
}

// Besides the pointers this resets two numbers: the slot, so that the static picture can be shown
// in the next menu, and the counter, so that the first tick of that menu draws both texts at once.
void forgetMenuWidgets() {
    bigButton = nullptr;
    hoverText = nullptr;
    counterText = nullptr;
    echoText = nullptr;
    menuField = nullptr;
    staticSlot = -1;
    tickCounter = 0;
}

// Handles of a menu or window that is gone (closed elsewhere, or the application torn down)
// are dropped before anything uses them.
void forgetStaleHandles() {
    forgetUnlessRegistered(menu);
    // The widget handles are only as good as their container's, so they are dropped together with
    // it. The second window has no widget handles to drop.
    if (!menu) forgetMenuWidgets();
    forgetUnlessRegistered(firstWindow);
    if (!firstWindow) forgetFirstWindowWidgets();
    forgetUnlessRegistered(secondWindow);
}

// The picture button at full size, one pixel smaller (too small: it shows "PIC"), and large.
void addPictureButtons(UiMenu& built) {
    const auto w = static_cast<uint16_t>(pictureWidth(PIC_TEST_PICTURE));
    const auto h = static_cast<uint16_t>(pictureHeight(PIC_TEST_PICTURE));
    bigButton = built.addButton(testScreen, AddHeadings, 100, 100, 200, 200, colourScheme(5), nullptr,
                                PIC_TEST_PICTURE);
    // The same callback gets the hover codes, which show and hide the hover text.
    if (bigButton) {
        bigButton->enterParam = EnterBigButton;
        bigButton->leaveParam = LeaveBigButton;
    }
    built.addButton(testScreen, RemoveBigButton, 100, 350, w, h, colourScheme(5), nullptr, PIC_TEST_PICTURE);
    // Clamped before the cast: a picture width of 0 would give -1, which becomes 65535 as a
    // uint16_t.
    built.addButton(testScreen, ShowStaticPicture, 100, 400, static_cast<uint16_t>(std::max(w - 1, 0)),
                    static_cast<uint16_t>(std::max(h - 1, 0)), colourScheme(5), nullptr, PIC_TEST_PICTURE);
}

void openMenu() {
    // A second Open leaves the existing menu alone. A menu that is already closing does not block
    // this, since forgetStaleHandles has emptied its handle by now.
    if (menu) return;
    screenHost->registerCallback(testScreen);
    menu = registerOrDestroy(new UiMenu(PIC_TEST_MENU_BACKGROUND));
    if (!menu) {
        // Nothing to refresh: a full menu registry must not leave a tick behind per attempt.
        screenHost->unregisterCallback(testScreen);
        return;
    }
    forgetMenuWidgets();
    menu->addButton(testScreen, Back, 400, 440, 200, 20, colourScheme(1), "zur\xfc" "ck", -1);
    addPictureButtons(*menu);
    menu->addButton(testScreen, OpenWindows, 500, 10, 130, 30, colourScheme(2), "Fenster erzeugen", -1);
    if (UiPicture* picture = menu->addPicture(testScreen, PictureClicked, 200, 30, PIC_TEST_MENU_PICTURE)) {
        picture->enterParam = EnterPicture;
        picture->leaveParam = LeavePicture;
    }
    menu->addText(TEXT_BLOCK, 400, 200, 14);
    // Kept because tick reads the field's text for the echo line.
    menuField = menu->addTextField(400, 300, 10, 3, 5, -1, false);
    if (UiSelectBox* box = menu->addSelectBox(500, 500, 300, 200, 14, -1)) {
        box->addOption("Erste Option", testScreen, FirstOption);
        box->addOption("Zweite Option", testScreen, SecondOption);
        box->addOption("Dritte Option", testScreen, ThirdOption);
    }
}

void openFirstWindow() {
    if (firstWindow) return;
    firstWindow = registerOrDestroy(
        new UiWindow(testScreen, CloseFirstWindow, 5, 5, 350, 240, "Fenster", PIC_WINDOW_BACKGROUND, ALL_WINDOW_FLAGS));
    if (!firstWindow) return;
    forgetFirstWindowWidgets();
    firstWindow->addText(WINDOW_TEXT, 10, 10, 14, 5);
    // WindowButton has no case in testScreen, so a click on it ends in the default branch.
    firstWindow->addButton(testScreen, WindowButton, 150, 100, 210, 30, colourScheme(3),
                           "Button innerhalb des Fensters", -1);
    if (UiPicture* fortress = firstWindow->addPicture(testScreen, FortressClicked, 10, 60, PIC_FORTRESS)) {
        fortress->enterParam = EnterFortress;
        fortress->leaveParam = LeaveFortress;
    }
    if (UiTextField* field = firstWindow->addTextField(130, 30, 10, 3, 1, colourScheme(0), true))
        field->setText(LONG_TEXT);
}

void openSecondWindow() {
    if (secondWindow) return;
    secondWindow = registerOrDestroy(new UiWindow(testScreen, CloseSecondWindow, 200, 5, 350, 240,
                                                  "Noch ein Fenster", PIC_WINDOW_BACKGROUND, ALL_WINDOW_FLAGS));
    if (!secondWindow) return;
    secondWindow->addText(WINDOW_TEXT, 50, 40, 9, 5);
    secondWindow->addButton(testScreen, WindowButton, 100, 100, 100, 20, colourScheme(3), "Button", -1);
}

void closeFirstWindow() {
    requestClose(firstWindow);
    forgetFirstWindowWidgets();
}

// Also reached from the menu's own "zurück" button. That works because requestClose only marks the
// containers and empties the handles, so the clicked button still exists while its callback runs.
void closeScreen() {
    requestClose(menu);
    forgetMenuWidgets();
    screenHost->unregisterCallback(testScreen);
    closeFirstWindow();
    requestClose(secondWindow);
}

// The handles of these texts are not kept, so they stay until the menu goes. Each further click
// adds another pair at the same places, and the size lines share one buffer.
void addHeadings() {
    if (!menu) return;
    menu->addText("\xdc" "berschrift!", 300, 10, 14);
    std::snprintf(sizeBuffer, sizeof sizeBuffer, "Fenster X: %d Fenster Y: %d", int(screenHost->screenWidth),
                  int(screenHost->screenHeight));
    menu->addText(sizeBuffer, 10, 10, 14);
}

// With the slot back at -1, ShowStaticPicture can add the picture again. The big button returns
// only when the menu is built anew, as openMenu is the one place that leads to its creation.
void removeBigButtonAndPicture() {
    if (!menu) return;
    menu->removeButton(bigButton);
    bigButton = nullptr;
    menu->removeStaticPicture(staticSlot);
    staticSlot = -1;
}

void showStaticPicture() {
    // The slot check keeps it to one picture however often the button is clicked.
    if (menu && staticSlot < 0) staticSlot = menu->addStaticPicture(0, 0, PIC_STATIC_TEST);
}

// The big button and the menu picture share this one text. A non-null handle means it is already
// showing, so a second enter code adds no duplicate.
void showHoverText() {
    if (menu && !hoverText) hoverText = menu->addText(HOVER_TEXT, 100, 10, 14);
}

void hideHoverText() {
    if (menu) menu->removeText(hoverText);
    hoverText = nullptr;
}

// The handle doubles as the on/off state: the first click on the fortress adds the text, the next
// removes it.
void toggleFortressText() {
    if (!firstWindow) return;
    if (fortressText) {
        firstWindow->removeText(fortressText);
        fortressText = nullptr;
    } else {
        fortressText = firstWindow->addText("Auf Festung geklickt", 10, 200, 11, 5);
    }
}

// Replaces the status line: the old text is removed first, as both would be drawn at the same
// place. The text object keeps the pointer, so `text` must outlive it; the callers pass string
// literals.
void setStatusText(const char* text) {
    if (!firstWindow) return;
    firstWindow->removeText(statusText);
    statusText = firstWindow->addText(text, 10, 220, 11, 5);
}

void tick() {
    if (!menu) return;
    // With ten ticks per echo the texts are renewed at counts 0, 10, 20 and so on; the ticks
    // between only count.
    if (tickCounter % TICKS_PER_ECHO == 0) {
        std::snprintf(counterBuffer, sizeof counterBuffer, "zaehler: %d", int(tickCounter));
        menu->removeText(counterText);
        counterText = menu->addText(counterBuffer, 100, 20, 9);
        // The field's handle is null if it could not be added; the echo then ends after the colon.
        std::snprintf(echoBuffer, sizeof echoBuffer, "Der Text im Textfeld lautet: %s",
                      menuField ? menuField->text() : "");
        menu->removeText(echoText);
        echoText = menu->addText(echoBuffer, 200, 400, 14);
    }
    ++tickCounter;
}

}  // namespace

int32_t testScreen(int32_t code) {
    if (!screenHost) return 0;
    // Must come before the switch: the helpers test their handles for null only and would
    // otherwise use a container that the registry has already destroyed.
    forgetStaleHandles();
    switch (code) {
    case Open: openMenu(); break;
    case Back:
    case Close: closeScreen(); break;
    case AddHeadings: addHeadings(); break;
    case RemoveBigButton: removeBigButtonAndPicture(); break;
    case ShowStaticPicture: showStaticPicture(); break;
    // Each opener checks its own handle, so if just one window was closed, only that one is
    // created again.
    case OpenWindows:
        openFirstWindow();
        openSecondWindow();
        break;
    case EnterBigButton:
    case EnterPicture: showHoverText(); break;
    case LeaveBigButton:
    case LeavePicture: hideHoverText(); break;
    case PictureClicked:
        // Unlike RemoveBigButton, this leaves the static picture in place. After the first click
        // the handle is null and further clicks do nothing.
        if (menu && bigButton) {
            menu->removeButton(bigButton);
            bigButton = nullptr;
        }
        break;
    case FortressClicked: toggleFortressText(); break;
    case EnterFortress: setStatusText("Bildbereich betreten"); break;
    case LeaveFortress: setStatusText("Bildbereich verlassen"); break;
    case CloseFirstWindow: closeFirstWindow(); break;
    case CloseSecondWindow: requestClose(secondWindow); break;
    case Tick: tick(); break;
    default: break;  // the options and the window buttons only exercise the toolkit
    }
    return 0;
}
