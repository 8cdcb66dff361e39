// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "render/Seam.h"
#include "render/VertexGeometry.h"
#include "support/AppHarness.h"
#include "ui/UiButton.h"
#include "ui/UiFont.h"
#include "ui/UiMenu.h"
#include "ui/UiSelectBox.h"
#include "ui/UiTextField.h"
#include "ui/UiWindow.h"

namespace {

// A press and a release at container positions.
void click(UiSelectBox& box, UiPosition down, UiPosition up) {
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), down);
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), up);
}

int count(const UiSelectBox& box) {
    int n = 0;
    while (n < SELECT_BOX_CAPACITY && box.options[n]) ++n;
    return n;
}

class UiSelectBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiSelectBox::scrollUpPressed = false;
        UiSelectBox::scrollDownPressed = false;
        recordedCalls.clear();
    }
    UiTestPictures pictures;
};

// A box at (50, 30) in its container, 200 x 110, with 48 lines of size 11.
constexpr uint16_t BX = 50, BY = 30, BW = 200, BH = 110;
const UiPosition UP_ZONE{BX + BW - 5, BY + 5};
const UiPosition DOWN_ZONE{BX + BW - 5, BY + BH - 5};
const UiPosition MIDDLE{BX + 100, BY + 60};

void fill(UiSelectBox& box, int lines) {
    static const char* const text = "Zeile";
    for (int i = 0; i < lines; ++i) box.addOption(text, nullptr, i);
}

}  // namespace

TEST_F(UiSelectBoxTest, LinesAndScrollButtons) {
    UiSelectBox box(BX, BY, BW, BH, 11, 2495);
    EXPECT_EQ(box.nextOptionY, 10);
    EXPECT_EQ(box.addOption("a", recordCall, 4), 14);
    EXPECT_EQ(box.addOption("b", nullptr, 5), 14);
    EXPECT_EQ(box.nextOptionY, 38);
    EXPECT_EQ(box.options[1]->x, 10);
    EXPECT_EQ(box.options[1]->y, 24);
    EXPECT_EQ(box.options[1]->colour, 5);
    EXPECT_EQ(box.options[0]->callback, recordCall);
    EXPECT_EQ(box.options[0]->clickParam, 4);
    UiSelectBox odd(0, 0, 100, 100, 13, 2495);
    EXPECT_EQ(odd.addOption("a", nullptr, 0), 10) << "size 13 lines are size 9";

    struct ButtonCase {
        const UiButton* button;
        int x, y, picture;
    };
    const ButtonCase buttons[] = {{box.scrollUpButton, BW - 21, 0, 2517},
                                  {box.scrollDownButton, BW - 21, BH - 21, 2518}};
    for (const ButtonCase& c : buttons) {
        EXPECT_EQ(c.button->x, c.x);
        EXPECT_EQ(c.button->y, c.y);
        EXPECT_EQ(c.button->width, 20);
        EXPECT_EQ(c.button->height, 20);
        EXPECT_EQ(c.button->picture, c.picture);
        EXPECT_EQ(c.button->innerPicture, 2496);
        EXPECT_EQ(c.button->callback, nullptr);
    }

    ASSERT_TRUE(box.render());
    EXPECT_EQ(rgbPixel(box.surface, 0, 0), pictureColour(2496)) << "inner texture, no bevel";
    EXPECT_EQ(rgbPixel(box.surface, 10, 10), pictureColour(glyphIndex(11, 5, 'a')));
    EXPECT_EQ(rgbPixel(box.surface, 10, 24), pictureColour(glyphIndex(11, 5, 'b')));
    // Scroll buttons with their centred pictures.
    EXPECT_EQ(rgbPixel(box.surface, BW - 21 + 10, 10), pictureColour(2517));
    EXPECT_EQ(rgbPixel(box.surface, BW - 21 + 10, BH - 21 + 10), pictureColour(2518));

    UiSelectBox black(0, 0, 60, 40, 11, -1);
    black.addOption("a", nullptr, 0);
    ASSERT_TRUE(black.render());
    EXPECT_EQ(rgbPixel(black.surface, 0, 0), 0u);
    EXPECT_EQ(rgbPixel(black.surface, 5, 30), 0u);
    EXPECT_EQ(rgbPixel(black.surface, 10, 10), pictureColour(glyphIndex(11, 5, 'a')));
}

TEST_F(UiSelectBoxTest, ScrollsByTenWithinItsLimits) {
    UiSelectBox box(BX, BY, BW, BH, 11, 2495);
    fill(box, 48);
    ASSERT_EQ(box.options[47]->y, 10 + 47 * 14);
    // Down: until the last line's top is at or above 100.
    int clicks = 0;
    while (box.options[47]->y > BH - 10 && clicks < 200) {
        const int before = box.options[47]->y;
        click(box, DOWN_ZONE, DOWN_ZONE);
        ASSERT_EQ(box.options[47]->y, before - 10) << "click " << clicks;
        ++clicks;
    }
    EXPECT_EQ(clicks, 57);
    EXPECT_EQ(box.options[47]->y, 98);
    EXPECT_EQ(box.options[0]->y, 10 - 570);
    click(box, DOWN_ZONE, DOWN_ZONE);
    EXPECT_EQ(box.options[47]->y, 98) << "no further down";
    // Up: until the first line is back at 10.
    for (int i = 0; i < 57; ++i) click(box, UP_ZONE, UP_ZONE);
    EXPECT_EQ(box.options[0]->y, 10);
    click(box, UP_ZONE, UP_ZONE);
    EXPECT_EQ(box.options[0]->y, 10) << "no further up";
    // A short list does not scroll at all.
    UiSelectBox shortBox(BX, BY, BW, BH, 11, 2495);
    fill(shortBox, 3);
    click(shortBox, DOWN_ZONE, DOWN_ZONE);
    click(shortBox, UP_ZONE, UP_ZONE);
    EXPECT_EQ(shortBox.options[0]->y, 10);
}

TEST_F(UiSelectBoxTest, ScrollZonesUseSharedFlags) {
    UiSelectBox box(BX, BY, BW, BH, 11, 2495);
    fill(box, 48);
    for (int i = 0; i < 5; ++i) click(box, DOWN_ZONE, DOWN_ZONE);
    ASSERT_EQ(box.options[0]->y, -40);

    struct Step {
        const char* what;
        Uint8 type;
        UiPosition at;
        bool upFlag, downFlag;
        int firstY;
    };
    const Step steps[] = {
        {"press up zone", SDL_MOUSEBUTTONDOWN, UP_ZONE, true, false, -40},
        {"release in the middle", SDL_MOUSEBUTTONUP, MIDDLE, false, false, -40},
        {"release in the up zone", SDL_MOUSEBUTTONUP, UP_ZONE, false, false, -40},
        {"press up zone", SDL_MOUSEBUTTONDOWN, UP_ZONE, true, false, -40},
        {"release outside the box", SDL_MOUSEBUTTONUP, {5, 5}, false, false, -40},
        {"press down zone", SDL_MOUSEBUTTONDOWN, DOWN_ZONE, false, true, -40},
        {"release in the up zone", SDL_MOUSEBUTTONUP, UP_ZONE, false, false, -40},
        // The strip is the 19 pixels right of x + width - 20; its left column does not count.
        {"press at the strip's edge", SDL_MOUSEBUTTONDOWN, {BX + BW - 20, BY + 5}, false, false, -40},
        {"press outside the box", SDL_MOUSEBUTTONDOWN, {BX + BW + 5, BY + 5}, false, false, -40},
        {"press up zone", SDL_MOUSEBUTTONDOWN, UP_ZONE, true, false, -40},
        {"release in the up zone", SDL_MOUSEBUTTONUP, UP_ZONE, false, false, -30},
    };
    for (const Step& step : steps) {
        box.handleMouseButton(buttonEvent(step.type, SDL_BUTTON_LEFT), step.at);
        EXPECT_EQ(UiSelectBox::scrollUpPressed, step.upFlag) << step.what;
        EXPECT_EQ(UiSelectBox::scrollDownPressed, step.downFlag) << step.what;
        EXPECT_EQ(box.options[0]->y, step.firstY) << step.what;
    }

    // The flags belong to no box: a press in one box's up zone scrolls another on release.
    UiSelectBox other(300, 30, BW, BH, 11, 2495);
    fill(other, 48);
    click(other, {300 + BW - 5, BY + BH - 5}, {300 + BW - 5, BY + BH - 5});
    ASSERT_EQ(other.options[0]->y, 0);
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), UP_ZONE);
    other.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), {300 + BW - 5, BY + 5});
    EXPECT_EQ(other.options[0]->y, 10);
}

