// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "UiTestKit.h"
#include "render/Seam.h"
#include "data/PictureStore.h"
#include "support/AppHarness.h"
#include "ui/UiButton.h"
#include "ui/UiFont.h"
#include "ui/UiMenu.h"
#include "ui/UiPicture.h"
#include "ui/UiSelectBox.h"
#include "ui/UiTextField.h"

namespace {

// Builds menus over a background of four coloured quadrants and checks pixels of the menu's own
// surface, the widgets it accepts or refuses, and the codes its callbacks record. Most tests call
// the menu directly; the last one registers two menus with the application and reads the display
// after a frame. The background must be in its slot before a menu is built, because the
// constructor already renders and fixes the surface size from the display.
constexpr int BACKGROUND = 1;  // a menu background slot

// A 4 x 4 background of four 2 x 2 quadrants, so the stretch shows as four quadrants.
void setQuadrantBackground(int index) {
    UiTestPictures::set(index, 4, 4);
    SDL_Surface* s = PictureStore[index].surface;
    const uint32_t colours[4] = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row: i = 1 gives (2, 0), i = 2 gives (0, 2).
        SDL_Rect pixel{Sint16(i % 2 * 2), Sint16(i / 2 * 2), 2, 2};
        // The shift binds tighter than the &, so 0x405060 splits into 0x40, 0x50 and 0x60.
        SDL_FillRect(s, &pixel, SDL_MapRGB(s->format, colours[i] >> 16, colours[i] >> 8 & 0xFF, colours[i] & 0xFF));
    }
}

class UiMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.clearSplash();
        // The record is shared by the tests and would still hold the codes of the one before.
        recordedCalls.clear();
        setQuadrantBackground(BACKGROUND);
    }
    AppHarness h;
    UiTestPictures pictures;
};

}  // namespace

