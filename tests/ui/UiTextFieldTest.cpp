// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "render/Seam.h"
#include "ui/UiFont.h"
#include "ui/UiTextField.h"

namespace {

// Each letter is cast straight to an SDLKey, which works for lower-case letters and digits because
// SDL gives those keys their ASCII values. keyEvent() passes no character code, so these presses
// exercise the translation by key symbol; a capital letter has no key symbol of its own and needs
// a Shift modifier instead.
void type(UiTextField& field, const std::string& letters) {
    for (char c : letters) field.handleKey(keyEvent(static_cast<SDLKey>(c)));
}

// Google Test builds a new fixture object for each test, so the picture store is filled before
// SetUp() and emptied after TearDown(). The fake seam is therefore installed and removed while the
// pictures exist.
class UiTextFieldTest : public ::testing::Test {
protected:
    // The blink state is static and outlives the fields, so a test that left the cursor on or the
    // clock running would change the pixels the next test reads. Resetting it here keeps the tests
    // independent of their order.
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

// Zero columns and rows are raised to 1. The size follows from the grid: 11 pixels per column plus
// 15, and 18 per row plus 4, so one cell gives 26 by 22. The inner picture is the scheme number
// plus 1. The frame moves by one for every two scheme numbers: 2497 gives 2508 here, while 2495
// gives 2507 in the test of the looks.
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
    // 2498 is the inner picture of scheme 2497 and no scheme itself, so both pictures become -1.
    // The width does not depend on the scheme: 21 columns still give 246 pixels.
    UiTextField odd(0, 0, 21, 1, 5, 2498, true);
    EXPECT_EQ(odd.innerPicture, -1);
    EXPECT_EQ(odd.framePicture, -1);
    EXPECT_EQ(odd.width, 21 * 11 + 15);
}

// The prefix takes 7 of the 21 places, so 14 of the 20 typed letters fit and "o" to "t" are
// refused. Backspace then removes the "n".
TEST_F(UiTextFieldTest, LoadFieldHoldsTwentyOneCharacters) {
    UiTextField field(0, 0, 21, 1, 5, 2495, true);
    field.setText("WORLDS/");
    type(field, "abcdefghijklmnopqrst");
    EXPECT_STREQ(field.text(), "WORLDS/abcdefghijklmn");
    field.handleKey(keyEvent(SDLK_BACKSPACE));
    field.handleKey(keyEvent(SDLK_RETURN));
    EXPECT_STREQ(field.text(), "WORLDS/abcdefghijklm") << "Return adds no line in one row";
}

// Ten columns by three rows hold 30 letters plus the two newlines between the rows. The 11th
// letter opens the second row by itself: "k" is stored as a newline followed by "k". The next 19
// letters fill the grid exactly.
TEST_F(UiTextFieldTest, WrapsIntoRowsAndRefusesWhenFull) {
    UiTextField field(0, 0, 10, 3, 5, 2495, true);
    type(field, "abcdefghijk");
    EXPECT_STREQ(field.text(), "abcdefghij\nk");
    type(field, "lmnopqrstuvwxyzabcd");
    EXPECT_STREQ(field.text(), "abcdefghij\nklmnopqrst\nuvwxyzabcd");
    // The accepted letters have asked for a redraw, so the flag is cleared here; otherwise the
    // check after the two refused keys could not tell them from the earlier typing.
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
    // The caret is already in the second of two rows, so this Return has no row to open and is
    // refused.
    lines.handleKey(keyEvent(SDLK_RETURN));
    EXPECT_STREQ(lines.text(), "ab\nc");
    // The first Backspace takes the "c", the second the newline before it, which brings the caret
    // back to the first row.
    lines.handleKey(keyEvent(SDLK_BACKSPACE));
    lines.handleKey(keyEvent(SDLK_BACKSPACE));
    EXPECT_STREQ(lines.text(), "ab");
    // Two characters are left for four presses, so the last two reach an empty text and must leave
    // it empty.
    for (int i = 0; i < 4; ++i) lines.handleKey(keyEvent(SDLK_BACKSPACE));
    EXPECT_STREQ(lines.text(), "");
}

// These events carry no character code, so the key symbol and modifiers decide alone. Shift turns
// letters into capitals and the minus into an underscore, but leaves a digit as it is: Shift with
// 9 still types "9".
TEST_F(UiTextFieldTest, TranslatesOnlyItsKeys) {
    struct Case {
        SDLKey sym;
        int mod;
        const char* typed;
    };
    const Case cases[] = {
        {SDLK_a, KMOD_NONE, "a"},      {SDLK_z, KMOD_NONE, "z"},
        {SDLK_a, KMOD_LSHIFT, "A"},    {SDLK_q, KMOD_RSHIFT, "Q"},
        {SDLK_b, KMOD_LCTRL, "b"},     {SDLK_MINUS, KMOD_NONE, "-"},
        {SDLK_a, KMOD_RCTRL, ""},  // Ctrl+A selects, it types nothing
        {SDLK_MINUS, KMOD_LSHIFT, "_"}, {SDLK_0, KMOD_NONE, "0"},
        {SDLK_9, KMOD_LSHIFT, "9"},    {SDLK_SPACE, KMOD_NONE, " "},
        {SDLK_PERIOD, KMOD_NONE, "."}, {SDLK_SLASH, KMOD_NONE, "/"},
        // Umlaut keys, comma, colon and the rest type nothing.
        {SDLK_WORLD_68, KMOD_NONE, ""}, {SDLK_WORLD_86, KMOD_NONE, ""},
        {SDLK_COMMA, KMOD_NONE, ""},   {SDLK_COLON, KMOD_NONE, ""},
        {SDLK_SEMICOLON, KMOD_LSHIFT, ""}, {SDLK_KP1, KMOD_NONE, ""},
        {SDLK_LEFT, KMOD_NONE, ""},    {SDLK_TAB, KMOD_NONE, ""},
    };
    // A new field for each case keeps the text of one key out of the next comparison.
    for (const Case& c : cases) {
        UiTextField field(0, 0, 10, 1, 5, 2495, true);
        field.handleKey(keyEvent(c.sym, static_cast<SDLMod>(c.mod)));
        EXPECT_STREQ(field.text(), c.typed) << "key " << c.sym << " mod " << c.mod;
    }
    UiTextField field(0, 0, 10, 1, 5, 2495, true);
    field.handleKey(keyEvent(SDLK_a, KMOD_NONE, SDL_KEYUP));
    EXPECT_STREQ(field.text(), "") << "key releases type nothing";
}

// The comma types nothing without a character code, yet the row before it is full, so the text
// gains the newline that opens the second row. The length goes from 10 to 11 and the caret stands
// at the start of the empty row.
TEST_F(UiTextFieldTest, UntranslatedKeyOnAFullLineLeavesANewlineAndTheCursorBelow) {
    UiTextField field(0, 0, 10, 3, 5, 2495, true);
    type(field, "abcdefghij");
    field.handleKey(keyEvent(SDLK_COMMA));
    EXPECT_STREQ(field.text(), "abcdefghij\n");
    field.inputActive = true;
    // The last toggle is set to the present time of the fake clock, so no time has passed when
    // render() looks at it and the cursor stays shown.
    UiTextField::blinkOn = true;
    UiTextField::blinkClockStarted = true;
    UiTextField::lastBlinkToggle = seam::ticks();
    ASSERT_TRUE(field.render());
    EXPECT_STREQ(field.text(), "abcdefghij\n") << "the cursor is not kept in the text";
    // The cursor is drawn with the glyph of ">". 14 is the font size the field reports, and 5 is
    // the value the fields here are constructed with.
    const uint32_t cursor = pictureColour(glyphIndex(14, 5, '>'));
    // Text starts 2 pixels in from the left and the top, and rows are 18 pixels apart, so the
    // second row begins at y 20.
    EXPECT_EQ(rgbPixel(field.surface, 2, 2 + 18), cursor) << "cursor at the start of line 2";
    EXPECT_EQ(rgbPixel(field.surface, 2, 2), pictureColour(glyphIndex(14, 5, 'a')));
}

// setText() wraps at the column count and drops what no longer fits. In the 3 by 2 case "a", the
// newline and "b" use up the three columns of the first row, a newline is inserted, "cde" fills
// the second row and "f" is lost.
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
        // The field is filled first so that the empty and the null text have something to remove;
        // on a new field those two cases would pass even if setText() ignored them.
        field.setText("zzzzzzzz");
        field.setText(c.text);
        // Streaming a null char pointer is undefined behaviour, so the message puts a word in
        // place of the null text.
        EXPECT_STREQ(field.text(), c.stored) << c.columns << " x " << c.rows << " " << (c.text ? c.text : "(none)");
    }
}