TEST_F(UiSelectBoxTest, OptionPressAndRelease) {
    UiSelectBox box(BX, BY, BW, BH, 11, 2495);
    box.addOption("plain", nullptr, 1);
    box.addOption("chosen", recordCall, 2);
    box.addOption("other", recordCall, 3);
    const UiPosition onPlain{BX + 11, BY + 11}, onChosen{BX + 11, BY + 25};

    click(box, onPlain, onPlain);
    EXPECT_EQ(box.options[0]->colour, 5);
    EXPECT_TRUE(recordedCalls.empty());

    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), onChosen);
    EXPECT_EQ(box.options[1]->colour, 2) << "pressed look";
    EXPECT_EQ(box.options[2]->colour, 5);
    ASSERT_TRUE(box.render());
    EXPECT_EQ(rgbPixel(box.surface, 10, 24), pictureColour(glyphIndex(11, 2, 'c')));
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), onChosen);
    EXPECT_EQ(recordedCalls, std::vector<int32_t>{2});
    EXPECT_EQ(box.options[1]->colour, 2) << "stays pressed";

    // Pressed, then released beside it in the box: nothing is reported, the look stays.
    recordedCalls.clear();
    const UiPosition onOther{BX + 11, BY + 39};
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), onOther);
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), {BX + 150, BY + 39});
    EXPECT_TRUE(recordedCalls.empty());
    EXPECT_EQ(box.options[2]->colour, 2);
    // A right click does nothing to a line; a release outside the box reaches no line.
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), onChosen);
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), onChosen);
    EXPECT_TRUE(recordedCalls.empty());
}

TEST_F(UiSelectBoxTest, MotionMarksOnlyTheScrollButtons) {
    UiSelectBox box(BX, BY, BW, BH, 11, 2495);
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    box.needsRedraw = false;
    box.handleMouseMotion(motion, UP_ZONE);
    EXPECT_TRUE(box.scrollUpButton->marked);
    EXPECT_FALSE(box.scrollDownButton->marked);
    EXPECT_TRUE(box.needsRedraw);
    // Left of and above the box wraps to positions far away, which mark nothing.
    box.handleMouseMotion(motion, {0, 0});
    EXPECT_FALSE(box.scrollUpButton->marked);
    EXPECT_EQ(count(box), 0);
}

TEST_F(UiSelectBoxTest, FullListAddsNothing) {
    UiSelectBox box(0, 0, 100, 100, 9, 2495);
    fill(box, SELECT_BOX_CAPACITY);
    EXPECT_EQ(count(box), SELECT_BOX_CAPACITY);
    const int16_t next = box.nextOptionY;
    EXPECT_EQ(box.addOption("more", nullptr, 0), 0);
    EXPECT_EQ(box.nextOptionY, next);
    // Lines far outside the surface are clipped by the blit.
    EXPECT_TRUE(box.render());
}

