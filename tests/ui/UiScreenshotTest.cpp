// SPDX-License-Identifier: GPL-3.0-or-later
// Every widget kind in each of its looks, drawn with the stand-in game data through the main
// loop. With TERVALA_SCREENSHOT_DIR set the display is also written there as ui-widgets.png.
#include <gtest/gtest.h>

#include <string>

#include "UiTestKit.h"
#include "render/Seam.h"

#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "support/AppHarness.h"
#include "support/PngFiles.h"
#include "ui/UiButton.h"
#include "ui/UiFont.h"
#include "ui/UiMenu.h"
#include "ui/UiPicture.h"
#include "ui/UiSelectBox.h"
#include "ui/UiTextField.h"
#include "ui/UiWindow.h"

namespace {

int32_t ignore(int32_t) { return 0; }

UiWindow* widgetWindow() {
    auto* window = new UiWindow(ignore, 0, 20, 20, 700, 560, "Alle Widgets \xe4\xf6\xfc\xdf",
                                PIC_WINDOW_BACKGROUND, 15);
    // Buttons: normal, marked, pressed; a picture, a picture too big ("PIC"), a long caption.
    UiButton* normal = window->addButton(ignore, 0, 10, 10, 120, 24, 2495, "Normal", -1);
    UiButton* marked = window->addButton(ignore, 0, 140, 10, 120, 24, 2495, "Markiert", -1);
    marked->marked = true;
    UiButton* pressed = window->addButton(ignore, 0, 270, 10, 120, 24, 2495, "Gedr\xfc" "ckt", -1);
    pressed->pressed = pressed->marked = true;
    window->addButton(ignore, 0, 400, 10, 40, 40, 2495, nullptr, PIC_SCROLL_UP);
    window->addButton(ignore, 0, 450, 10, 20, 20, 2495, nullptr, PIC_QUIT_YES);
    window->addButton(ignore, 0, 480, 10, 80, 24, 2495, "Viel zu lange Beschriftung", -1);
    (void)normal;
    // One button per colour scheme, and an unknown scheme.
    static const char* const schemes[] = {"2495", "2497", "2499", "2501", "2503", "2505", "2498"};
    const int32_t values[] = {2495, 2497, 2499, 2501, 2503, 2505, 2498};
    for (int i = 0; i < 7; ++i) {
        UiButton* b = window->addButton(ignore, 0, uint16_t(10 + 90 * i), 60, 80, 24, values[i], schemes[i], -1);
        b->textColour = i % 7;
    }
    // Texts: the three sizes and the seven colours.
    window->addText("Gr\xf6\xdf" "e 9: Test-Text \xf6\xe4\xfc\xdf [ ] \xec\xed", 10, 100, 9, 5);
    window->addText("Gr\xf6\xdf" "e 11: Test-Text \xf6\xe4\xfc\xdf", 10, 115, 11, 5);
    window->addText("Gr\xf6\xdf" "e 14: Test-Text \xf6\xe4\xfc\xdf\nzweite Zeile", 10, 132, 14, 5);
    static const char* const colours[] = {"Farbe 0", "Farbe 1", "Farbe 2", "Farbe 3", "Farbe 4", "Farbe 5", "Farbe 6"};
    for (int i = 0; i < 7; ++i) window->addText(colours[i], int16_t(10 + 80 * i), 175, 11, i);
    // Text fields: framed inactive, framed active with the cursor, plain, no scheme, three rows.
    UiTextField* inactive = window->addTextField(10, 200, 12, 1, 5, 2495, true);
    inactive->setText("WORLDS/karte");
    UiTextField* active = window->addTextField(200, 200, 12, 1, 5, 2495, true);
    active->setText("aktiv");
    active->inputActive = true;
    UiTextField* plain = window->addTextField(390, 200, 12, 1, 5, 2499, false);
    plain->setText("ohne Rahmen");
    UiTextField* black = window->addTextField(10, 240, 12, 1, 5, -1, true);
    black->setText("kein Schema");
    UiTextField* rows = window->addTextField(200, 240, 10, 3, 5, 2503, true);
    rows->setText("abcdefghijklmnopqrstuvwxyz");
    // Pictures: a clickable one and a static one.
    window->addPicture(ignore, 0, 420, 250, PIC_TEST_PICTURE);
    window->addStaticPicture(560, 250, PIC_QUIT_NO);
    // Select boxes: one with a pressed line, one scrolled, one black.
    static const char* const lines[] = {"640 x 480", "800 x 600", "1024 x 768", "1280 x 1024",
                                        "1366 x 768", "1920 x 1080", "Zeile 7", "Zeile 8",
                                        "Zeile 9", "Zeile 10", "Zeile 11", "Zeile 12"};
    UiSelectBox* options = window->addSelectBox(14, 340, 200, 110, 11, 2495);
    UiSelectBox* scrolled = window->addSelectBox(230, 340, 200, 110, 11, 2501);
    UiSelectBox* blackBox = window->addSelectBox(450, 340, 200, 110, 9, -1);
    for (const char* line : lines) {
        options->addOption(line, ignore, 0);
        scrolled->addOption(line, nullptr, 0);
        blackBox->addOption(line, nullptr, 0);
    }
    options->options[2]->colour = 2;
    options->options[2]->render();
    for (int i = 0; i < 12; ++i) scrolled->options[i]->y = int16_t(scrolled->options[i]->y - 60);
    scrolled->scrollDownButton->pressed = true;
    options->scrollUpButton->marked = true;
    // The boxes of the frame in their hover and pressed looks.
    window->closeHover = true;
    window->minimizePressed = true;
    window->resizeHover = true;
    return window;
}

}  // namespace