// The limit is strict: 1500 - 1000 is 500 and changes nothing, 501 toggles. The toggle time then
// becomes 1501, so the next change needs at least 2002. Two fields take turns to show that neither
// keeps a clock of its own.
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
    // The steps depend on each other: every render starts from the blink state and toggle time the
    // earlier ones left, so they cannot be reordered or run alone.
    for (const Step& step : steps) {
        seam::setTicks(step.at);
        ASSERT_TRUE(step.field->render());
        expectedOn = step.blinkOn;
        EXPECT_EQ(UiTextField::blinkOn, expectedOn) << "at " << step.at;
        // Both fields are empty, so the cursor stands at the very start of the text and the pixel
        // at (2, 2) belongs either to its glyph or to the ground.
        EXPECT_EQ(rgbPixel(step.field->surface, 2, 2) == cursor, expectedOn) << "at " << step.at;
        EXPECT_TRUE(step.field->redrawn);
    }
    // An inactive field renders only when asked to and shows no cursor.
    UiTextField::blinkOn = true;
    // The shared blink is on at this point, so a missing cursor can come only from the field being
    // inactive.
    first.inputActive = false;
    first.needsRedraw = true;
    first.redrawn = false;
    ASSERT_TRUE(first.render());
    EXPECT_NE(rgbPixel(first.surface, 2, 2), cursor);
    // The render before this one used up the redraw request. The next call still returns true, but
    // it draws nothing, so the cleared flag stays false.
    first.redrawn = false;
    ASSERT_TRUE(first.render());
    EXPECT_FALSE(first.redrawn);
}

// The frame picture covers the top left corner of an inactive field and the bottom right one of an
// active field, with black on the opposite side. Without a frame the inner picture reaches both
// corners, and without a scheme everything is black even if a frame was asked for.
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
    // The text is empty and the blink is off, so no glyph or cursor can cover the three probed
    // pixels.
    for (const Case& c : cases) {
        UiTextField field(0, 0, 3, 1, 5, c.scheme, c.framed);
        field.inputActive = c.active;
        ASSERT_TRUE(field.render()) << c.name;
        EXPECT_EQ(rgbPixel(field.surface, 0, 0), c.corner) << c.name;
        EXPECT_EQ(rgbPixel(field.surface, field.width - 1, field.height - 1), c.farCorner) << c.name;
        EXPECT_EQ(rgbPixel(field.surface, field.width / 2, field.height / 2), c.middle) << c.name;
    }
}

namespace {

// A unicode value of 0 stands for a key event that reports no character; the field then falls back
// to the key symbol. Tests that need a character from the user's layout pass it here.
SDL_Event pressed(SDLKey sym, int mod = KMOD_NONE, uint16_t unicode = 0) {
    return makeKeyEvent(SDL_KEYDOWN, sym, static_cast<SDLMod>(mod), unicode);
}

// Sends presses without modifiers or character codes, so letters are typed by symbol and the other
// keys act as caret or editing keys.
void press(UiTextField& field, const std::vector<SDLKey>& keys) {
    for (SDLKey key : keys) field.handleKey(pressed(key));
}

// Where glyph `count` of a one-line text starts on the field's surface.
int penAt(const std::string& text, size_t count) {
    // The sum starts at the 2 pixel left margin, so the result is an x on the field's own surface;
    // for a field placed elsewhere its x has to be added. A count beyond the text stops at its
    // end. For a row below the first, pass that row's text alone.
    int x = 2;
    // char may be signed, and an umlaut such as 0xE4 would then become a negative number; the cast
    // keeps the glyph codes in 0 to 255.
    for (size_t i = 0; i < count && i < text.size(); ++i) x += glyphAdvance(14, 5, static_cast<uint8_t>(text[i]));
    return x;
}

uint32_t glyphColour(char byte) { return pictureColour(glyphIndex(14, 5, static_cast<uint8_t>(byte))); }

// The blink shown or not, without the clock toggling it during the test.
void holdBlink(bool on) {
    // Three values have to agree: the wanted state, a clock marked as running so that render()
    // does not start it, and a last toggle at the present fake time. With no time passed the 500
    // ms limit is not exceeded, and it stays so until the test moves the clock.
    UiTextField::blinkOn = on;
    UiTextField::blinkClockStarted = true;
    UiTextField::lastBlinkToggle = seam::ticks();
}

}  // namespace