namespace {

void turnWheel(UiSelectBox& box, uint8_t button, UiPosition at = MIDDLE, Uint8 type = SDL_MOUSEBUTTONDOWN) {
    box.handleMouseWheel(buttonEvent(type, button), at);
}

// Box coordinates' row `row` of the list, well right of its text: a chooser's lines are hit
// anywhere in their row.
UiPosition rowPosition(int row) { return {BX + 150, static_cast<uint16_t>(BY + 10 + 14 * row + 5)}; }

// The fake clock of the seam for the tests that need time, without an application.
class FakeClock {
public:
    FakeClock() { seam::installFake(0); }
    ~FakeClock() { seam::removeFake(); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;
};

int linesWithSurface(const UiSelectBox& box) {
    int n = 0;
    for (int i = 0; i < box.lineCount; ++i) n += box.options[i]->surface != nullptr;
    return n;
}

}  // namespace

TEST_F(UiSelectBoxTest, WheelScrollsThreeLinesUpToTheScrollButtonsLimits) {
    UiSelectBox box(BX, BY, BW, BH, 11, 2495);
    fill(box, 48);
    const UiFont* first = box.options[0];
    const UiFont* last = box.options[47];

    // Things that are no wheel turn over the box leave the list where it is.
    turnWheel(box, SDL_BUTTON_WHEELUP);
    EXPECT_EQ(first->y, 10) << "no further up than the start";
    turnWheel(box, SDL_BUTTON_WHEELDOWN, MIDDLE, SDL_MOUSEBUTTONUP);
    EXPECT_EQ(first->y, 10) << "the wheel's release";
    for (UiPosition outside : {UiPosition{BX - 1, BY + 50}, UiPosition{BX + 50, BY + BH}, UiPosition{BX + BW, BY + 5}}) {
        turnWheel(box, SDL_BUTTON_WHEELDOWN, outside);
        EXPECT_EQ(first->y, 10) << "outside, at " << outside.x << ", " << outside.y;
    }

    // Down by 42 (three lines of 14) a turn, the last one short: the last line's top stops at
    // the bottom margin, 100, where the lower scroll button stops too.
    std::vector<int> firstTops;
    for (int turns = 0; turns < 20; ++turns) {
        turnWheel(box, SDL_BUTTON_WHEELDOWN, turns % 2 ? MIDDLE : DOWN_ZONE);
        firstTops.push_back(first->y);
    }
    for (int t = 0; t < 13; ++t) ASSERT_EQ(firstTops[size_t(t)], 10 - 42 * (t + 1)) << "turn " << t + 1;
    for (int t = 13; t < 20; ++t) ASSERT_EQ(firstTops[size_t(t)], 10 - 568) << "turn " << t + 1;
    EXPECT_EQ(last->y, BH - 10);
    EXPECT_EQ(box.options[20]->y, 10 + 20 * 14 - 568) << "every line moves";
    EXPECT_EQ(box.nextOptionY, 10 + 48 * 14 - 568) << "a line added now goes below the last";
    click(box, DOWN_ZONE, DOWN_ZONE);
    EXPECT_EQ(last->y, BH - 10) << "the scroll button goes no further";
    EXPECT_FALSE(UiSelectBox::scrollUpPressed || UiSelectBox::scrollDownPressed);

    // Up again: the last turn stops at the start.
    for (int t = 0; t < 13; ++t) turnWheel(box, SDL_BUTTON_WHEELUP, UP_ZONE);
    EXPECT_EQ(first->y, 10 - 568 + 13 * 42);
    turnWheel(box, SDL_BUTTON_WHEELUP);
    EXPECT_EQ(first->y, 10);
    EXPECT_EQ(box.scrollOffset, 0);

    // A list that fits does not move.
    UiSelectBox shortBox(BX, BY, BW, BH, 11, 2495);
    fill(shortBox, 7);
    turnWheel(shortBox, SDL_BUTTON_WHEELDOWN);
    EXPECT_EQ(shortBox.options[0]->y, 10);
}

TEST_F(UiSelectBoxTest, WheelStepIsThreeLinesOfTheBoxFont) {
    const struct {
        int32_t fontSize;
        int step;
    } cases[] = {{9, 30}, {11, 42}, {14, 54}, {12, 30}};
    for (const auto& c : cases) {
        UiSelectBox box(BX, BY, BW, BH, c.fontSize, 2495);
        fill(box, 48);
        turnWheel(box, SDL_BUTTON_WHEELDOWN);
        EXPECT_EQ(box.options[0]->y, 10 - c.step) << "size " << c.fontSize;
    }
}

TEST_F(UiSelectBoxTest, ScrollButtonsAfterTheWheelKeepTheirLimits) {
    UiSelectBox box(BX, BY, BW, BH, 11, 2495);
    fill(box, 48);
    turnWheel(box, SDL_BUTTON_WHEELDOWN);
    ASSERT_EQ(box.options[0]->y, -32);
    // Ten a click, the last one short: the first line never goes below its start.
    const int expected[] = {-22, -12, -2, 8, 10, 10};
    for (int tops : expected) {
        click(box, UP_ZONE, UP_ZONE);
        EXPECT_EQ(box.options[0]->y, tops);
    }
    click(box, DOWN_ZONE, DOWN_ZONE);
    EXPECT_EQ(box.options[0]->y, 0) << "from the start the lower button goes ten again";
}

TEST_F(UiSelectBoxTest, WheelPressesNoLine) {
    UiSelectBox box(BX, BY, BW, BH, 11, 2495);
    box.keepsSelection = true;
    for (int i = 0; i < 12; ++i) box.addLine("Karte", recordCall, i);
    UiSelectBox options(BX, BY, BW, BH, 11, 2495);
    for (int i = 0; i < 12; ++i) options.addOption("Karte", recordCall, i);
    for (UiSelectBox* b : {&box, &options}) {
        const UiPosition onLine = {BX + 11, BY + 12};
        for (uint8_t button : {SDL_BUTTON_WHEELDOWN, SDL_BUTTON_WHEELUP}) {
            turnWheel(*b, button, onLine);
            turnWheel(*b, button, onLine, SDL_MOUSEBUTTONUP);
            // The routing hands a wheel to the button handler nowhere, but even there it is no click.
            b->handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, button), onLine);
            b->handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, button), onLine);
        }
        EXPECT_TRUE(recordedCalls.empty());
        EXPECT_EQ(b->selectedLine, -1);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(b->options[i]->colour, 5) << "line " << i;
    }
}

TEST_F(UiSelectBoxTest, ChooserSelectsOneLineAtATime) {
    UiSelectBox box(BX, BY, BW, BH, 11, 2495);
    box.keepsSelection = true;
    box.selectedColour = 4;  // apart from the pressed look, 2
    box.addLine("Alpha", recordCall, 1);
    box.addLine("Beta", recordCall, 2);
    box.addLine("Text", nullptr, 3);
    box.addLine("Defekt", recordCall, 4, true);
    box.addOption("Option", recordCall, 5);  // a line held by pointer chooses alike
    EXPECT_EQ(box.options[3]->callback, nullptr) << "a greyed line takes no callback";

    struct Step {
        const char* what;
        UiPosition down, up;
        std::vector<int32_t> calls;
        int selected;
        int colours[5];
    };
    const UiPosition outside{5, 5};
    const UiPosition upZoneOnFirstRow{BX + BW - 5, BY + 15};
    const Step steps[] = {
        {"click Alpha", rowPosition(0), rowPosition(0), {1}, 0, {4, 5, 5, 6, 5}},
        {"click Beta", rowPosition(1), rowPosition(1), {2}, 1, {5, 4, 5, 6, 5}},
        {"click the plain line", rowPosition(2), rowPosition(2), {}, 1, {5, 4, 5, 6, 5}},
        {"click the greyed line", rowPosition(3), rowPosition(3), {}, 1, {5, 4, 5, 6, 5}},
        {"Alpha pressed, released on Beta", rowPosition(0), rowPosition(1), {}, 1, {5, 4, 5, 6, 5}},
        {"Alpha pressed, released outside", rowPosition(0), outside, {}, 1, {5, 4, 5, 6, 5}},
        {"Beta again", rowPosition(1), rowPosition(1), {2}, 1, {5, 4, 5, 6, 5}},
        {"below the last line", {BX + 50, BY + 100}, {BX + 50, BY + 100}, {}, 1, {5, 4, 5, 6, 5}},
        {"the scroll zone over Alpha", upZoneOnFirstRow, upZoneOnFirstRow, {}, 1, {5, 4, 5, 6, 5}},
        {"left of the text", {BX + 2, BY + 70}, {BX + 2, BY + 70}, {5}, 4, {5, 5, 5, 6, 4}},
    };
    for (const Step& step : steps) {
        recordedCalls.clear();
        box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), step.down);
        box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), step.up);
        EXPECT_EQ(recordedCalls, step.calls) << step.what;
        EXPECT_EQ(box.selectedLine, step.selected) << step.what;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(box.options[i]->colour, step.colours[i]) << step.what << ", line " << i;
    }

    // While pressed, a line has the pressed look; the drawn box shows each line's colour.
    box.selectLine(1);
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), rowPosition(0));
    ASSERT_TRUE(box.render());
    const struct {
        int row;
        int32_t colour;
        uint8_t first;
    } looks[] = {{0, 2, 'A'}, {1, 4, 'B'}, {2, 5, 'T'}, {3, 6, 'D'}, {4, 5, 'O'}};
    for (const auto& look : looks) {
        EXPECT_EQ(rgbPixel(box.surface, 10, 10 + 14 * look.row), pictureColour(glyphIndex(11, look.colour, look.first)))
            << "row " << look.row;
    }
    recordedCalls.clear();
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), rowPosition(0));
    EXPECT_EQ(recordedCalls, std::vector<int32_t>{1});

    // Chosen by the screen: no report; a line that cannot be chosen leaves none chosen.
    recordedCalls.clear();
    const struct {
        int32_t index;
        int selected;
    } chosen[] = {{1, 1}, {2, -1}, {0, 0}, {3, -1}, {4, 4}, {5, -1}, {-1, -1}};
    for (const auto& c : chosen) {
        box.selectLine(c.index);
        EXPECT_EQ(box.selectedLine, c.selected) << "selectLine(" << c.index << ")";
        for (int i = 0; i < 5; ++i) {
            if (i == 2 || i == 3) continue;
            EXPECT_EQ(box.options[i]->colour, i == c.selected ? 4 : 5) << "selectLine(" << c.index << "), line " << i;
        }
    }
    EXPECT_TRUE(recordedCalls.empty());
}