TEST_F(UiMenuTest, StretchesTheBackgroundOverTheDisplaySize) {
    UiMenu menu(BACKGROUND);
    ASSERT_NE(menu.surface, nullptr) << "rendered at construction";
    EXPECT_EQ(menu.surface->w, 1024);
    EXPECT_EQ(menu.surface->h, 768);
    EXPECT_FALSE(menu.needsRedraw);
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    // 4 x 4 stretched to 1024 x 768 puts the borders between the quadrants at x 512 and y 384.
    // Each quadrant is probed at its outer corner and at a point further in.
    const Probe probes[] = {{0, 0, 0x102030},       {100, 100, 0x102030},   {1023, 0, 0x405060},
                            {900, 100, 0x405060},   {0, 767, 0x708090},     {100, 700, 0x708090},
                            {1023, 767, 0xA0B0C0},  {900, 700, 0xA0B0C0}};
    for (const Probe& p : probes) {
        EXPECT_EQ(rgbPixel(menu.surface, p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
    }
    // A later change of resolution leaves the menu's surface as it is.
    ASSERT_TRUE(h.setDisplaySize(800, 600));
    // Without it render() would return early and prove nothing about the size after the change of
    // resolution.
    menu.needsRedraw = true;
    ASSERT_TRUE(menu.render());
    EXPECT_EQ(menu.surface->w, 1024);
}

TEST_F(UiMenuTest, RefusesWidgetsOutsideItsSurface) {
    UiMenu menu(BACKGROUND);
    struct Case {
        const char* what;
        // A lambda without captures converts to a plain function pointer, so the same table can be
        // run on two menus.
        bool (*add)(UiMenu&);
        bool accepted;
    };
    // Only the top-left corner counts: a 9 x 9 button at (1023, 767) is accepted though most of it
    // sticks out. Buttons take unsigned coordinates, so -5 arrives as 65531 and is refused as too
    // far right, while text takes signed ones and may start left of the surface.
    const Case cases[] = {
        {"button at x = display width", [](UiMenu& m) { return m.addButton(nullptr, 0, 1024, 0, 9, 9, 2495, "", -1) != nullptr; }, false},
        {"button at y = display height", [](UiMenu& m) { return m.addButton(nullptr, 0, 0, 768, 9, 9, 2495, "", -1) != nullptr; }, false},
        {"button at the last pixel", [](UiMenu& m) { return m.addButton(nullptr, 0, 1023, 767, 9, 9, 2495, "", -1) != nullptr; }, true},
        {"button left of the surface", [](UiMenu& m) { return m.addButton(nullptr, 0, uint16_t(-5), 0, 9, 9, 2495, "", -1) != nullptr; }, false},
        {"text left of the surface", [](UiMenu& m) { return m.addText("a", -5, -5, 9) != nullptr; }, true},
        {"text at x = display width", [](UiMenu& m) { return m.addText("a", 1024, 0, 9) != nullptr; }, false},
        {"picture", [](UiMenu& m) { return m.addPicture(nullptr, 0, 1024, 0, 2496) != nullptr; }, false},
        {"text field", [](UiMenu& m) { return m.addTextField(0, 768, 3, 1, 5, 2495, true) != nullptr; }, false},
        {"select box", [](UiMenu& m) { return m.addSelectBox(1024, 0, 50, 50, 9, 2495) != nullptr; }, false},
        {"static picture", [](UiMenu& m) { return m.addStaticPicture(1024, 0, 2496) >= 0; }, false},
        {"static picture inside", [](UiMenu& m) { return m.addStaticPicture(10, 10, 2496) >= 0; }, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.add(menu), c.accepted) << c.what;
    UiFont* text = menu.texts[0];
    ASSERT_NE(text, nullptr);
    // The colour a text gets when addText is given none.
    EXPECT_EQ(text->colour, 5);

    // Background -1: never drawn, never a surface, every add refused.
    UiMenu hidden(-1);
    EXPECT_EQ(hidden.surface, nullptr);
    EXPECT_FALSE(hidden.render());
    for (const Case& c : cases) EXPECT_FALSE(c.add(hidden)) << c.what << " on a menu without surface";

    // The table above already left one accepted button in this menu, so MENU_BUTTONS - 1 more fill
    // it, and the next one must be refused.
    for (int i = 0; i < MENU_BUTTONS - 1; ++i) ASSERT_NE(menu.addButton(nullptr, 0, 0, 0, 5, 5, 2495, nullptr, -1), nullptr);
    EXPECT_EQ(menu.addButton(nullptr, 0, 0, 0, 5, 5, 2495, nullptr, -1), nullptr) << "51st button";
}

// The widgets start 10 pixels apart and overlap, so each probe finds the topmost kind at its x.
// Drawing goes by kind, not by order of adding: the text is added last and still lies under the
// picture.
TEST_F(UiMenuTest, ButtonsLieOnTopOfEverything) {
    UiMenu menu(BACKGROUND);
    UiTestPictures::set(200, 30, 30);
    menu.addStaticPicture(100, 100, 200);
    menu.addPicture(nullptr, 0, 110, 100, 200);
    menu.addTextField(120, 100, 2, 1, 5, 2497, false);
    menu.addSelectBox(130, 100, 40, 40, 9, 2499);
    menu.addButton(nullptr, 0, 140, 100, 40, 40, 2501, nullptr, -1);
    menu.addText("A", 105, 100, 11);
    ASSERT_TRUE(menu.render());
    struct Probe {
        const char* what;
        int x;
        uint32_t colour;
    };
    // All probes are on row 110. The text is 11 rows high from y 100, so this is its last row, and
    // 'A' covers x 105..107. Field, box and button show the inner texture of their scheme, the
    // scheme number plus one.
    const Probe probes[] = {
        {"static picture", 102, pictureColour(200)},
        {"text over the static picture", 105, pictureColour(glyphIndex(11, 5, 'A'))},
        {"picture over the text", 112, pictureColour(200)},
        {"text field over the picture", 125, pictureColour(2498)},
        {"select box over the field", 135, pictureColour(2500)},
        {"button over all", 150, pictureColour(2502)},
    };
    for (const Probe& p : probes) EXPECT_EQ(rgbPixel(menu.surface, p.x, 110), p.colour) << p.what;
    // The text is drawn before the picture, so the picture covers it where they overlap.
    EXPECT_EQ(rgbPixel(menu.surface, 110, 100), pictureColour(200));
}

TEST_F(UiMenuTest, EventsReachItsWidgets) {
    UiMenu menu(BACKGROUND);
    UiButton* button = menu.addButton(recordCall, 1, 100, 100, 50, 20, 2495, "B", -1);
    UiPicture* picture = menu.addPicture(recordCall, 2, 200, 100, 2496);
    UiTextField* field = menu.addTextField(100, 200, 5, 1, 5, 2495, true);
    UiSelectBox* box = menu.addSelectBox(300, 100, 100, 100, 11, 2495);
    menu.handleMouseMotion(motionEvent(110, 110));
    EXPECT_TRUE(button->marked);
    // The top right corner of the select box, where its scroll-up button sits. The motion has to
    // reach the menu's button too, since that is how it learns that the pointer has left.
    menu.handleMouseMotion(motionEvent(395, 105));
    EXPECT_FALSE(button->marked);
    EXPECT_TRUE(box->scrollUpButton->marked);
    menu.handleMouseMotion(motionEvent(202, 102));
    menu.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 202, 102));
    EXPECT_EQ(recordedCalls, std::vector<int32_t>{2}) << "a click, and no WindowTouched";
    EXPECT_TRUE(picture->marked);
    // A press is enough to activate the field; no release is needed.
    menu.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 110, 205));
    EXPECT_TRUE(field->inputActive);
    // Keys reach the field but do not redraw the menu.
    ASSERT_TRUE(menu.render());
    // Zeroed, so that only the type and the key symbol carry a value.
    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_k;
    menu.handleKey(key);
    EXPECT_STREQ(field->text(), "k");
    EXPECT_FALSE(menu.needsRedraw);
    // (10, 10) hits no widget. The press must still reach the field, which gives up its input on a
    // press elsewhere.
    menu.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    EXPECT_FALSE(field->inputActive);
    EXPECT_TRUE(menu.needsRedraw);
}