// A reported character wins over the key symbol: Shift with 7 types "/" when the event says so and
// "7" when it reports nothing. The expected texts are single Latin-1 bytes, so "ä" is the one byte
// 0xE4 and moves the caret by one.
TEST_F(UiTextFieldTest, TypesTheCharacterAKeyGivesOnTheUsersLayout) {
    struct Case {
        const char* layout;
        SDLKey sym;
        int mod;
        uint16_t unicode;
        const char* typed;
    };
    const Case cases[] = {
        {"de", SDLK_WORLD_68, KMOD_NONE, 0xE4, "\xE4"},    // ä
        {"de", SDLK_WORLD_86, KMOD_NONE, 0xF6, "\xF6"},    // ö
        {"de", SDLK_WORLD_92, KMOD_NONE, 0xFC, "\xFC"},    // ü
        {"de", SDLK_WORLD_68, KMOD_LSHIFT, 0xC4, "\xC4"},  // Ä
        {"de", SDLK_WORLD_86, KMOD_RSHIFT, 0xD6, "\xD6"},  // Ö
        {"de", SDLK_WORLD_92, KMOD_CAPS, 0xDC, "\xDC"},    // Ü
        {"de", SDLK_WORLD_63, KMOD_NONE, 0xDF, "\xDF"},    // ß
        {"de", SDLK_7, KMOD_LSHIFT, '/', "/"},
        {"de", SDLK_q, KMOD_MODE, '@', "@"},  // AltGr as X reports it
        {"de", SDLK_q, KMOD_RALT, '@', "@"},  // AltGr as right Alt
        {"de", SDLK_z, KMOD_NONE, 'z', "z"},
        {"de", SDLK_COMMA, KMOD_LSHIFT, ';', ";"},
        {"de", SDLK_WORLD_63, KMOD_LSHIFT, '?', "?"},
        {"de", SDLK_WORLD_63, KMOD_MODE, '\\', "\\"},
        {"de", SDLK_2, KMOD_LSHIFT, '"', "\""},
        {"fr", SDLK_WORLD_73, KMOD_NONE, 0xE9, "\xE9"},  // é
        {"fr", SDLK_WORLD_71, KMOD_NONE, 0xE7, "\xE7"},  // ç
        {"es", SDLK_WORLD_81, KMOD_NONE, 0xF1, "\xF1"},  // ñ
        {"us", SDLK_a, KMOD_LSHIFT, 'A', "A"},
        {"us", SDLK_KP7, KMOD_NUM, '7', "7"},
        // Characters the fonts lack are dropped, not drawn as the underscore; the key's own
        // symbol does not stand in for them.
        {"de", SDLK_e, KMOD_MODE, 0x20AC, ""},  // €
        {"de", SDLK_8, KMOD_MODE, '[', ""},
        {"de", SDLK_3, KMOD_LSHIFT, 0xA7, ""},  // §
        {"de", SDLK_CARET, KMOD_LSHIFT, 0xB0, ""},  // °
        {"se", SDLK_WORLD_69, KMOD_NONE, 0xE5, ""},  // å
        {"ja", SDLK_UNKNOWN, KMOD_NONE, 0x65E5, ""},  // 日 from an input method
        {"us", SDLK_b, KMOD_LCTRL, 0x02, ""},
        {"us", SDLK_TAB, KMOD_NONE, '\t', ""},
        {"us", SDLK_ESCAPE, KMOD_NONE, 0x1B, ""},
        // Keys that are no characters.
        {"de", SDLK_LSHIFT, KMOD_LSHIFT, 0, ""},
        {"de", SDLK_MODE, KMOD_MODE, 0, ""},
        {"de", SDLK_F1, KMOD_NONE, 0, ""},
        {"de", SDLK_UP, KMOD_NONE, 0, ""},
        {"de", SDLK_PAGEUP, KMOD_NONE, 0, ""},
        // No character reported: the key symbols type what they always did.
        {"none", SDLK_7, KMOD_LSHIFT, 0, "7"},
        {"none", SDLK_a, KMOD_LSHIFT, 0, "A"},
        {"none", SDLK_WORLD_68, KMOD_NONE, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " key " + std::to_string(c.sym) + " mod " + std::to_string(c.mod) +
                     " unicode " + std::to_string(c.unicode));
        // No scheme and no frame leave a black ground, and the field stays inactive, so no caret
        // cell shifts the glyph behind the "x".
        UiTextField field(0, 0, 10, 1, 5, -1, false);
        field.setText("x");
        // This render clears the redraw request made by setText(); without it the check that a
        // dropped key asks for no redraw would fail.
        ASSERT_TRUE(field.render());
        field.handleKey(pressed(c.sym, c.mod, c.unicode));
        EXPECT_EQ(std::string(field.text()), std::string("x") + c.typed);
        if (!*c.typed) {
            EXPECT_FALSE(field.needsRedraw) << "a dropped key changes nothing";
            continue;
        }
        EXPECT_EQ(field.caret, 2u);
        ASSERT_TRUE(field.render());
        // The new glyph starts where the "x" ends. Its colour names its store index, so a
        // character drawn with some other glyph is caught even when the stored byte is right.
        EXPECT_EQ(rgbPixel(field.surface, penAt("x", 1), 2), glyphColour(c.typed[0])) << "drawn with its own glyph";
    }
}