TEST_F(UiSelectBoxTest, DoubleClickIsTwoPressesOnOneLineWithinTheInterval) {
    struct Click {
        int row;
        uint32_t atMs;  // when the press comes
        int releaseRow;
    };
    struct Case {
        const char* what;
        int32_t doubleClickParam;
        std::vector<Click> clicks;
        std::vector<int32_t> calls;
    };
    const Case cases[] = {
        {"double click", 90, {{0, 1000, 0}, {0, 1200, 0}}, {1, 90}},
        {"at the interval's end", 90, {{0, 1000, 0}, {0, 1500, 0}}, {1, 90}},
        {"too slow", 90, {{0, 1000, 0}, {0, 1501, 0}}, {1, 1}},
        {"two lines", 90, {{0, 1000, 0}, {1, 1100, 1}}, {1, 2}},
        {"back to the first line", 90, {{0, 1000, 0}, {1, 1100, 1}, {0, 1200, 0}}, {1, 2, 1}},
        {"a third click starts afresh", 90, {{0, 1000, 0}, {0, 1100, 0}, {0, 1200, 0}}, {1, 90, 1}},
        {"four quick clicks", 90, {{0, 1000, 0}, {0, 1100, 0}, {0, 1200, 0}, {0, 1300, 0}}, {1, 90, 1, 90}},
        {"the first released beside the line", 90, {{0, 1000, 1}, {0, 1100, 0}}, {1}},
        {"the second released beside the line", 90, {{0, 1000, 0}, {0, 1100, 1}, {0, 1200, 0}}, {1, 1}},
        {"no double-click parameter", -1, {{0, 1000, 0}, {0, 1100, 0}}, {1, 1}},
        {"on a greyed line", 90, {{2, 1000, 2}, {2, 1100, 2}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FakeClock clock;
        recordedCalls.clear();
        UiSelectBox box(BX, BY, BW, BH, 11, 2495);
        box.keepsSelection = true;
        box.doubleClickParam = c.doubleClickParam;
        box.addLine("Alpha", recordCall, 1);
        box.addLine("Beta", recordCall, 2);
        box.addLine("Defekt", recordCall, 3, true);
        for (const Click& k : c.clicks) {
            seam::setTicks(k.atMs);
            box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), rowPosition(k.row));
            seam::advanceTicks(40);
            box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), rowPosition(k.releaseRow));
        }
        EXPECT_EQ(recordedCalls, c.calls);
    }
}

TEST_F(UiSelectBoxTest, ClearFreesTheLinesAndFillsAgainFromTheTop) {
    const FakeClock clock;
    UiSelectBox box(BX, BY, BW, BH, 11, 2495);
    box.keepsSelection = true;
    box.doubleClickParam = 90;
    static const char* const zeile = "Zeile";
    for (int i = 0; i < 30; ++i) box.addOption(zeile, recordCall, i);
    for (int i = 0; i < 30; ++i) box.addLine("Kopie", recordCall, 100 + i);
    turnWheel(box, SDL_BUTTON_WHEELDOWN);
    click(box, rowPosition(0), rowPosition(0));
    ASSERT_EQ(box.selectedLine, 3);

    box.clear();
    EXPECT_EQ(box.lineCount, 0);
    EXPECT_EQ(count(box), 0);
    EXPECT_EQ(box.nextOptionY, 10);
    EXPECT_EQ(box.scrollOffset, 0);
    EXPECT_EQ(box.selectedLine, -1);
    ASSERT_TRUE(box.render());
    EXPECT_EQ(rgbPixel(box.surface, 10, 10), pictureColour(2496)) << "an empty box";

    EXPECT_EQ(box.addLine("neu", recordCall, 7), 14);
    box.addOption(zeile, recordCall, 8);
    EXPECT_EQ(box.options[0]->y, 10);
    EXPECT_EQ(box.options[1]->y, 24);
    ASSERT_TRUE(box.render());
    EXPECT_EQ(rgbPixel(box.surface, 10, 10), pictureColour(glyphIndex(11, 5, 'n')));
    EXPECT_EQ(rgbPixel(box.surface, 10, 24), pictureColour(glyphIndex(11, 5, 'Z')));
    EXPECT_EQ(rgbPixel(box.surface, 10, 38), pictureColour(2496)) << "nothing left of the old lines";
    turnWheel(box, SDL_BUTTON_WHEELDOWN);
    EXPECT_EQ(box.options[0]->y, 10) << "the short list does not scroll";

    // A click straight after the clear is a first click: the old list's click is forgotten.
    recordedCalls.clear();
    click(box, rowPosition(0), rowPosition(0));
    click(box, rowPosition(0), rowPosition(0));
    EXPECT_EQ(recordedCalls, (std::vector<int32_t>{7, 90}));
}

namespace {

UiSelectBox* refilledBox = nullptr;
int32_t refill(int32_t code) {
    recordedCalls.push_back(code);
    refilledBox->clear();
    for (int i = 0; i < 3; ++i) refilledBox->addLine("neu", recordCall, 50 + i);
    return 0;
}

}  // namespace

TEST_F(UiSelectBoxTest, ALineMayEmptyAndRefillItsBoxFromItsCallback) {
    for (bool chooser : {false, true}) {
        SCOPED_TRACE(chooser ? "chooser" : "options");
        recordedCalls.clear();
        UiSelectBox box(BX, BY, BW, BH, 11, 2495);
        box.keepsSelection = chooser;
        refilledBox = &box;
        for (int i = 0; i < 20; ++i) box.addLine("alt", refill, i);
        box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), {BX + 11, BY + 11});
        box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), {BX + 11, BY + 11});
        EXPECT_EQ(recordedCalls, std::vector<int32_t>{0});
        EXPECT_EQ(box.lineCount, 3);
        EXPECT_EQ(box.selectedLine, -1);
        EXPECT_TRUE(box.render());
        EXPECT_EQ(box.options[0]->colour, 5) << "the new first line was never pressed";
        refilledBox = nullptr;
    }
}

