// SPDX-License-Identifier: GPL-3.0-or-later
// The "Hilfe" window with the key list, opened with F1 in the editor, on the stand-in data.
#include "ScreenDrawing.h"
#include "ScreenFixture.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "data/PictureIndex.h"
#include "data/Translation.h"
#include "editor/EditorFixture.h"
#include "screens/HelpWindow.h"

using namespace screentest;

namespace {

// Opens the key list window in a running editor and checks its layout, its texts, its scrolling,
// the ways it closes and, in English, the keys it names. Each test opens a map first, then presses
// F1, then looks the window and its list up by title. Input goes in as simulated keys, clicks and
// wheel turns through the fixture's `h`, and the results are read from the live window and list
// objects. Positions of lines are relative to the list, so a screen position is the sum of window,
// list and line offsets.
class HelpWindowTest : public ScreenTest {
protected:
    void pressF1() {
        h.keyDown(SDLK_F1);
        h.keyUp(SDLK_F1);
        h.step();
    }
    // Searches by the German title and gives null once the window has closed, which the closing
    // tests rely on. It finds nothing after a switch to English, where the title is "Help".
    UiWindow* help() { return window("Hilfe"); }
    // Null when no window is open, so callers assert on the result before they use it.
    UiSelectBox* keyList() {
        UiWindow* w = help();
        return w ? w->selectBoxes[0] : nullptr;
    }
    // Clicks the lower or upper scroll zone of the list.
    void scroll(bool down) {
        // The click lands 8 pixels in from the list's right edge and 8 from its bottom or top.
        // With the 635 by 345 list at 0, 20, that is 627, 357 for down and 627, 28 for up, counted
        // from the window's corner.
        UiWindow* w = help();
        UiSelectBox* box = keyList();
        ASSERT_NE(nullptr, box);
        click(w->x + box->x + box->width - 8, w->y + box->y + (down ? box->height - 8 : 8));
    }
    // Counts up to the first empty slot, or to the capacity if none is empty; a missing list
    // counts as 0.
    int lineCount() {
        UiSelectBox* box = keyList();
        int count = 0;
        while (box && count < SELECT_BOX_CAPACITY && box->options[count]) ++count;
        return count;
    }
};

TEST_F(HelpWindowTest, ListsEveryKeyWithItsRunOfFullStops) {
    ASSERT_NE(nullptr, h.openMap());
    pressF1();
    UiWindow* w = help();
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(1024 / 2 - 320, w->x);
    EXPECT_EQ(768 / 2 - 240, w->y);
    EXPECT_EQ(640, w->width);
    EXPECT_EQ(380, w->height);
    EXPECT_EQ(2500, w->background);
    EXPECT_TRUE(w->movable && w->closable && w->minimizable && w->resizable);

    UiSelectBox* box = keyList();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(0, box->x) << "the list ignores the client offset";
    EXPECT_EQ(20, box->y);
    EXPECT_EQ(635, box->width);
    EXPECT_EQ(345, box->height);
    EXPECT_EQ(11, box->fontSize);
    EXPECT_EQ(2500, box->innerPicture) << "colour scheme 2499";

    struct Line {
        const char* label;
        int fullStops;
        const char* key;
    };
    // The texts are Latin-1 bytes. A literal is split after an escape such as \xfc where the next
    // letter is also a hex digit, as in "\xfc" "ckg", since the escape would otherwise swallow it.
    // Lines with 0 full stops and no key are notes to the line above.
    const Line lines[] = {
        {"Hilfe-Menu", 104, "F1"},
        {"Fenster/Vollbild", 95, "F2"},
        {"Zoom in/normal/out (experimentell)", 64, "F5/F6/F7"},
        {"Zoom in/out", 98, "Mausrad"},
        {"Scrollen", 108, "Pfeiltasten"},
        {"Cursorgr\xf6sse 1-9 (von 11)", 81, "1-9"},
        {"Cursor vergr\xf6ssern/verkleinern", 66, "+/-"},
        {"Scheren-Modus", 96, "Strg"},
        {"Modus umkehren", 94, "Shift"},
        {"(bspw. H\xf6he senken, Spieler entfernen, Ressourcen senken)", 0, ""},
        {"Planiermodus", 100, "Alt"},
        {"Maximal-H\xf6he senken/standard/erh\xf6hen", 54, "Einf/Pos1/BildAuf"},
        {"(\xfc" "ber dies kann dann nicht erh\xf6ht werden)", 0, ""},
        {"Minimal-H\xf6he senken/standard/erh\xf6hen", 55, "Entf/Ende/BildAb"},
        {"(unter dies kann dann nicht gesenkt werden)", 0, ""},
        {"R\xfc" "ckg\xe4ngig", 103, "Q"},
        {"Wiederherstellen", 95, "A"},
        {"Bauhilfe an/aus", 96, "Leertaste"},
        {"Schloss-Modus", 98, "B"},
        {"(das umliegende Gel\xe4nde wird so geebnet,", 0, ""},
        {" dass ein grosses Haus gebaut werden kann)", 0, ""},
        {"Hafen-Modus", 101, "H"},
        {"(das umliegende Gel\xe4nde wird so ver\xe4ndert,", 0, ""},
        {" dass ein Hafen gebaut werden kann)", 0, ""},
        {"Map \"on-the-fly\" konvertieren (Gr\xfcn-/Winter-/\xd6" "dland)", 33, "G/W/O"},
        {"Neue/Originale Schattierung (experimentell)", 49, "P"},
        {"Horizontale Bewegung sperren/entsperren", 51, "F9"},
        {"Vertikale Bewegung sperren/entsperren", 54, "F10"},
        {"R\xe4nder an-/abschalten", 84, "F11"},
        {"Mirror X-Axis", 97, "X"},
        {"Mirror Y-Axis", 97, "Z"},
    };
    const int expectedCount = int(sizeof lines / sizeof lines[0]);
    // Must hold before the loop, which indexes the list's options by this count.
    ASSERT_EQ(expectedCount, lineCount());
    for (int i = 0; i < expectedCount; ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const UiFont* option = box->options[i];
        const std::string expected =
            std::string(lines[i].label) + std::string(size_t(lines[i].fullStops), '.') + lines[i].key + "\n";
        EXPECT_EQ(expected, option->text);
        EXPECT_EQ(10, option->x);
        // The first line's top is at 10 and the last, index 30, at 10 + 14 * 30 = 430.
        EXPECT_EQ(10 + 14 * i, option->y) << "one line height apart";
        EXPECT_EQ(nullptr, option->callback) << "the lines are plain text";
        EXPECT_EQ(28, option->height) << "the trailing newline makes each line two lines high";
    }
}

TEST_F(HelpWindowTest, LowerScrollZoneStopsWithTheLastLineInsideTheBox) {
    ASSERT_NE(nullptr, h.openMap());
    pressF1();
    UiSelectBox* box = keyList();
    ASSERT_NE(nullptr, box);
    // Guards the fixed index 30 below; a line added to the list changes this number and the
    // positions derived from it.
    ASSERT_EQ(31, lineCount());
    UiFont* first = box->options[0];
    UiFont* last = box->options[30];
    ASSERT_EQ(10 + 30 * 14, last->y);

    // 430 down to 330, ten pixels a click: the first top at or above 335 ends it.
    for (int clicks = 1; clicks <= 12; ++clicks) {
        scroll(true);
        // Ten clicks take the last line from 430 to 330. At 340 it is still below the limit of
        // 335, so one more full step is made; clicks 11 and 12 then change nothing.
        const int expectedLast = std::max(10 + 30 * 14 - 10 * clicks, 330);
        ASSERT_EQ(expectedLast, last->y) << "after " << clicks << " clicks";
        ASSERT_EQ(expectedLast - 30 * 14, first->y) << "after " << clicks << " clicks";
    }
    EXPECT_LE(last->y, box->height - 10);

    // The upper zone brings the list back to its first line at 10 and no further.
    for (int clicks = 0; clicks < 12; ++clicks) scroll(false);
    // Ten upward clicks undo the way down; the other two show that the list stops there.
    EXPECT_EQ(10, first->y);
    EXPECT_EQ(10 + 30 * 14, last->y);
}

TEST_F(HelpWindowTest, TheWheelScrollsTheListAsFarAsTheScrollZones) {
    MapEditorView* map = h.openMap();
    ASSERT_NE(nullptr, map);
    pressF1();
    UiWindow* w = help();
    UiSelectBox* box = keyList();
    ASSERT_NE(nullptr, box);
    UiFont* first = box->options[0];
    UiFont* last = box->options[30];
    // A copy from before the first wheel turn, compared at the end to show that no turn edited the
    // map behind the window.
    const MapData before = *map->map;
    const int overX = w->x + box->x + 300, overY = w->y + box->y + 150;
    // SDL 1.2 reports a wheel turn as a press of a mouse button, hence the click. The pointer is
    // moved over the list first.
    auto turn = [&](uint8_t button) {
        h.mouseMotion(overX, overY);
        h.click(button, overX, overY);
        h.step();
    };

    // Three lines a turn; the last line's top stops at 335, as with the lower scroll zone.
    const struct {
        uint8_t button;
        int lastTop;
    } turns[] = {{SDL_BUTTON_WHEELUP, 430},        {SDL_BUTTON_WHEELDOWN, 430 - 42}, {SDL_BUTTON_WHEELDOWN, 430 - 84},
                 {SDL_BUTTON_WHEELDOWN, 335},      {SDL_BUTTON_WHEELDOWN, 335},      {SDL_BUTTON_WHEELUP, 335 + 42},
                 {SDL_BUTTON_WHEELUP, 335 + 84},   {SDL_BUTTON_WHEELUP, 430}};
    // A turn moves 3 * 14 = 42 pixels but is cut at the limits: from 346 a full turn would reach
    // 304 and stops at 335, from 419 upwards it would reach 461 and stops at 430. The scroll
    // zone's whole steps end at 330 instead.
    for (const auto& t : turns) {
        turn(t.button);
        ASSERT_EQ(t.lastTop, last->y);
        ASSERT_EQ(t.lastTop - 30 * 14, first->y);
    }
    // The table leaves the list at its top; three turns give 388, 346 and 335, so the last line is
    // in view for the drawing check.
    for (int k = 0; k < 3; ++k) turn(SDL_BUTTON_WHEELDOWN);
    h.mouseMotion(1023, 767);  // the pointer out of the way
    h.step();
    expectTextShown(h, last->surface, w->x + box->x + last->x, w->y + box->y + last->y, "the last line");
    EXPECT_FALSE(map->toolHeld) << "the wheel reached the map";
    EXPECT_TRUE(editortest::sameVertices(before, *map->map)) << "the map changed";
}

TEST_F(HelpWindowTest, F1TwiceShowsOneWindowAndARightClickClosesIt) {
    ASSERT_NE(nullptr, h.openMap());
    pressF1();
    pressF1();
    EXPECT_EQ(1, windowsTitled("Hilfe"));
    EXPECT_EQ(1, app().windowCount);

    // Looked up only after the second F1, so the pointer belongs to the window that is open now.
    UiWindow* w = help();
    ASSERT_NE(nullptr, w);
    // This point lies on the list, which spans 20 to 365 down the window, so a right click there
    // closes the window too.
    rightClick(w->x + 100, w->y + 200);
    EXPECT_EQ(nullptr, help());
    EXPECT_EQ(0, app().windowCount);

    pressF1();
    EXPECT_EQ(1, windowsTitled("Hilfe")) << "it opens again after closing";
}

TEST_F(HelpWindowTest, ClosesOnItsCloseBoxAndOnCloseFromElsewhere) {
    ASSERT_NE(nullptr, h.openMap());
    struct Closing {
        const char* how;
        bool closeBox;
        int32_t code;
    };
    const Closing ways[] = {{"close box", true, 0}, {"Close", false, Close}, {"-6", false, -6}};
    // Every way starts from a freshly opened window, because the one before has closed it.
    for (const Closing& way : ways) {
        SCOPED_TRACE(way.how);
        pressF1();
        UiWindow* w = help();
        ASSERT_NE(nullptr, w);
        if (way.closeBox) {
            clickCloseBox(w);
        } else {
            helpWindow(way.code);
            h.step();
        }
        EXPECT_EQ(nullptr, help());
        EXPECT_EQ(0, app().windowCount);
    }
    // No window is open at this point, so a code that opened one would raise the count from 0.
    helpWindow(1234);
    helpWindow(WindowTouched);
    EXPECT_EQ(0, app().windowCount) << "other codes open nothing";
}

TEST_F(HelpWindowTest, FirstAndLastVisibleLinesAreDrawnInTheBox) {
    ASSERT_NE(nullptr, h.openMap());
    pressF1();
    UiWindow* w = help();
    UiSelectBox* box = keyList();
    ASSERT_NE(nullptr, box);
    h.mouseMotion(1023, 767);  // the pointer out of the way
    h.step();
    // Lines 0 to 23 begin inside the 345-pixel box; the rest wait for scrolling.
    for (int i : {0, 23}) {
        const UiFont* option = box->options[i];
        expectTextShown(h, option->surface, w->x + box->x + option->x, w->y + box->y + option->y,
                        "line " + std::to_string(i + 1));
    }
    saveDisplayIfAsked(app().display, "devscreens-help");
}

// The English list names the keys an English keyboard labels: each mirror line's letter,
// pressed, mirrors the map (the German list keeps the German keyboard's letters).
TEST_F(HelpWindowTest, InEnglishTheMirrorLinesNameTheKeysThatMirror) {
    MapEditorView* v = h.openMap();
    ASSERT_NE(nullptr, v);
    // Comes before F1 because the window's title and lines are expected in English when it opens.
    startTranslation(Language::English);
    if (std::strcmp(_("Karte laden"), "Load map") != 0) GTEST_SKIP() << "English cannot be shown here";
    editortest::setHeight(*v, 3, 5, 30);  // no mirror leaves this map as it is
    pressF1();
    UiWindow* w = window("Help");
    ASSERT_NE(nullptr, w);
    UiSelectBox* box = w->selectBoxes[0];
    std::vector<std::pair<std::string, char>> keys;  // the line's label, its key
    for (const char* label : {"Mirror X-Axis", "Mirror Y-Axis"})
        for (int k = 0; k < box->lineCount; ++k) {
            std::string line = box->options[k]->text;
            while (!line.empty() && line.back() == '\n') line.pop_back();
            // With the newlines stripped, the line's last character is the key it names: "Mirror
            // X-Axis", its full stops and "X" give 'X'.
            if (line.compare(0, std::strlen(label), label) == 0 && !line.empty()) keys.emplace_back(label, line.back());
        }
    // One line for each label; a missing or doubled line fails here.
    ASSERT_EQ(2u, keys.size());
    helpWindow(Close);  // the map takes no keys while a window is open
    h.step();
    auto heights = [v] {
        std::vector<uint8_t> all;
        for (int y = 0; y < v->map->height; ++y)
            for (int x = 0; x < v->map->width; ++x) all.push_back(v->map->at(x, y).h);
        return all;
    };
    for (const auto& [label, letter] : keys) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(std::isupper(uint8_t(letter))) << letter;
        // Taken anew for each key, since the first mirroring has already changed the map.
        const std::vector<uint8_t> before = heights();
        // SDL numbers the letter keys in alphabetical order, so 'X' - 'A' = 23 gives SDLK_x. The
        // check for an upper-case letter above keeps the sum within a to z.
        const SDLKey key = SDLKey(SDLK_a + (letter - 'A'));
        h.keyDown(key);
        h.keyUp(key);
        h.step();
        EXPECT_TRUE(before != heights()) << "the key " << letter << " the list names mirrors the map";
    }
}

}  // namespace
