#include <gtest/gtest.h>

#include <vector>

#include "UiTestKit.h"
#include "ui/UiButton.h"
#include "ui/UiFont.h"
#include "ui/UiSelectBox.h"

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