TEST_F(UiSelectBoxTest, LongListsScrollAndDrawPastSixteenBitPositions) {
    for (int lines : {3000, SELECT_BOX_CAPACITY}) {
        SCOPED_TRACE(std::to_string(lines) + " lines");
        UiSelectBox box(BX, BY, BW, BH, 11, 2495);
        // Each line begins with its own letter, so a probed pixel tells the lines apart.
        auto letter = [](int line) { return uint8_t('A' + line % 26); };
        for (int i = 0; i < lines; ++i) {
            const char text[] = {char(letter(i)), 'x', 0};
            box.addLine(text, recordCall, i);
        }
        EXPECT_EQ(box.lineCount, lines);
        const int last = lines - 1;
        const int limit = 10 + last * 14 - (BH - 10);

        box.scrollToLine(last);
        EXPECT_EQ(box.scrollOffset, limit);
        EXPECT_EQ(box.options[last]->y, BH - 10);
        ASSERT_TRUE(box.render());
        for (int back = 0; back < 7; ++back) {
            EXPECT_EQ(rgbPixel(box.surface, 10, BH - 10 - 14 * back), pictureColour(glyphIndex(11, 5, letter(last - back))))
                << "line " << last - back;
        }
        EXPECT_LE(linesWithSurface(box), 9) << "only the lines on show keep a surface";

        // Both scroll buttons and the wheel move it there; a click there reports its line.
        turnWheel(box, SDL_BUTTON_WHEELDOWN);
        EXPECT_EQ(box.scrollOffset, limit);
        turnWheel(box, SDL_BUTTON_WHEELUP);
        EXPECT_EQ(box.scrollOffset, limit - 42);
        click(box, UP_ZONE, UP_ZONE);
        EXPECT_EQ(box.scrollOffset, limit - 52);
        click(box, DOWN_ZONE, DOWN_ZONE);
        EXPECT_EQ(box.scrollOffset, limit - 42);
        recordedCalls.clear();
        const int top = 10 + (last - 3) * 14 - box.scrollOffset;  // line last - 3 moved to the bottom
        ASSERT_EQ(top, BH - 10 - 3 * 14 + 42);
        click(box, {BX + 11, uint16_t(BY + BH - 10 - 14 * 3 + 1)}, {BX + 11, uint16_t(BY + BH - 10 - 14 * 3 + 1)});
        EXPECT_EQ(recordedCalls, std::vector<int32_t>{last - 6});
        ASSERT_TRUE(box.render());
        EXPECT_EQ(rgbPixel(box.surface, 10, BH - 10 - 14 * 3), pictureColour(glyphIndex(11, 2, letter(last - 6))))
            << "the pressed line";
        EXPECT_LE(linesWithSurface(box), 9) << "the lines scrolled away gave their surfaces back";

        box.scrollToLine(0);
        EXPECT_EQ(box.scrollOffset, 0);
        ASSERT_TRUE(box.render());
        EXPECT_EQ(rgbPixel(box.surface, 10, 10), pictureColour(glyphIndex(11, 5, 'A')));
    }
}

TEST_F(UiSelectBoxTest, ScrollToLineShowsTheLineWhole) {
    UiSelectBox box(BX, BY, BW, BH, 11, 2495);
    fill(box, 48);
    const struct {
        const char* what;
        int32_t line;
        int firstTop;
    } steps[] = {
        {"a line on show", 6, 10},
        {"a line below: its bottom at the box's bottom", 10, 10 - (10 + 140 + 14 - BH)},
        {"the last line: as far as scrolling goes", 47, 10 - 568},
        {"a line above: its top at the first line's place", 5, 10 - 70},
        {"the line just below the view", 12, 10 - (10 + 168 + 14 - BH)},
        {"no such line", 48, 10 - (10 + 168 + 14 - BH)},
        {"nor this", -1, 10 - (10 + 168 + 14 - BH)},
        {"the first line", 0, 10},
    };
    for (const auto& step : steps) {
        box.scrollToLine(step.line);
        EXPECT_EQ(box.options[0]->y, step.firstTop) << step.what;
        EXPECT_EQ(box.options[47]->y, step.firstTop + 47 * 14) << step.what;
    }
}

// Through the event routing: a wheel turn scrolls the select box under the pointer in the
// window or menu it lies in and is no click anywhere.
class SelectBoxWheelRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.clearSplash();
        recordedCalls.clear();
        UiTestPictures::set(MENU_BACKGROUND, 4, 4);
    }
    void turn(uint8_t button, int x, int y) {
        h.mouseMotion(x, y);
        h.click(button, x, y);
        h.step();
    }
    static constexpr int MENU_BACKGROUND = 1;
    AppHarness h;
    UiTestPictures pictures;  // after the harness: emptied before it goes
};

TEST_F(SelectBoxWheelRoutingTest, InAWindowTheBoxScrollsAndNothingElseHappens) {
    // A list window below a typing window; the list lies at (110, 130) on the display.
    auto* list = new UiWindow(recordCall, 99, 100, 100, 300, 200, "Liste", -1, WINDOW_MOVABLE);
    ASSERT_TRUE(h.app().registerWindow(list));
    UiSelectBox* box = list->addSelectBox(10, 30, BW, BH, 11, 2495);
    fill(*box, 48);
    UiButton* button = list->addButton(recordCall, 7, 220, 40, 60, 20, 2495, "OK", -1);
    auto* typing = new UiWindow(recordCall, 98, 500, 100, 300, 200, "Tippen", -1, WINDOW_MOVABLE);
    ASSERT_TRUE(h.app().registerWindow(typing));
    UiTextField* field = typing->addTextField(10, 10, 12, 1, 5, 2495, true);
    field->inputActive = true;
    const int listPriority = list->priority;

    turn(SDL_BUTTON_WHEELDOWN, 200, 200);
    EXPECT_EQ(box->options[0]->y, 10 - 42);
    turn(SDL_BUTTON_WHEELDOWN, 200, 200);
    turn(SDL_BUTTON_WHEELUP, 200, 200);
    EXPECT_EQ(box->options[0]->y, 10 - 42);
    // Over the window's button and beside the list: nothing moves, nothing is pressed.
    turn(SDL_BUTTON_WHEELDOWN, list->x + button->x + 5, list->y + button->y + 5);
    turn(SDL_BUTTON_WHEELDOWN, 120, 280);
    EXPECT_EQ(box->options[0]->y, 10 - 42);
    EXPECT_FALSE(button->pressed);

    EXPECT_TRUE(recordedCalls.empty()) << "no WindowTouched, no click";
    EXPECT_EQ(list->priority, listPriority) << "the window under the wheel is not raised";
    EXPECT_TRUE(typing->focused && typing->active);
    EXPECT_TRUE(field->inputActive) << "the typing goes on in the other window";
    EXPECT_FALSE(h.app().mouseDown);

    // The same list in a window on top of it takes the turn, the covered one does not.
    auto* cover = new UiWindow(recordCall, 97, 100, 100, 300, 200, "Oben", -1, 0);
    ASSERT_TRUE(h.app().registerWindow(cover));
    UiSelectBox* upper = cover->addSelectBox(10, 30, BW, BH, 11, 2495);
    fill(*upper, 48);
    turn(SDL_BUTTON_WHEELDOWN, 200, 200);
    EXPECT_EQ(upper->options[0]->y, 10 - 42);
    EXPECT_EQ(box->options[0]->y, 10 - 42);
    // A minimized window shows no list to scroll.
    cover->minimized = true;
    turn(SDL_BUTTON_WHEELDOWN, 200, 110);
    EXPECT_EQ(upper->options[0]->y, 10 - 42);
    EXPECT_EQ(box->options[0]->y, 10 - 42);
}

