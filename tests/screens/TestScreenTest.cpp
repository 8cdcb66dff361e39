// SPDX-License-Identifier: GPL-3.0-or-later
// The widget test screen "Submenu_1" of the start menu, with its two windows.
#include "ScreenDrawing.h"
#include "ScreenFixture.h"

#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "screens/TestScreen.h"

using namespace screentest;

namespace {

// Exercises the test menu reached from the start menu: its widgets, the texts that come and go,
// the ticking counter and the two windows it can open. The screen is one function, testScreen,
// which gets Open, Close, Tick and the widgets' parameters, so most tests find a widget by its
// clickParam and click it through the loop. Its state is not tied to a test object, which is why
// the fixture closes it after each test. Texts are looked up by content, since the screen puts up
// and removes them as it runs.
const char* const HOVER_TEXT = "Test-Text\xf6\xe4\xfc\xdf";
// The echo line is this prefix followed directly by the content of the text field, so an empty
// field shows the prefix alone.
const char* const ECHO_PREFIX = "Der Text im Textfeld lautet: ";

class TestScreenTest : public ScreenTest {
protected:
    // GoogleTest runs this even when an assertion has cut the test short, so an open menu is
    // closed before the next test begins.
    void TearDown() override { testScreen(Close); }

    // Opens the test menu from the start menu, as the user does.
    UiMenu* openTestMenu() {
        openStartMenu();
        UiMenu* start = activeMenu();
        clickButton(start, "Submenu_1");
        UiMenu* menu = activeMenu();
        EXPECT_NE(start, menu) << "the test menu did not open";
        // Returns null if the start menu is still the active one, so that the caller's assertion
        // stops the test before it looks for widgets in the wrong menu.
        return menu == start ? nullptr : menu;
    }
    // Two of the buttons carry a picture and no caption, so the parameter is the one thing by
    // which all of them can be found. Empty slots are skipped.
    static UiButton* buttonWithParam(UiMenu* menu, int32_t param) {
        for (UiButton* b : menu->buttons)
            if (b && b->clickParam == param) return b;
        return nullptr;
    }
    // For lines whose end changes, such as the echo and the counter. A text shorter than the
    // prefix does not match, and "(absent)" makes a missing line visible in a failed comparison.
    static std::string textStartingWith(UiMenu* menu, const std::string& prefix) {
        for (const UiFont* t : menu->texts)
            if (t && t->text && std::string(t->text).compare(0, prefix.size(), prefix) == 0) return t->text;
        return "(absent)";
    }
    // The motion is only queued by the first call; the step lets the loop deliver it, and with it
    // the entering and leaving of widgets.
    void moveTo(int x, int y) {
        h.mouseMotion(x, y);
        h.step();
    }
    void clickCentre(UiMenu* menu, int32_t param) {
        UiButton* b = buttonWithParam(menu, param);
        ASSERT_NE(nullptr, b) << "no button " << param;
        click(b->x + b->width / 2, b->y + b->height / 2);
    }
};

TEST_F(TestScreenTest, MenuHoldsEveryWidgetKind) {
    UiMenu* menu = openTestMenu();
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(3, menu->background);
    EXPECT_EQ(1, app().callbackCount) << "it ticks";
    EXPECT_EQ(2, menuCount()) << "the start menu stays under it";

    // The expected sizes come from the loaded picture itself, so the table below holds whatever
    // size it has.
    const int pw = PictureStore[PIC_TEST_PICTURE].width, ph = PictureStore[PIC_TEST_PICTURE].height;
    // Button 4 is one pixel smaller than the picture each way; with a size of 1 it would shrink to
    // nothing.
    ASSERT_GT(pw, 1);
    ASSERT_GT(ph, 1);
    struct Button {
        int32_t param;
        int x, y, w, h;
        int32_t innerPicture;
        const char* caption;
    };
    const Button buttons[] = {
        {1, 400, 440, 200, 20, 2498, "zur\xfc" "ck"},
        {2, 100, 100, 200, 200, 2506, nullptr},
        {3, 100, 350, pw, ph, 2506, nullptr},
        {4, 100, 400, pw - 1, ph - 1, 2506, "PIC"},  // one pixel too small for its picture
        {5, 500, 10, 130, 30, 2500, "Fenster erzeugen"},
    };
    for (const Button& e : buttons) {
        SCOPED_TRACE("button " + std::to_string(e.param));
        UiButton* b = buttonWithParam(menu, e.param);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(e.x, b->x);
        EXPECT_EQ(e.y, b->y);
        EXPECT_EQ(e.w, b->width);
        EXPECT_EQ(e.h, b->height);
        EXPECT_EQ(e.innerPicture, b->innerPicture);
        // A row without a caption stands for a picture button: it must have no text and must show
        // the test picture.
        if (e.caption) {
            ASSERT_NE(nullptr, b->text);
            EXPECT_STREQ(e.caption, b->text);
        } else {
            EXPECT_EQ(nullptr, b->text);
            EXPECT_EQ(PIC_TEST_PICTURE, b->picture);
        }
    }
    UiButton* big = buttonWithParam(menu, 2);
    // Parameters for the pointer entering and leaving. The picture further down has a pair of its
    // own, 9 and 10, though both widgets bring up the same hover text.
    EXPECT_EQ(6, big->enterParam);
    EXPECT_EQ(7, big->leaveParam);
    EXPECT_EQ(-1, buttonWithParam(menu, 4)->picture) << "the caption replaced the picture";

    UiPicture* picture = menu->pictures[0];
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(2675, picture->picture);
    EXPECT_EQ(200, picture->x);
    EXPECT_EQ(30, picture->y);
    EXPECT_EQ(8, picture->clickParam);
    EXPECT_EQ(9, picture->enterParam);
    EXPECT_EQ(10, picture->leaveParam);

    const UiFont* block = text(menu, "\nTextblock:\n\nNeue Zeile\nNoch eine neue Zeile");
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(400, block->x);
    EXPECT_EQ(200, block->y);
    EXPECT_EQ(14, block->fontSize);

    UiTextField* field = menu->textFields[0];
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(400, field->x);
    EXPECT_EQ(300, field->y);
    EXPECT_EQ(10, field->columns);
    EXPECT_EQ(3, field->rows);
    EXPECT_FALSE(field->framed);
    EXPECT_EQ(-1, field->innerPicture);

    UiSelectBox* box = menu->selectBoxes[0];
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(500, box->x);
    EXPECT_EQ(500, box->y);
    EXPECT_EQ(300, box->width);
    EXPECT_EQ(200, box->height);
    const char* const options[] = {"Erste Option", "Zweite Option", "Dritte Option"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(nullptr, box->options[i]);
        EXPECT_STREQ(options[i], box->options[i]->text);
        // The three options send 16, 17 and 18, all to the same function as the buttons.
        EXPECT_EQ(16 + i, box->options[i]->clickParam);
        EXPECT_EQ(testScreen, box->options[i]->callback);
    }
}

TEST_F(TestScreenTest, HoverTextFollowsThePointerOverTheBigButtonAndThePicture) {
    UiMenu* menu = openTestMenu();
    ASSERT_NE(nullptr, menu);
    UiPicture* picture = menu->pictures[0];
    ASSERT_NE(nullptr, picture);
    struct Spot {
        const char* what;
        int x, y;
    };
    // The big button covers x and y from 100 to 300, so 200, 200 is its centre. For the picture a
    // point one pixel inside its corner is enough.
    const Spot spots[] = {{"big button", 200, 200}, {"picture", picture->x + 1, picture->y + 1}};
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.what);
        moveTo(s.x, s.y);
        const UiFont* hover = text(menu, HOVER_TEXT);
        ASSERT_NE(nullptr, hover);
        EXPECT_EQ(100, hover->x);
        EXPECT_EQ(10, hover->y);
        moveTo(s.x + 1, s.y);  // every motion over it asks again; the text is shown once
        int shown = 0;
        // Adds 1 for each text that matches. Text is read only where the slot is filled, as &&
        // stops at a null.
        for (const UiFont* t : menu->texts) shown += t && std::strcmp(t->text, HOVER_TEXT) == 0;
        EXPECT_EQ(1, shown);
        // Well to the right of the big button, whose edge is at x 300, so this counts as leaving.
        moveTo(700, 200);
        EXPECT_EQ(nullptr, text(menu, HOVER_TEXT)) << "leaving takes it away";
    }
}

