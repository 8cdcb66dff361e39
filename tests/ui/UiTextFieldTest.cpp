#include <gtest/gtest.h>

#include <string>

#include "UiTestKit.h"
#include "app/Seam.h"
#include "ui/UiFont.h"
#include "ui/UiTextField.h"

namespace {

void type(UiTextField& field, const std::string& letters) {
    for (char c : letters) field.handleKey(keyEvent(static_cast<SDLKey>(c)));
}

class UiTextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        seam::installFake(1000);
        UiTextField::blinkOn = false;
        UiTextField::lastBlinkToggle = 0;
        UiTextField::blinkClockStarted = false;
    }
    void TearDown() override { seam::removeFake(); }
    UiTestPictures pictures;
};

}  // namespace

TEST_F(UiTextFieldTest, SizeAndDefaults) {
    UiTextField field(3, 4, 0, 0, 5, 2497, true);
    EXPECT_EQ(field.columns, 1);
    EXPECT_EQ(field.rows, 1);
    EXPECT_EQ(field.width, 1 * 11 + 15);
    EXPECT_EQ(field.height, 1 * 18 + 4);
    EXPECT_EQ(field.fontSize, 14);
    EXPECT_EQ(field.innerPicture, 2498);
    EXPECT_EQ(field.framePicture, 2508);
    EXPECT_STREQ(field.text(), "");
    EXPECT_FALSE(field.inputActive);
    UiTextField odd(0, 0, 21, 1, 5, 2498, true);
    EXPECT_EQ(odd.innerPicture, -1);
    EXPECT_EQ(odd.framePicture, -1);
    EXPECT_EQ(odd.width, 21 * 11 + 15);
}

TEST_F(UiTextFieldTest, LoadFieldHoldsTwentyOneCharacters) {
    UiTextField field(0, 0, 21, 1, 5, 2495, true);
    field.setText("WORLDS/");
    type(field, "abcdefghijklmnopqrst");
    EXPECT_STREQ(field.text(), "WORLDS/abcdefghijklmn");
    field.handleKey(keyEvent(SDLK_BACKSPACE));
    field.handleKey(keyEvent(SDLK_RETURN));
    EXPECT_STREQ(field.text(), "WORLDS/abcdefghijklm") << "Return adds no line in one row";
}

TEST_F(UiTextFieldTest, WrapsIntoRowsAndRefusesWhenFull) {
    UiTextField field(0, 0, 10, 3, 5, 2495, true);
    type(field, "abcdefghijk");
    EXPECT_STREQ(field.text(), "abcdefghij\nk");
    type(field, "lmnopqrstuvwxyzabcd");
    EXPECT_STREQ(field.text(), "abcdefghij\nklmnopqrst\nuvwxyzabcd");
    field.needsRedraw = false;
    type(field, "e");
    field.handleKey(keyEvent(SDLK_RETURN));
    EXPECT_STREQ(field.text(), "abcdefghij\nklmnopqrst\nuvwxyzabcd");
    EXPECT_FALSE(field.needsRedraw) << "a refused key redraws nothing";
    field.handleKey(keyEvent(SDLK_BACKSPACE));
    EXPECT_STREQ(field.text(), "abcdefghij\nklmnopqrst\nuvwxyzabc");
    EXPECT_TRUE(field.needsRedraw);
    // Backspace removes newlines like any byte; Return starts a line while rows are free.
    UiTextField lines(0, 0, 4, 2, 5, 2495, true);
    type(lines, "ab");
    lines.handleKey(keyEvent(SDLK_RETURN));
    type(lines, "c");
    EXPECT_STREQ(lines.text(), "ab\nc");
    lines.handleKey(keyEvent(SDLK_RETURN));
    EXPECT_STREQ(lines.text(), "ab\nc");
    lines.handleKey(keyEvent(SDLK_BACKSPACE));
    lines.handleKey(keyEvent(SDLK_BACKSPACE));
    EXPECT_STREQ(lines.text(), "ab");
    for (int i = 0; i < 4; ++i) lines.handleKey(keyEvent(SDLK_BACKSPACE));
    EXPECT_STREQ(lines.text(), "");
}

TEST_F(UiTextFieldTest, TranslatesOnlyItsKeys) {
    struct Case {
        SDLKey sym;
        int mod;
        const char* typed;
    };
    const Case cases[] = {
        {SDLK_a, KMOD_NONE, "a"},      {SDLK_z, KMOD_NONE, "z"},
        {SDLK_a, KMOD_LSHIFT, "A"},    {SDLK_q, KMOD_RSHIFT, "Q"},
        {SDLK_a, KMOD_LCTRL, "a"},     {SDLK_MINUS, KMOD_NONE, "-"},
        {SDLK_MINUS, KMOD_LSHIFT, "_"}, {SDLK_0, KMOD_NONE, "0"},
        {SDLK_9, KMOD_LSHIFT, "9"},    {SDLK_SPACE, KMOD_NONE, " "},
        {SDLK_PERIOD, KMOD_NONE, "."}, {SDLK_SLASH, KMOD_NONE, "/"},
        // Umlaut keys, comma, colon and the rest type nothing.
        {SDLK_WORLD_68, KMOD_NONE, ""}, {SDLK_WORLD_86, KMOD_NONE, ""},
        {SDLK_COMMA, KMOD_NONE, ""},   {SDLK_COLON, KMOD_NONE, ""},
        {SDLK_SEMICOLON, KMOD_LSHIFT, ""}, {SDLK_KP1, KMOD_NONE, ""},
        {SDLK_LEFT, KMOD_NONE, ""},    {SDLK_TAB, KMOD_NONE, ""},
    };
    for (const Case& c : cases) {
        UiTextField field(0, 0, 10, 1, 5, 2495, true);
        field.handleKey(keyEvent(c.sym, static_cast<SDLMod>(c.mod)));
        EXPECT_STREQ(field.text(), c.typed) << "key " << c.sym << " mod " << c.mod;
    }
    UiTextField field(0, 0, 10, 1, 5, 2495, true);
    field.handleKey(keyEvent(SDLK_a, KMOD_NONE, SDL_KEYUP));
    EXPECT_STREQ(field.text(), "") << "key releases type nothing";
}