TEST(UiScreenshot, EveryWidgetInEachLook) {
    AppHarness h;
    LOAD_GAME_DATA_OR_SKIP(h);
    h.clearSplash();
    UiWindow* window = widgetWindow();
    ASSERT_TRUE(h.app().registerWindow(window));
    // A minimized window (unfocused) and one with the pointer on its title bar.
    auto* minimized = new UiWindow(ignore, 0, 740, 20, 260, 200, "Minimiert", PIC_WINDOW_BACKGROUND, 7);
    minimized->minimized = true;
    minimized->height = uint16_t(PictureStore[PIC_TITLE_BAR].height + PictureStore[PIC_WINDOW_BOTTOM_CORNER].height);
    ASSERT_TRUE(h.app().registerWindow(minimized));
    auto* hovered = new UiWindow(ignore, 0, 740, 80, 260, 200, "Zeiger auf dem Titel", PIC_WINDOW_BACKGROUND, 3);
    hovered->addText("Fenster ohne Fokus", 10, 10, 11, 5);
    ASSERT_TRUE(h.app().registerWindow(hovered));
    hovered->deactivateWindow();
    hovered->titleBarHover = true;
    // Registering the others took the focus and the typing from the widget window.
    window->focused = true;
    window->textFields[1]->inputActive = true;
    // The cursor of the active field is on for the whole frame.
    UiTextField::blinkOn = true;
    UiTextField::blinkClockStarted = true;
    UiTextField::lastBlinkToggle = seam::ticks();
    h.step();
    // "PIC" replaces a picture too big for its button from the second render on.
    for (UiButton* b : window->buttons) {
        if (b) b->needsRedraw = true;
    }
    window->needsRedraw = true;
    h.step();

    ASSERT_NE(window->buttons[4], nullptr);
    EXPECT_STREQ(window->buttons[4]->text, "PIC");
    // Each widget was drawn.
    for (UiButton* b : window->buttons) {
        if (b) {
            EXPECT_NE(b->surface, nullptr) << "button at " << b->x << ", " << b->y;
        }
    }
    for (UiTextField* f : window->textFields) {
        if (f) {
            EXPECT_NE(f->surface, nullptr) << "field at " << f->x << ", " << f->y;
        }
    }
    for (UiSelectBox* s : window->selectBoxes) {
        if (s) {
            EXPECT_NE(s->surface, nullptr) << "box at " << s->x << ", " << s->y;
        }
    }

    EXPECT_TRUE(saveScreenshotIfAsked(h.app().display, "ui-widgets"));
}