TEST_F(TestScreenTest, TypedTextIsEchoedWithinTenFrames) {
    UiMenu* menu = openTestMenu();
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(ECHO_PREFIX, textStartingWith(menu, ECHO_PREFIX));
    UiTextField* field = menu->textFields[0];
    ASSERT_NE(nullptr, field);
    // The field takes keys only once a click has made it active, which the next check confirms.
    click(field->x + 10, field->y + 10);
    ASSERT_TRUE(field->inputActive);
    // "Hallo Welt" has ten characters, exactly one row of this field, so the echo needs no line
    // break.
    for (char c : std::string("Hallo Welt")) key(c);
    int frames = 0;
    // Waits up to 20 frames although only 10 are allowed, so a late echo is reported with its
    // frame count instead of ending the loop at the limit.
    while (textStartingWith(menu, ECHO_PREFIX) != std::string(ECHO_PREFIX) + "Hallo Welt" && frames < 20) {
        h.step();
        ++frames;
    }
    EXPECT_LE(frames, 10) << "echo shows " << textStartingWith(menu, ECHO_PREFIX);
    const std::string counter = textStartingWith(menu, "zaehler: ");
    // Skips the nine characters of "zaehler: " to read the number, which must be a multiple of
    // ten.
    EXPECT_EQ(0, std::atoi(counter.c_str() + 9) % 10) << counter;
}