TEST_F(UiTextFieldTest, UntranslatedKeyOnAFullLineLeavesANewlineAndTheCursorBelow) {
    UiTextField field(0, 0, 10, 3, 5, 2495, true);
    type(field, "abcdefghij");
    field.handleKey(keyEvent(SDLK_COMMA));
    EXPECT_STREQ(field.text(), "abcdefghij\n");
    field.inputActive = true;
    UiTextField::blinkOn = true;
    UiTextField::blinkClockStarted = true;
    UiTextField::lastBlinkToggle = seam::ticks();
    ASSERT_TRUE(field.render());
    EXPECT_STREQ(field.text(), "abcdefghij\n") << "the cursor is not kept in the text";
    const uint32_t cursor = pictureColour(glyphIndex(14, 5, '>'));
    EXPECT_EQ(rgbPixel(field.surface, 2, 2 + 18), cursor) << "cursor at the start of line 2";
    EXPECT_EQ(rgbPixel(field.surface, 2, 2), pictureColour(glyphIndex(14, 5, 'a')));
}

TEST_F(UiTextFieldTest, SetTextWrapsAndCuts) {
    struct Case {
        uint16_t columns, rows;
        const char* text;
        const char* stored;
    };
    const Case cases[] = {
        {19, 1, "abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrs"},
        {5, 2, "abcdefghijkl", "abcde\nfghij"},
        {5, 3, "abcdefg", "abcde\nfg"},
        // Newlines are copied and count as columns.
        {3, 2, "a\nbcdef", "a\nb\ncde"},
        {4, 2, "", ""},
        {4, 2, nullptr, ""},
    };
    for (const Case& c : cases) {
        UiTextField field(0, 0, c.columns, c.rows, 5, 2495, true);
        field.setText("zzzzzzzz");
        field.setText(c.text);
        EXPECT_STREQ(field.text(), c.stored) << c.columns << " x " << c.rows << " " << (c.text ? c.text : "(none)");
    }
}

TEST_F(UiTextFieldTest, BlinkIsSharedAndTogglesAfterMoreThan500Ms) {
    UiTextField first(0, 0, 5, 1, 5, 2495, true);
    UiTextField second(0, 0, 5, 1, 5, 2495, true);
    first.inputActive = second.inputActive = true;
    const uint32_t cursor = pictureColour(glyphIndex(14, 5, '>'));
    struct Step {
        uint32_t at;
        UiTextField* field;
        bool blinkOn;
    };
    const Step steps[] = {
        {1000, &first, false},   // the clock starts here
        {1500, &first, false},   // exactly 500: not yet
        {1501, &first, true},
        {1700, &second, true},   // the second field sees the shared state
        {2001, &second, true},   // 500 since the toggle at 1501: not yet
        {2002, &second, false},
        {2002, &first, false},   // already toggled for every field
    };
    bool expectedOn = false;
    for (const Step& step : steps) {
        seam::setTicks(step.at);
        ASSERT_TRUE(step.field->render());
        expectedOn = step.blinkOn;
        EXPECT_EQ(UiTextField::blinkOn, expectedOn) << "at " << step.at;
        EXPECT_EQ(rgbPixel(step.field->surface, 2, 2) == cursor, expectedOn) << "at " << step.at;
        EXPECT_TRUE(step.field->redrawn);
    }
    // An inactive field renders only when asked to and shows no cursor.
    UiTextField::blinkOn = true;
    first.inputActive = false;
    first.needsRedraw = true;
    first.redrawn = false;
    ASSERT_TRUE(first.render());
    EXPECT_NE(rgbPixel(first.surface, 2, 2), cursor);
    first.redrawn = false;
    ASSERT_TRUE(first.render());
    EXPECT_FALSE(first.redrawn);
}

TEST_F(UiTextFieldTest, FramedPlainAndBlackLooks) {
    struct Case {
        const char* name;
        int32_t scheme;
        bool framed, active;
        uint32_t corner, farCorner, middle;
    };
    const uint32_t frame = pictureColour(2507), inner = pictureColour(2496);
    const Case cases[] = {
        {"framed inactive", 2495, true, false, frame, 0, inner},
        {"framed active", 2495, true, true, 0, frame, inner},
        {"plain", 2495, false, false, inner, inner, inner},
        {"plain active", 2495, false, true, inner, inner, inner},
        {"no scheme", -1, true, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        UiTextField field(0, 0, 3, 1, 5, c.scheme, c.framed);
        field.inputActive = c.active;
        ASSERT_TRUE(field.render()) << c.name;
        EXPECT_EQ(rgbPixel(field.surface, 0, 0), c.corner) << c.name;
        EXPECT_EQ(rgbPixel(field.surface, field.width - 1, field.height - 1), c.farCorner) << c.name;
        EXPECT_EQ(rgbPixel(field.surface, field.width / 2, field.height / 2), c.middle) << c.name;
    }
}