TEST_F(SelectBoxWheelRoutingTest, InAMenuTheBoxScrollsAndButtonsStayUnpressed) {
    auto* menu = new UiMenu(MENU_BACKGROUND);
    ASSERT_TRUE(h.app().registerMenu(menu));
    UiSelectBox* box = menu->addSelectBox(300, 400, BW, BH, 11, 2495);
    ASSERT_NE(box, nullptr);
    fill(*box, 48);
    UiButton* button = menu->addButton(recordCall, 7, 600, 400, 100, 20, 2495, "Knopf", -1);
    // A window over part of the list keeps the turns over it.
    auto* window = new UiWindow(recordCall, 99, 450, 380, 200, 100, "Fenster", -1, 0);
    ASSERT_TRUE(h.app().registerWindow(window));

    turn(SDL_BUTTON_WHEELDOWN, 350, 450);
    turn(SDL_BUTTON_WHEELDOWN, 350, 450);
    EXPECT_EQ(box->options[0]->y, 10 - 84);
    turn(SDL_BUTTON_WHEELUP, 350, 450);
    EXPECT_EQ(box->options[0]->y, 10 - 42);
    turn(SDL_BUTTON_WHEELDOWN, 470, 450);
    EXPECT_EQ(box->options[0]->y, 10 - 42) << "the window lies on top there";
    turn(SDL_BUTTON_WHEELDOWN, 610, 405);
    EXPECT_FALSE(button->pressed);
    EXPECT_TRUE(recordedCalls.empty());
}

TEST_F(SelectBoxWheelRoutingTest, OverTheMapTheWheelTakesNoFocusAndStartsNoTool) {
    ASSERT_NE(h.openMap(), nullptr);
    auto* typing = new UiWindow(recordCall, 98, 500, 100, 300, 200, "Tippen", -1, WINDOW_MOVABLE);
    ASSERT_TRUE(h.app().registerWindow(typing));
    UiTextField* field = typing->addTextField(10, 10, 12, 1, 5, 2495, true);
    field->inputActive = true;
    for (uint8_t button : {SDL_BUTTON_WHEELDOWN, SDL_BUTTON_WHEELUP}) turn(button, 200, 300);
    EXPECT_TRUE(typing->focused && typing->active);
    EXPECT_TRUE(field->inputActive);
    EXPECT_FALSE(h.app().mapView->toolHeld);
    EXPECT_TRUE(recordedCalls.empty());
}

// Over the map the wheel zooms; a window with a list over it keeps the turns over it.
TEST_F(SelectBoxWheelRoutingTest, OverTheMapOnlyTurnsBesideTheWindowsZoom) {
    MapEditorView* view = h.openMap();
    ASSERT_NE(view, nullptr);
    auto* list = new UiWindow(recordCall, 99, 100, 100, 300, 200, "Liste", -1, WINDOW_MOVABLE);
    ASSERT_TRUE(h.app().registerWindow(list));
    UiSelectBox* box = list->addSelectBox(10, 30, BW, BH, 11, 2495);
    fill(*box, 48);
    const int normal = heightStep;

    turn(SDL_BUTTON_WHEELDOWN, 200, 200);
    EXPECT_EQ(box->options[0]->y, 10 - 42) << "the list scrolls";
    turn(SDL_BUTTON_WHEELUP, 380, 280);  // in the window, beside the list
    EXPECT_EQ(heightStep, normal) << "a turn over a window zoomed the map";
    EXPECT_EQ(view->scrollX, 0);
    EXPECT_EQ(view->scrollY, 0);

    turn(SDL_BUTTON_WHEELUP, 600, 400);
    EXPECT_EQ(heightStep, normal + 1);
    turn(SDL_BUTTON_WHEELDOWN, 600, 400);
    turn(SDL_BUTTON_WHEELDOWN, 600, 400);
    EXPECT_EQ(heightStep, normal - 1);
    EXPECT_EQ(box->options[0]->y, 10 - 42) << "the list moved with the map's turns";
    EXPECT_TRUE(recordedCalls.empty());
}

namespace {

// A press on a scroll button held for a while, one frame every 10 ms, as the container ticks
// the box; the fake mouse says whether the left button is still down.
struct Hold {
    const char* what;
    bool up;
    uint32_t releaseAt;     // 0: the release never reaches the box
    uint32_t lostAt;        // the button goes up unseen by the box here (0: never)
    uint32_t leaveAt, backAt;  // the pointer is off the button in between (0: never)
    int downClicksFirst;    // the list scrolled down by this many clicks before
    int32_t offset;         // where the list ends
};

int32_t hold(UiSelectBox& box, const Hold& c) {
    for (int i = 0; i < c.downClicksFirst; ++i) click(box, DOWN_ZONE, DOWN_ZONE);
    const UiPosition zone = c.up ? UP_ZONE : DOWN_ZONE;
    seam::setTicks(0);
    seam::setMouse(SDL_BUTTON_LMASK, zone.x, zone.y);
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), zone);
    const uint32_t end = c.releaseAt ? c.releaseAt : 2000;
    for (uint32_t t = 10; t <= end; t += 10) {
        seam::setTicks(t);
        if (t == c.lostAt) seam::setMouse(0, zone.x, zone.y);
        if (t == c.leaveAt) box.handleMouseMotion(motionEvent(MIDDLE.x, MIDDLE.y, SDL_BUTTON_LMASK), MIDDLE);
        if (t == c.backAt) box.handleMouseMotion(motionEvent(zone.x, zone.y, SDL_BUTTON_LMASK), zone);
        box.tick();
    }
    if (c.releaseAt) {
        seam::setMouse(0, zone.x, zone.y);
        box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), zone);
    }
    return box.scrollOffset;
}

}  // namespace

TEST_F(UiSelectBoxTest, AHeldScrollButtonScrollsOnAfterADelay) {
    const Hold cases[] = {
        {"a click", false, 100, 0, 0, 0, 0, 10},
        {"held to just before the delay", false, 390, 0, 0, 0, 0, 10},
        {"the first repeat stands for the release's step", false, 400, 0, 0, 0, 0, 10},
        {"then one every 50 ms", false, 500, 0, 0, 0, 0, 30},
        {"a second", false, 1000, 0, 0, 0, 0, 130},
        {"the pointer away from 460 to 700, no burst on return", false, 800, 0, 460, 700, 0, 50},
        {"a release lost outside the window", false, 0, 460, 0, 0, 0, 20},
        {"up from lower down", true, 500, 0, 0, 0, 20, 170},
        {"held to the end of the list", false, 5000, 0, 0, 0, 0, 570},
        {"held at the top", true, 1000, 0, 0, 0, 0, 0},
    };
    for (const Hold& c : cases) {
        SCOPED_TRACE(c.what);
        const FakeClock clock;
        UiSelectBox box(BX, BY, BW, BH, 11, 2495);
        fill(box, 48);
        EXPECT_EQ(hold(box, c), c.offset);
        EXPECT_EQ(box.options[0]->y, 10 - c.offset) << "the lines moved with it";
        EXPECT_FALSE(box.tick()) << "nothing more once the hold is over";
    }
}

namespace {

// The thumb's rows in the middle column of the bar: every row of the bar not showing the
// bar's own texture, the darker picture of the box's scheme (2510 for 2501; the thumb is drawn
// in the scroll buttons' scheme, 2495).
struct Rows {
    int top = -1;
    int length = 0;
};
Rows thumbRows(UiSelectBox& box) {
    box.needsRedraw = true;
    Rows rows;
    if (!box.render()) return rows;
    for (int y = 20; y < box.height - 21; ++y) {
        if (rgbPixel(box.surface, box.width - 11, y) == pictureColour(2510)) continue;
        if (rows.top < 0) rows.top = y;
        ++rows.length;
    }
    return rows;
}

}  // namespace