TEST_F(TestScreenTest, CounterTextAdvancesEveryTenthTick) {
    // Opened and ticked by direct calls, without the main loop, so the number of ticks is known
    // exactly.
    testScreen(Open);
    UiMenu* menu = activeMenu();
    ASSERT_NE(nullptr, menu);
    for (int tick = 0; tick < 25; ++tick) {
        testScreen(Tick);
        // Integer division drops the last digit: ticks 0 to 9 show 0, tick 10 shows 10 and tick 24
        // still shows 20.
        const int shown = tick / 10 * 10;
        ASSERT_EQ("zaehler: " + std::to_string(shown), textStartingWith(menu, "zaehler: ")) << "tick " << tick;
    }
    const UiFont* counter = text(menu, "zaehler: 20");
    ASSERT_NE(nullptr, counter);
    EXPECT_EQ(100, counter->x);
    EXPECT_EQ(20, counter->y);
    EXPECT_EQ(9, counter->fontSize);
}

TEST_F(TestScreenTest, ButtonsAndPictureChangeTheMenu) {
    UiMenu* menu = openTestMenu();
    ASSERT_NE(nullptr, menu);

    clickCentre(menu, 2);  // the big picture button
    EXPECT_NE(nullptr, text(menu, "\xdc" "berschrift!"));
    EXPECT_NE(nullptr, text(menu, "Fenster X: 1024 Fenster Y: 768"));

    clickCentre(menu, 4);  // shows picture 2441 in the corner, once
    clickCentre(menu, 4);
    int shown = 0;
    // A negative picture number marks a free slot. The second click must not have filled another
    // one, so exactly one used slot is counted.
    for (const StaticPicture& s : menu->staticPictures) {
        if (s.picture < 0) continue;
        ++shown;
        EXPECT_EQ(PIC_MAP_FRAME_640, s.picture);
        EXPECT_EQ(0, s.x);
        EXPECT_EQ(0, s.y);
    }
    EXPECT_EQ(1, shown);

    clickCentre(menu, 3);  // removes the big button and the corner picture
    EXPECT_EQ(nullptr, buttonWithParam(menu, 2));
    for (const StaticPicture& s : menu->staticPictures) EXPECT_EQ(-1, s.picture);
    // Removing the corner picture must also allow it to be shown anew; a mere "already shown" mark
    // that stayed set would fail here.
    clickCentre(menu, 4);
    EXPECT_NE(-1, menu->staticPictures[0].picture) << "the picture can be shown again";
}