// Backspace, Delete, Return and Tab report control characters, which must not end up in the text.
// The keypad depends on Num Lock: with it the reported character is typed, so 4 gives "a4bc";
// without it the same key moves the caret left. With Num Lock but no character nothing happens.
TEST_F(UiTextFieldTest, KeysWithAMeaningActWhateverCharacterTheyReport) {
    struct Case {
        const char* name;
        SDLKey sym;
        int mod;
        uint16_t unicode;
        const char* text;
        size_t caret;
    };
    // From "abc" with the caret after the "a".
    const Case cases[] = {
        {"Backspace", SDLK_BACKSPACE, KMOD_NONE, '\b', "bc", 0},
        {"Delete", SDLK_DELETE, KMOD_NONE, 0x7F, "ac", 1},
        {"Return in one row", SDLK_RETURN, KMOD_NONE, '\r', "abc", 1},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, '\r', "abc", 1},
        {"Left", SDLK_LEFT, KMOD_NONE, 0, "abc", 0},
        {"Right", SDLK_RIGHT, KMOD_NONE, 0, "abc", 2},
        {"Home", SDLK_HOME, KMOD_NONE, 0, "abc", 0},
        {"End with Shift", SDLK_END, KMOD_LSHIFT, 0, "abc", 3},
        {"keypad 4 without Num Lock", SDLK_KP4, KMOD_NONE, 0, "abc", 0},
        {"keypad 6 without Num Lock", SDLK_KP6, KMOD_NONE, 0, "abc", 2},
        {"keypad 7 without Num Lock", SDLK_KP7, KMOD_NONE, 0, "abc", 0},
        {"keypad 1 without Num Lock", SDLK_KP1, KMOD_NONE, 0, "abc", 3},
        {"keypad point without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, 0, "ac", 1},
        {"keypad 4 with Num Lock", SDLK_KP4, KMOD_NUM, '4', "a4bc", 2},
        {"keypad comma with Num Lock", SDLK_KP_PERIOD, KMOD_NUM, ',', "a,bc", 2},
        {"keypad with Num Lock, no character", SDLK_KP4, KMOD_NUM, 0, "abc", 1},
        {"Tab", SDLK_TAB, KMOD_NONE, '\t', "abc", 1},
    };
    for (const Case& c : cases) {
        UiTextField field(0, 0, 10, 1, 5, 2495, true);
        field.setText("abc");
        // setText() leaves the caret at 3, so two steps left put it at 1. From there a move or a
        // deletion in either direction has something to act on.
        press(field, {SDLK_LEFT, SDLK_LEFT});
        ASSERT_EQ(field.caret, 1u);
        field.handleKey(pressed(c.sym, c.mod, c.unicode));
        EXPECT_STREQ(field.text(), c.text) << c.name;
        EXPECT_EQ(field.caret, c.caret) << c.name;
    }
}

// The caret is an index between characters, from 0 to the length of the text. Backspace removes
// the one before it and moves it back, Delete removes the one after it and leaves it in place. In
// a full field of three columns, Left and Backspace turn "abc" into "ac" with the caret at 1, and
// "x" then gives "axc" with the caret at 2.
TEST_F(UiTextFieldTest, CaretMovesAndDeletesAtTheStartTheMiddleAndTheEnd) {
    struct Case {
        const char* name;
        uint16_t columns;
        std::vector<SDLKey> keys;
        const char* text;
        size_t caret;
    };
    // From "abc" with the caret at its end, as setText leaves it.
    const Case cases[] = {
        {"start: Backspace has nothing before it", 10, {SDLK_HOME, SDLK_BACKSPACE}, "abc", 0},
        {"start: Delete", 10, {SDLK_HOME, SDLK_DELETE}, "bc", 0},
        {"start: typing", 10, {SDLK_HOME, SDLK_x}, "xabc", 1},
        {"start: Left stays", 10, {SDLK_HOME, SDLK_LEFT}, "abc", 0},
        {"middle: Backspace", 10, {SDLK_LEFT, SDLK_BACKSPACE}, "ac", 1},
        {"middle: Delete", 10, {SDLK_LEFT, SDLK_DELETE}, "ab", 2},
        {"middle: typing", 10, {SDLK_LEFT, SDLK_LEFT, SDLK_x, SDLK_y}, "axybc", 3},
        {"end: Delete has nothing after it", 10, {SDLK_DELETE}, "abc", 3},
        {"end: Backspace", 10, {SDLK_BACKSPACE}, "ab", 2},
        {"end: Right stays", 10, {SDLK_RIGHT}, "abc", 3},
        {"end: typing", 10, {SDLK_x}, "abcx", 4},
        {"Home, then End", 10, {SDLK_HOME, SDLK_END}, "abc", 3},
        {"Left past the start, then Right", 10, {SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_RIGHT}, "abc", 1},
        {"everything removed around the caret", 10,
         {SDLK_LEFT, SDLK_BACKSPACE, SDLK_BACKSPACE, SDLK_DELETE, SDLK_DELETE}, "", 0},
        {"full: typing at the start is refused", 3, {SDLK_HOME, SDLK_x}, "abc", 0},
        {"full: Delete makes room at the start", 3, {SDLK_HOME, SDLK_DELETE, SDLK_x}, "xbc", 1},
        {"full: Backspace in the middle", 3, {SDLK_LEFT, SDLK_BACKSPACE, SDLK_x}, "axc", 2},
    };
    for (const Case& c : cases) {
        UiTextField field(0, 0, c.columns, 1, 5, 2495, true);
        field.setText("abc");
        press(field, c.keys);
        EXPECT_STREQ(field.text(), c.text) << c.name;
        EXPECT_EQ(field.caret, c.caret) << c.name;
    }
}