// The bar runs over the 69 rows between the buttons of a box 110 high; the thumb's length is
// the bar's share the box's height has of the whole list, its place the scroll position's.
TEST_F(UiSelectBoxTest, ScrollBarThumbShowsTheShareAndPlaceOfTheView) {
    const struct {
        const char* what;
        int lines;
        int32_t shownLine;  // scrolled so this line is whole at the bottom; -1: at the top
        int downClicks;
        int top, length;    // -1, 0: no thumb
    } cases[] = {
        {"48 lines at the top", 48, -1, 0, 20, 11},
        {"48 lines, halfway", 48, 26, 0, 48, 11},
        {"48 lines, at the end", 48, 47, 0, 78, 11},
        {"past the end, where the lower button stops", 48, -1, 57, 78, 11},
        {"9 lines: a long thumb", 9, 8, 0, 32, 57},
        {"20000 lines: the shortest thumb", SELECT_BOX_CAPACITY, SELECT_BOX_CAPACITY - 1, 0, 79, 10},
        {"a list on show whole has no thumb", 7, -1, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiSelectBox box(BX, BY, BW, BH, 11, 2501);
        box.scrollBar = true;
        for (int i = 0; i < c.lines; ++i) box.addLine("Zeile", nullptr, i);
        box.scrollToLine(c.shownLine);
        for (int i = 0; i < c.downClicks; ++i) click(box, DOWN_ZONE, DOWN_ZONE);
        const Rows rows = thumbRows(box);
        EXPECT_EQ(rows.top, c.top);
        EXPECT_EQ(rows.length, c.length);
        if (rows.length > 4) {
            EXPECT_EQ(rgbPixel(box.surface, BW - 11, rows.top + 3), pictureColour(2496)) << "the scroll buttons' look";
        }
        EXPECT_EQ(rgbPixel(box.surface, BW - 11, 10), pictureColour(2517)) << "the buttons stay on top";
    }

    // Without the bar the strip between the buttons is the box's ground, as always.
    UiSelectBox plain(BX, BY, BW, BH, 11, 2501);
    fill(plain, 48);
    ASSERT_TRUE(plain.render());
    for (int y = 20; y < BH - 21; y += 7) EXPECT_EQ(rgbPixel(plain.surface, BW - 11, y), pictureColour(2502)) << y;
}

TEST_F(UiSelectBoxTest, ThumbDragsTheListAndTheBarBesideItPages) {
    UiSelectBox box(BX, BY, BW, BH, 11, 2501);
    box.scrollBar = true;
    box.keepsSelection = true;
    for (int i = 0; i < 48; ++i) box.addLine("Karte", recordCall, i);
    const uint16_t barX = BX + BW - 10;
    const auto at = [&](int boxY) { return UiPosition{barX, uint16_t(BY + boxY)}; };
    const auto drag = [&](int boxY) {
        box.handleMouseMotion(motionEvent(barX, BY + boxY, SDL_BUTTON_LMASK), at(boxY));
        return box.scrollOffset;
    };

    // Taken 5 rows into the thumb (rows 20 to 30), the thumb's top follows the pointer over
    // the 58 rows it can travel, for 568 pixels of list.
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), at(25));
    EXPECT_EQ(box.scrollOffset, 0) << "taking the thumb moves nothing";
    const struct {
        int boxY;
        int32_t offset;
        int thumbTop;
    } moves[] = {{54, 284, 49}, {40, 147, 35}, {200, 568, 78}, {25, 0, 20}, {-20, 0, 20}, {83, 568, 78}};
    for (const auto& m : moves) {
        EXPECT_EQ(drag(m.boxY), m.offset) << "pointer at " << m.boxY;
        EXPECT_EQ(thumbRows(box).top, m.thumbTop) << "pointer at " << m.boxY;
    }
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), at(83));
    EXPECT_EQ(drag(40), 568) << "released, the thumb stays";
    EXPECT_TRUE(recordedCalls.empty()) << "the drag chose no line";

    // A release lost outside: the next motion comes without the button and ends the drag.
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), at(80));
    box.handleMouseMotion(motionEvent(barX, BY + 40, 0), at(40));
    EXPECT_EQ(drag(40), 568);

    // Beside the thumb a press scrolls a page: the six lines of the seven on show.
    box.handleMouseButton(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), at(80));
    const struct {
        int boxY;
        int32_t offset;
    } pages[] = {{25, 568 - 84}, {25, 568 - 168}, {85, 568 - 84}, {85, 568}, {85, 568}, {22, 484}};
    for (const auto& p : pages) {
        click(box, at(p.boxY), at(p.boxY));
        EXPECT_EQ(box.scrollOffset, p.offset) << "press at " << p.boxY;
    }

    // The bar's strip belongs to no line; without a bar the same spot chooses the line there.
    recordedCalls.clear();
    UiSelectBox plain(BX, BY, BW, BH, 11, 2495);
    plain.keepsSelection = true;
    for (int i = 0; i < 48; ++i) plain.addLine("Karte", recordCall, i);
    for (UiSelectBox* b : {&box, &plain}) {
        b->scrollToLine(0);
        click(*b, at(52), at(52));
    }
    EXPECT_EQ(recordedCalls, std::vector<int32_t>{3});
}

TEST_F(UiSelectBoxTest, KeysMoveTheSelectionPastLinesThatCannotBeChosen) {
    // 30 lines, seven on show in a box 110 high, so a page is six; 0, 5 and 29 are greyed.
    UiSelectBox box(BX, BY, BW, BH, 11, 2495);
    box.keepsSelection = true;
    for (int i = 0; i < 30; ++i) box.addLine("Karte", recordCall, 100 + i, i == 0 || i == 5 || i == 29);
    const struct {
        SDLKey key;
        int selected;
        std::vector<int32_t> calls;
    } steps[] = {
        {SDLK_DOWN, 1, {101}},      {SDLK_DOWN, 2, {102}},      {SDLK_UP, 1, {101}},
        {SDLK_UP, 1, {}},           {SDLK_PAGEDOWN, 7, {107}},  {SDLK_UP, 6, {106}},
        {SDLK_UP, 4, {104}},        {SDLK_END, 28, {128}},      {SDLK_DOWN, 28, {}},
        {SDLK_PAGEDOWN, 28, {}},    {SDLK_PAGEUP, 22, {122}},   {SDLK_HOME, 1, {101}},
        {SDLK_PAGEUP, 1, {}},
    };
    for (const auto& step : steps) {
        recordedCalls.clear();
        EXPECT_TRUE(box.handleKey(step.key)) << SDL_GetKeyName(step.key);
        EXPECT_EQ(box.selectedLine, step.selected) << SDL_GetKeyName(step.key);
        EXPECT_EQ(recordedCalls, step.calls) << SDL_GetKeyName(step.key);
        const int top = box.options[box.selectedLine]->y;
        EXPECT_TRUE(top >= 0 && top + 14 <= BH) << "line " << box.selectedLine << " at " << top;
        EXPECT_EQ(box.options[step.selected]->colour, box.selectedColour);
    }
    recordedCalls.clear();
    EXPECT_FALSE(box.handleKey(SDLK_a)) << "any other key is left to the caller";
    EXPECT_FALSE(box.handleKey(SDLK_RETURN));
    EXPECT_EQ(box.selectedLine, 1);
    EXPECT_TRUE(recordedCalls.empty());

    // Without a selection End starts from the end, every other key from the start.
    for (const auto& c : {std::pair<SDLKey, int>{SDLK_END, 28}, {SDLK_PAGEUP, 1}, {SDLK_UP, 1}, {SDLK_PAGEDOWN, 1}}) {
        UiSelectBox fresh(BX, BY, BW, BH, 11, 2495);
        fresh.keepsSelection = true;
        for (int i = 0; i < 30; ++i) fresh.addLine("Karte", recordCall, 100 + i, i == 0 || i == 29);
        fresh.handleKey(c.first);
        EXPECT_EQ(fresh.selectedLine, c.second) << SDL_GetKeyName(c.first);
    }
    // A list of nothing but greyed lines takes the keys and chooses nothing.
    UiSelectBox greyed(BX, BY, BW, BH, 11, 2495);
    greyed.keepsSelection = true;
    for (int i = 0; i < 3; ++i) greyed.addLine("Defekt", recordCall, i, true);
    recordedCalls.clear();
    EXPECT_TRUE(greyed.handleKey(SDLK_DOWN));
    EXPECT_EQ(greyed.selectedLine, -1);
    EXPECT_TRUE(recordedCalls.empty());
}