TEST_F(TestScreenTest, ClickingThePictureRemovesTheBigButton) {
    UiMenu* menu = openTestMenu();
    ASSERT_NE(nullptr, menu);
    UiPicture* picture = menu->pictures[0];
    ASSERT_NE(nullptr, picture);
    click(picture->x + 1, picture->y + 1);
    EXPECT_EQ(nullptr, buttonWithParam(menu, 2));
    EXPECT_NE(nullptr, buttonWithParam(menu, 3)) << "the other buttons stay";
    // The second click finds the big button already gone and must leave the rest of the menu
    // intact.
    click(picture->x + 1, picture->y + 1);
    EXPECT_NE(nullptr, buttonWithParam(menu, 1));
}

TEST_F(TestScreenTest, WindowsOpenOnceWithTheirWidgetsAndCloseOnARightClick) {
    UiMenu* menu = openTestMenu();
    ASSERT_NE(nullptr, menu);
    clickCentre(menu, 5);
    // The second click must find both windows open and add no others.
    clickCentre(menu, 5);
    EXPECT_EQ(1, windowsTitled("Fenster"));
    EXPECT_EQ(1, windowsTitled("Noch ein Fenster"));
    UiWindow* first = window("Fenster");
    UiWindow* second = window("Noch ein Fenster");
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(5, first->x);
    EXPECT_EQ(350, first->width);
    // The two windows send different parameters on closing, 14 and 15, so that closing one leaves
    // the other open, as the right clicks at the end check.
    EXPECT_EQ(14, first->closeParam);
    EXPECT_EQ(200, second->x);
    EXPECT_EQ(15, second->closeParam);
    EXPECT_NE(nullptr, button(first, "Button innerhalb des Fensters"));
    EXPECT_NE(nullptr, button(second, "Button"));
    EXPECT_NE(nullptr, text(second, "Text innerhalb des Fensters"));

    UiTextField* field = first->textFields[0];
    ASSERT_NE(nullptr, field);
    // Ten characters to a row and three rows make thirty; the rest of the text is dropped, and the
    // breaks between the rows are part of what text() returns.
    EXPECT_STREQ("Die ist ei\nn sehr lan\nger Testte", field->text()) << "cut to three rows of ten";
    EXPECT_TRUE(field->framed);
    EXPECT_EQ(1, field->textColour);

    // The fortress picture: hovering and leaving report in the window, a click toggles a text.
    UiPicture* fortress = picture(first, 11);
    ASSERT_NE(nullptr, fortress);
    EXPECT_EQ(2690, fortress->picture);
    // The picture's position is relative to its window, so the window's own is added. One pixel
    // more puts the pointer just inside the corner.
    const int fx = first->x + fortress->x + 1, fy = first->y + fortress->y + 1;
    moveTo(fx, fy);
    EXPECT_NE(nullptr, text(first, "Bildbereich betreten"));
    click(fx, fy);
    const UiFont* clicked = text(first, "Auf Festung geklickt");
    ASSERT_NE(nullptr, clicked);
    EXPECT_EQ(UiWindow::clientY() + 200, clicked->y);
    // Still inside the window, which is 350 wide, but off the picture, so leaving is reported in
    // the same window.
    moveTo(first->x + 300, first->y + 200);
    EXPECT_NE(nullptr, text(first, "Bildbereich verlassen"));
    EXPECT_EQ(nullptr, text(first, "Bildbereich betreten")) << "the status text is replaced";
    // The second click on the picture takes the text away again instead of adding another copy.
    click(fx, fy);
    EXPECT_EQ(nullptr, text(first, "Auf Festung geklickt"));

    rightClick(second->x + 300, second->y + 200);
    EXPECT_EQ(nullptr, window("Noch ein Fenster"));
    EXPECT_NE(nullptr, window("Fenster"));
    rightClick(first->x + 20, first->y + 200);
    EXPECT_EQ(nullptr, window("Fenster"));
    EXPECT_EQ(menu, activeMenu()) << "the menu stays";
}