// Caret positions count newlines as characters: in "abcdefghij\nk" 10 is the end of the first row
// and 11 the start of the second. Typing inside the full row at 9 is refused, while at 10 it opens
// a new row and the caret ends at 12. Rows are joined only if the result fits: 3 and 3 letters do,
// 10 and 1 do not.
TEST_F(UiTextFieldTest, RowsWrapAndJoinAroundTheCaretAsAtTheEnd) {
    struct Case {
        const char* name;
        const char* start;
        std::vector<SDLKey> keys;
        const char* text;
        size_t caret;
    };
    // A field of 10 columns and 3 rows; the start is typed, so the caret is at its end.
    const Case cases[] = {
        {"a row with room takes the character", "abc\nde", {SDLK_LEFT, SDLK_x}, "abc\ndxe", 6},
        {"a full row takes none inside it", "abcdefghij\nk", {SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_x},
         "abcdefghij\nk", 9},
        {"at the end of a full row typing opens a row", "abcdefghij\nk", {SDLK_LEFT, SDLK_LEFT, SDLK_x},
         "abcdefghij\nx\nk", 12},
        {"no row left to open", "abcdefghij\nklmnopqrst\nu", {SDLK_HOME, SDLK_LEFT, SDLK_x},
         "abcdefghij\nklmnopqrst\nu", 21},
        {"Return splits the row at the caret", "abcdef", {SDLK_LEFT, SDLK_LEFT, SDLK_RETURN}, "abcd\nef", 5},
        {"Backspace joins rows that fit", "abc\ndef", {SDLK_HOME, SDLK_BACKSPACE}, "abcdef", 3},
        {"Delete joins rows that fit", "abc\ndef", {SDLK_HOME, SDLK_LEFT, SDLK_DELETE}, "abcdef", 3},
        {"rows too long together stay apart", "abcdefghij\nk", {SDLK_HOME, SDLK_BACKSPACE}, "abcdefghij\nk", 11},
        {"Home keeps to the caret's row", "abc\ndefg\nhi", {SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_HOME},
         "abc\ndefg\nhi", 4},
        {"End keeps to the caret's row", "abc\ndefg\nhi", {SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_HOME, SDLK_END},
         "abc\ndefg\nhi", 8},
    };
    for (const Case& c : cases) {
        UiTextField field(0, 0, 10, 3, 5, 2495, true);
        // The start is typed and not set, because setText() counts a newline as a column and could
        // wrap such a text elsewhere.
        for (const char* p = c.start; *p; ++p) field.handleKey(pressed(*p == '\n' ? SDLK_RETURN : SDLKey(*p)));
        ASSERT_STREQ(field.text(), c.start) << c.name;
        press(field, c.keys);
        EXPECT_STREQ(field.text(), c.text) << c.name;
        EXPECT_EQ(field.caret, c.caret) << c.name;
    }
}

// While the field is active the caret takes up the width of a ">" between the letters. With the
// blink off that cell stays empty but keeps its width, so the letters behind it do not jump at
// each toggle.
TEST_F(UiTextFieldTest, TheCaretKeepsACellOfItsOwnWhileTheFieldIsActive) {
    const int caretWidth = glyphAdvance(14, 5, '>');
    struct Case {
        const char* name;
        bool active, blinkOn;
        const char* shown;
        uint32_t atCaret;  // colour at the caret's place
        int bAt;           // where "b" starts
    };
    const int caretX = penAt("a", 1);
    const Case cases[] = {
        {"inactive", false, true, "abc", glyphColour('b'), caretX},
        {"active, blink on", true, true, "a>bc", glyphColour('>'), caretX + caretWidth},
        {"active, blink off", true, false, "a>bc", 0, caretX + caretWidth},
    };
    for (const Case& c : cases) {
        // The black ground of a field without a scheme makes the hidden caret's cell read as 0,
        // which is no glyph's colour.
        UiTextField field(0, 0, 10, 1, 5, -1, false);
        field.setText("abc");
        press(field, {SDLK_LEFT, SDLK_LEFT});
        field.inputActive = c.active;
        holdBlink(c.blinkOn);
        ASSERT_TRUE(field.render()) << c.name;
        // The text object holds what is drawn, including the ">", while the stored text stays
        // "abc".
        EXPECT_STREQ(field.textObject->text, c.shown) << c.name;
        EXPECT_EQ(rgbPixel(field.surface, caretX, 2), c.atCaret) << c.name;
        EXPECT_EQ(rgbPixel(field.surface, c.bAt, 2), glyphColour('b')) << c.name;
    }
    // At the end of the text the cell shows only with the ">"; in a row below, at its place.
    UiTextField lines(0, 0, 10, 3, 5, -1, false);
    lines.setText("abc\ndef");
    lines.inputActive = true;
    holdBlink(false);
    ASSERT_TRUE(lines.render());
    EXPECT_STREQ(lines.textObject->text, "abc\ndef");
    // The caret goes from 7 to 5, just behind the "d". Its x is measured from the start of its own
    // row, so only "d" is passed to penAt() below.
    press(lines, {SDLK_LEFT, SDLK_LEFT});
    holdBlink(true);
    ASSERT_TRUE(lines.render());
    EXPECT_STREQ(lines.textObject->text, "abc\nd>ef");
    EXPECT_EQ(rgbPixel(lines.surface, penAt("d", 1), 2 + 18), glyphColour('>'));
    holdBlink(false);
    ASSERT_TRUE(lines.render());
    // The ">" has gone but its cell is still there: the place is black and the "e" stays one caret
    // width further right.
    EXPECT_EQ(rgbPixel(lines.surface, penAt("d", 1), 2 + 18), 0u);
    EXPECT_EQ(rgbPixel(lines.surface, penAt("d>", 2), 2 + 18), glyphColour('e'));
}