TEST_F(UiSelectBoxTest, KeysScrollAListWithoutSelection) {
    UiSelectBox box(BX, BY, BW, BH, 11, 2495);
    fill(box, 48);
    const struct {
        SDLKey key;
        int32_t offset;
    } steps[] = {{SDLK_UP, 0},     {SDLK_DOWN, 14},   {SDLK_PAGEDOWN, 98}, {SDLK_END, 568},
                 {SDLK_DOWN, 568}, {SDLK_UP, 554},    {SDLK_PAGEUP, 470},  {SDLK_HOME, 0}};
    for (const auto& step : steps) {
        EXPECT_TRUE(box.handleKey(step.key));
        EXPECT_EQ(box.scrollOffset, step.offset) << SDL_GetKeyName(step.key);
        EXPECT_EQ(box.options[0]->y, 10 - step.offset);
    }
    EXPECT_TRUE(recordedCalls.empty());
}

// With a scroll bar a line too wide for the room left of it ends in "..." there; the box's
// 200 pixels leave 167 for text from x 10, and a "W" is 5 pixels wide, a "." 4.
TEST_F(UiSelectBoxTest, LinesTooWideForTheScrollBarAreCutWithAMark) {
    const std::string wide(60, 'W');
    const struct {
        const char* what;
        bool scrollBar;
        std::string text, kept;
    } cases[] = {
        {"cut before the bar", true, wide, std::string(31, 'W') + "..."},
        {"exactly the room", true, std::string(31, 'W') + "...", std::string(31, 'W') + "..."},
        {"a glyph more", true, std::string(31, 'W') + "....", std::string(31, 'W') + "..."},
        {"a short line", true, "Kurz", "Kurz"},
        {"no bar: the whole line", false, wide, wide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiSelectBox box(BX, BY, BW, BH, 11, 2495);
        box.scrollBar = c.scrollBar;
        box.keepsSelection = true;
        box.addLine(c.text.c_str(), recordCall, 0);
        box.addLine(c.text.c_str(), recordCall, 1, true);
        ASSERT_TRUE(box.render());
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(c.kept, box.options[k]->text);
            if (c.scrollBar) {
                EXPECT_LE(10 + box.options[k]->width, BW - 23) << "line " << k;
            }
        }
    }
}

// Through the event routing: a click gives a list the focus in its window, and then it takes
// the keys it moves by before the map view; other keys go on as before.
class SelectBoxKeyRoutingTest : public SelectBoxWheelRoutingTest {};

TEST_F(SelectBoxKeyRoutingTest, TheFocusedListTakesItsKeysBeforeTheMap) {
    MapEditorView* view = h.openMap();
    ASSERT_NE(view, nullptr);
    auto* window = new UiWindow(recordCall, 99, 100, 100, 300, 220, "Liste", -1, WINDOW_MOVABLE);
    ASSERT_TRUE(h.app().registerWindow(window));
    UiSelectBox* box = window->addSelectBox(10, 30, BW, BH, 11, 2495);
    box->keepsSelection = true;
    for (int i = 0; i < 30; ++i) box->addLine("Karte", recordCall, 100 + i);
    UiTextField* field = window->addTextField(10, 150, 12, 1, 5, 2495, true);
    const auto press = [&](SDLKey key, uint16_t unicode = 0) {
        h.keyDown(key, KMOD_NONE, unicode);
        h.keyUp(key);
        h.step();
    };
    const auto clickAt = [&](int x, int y) {
        h.mouseMotion(x, y);
        h.click(SDL_BUTTON_LEFT, x, y);
        h.step();
    };

    clickAt(window->x + box->x + 20, window->y + box->y + 10 + 2 * 14 + 5);
    EXPECT_TRUE(box->keyFocus);
    EXPECT_EQ(box->selectedLine, 2);
    const int32_t scrollY = view->scrollY;
    press(SDLK_DOWN);
    press(SDLK_PAGEDOWN);
    EXPECT_EQ(box->selectedLine, 9);
    EXPECT_EQ(view->scrollY, scrollY) << "the arrow did not scroll the map";
    const int depth = view->colourDepth;
    press(SDLK_p);
    EXPECT_NE(view->colourDepth, depth) << "a key the list has no use for reaches the map";

    // The text field takes the focus and the keys; then the list has neither.
    clickAt(window->x + field->x + 5, window->y + field->y + 5);
    EXPECT_FALSE(box->keyFocus);
    EXPECT_TRUE(field->inputActive);
    press(SDLK_x, 'x');
    press(SDLK_DOWN);
    EXPECT_STREQ(field->text(), "x");
    EXPECT_EQ(box->selectedLine, 9);

    // Back to the list, then a click on the map takes the window's focus and the list's.
    clickAt(window->x + box->x + 20, window->y + box->y + 15);
    EXPECT_TRUE(box->keyFocus);
    EXPECT_FALSE(field->inputActive);
    clickAt(700, 500);
    EXPECT_FALSE(box->keyFocus);
    press(SDLK_DOWN);
    EXPECT_NE(view->scrollY, scrollY) << "the map scrolls again";
}

// The window ticks its boxes every frame: a held scroll button scrolls on through the main
// loop, and a release outside the window ends the hold.
TEST_F(SelectBoxKeyRoutingTest, AHeldScrollButtonRepeatsInAWindow) {
    auto* window = new UiWindow(recordCall, 99, 100, 100, 300, 200, "Liste", -1, WINDOW_MOVABLE);
    ASSERT_TRUE(h.app().registerWindow(window));
    UiSelectBox* box = window->addSelectBox(10, 30, BW, BH, 11, 2495);
    fill(*box, 48);
    const int x = window->x + box->x + BW - 5, y = window->y + box->y + BH - 5;
    h.mouseMotion(x, y);
    h.buttonDown(SDL_BUTTON_LEFT, x, y);
    h.steps(20);  // 380 ms after the frame of the press
    EXPECT_EQ(box->scrollOffset, 0);
    h.step();
    EXPECT_EQ(box->scrollOffset, 10) << "the first repeat, 400 ms after the press";
    h.steps(5);
    EXPECT_EQ(box->scrollOffset, 30) << "then every 50 ms";
    h.buttonUp(SDL_BUTTON_LEFT, 900, 700);  // far outside the window
    h.steps(10);
    EXPECT_EQ(box->scrollOffset, 30);
}