namespace {

// Callbacks receive only a code, so the menu to change has to be reachable from here.
UiMenu* removingMenu = nullptr;

// Notes each code, and on 100 deletes whatever button is in slot 0 while the menu is still passing
// the event round.
int32_t removeFirstButton(int32_t code) {
    recordedCalls.push_back(code);
    if (code == 100) removingMenu->removeButton(removingMenu->buttons[0]);
    return 0;
}

}  // namespace

TEST_F(UiMenuTest, PictureCallbackRemovingAButtonWhileTheListIsWalked) {
    UiMenu menu(BACKGROUND);
    removingMenu = &menu;
    menu.addPicture(removeFirstButton, 100, 10, 10, 2496);
    menu.addButton(removeFirstButton, 0, 0, 0, 40, 40, 2495, nullptr, -1);
    menu.addButton(removeFirstButton, 1, 0, 0, 40, 40, 2495, nullptr, -1);
    menu.handleMouseMotion(motionEvent(12, 12));
    menu.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 12));
    EXPECT_EQ(menu.buttons[0], nullptr);
    // Picture and both buttons lie under (12, 12) and are marked. The release reaches the picture
    // first, which records 100 and removes button 0, so code 0 is missing. Button 1 keeps its slot
    // and still gets its click.
    EXPECT_EQ(recordedCalls, (std::vector<int32_t>{100, 1}));
    // A button removing itself from its own click.
    recordedCalls.clear();
    menu.addButton(removeFirstButton, 100, 0, 0, 40, 40, 2495, nullptr, -1);
    menu.handleMouseMotion(motionEvent(12, 12));
    menu.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 12));
    EXPECT_EQ(menu.buttons[0], nullptr);
    // The menu is local to this test, so the pointer must not outlive it.
    removingMenu = nullptr;
}

TEST_F(UiMenuTest, OnlyTheNewestMenuIsDrawn) {
    UiTestPictures::set(2, 4, 4, 0x00AA00);
    UiMenu* first = new UiMenu(BACKGROUND);
    ASSERT_TRUE(h.app().registerMenu(first));
    UiMenu* second = new UiMenu(2);
    ASSERT_TRUE(h.app().registerMenu(second));
    h.step();
    // (500, 300) lies in the upper left quadrant, so the first menu would show 0x102030 here;
    // green means the newer one is drawn.
    EXPECT_EQ(h.displayPixel(500, 300), 0x00AA00u);
    second->closeRequested = true;
    h.step();
    // A single frame both drops the closed menu and draws the one beneath it.
    EXPECT_EQ(h.displayPixel(500, 300), 0x102030u);
}