TEST_F(TestScreenTest, ZurueckClosesEverythingAndTheStartMenuComesBack) {
    UiMenu* menu = openTestMenu();
    ASSERT_NE(nullptr, menu);
    clickCentre(menu, 5);
    ASSERT_NE(nullptr, window("Fenster"));
    // Button 1 is the way back. The windows belong to this screen and must go with its menu,
    // although nobody closed them.
    clickCentre(menu, 1);
    h.step();
    EXPECT_EQ(nullptr, window("Fenster"));
    EXPECT_EQ(nullptr, window("Noch ein Fenster"));
    EXPECT_EQ(0, app().windowCount);
    EXPECT_EQ(0, app().callbackCount);
    EXPECT_EQ(1, menuCount());
    EXPECT_NE(nullptr, button(activeMenu(), "Editor starten"));

    // Opened again it starts afresh.
    clickButton(activeMenu(), "Submenu_1");
    UiMenu* again = activeMenu();
    ASSERT_NE(nullptr, again);
    // The counter begins at zero again, so closing really ends the screen's state and does not
    // just hide it.
    EXPECT_EQ("zaehler: 0", textStartingWith(again, "zaehler: "));
    // One callback and not two: the one from the first visit was removed and only the new one
    // ticks.
    EXPECT_EQ(1, app().callbackCount);
}

TEST_F(TestScreenTest, MenuAndWindowsAreDrawn) {
    UiMenu* menu = openTestMenu();
    ASSERT_NE(nullptr, menu);
    moveTo(200, 200);  // over the big button
    // The hover text was put up during the step before; another frame draws it before the pixels
    // are compared.
    h.step();
    const UiFont* hover = text(menu, HOVER_TEXT);
    ASSERT_NE(nullptr, hover);
    expectTextShown(h, hover->surface, hover->x, hover->y, "hover text");

    // The windows cover the hover text; the echo lies below them.
    clickCentre(menu, 5);
    UiTextField* field = menu->textFields[0];
    ASSERT_NE(nullptr, field);
    click(field->x + 10, field->y + 10);
    for (char c : std::string("Echo")) key(c);
    h.mouseMotion(150, 280);  // over the big button, below the windows
    // The echo may take ten frames to follow the typing; the eleventh makes sure it has been
    // drawn.
    h.steps(11);
    const UiFont* echo = text(menu, (std::string(ECHO_PREFIX) + "Echo").c_str());
    ASSERT_NE(nullptr, echo);
    expectTextShown(h, echo->surface, echo->x, echo->y, "echo");
    UiWindow* second = window("Noch ein Fenster");
    ASSERT_NE(nullptr, second);
    const UiFont* inside = text(second, "Text innerhalb des Fensters");
    ASSERT_NE(nullptr, inside);
    // A text in a window is placed relative to that window, so the window's position is added
    // here; texts of the menu above are compared at their own coordinates.
    expectTextShown(h, inside->surface, second->x + inside->x, second->y + inside->y, "text of the top window");
    saveDisplayIfAsked(app().display, "devscreens-test-screen");
}

}  // namespace