// A one-row field can store more than it shows. It draws 21 characters from firstShown on plus the
// caret's cell, and firstShown moves only as far as is needed to keep the caret in view.
TEST_F(UiTextFieldTest, ATwoHundredCharacterNameScrollsThroughATwentyOneColumnRow) {
    UiTextField field(0, 0, 21, 1, 5, -1, false);
    field.setMaxLength(200);
    EXPECT_EQ(field.capacity(), 200u);
    EXPECT_EQ(field.width, 21 * 11 + 15) << "the field keeps its size";
    field.setText("WORLDS/");
    field.inputActive = true;
    holdBlink(true);
    std::string expected = "WORLDS/";
    // The prefix leaves 193 free places, so one key more than fits is sent.
    for (int k = 0; k < 194; ++k) {
        const char letter = static_cast<char>('a' + k % 26);
        field.handleKey(pressed(static_cast<SDLKey>(letter)));
        // The expected text grows by the same rule as the field, so the refused last key is
        // checked in the loop like the others.
        if (expected.size() < 200) expected += letter;
        ASSERT_EQ(std::string(field.text()), expected);
        ASSERT_TRUE(field.render());
        // With the caret at the end the last 21 characters are shown: nothing is cut at 21, the
        // first character goes at 22, and at 200 the row starts at 179.
        const size_t first = expected.size() > 21 ? expected.size() - 21 : 0;
        ASSERT_EQ(std::string(field.textObject->text), expected.substr(first) + ">") << "after " << k + 1 << " keys";
    }
    EXPECT_EQ(expected.size(), 200u) << "the 194th key is refused";
    EXPECT_EQ(rgbPixel(field.surface, 2, 2), glyphColour(expected[179]));
    // The 21 shown characters come first, so the caret's cell begins behind all of them, still on
    // the surface.
    EXPECT_EQ(rgbPixel(field.surface, penAt(expected.substr(179), 21), 2), glyphColour('>'));

    field.handleKey(pressed(SDLK_HOME));
    ASSERT_TRUE(field.render());
    EXPECT_EQ(field.firstShown, 0u);
    EXPECT_EQ(std::string(field.textObject->text), ">" + expected.substr(0, 21));
    EXPECT_EQ(rgbPixel(field.surface, 2, 2), glyphColour('>'));
    EXPECT_EQ(rgbPixel(field.surface, penAt(">", 1), 2), glyphColour('W'));

    field.handleKey(pressed(SDLK_END));
    ASSERT_TRUE(field.render());
    EXPECT_EQ(std::string(field.textObject->text), expected.substr(179) + ">");

    // The shown stretch follows the caret only when it would leave it.
    for (int k = 0; k < 21; ++k) field.handleKey(pressed(SDLK_LEFT));
    EXPECT_EQ(field.caret, 179u);
    EXPECT_EQ(field.firstShown, 179u);
    // The caret stood exactly on the first shown character, so this step to 178 is the first that
    // leaves the stretch and pulls its start along by one.
    field.handleKey(pressed(SDLK_LEFT));
    EXPECT_EQ(field.firstShown, 178u);
    ASSERT_TRUE(field.render());
    EXPECT_EQ(std::string(field.textObject->text), ">" + expected.substr(178, 21));
    // Removing from the end keeps the row filled.
    field.handleKey(pressed(SDLK_END));
    // With 199 characters left a row starting at 179 would show only 20. The start moves back to
    // 178, since 178 + 21 is 199.
    field.handleKey(pressed(SDLK_BACKSPACE));
    EXPECT_EQ(field.firstShown, 178u);
    ASSERT_TRUE(field.render());
    EXPECT_EQ(std::string(field.textObject->text), expected.substr(178, 21) + ">");

    // Twice the text is 400 characters, so the cut falls exactly where the second copy begins and
    // the result equals the first.
    field.setText((expected + expected).c_str());
    EXPECT_EQ(std::string(field.text()), expected) << "setText keeps the first 200";
    EXPECT_EQ(field.caret, 200u);
    // Rows below keep to the grid; a shorter length holds in any field.
    UiTextField lines(0, 0, 10, 3, 5, -1, false);
    lines.setMaxLength(200);
    // A field with several rows is limited by its grid: three rows of 10 and the two newlines
    // between them give 32, whatever larger length is asked for.
    EXPECT_EQ(lines.capacity(), 32u);
    lines.setText("abcdefghij");
    // Lowering the limit cuts the text already stored, not just later typing.
    lines.setMaxLength(4);
    EXPECT_STREQ(lines.text(), "abcd");
    press(lines, {SDLK_x});
    EXPECT_STREQ(lines.text(), "abcd");
}

TEST_F(UiTextFieldTest, AClickPutsTheCaretAtTheNearestGlyphBoundary) {
    // A field at (10, 10) whose text starts at x 12 of the container; clicks at a glyph's
    // left edge or either side of its middle.
    const auto at = [](const std::string& drawn, size_t glyphs, int offset) {
        // penAt() counts from the field's own left edge, so the field's x of 10 is added to get
        // the container's coordinates that a click uses.
        return uint16_t(10 + penAt(drawn, glyphs) + offset);
    };
    // The width of the "b" places clicks one pixel to either side of its middle: left of it the
    // caret goes before the letter, to 1, and right of it behind the letter, to 2.
    const int bWidth = glyphAdvance(14, 5, 'b');
    struct Case {
        const char* name;
        uint16_t rows;
        const char* text;
        std::vector<SDLKey> before;  // keys before the click, the field active
        bool active;                 // active at the click, so drawn with the caret's cell
        UiPosition click;
        size_t caret;
    };
    const Case cases[] = {
        {"left margin", 1, "abcdef", {}, false, {10, 15}, 0},
        {"left half of b", 1, "abcdef", {}, false, {at("abcdef", 1, bWidth / 2 - 1), 15}, 1},
        {"right half of b", 1, "abcdef", {}, false, {at("abcdef", 1, bWidth / 2 + 1), 15}, 2},
        {"past the end", 1, "abcdef", {}, false, {at("abcdef", 6, 20), 15}, 6},
        // Active with the caret after "a": everything after it is drawn one cell further right.
        {"behind the caret's cell", 1, "abcdef", {SDLK_HOME, SDLK_RIGHT}, true, {at("a>bcdef", 3, 0), 15}, 2},
        {"on the caret's cell", 1, "abcdef", {SDLK_HOME, SDLK_RIGHT}, true, {at("a>bcdef", 1, 1), 15}, 1},
        {"second row", 3, "abc\ndef", {}, false, {at("d", 1, 0), 15 + 18}, 5},
        {"below the last row", 3, "abc\ndef", {}, false, {at("de", 2, 0), 15 + 2 * 18}, 6},
    };
    // The fields are not rendered before the click, so the position has to come from the text and
    // caret themselves and not from an earlier drawing.
    for (const Case& c : cases) {
        UiTextField field(10, 10, 10, c.rows, 5, -1, false);
        for (const char* p = c.text; *p; ++p) field.handleKey(pressed(*p == '\n' ? SDLK_RETURN : SDLKey(*p)));
        // Whether the field is active matters at the click, since an active field counts the
        // caret's cell. In "a>bcdef" the boundary behind three glyphs is position 2 of the stored
        // text, because the ">" is no part of it.
        field.inputActive = c.active;
        holdBlink(true);
        press(field, c.before);
        // Rows are 18 pixels high from y 12 on, so y 33 falls in the second row and y 51 in a
        // third one that the text does not have. That last click counts for the last row that
        // exists.
        field.handlePress(c.click);
        EXPECT_TRUE(field.inputActive) << c.name;
        EXPECT_EQ(field.caret, c.caret) << c.name;
        EXPECT_FALSE(field.hasSelection()) << c.name;
    }
    // A scrolled one-row field counts from its first shown character.
    UiTextField scrolled(10, 10, 4, 1, 5, -1, false);
    scrolled.setMaxLength(20);
    scrolled.setText("abcdefghij");
    // Four of ten characters fit, so "ghij" is shown from index 6. A click behind the "g" is then
    // 6 + 1.
    ASSERT_EQ(scrolled.firstShown, 6u);
    scrolled.handlePress({at("ghij", 1, 0), 15});
    EXPECT_EQ(scrolled.caret, 7u);
    // A press elsewhere ends the typing and leaves the caret.
    scrolled.handlePress({5, 5});
    EXPECT_FALSE(scrolled.inputActive);
    EXPECT_EQ(scrolled.caret, 7u);
}

namespace {

// The defaults let the tables below write a plain key as its symbol alone; without a character
// code the field goes by that symbol.
struct Key {
    SDLKey sym;
    int mod = KMOD_NONE;
    uint16_t unicode = 0;
};
constexpr int SHIFT = KMOD_LSHIFT;

// Types `start` into the field ('\n' as Return), so the caret stands at its end.
void typeStart(UiTextField& field, const char* start) {
    // Return adds a newline only where a row is free, so a start text with "\n" needs a field of
    // several rows. Callers compare the text afterwards to be sure the start was taken whole.
    for (const char* p = start; *p; ++p) field.handleKey(pressed(*p == '\n' ? SDLK_RETURN : SDLKey(*p)));
}

}  // namespace

// The selection lies between the anchor and the caret, on either side, and is empty when they are
// equal. Shift moves only the caret: two steps left from 6 give caret 4 and anchor 6. Ctrl+A puts
// the anchor at 0 and the caret at the end. Typing and deleting take out the selected part and set
// both to the same place.
TEST_F(UiTextFieldTest, ShiftAndCtrlASelectAndWhatIsTypedReplacesTheSelection) {
    struct Case {
        const char* name;
        uint16_t columns, rows;
        const char* start;
        std::vector<Key> keys;
        const char* text;
        size_t caret, anchor;
    };
    const Key left{SDLK_LEFT, SHIFT}, right{SDLK_RIGHT, SHIFT};
    const Case cases[] = {
        {"Shift+Left selects", 10, 1, "abcdef", {left, left}, "abcdef", 4, 6},
        {"a letter replaces it", 10, 1, "abcdef", {left, left, {SDLK_x}}, "abcdx", 5, 5},
        {"an umlaut replaces it", 10, 1, "abcdef", {left, {SDLK_WORLD_68, KMOD_NONE, 0xE4}}, "abcde\xe4", 6, 6},
        {"Backspace removes it", 10, 1, "abcdef", {left, left, {SDLK_BACKSPACE}}, "abcd", 4, 4},
        {"Delete removes it", 10, 1, "abcdef", {{SDLK_HOME}, right, right, {SDLK_DELETE}}, "cdef", 0, 0},
        {"Left goes to its start", 10, 1, "abcdef", {left, left, {SDLK_LEFT}}, "abcdef", 4, 4},
        {"Right goes to its end", 10, 1, "abcdef", {{SDLK_HOME}, right, right, {SDLK_RIGHT}}, "abcdef", 2, 2},
        {"Home drops it", 10, 1, "abcdef", {left, {SDLK_HOME}}, "abcdef", 0, 0},
        {"Shift+Right shrinks it", 10, 1, "abcdef", {left, left, right}, "abcdef", 5, 6},
        {"Shift+Home to the start", 10, 1, "abcdef", {{SDLK_HOME, SHIFT}}, "abcdef", 0, 6},
        {"Shift+End from the start", 10, 1, "abcdef", {{SDLK_HOME}, {SDLK_END, SHIFT}}, "abcdef", 6, 0},
        {"Ctrl+A selects all", 10, 1, "abcdef", {{SDLK_a, KMOD_LCTRL, 0x01}}, "abcdef", 6, 0},
        {"Ctrl+A, then typing", 10, 1, "abcdef", {{SDLK_a, KMOD_RCTRL, 0x01}, {SDLK_x}}, "x", 1, 1},
        {"a full field takes the replacing letter", 6, 1, "abcdef", {{SDLK_a, KMOD_LCTRL}, {SDLK_x}, {SDLK_y}}, "xy", 2,
         2},
        // Keys that type no character leave the selection alone.
        {"a key without a glyph", 10, 1, "abcdef", {left, {SDLK_e, KMOD_MODE, 0x20AC}}, "abcdef", 5, 6},
        {"a key without a character", 10, 1, "abcdef", {left, {SDLK_COMMA}}, "abcdef", 5, 6},
        {"Return in one row", 10, 1, "abcdef", {left, {SDLK_RETURN, KMOD_NONE, '\r'}}, "abcdef", 5, 6},
        // Rows: removing a selection joins rows as Backspace over a newline does.
        {"across rows that fit together", 10, 3, "abc\ndef", {left, left, left, left, {SDLK_BACKSPACE}}, "abc", 3, 3},
        {"rows too wide together stay apart", 10, 3, "abcdefghij\nklmnopqrst",
         {{SDLK_HOME}, {SDLK_RIGHT}, left, left, left, {SDLK_BACKSPACE}, {SDLK_x}}, "abcdefghij\nklmnopqrst", 9, 12},
        {"Return replaces it with a row", 10, 3, "abcdef", {left, left, {SDLK_RETURN}}, "abcd\n", 5, 5},
    };
    for (const Case& c : cases) {
        UiTextField field(0, 0, c.columns, c.rows, 5, -1, false);
        // For the field of 6 by 1 this gives 6, so "abcdef" fills it. The replacing "x" fits only
        // because the selection is removed before room is looked for.
        field.setMaxLength(c.columns * c.rows);
        typeStart(field, c.start);
        ASSERT_STREQ(field.text(), c.start) << c.name;
        // In the case of the rows too wide, 9 to 12 selects "j", the newline and "k". Without them
        // 9 + 9 letters would share a row of 10, so both Backspace and the "x" are refused and
        // text and selection stay.
        for (const Key& k : c.keys) field.handleKey(pressed(k.sym, k.mod, k.unicode));
        EXPECT_STREQ(field.text(), c.text) << c.name;
        EXPECT_EQ(field.caret, c.caret) << c.name;
        EXPECT_EQ(field.anchor, c.anchor) << c.name;
    }
}

// Inverting flips all 24 colour bits, so the black ground turns white. It covers the whole cell of
// a selected glyph, its ground included, but neither the caret's cell nor the space behind the
// text. An inactive field keeps its selection without showing it.
TEST_F(UiTextFieldTest, TheSelectionIsDrawnInvertedWhileTheFieldIsActive) {
    const uint32_t white = 0xFFFFFF;
    struct Case {
        const char* name;
        int32_t scheme;
        bool active;
        uint32_t ground;  // the field's colour around the glyphs
    };
    const Case cases[] = {
        {"black field", -1, true, 0},
        {"textured field", 2495, true, pictureColour(2496)},
        {"inactive field", -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTextField field(0, 0, 10, 1, 5, c.scheme, false);
        field.setText("abcd");
        press(field, {});
        field.handleKey(pressed(SDLK_LEFT, SHIFT));
        field.handleKey(pressed(SDLK_LEFT, SHIFT));  // "cd" selected, the caret before it
        field.inputActive = c.active;
        holdBlink(true);
        ASSERT_TRUE(field.render());
        const std::string drawn = c.active ? "ab>cd" : "abcd";
        ASSERT_STREQ(field.textObject->text, drawn.c_str());
        // The caret stands before the selection, so its ">" pushes the "c" from index 2 to 3 of
        // the drawn text.
        const size_t first = c.active ? 3 : 2;  // where "c" is drawn
        const auto inverted = [&](uint32_t colour) { return c.active ? colour ^ white : colour; };
        for (size_t k = first; k < first + 2; ++k) {
            const int left = penAt(drawn, k);
            EXPECT_EQ(hexColour(rgbPixel(field.surface, left, 2)), hexColour(inverted(glyphColour(drawn[k]))))
                << "glyph " << k;
            // This point is 15 pixels down in a row of 18, below the small glyph picture, so it
            // shows whether the ground in the cell was inverted as well.
            EXPECT_EQ(hexColour(rgbPixel(field.surface, left, 2 + 15)), hexColour(inverted(c.ground)))
                << "below glyph " << k << ", in its cell";
        }
        EXPECT_EQ(rgbPixel(field.surface, penAt(drawn, 1), 2), glyphColour('b')) << "unselected";
        EXPECT_EQ(rgbPixel(field.surface, penAt(drawn, 1), 2 + 15), c.ground);
        if (c.active) {
            EXPECT_EQ(rgbPixel(field.surface, penAt(drawn, 2), 2), glyphColour('>')) << "the caret's cell";
        }
        // Behind the last glyph the ground has its own colour again, so the inversion must end
        // with the selected "d" and not run on to the field's edge.
        EXPECT_EQ(rgbPixel(field.surface, penAt(drawn, drawn.size()), 2), c.ground) << "after the text";
    }
}

// A press sets both anchor and caret, and motions with the left button held move only the caret.
// Because the caret's cell is part of the drawn text, each place below is measured in the text as
// it stands before that motion, with the ">" where the last step left it.
TEST_F(UiTextFieldTest, ADragSelectsFromThePressAndScrollsPastTheEnds) {
    UiTextField field(10, 10, 10, 1, 5, -1, false);
    field.setText("abcdef");
    // Where glyph k of the text as drawn begins; an active field draws the caret's cell.
    const auto at = [](const char* drawn, size_t glyphs) { return uint16_t(10 + penAt(drawn, glyphs)); };
    const auto drag = [&](uint16_t x, uint8_t state = SDL_BUTTON_LMASK) {
        // The event supplies the button state and the second argument the place in the container;
        // both are given the same x.
        field.handleMouseMotion(motionEvent(x, 15, state), {x, 15});
    };
    field.handlePress({at("abcdef", 1), 15});
    EXPECT_TRUE(field.dragging);
    // The five glyphs before this place are "a", the caret and "bcd", so the caret goes to 4 of
    // the stored text while the anchor stays at 1.
    drag(at("a>bcdef", 5));  // before the "e"
    EXPECT_EQ(field.anchor, 1u);
    EXPECT_EQ(field.caret, 4u);
    drag(at("abcd>ef", 5));  // the same place: the caret stays
    EXPECT_EQ(field.caret, 4u);
    drag(at("abcd>ef", 2));  // back past the press, to the other side
    EXPECT_EQ(field.caret, 2u);
    drag(12);
    EXPECT_EQ(field.caret, 0u);
    EXPECT_EQ(field.anchor, 1u);
    // After the release the next motion still reports the left button as held, so only the ended
    // drag can keep the caret at 0.
    field.handleRelease();
    drag(at(">abcdef", 5));
    EXPECT_EQ(field.caret, 0u) << "no drag after the release";
    field.handlePress({at(">abcdef", 4), 15});
    EXPECT_EQ(field.caret, 3u);
    EXPECT_FALSE(field.hasSelection()) << "a new press starts afresh";
    // The place alone would move the caret to 5; the missing button in the event's state is what
    // leaves it at 3.
    drag(at("abc>def", 6), 0);
    EXPECT_FALSE(field.dragging) << "a motion without the button ends a drag whose release was missed";
    EXPECT_EQ(field.caret, 3u);

    // A long name in four columns: past the right end each motion brings one more character.
    UiTextField name(10, 10, 4, 1, 5, -1, false);
    name.setMaxLength(20);
    name.setText("abcdefghij");
    // setText() has scrolled to the end, with index 6 shown first. Home brings the row back to 0,
    // so the press at its left edge sets the anchor to 0.
    name.handleKey(pressed(SDLK_HOME));
    name.handlePress({12, 15});
    ASSERT_EQ(name.caret, 0u);
    // The field is 4 * 11 + 15 = 59 pixels wide, so this x is 74, five pixels beyond its right
    // edge.
    const uint16_t beyond = uint16_t(10 + name.width + 5);
    // The pointer does not move between these events, so it is the number of motions that scrolls,
    // not the distance. The first brings the caret from 0 to 5, one past the four shown
    // characters, and the row then starts at 5 - 4 = 1.
    for (size_t expected : {5u, 6u, 7u}) {
        name.handleMouseMotion(motionEvent(beyond, 15, SDL_BUTTON_LMASK), {beyond, 15});
        EXPECT_EQ(name.caret, expected);
        EXPECT_EQ(name.firstShown, expected - 4);
    }
    EXPECT_EQ(name.anchor, 0u);
    // The row started at 3 after the last motion. An x of 2 lies left of the field, so the row
    // moves back by one and the caret goes to its first shown character, with the anchor still at
    // 0.
    name.handleMouseMotion(motionEvent(2, 15, SDL_BUTTON_LMASK), {2, 15});
    EXPECT_EQ(name.firstShown, 2u) << "and past the left end one less";
    EXPECT_EQ(name.caret, 2u);
}
