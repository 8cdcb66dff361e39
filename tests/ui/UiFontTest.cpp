// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "UiTestKit.h"
#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "ui/UiFont.h"

namespace {

int slotWidth(int slot) { return glyphTestWidth(slot); }

// Slot of a byte, by the glyph table (slot = (index - base - colour) / 7).
int slotOf(int32_t fontSize, uint8_t byte) {
    const int base = fontSize == 11 ? PIC_FONT_11 : fontSize == 14 ? PIC_FONT_14 : PIC_FONT_9;
    return (glyphIndex(fontSize, 0, byte) - base) / FONT_COLOURS;
}

int textWidth(int32_t fontSize, const std::string& text) {
    int width = 0;
    for (unsigned char c : text) width += slotWidth(slotOf(fontSize, c));
    return width;
}

}  // namespace

TEST(GlyphIndex, MapsLatin1BytesToSlots) {
    struct Case {
        uint8_t byte;
        int slot;
    };
    const Case cases[] = {
        {' ', 0},   {'!', 1},   {'0', 16},  {'A', 33},  {'Z', 58},  {'\\', 59}, {'_', 60},
        {'a', 61},  {'z', 86},  {199, 87},  {252, 88},  {236, 99},  {196, 100}, {246, 102},
        {214, 106}, {220, 107}, {237, 109}, {223, 113}, {169, 114},
        // No glyph of their own: brackets, caret, grave, braces, control bytes, other letters.
        {'[', 60},  {']', 60},  {'^', 60},  {'`', 60},  {'{', 60},  {'~', 60},  {'\n', 60},
        {0x7F, 60}, {197, 60},  {201, 60},  {230, 60},  {255, 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyphIndex(14, 0, c.byte), PIC_FONT_14 + 7 * c.slot) << "byte " << int(c.byte);
    }
    EXPECT_EQ(glyphIndex(9, 3, 'A'), PIC_FONT_9 + 7 * 33 + 3);
    EXPECT_EQ(glyphIndex(11, 6, 'A'), PIC_FONT_11 + 7 * 33 + 6);
    EXPECT_EQ(glyphIndex(12, 5, 'A'), PIC_FONT_9 + 7 * 33 + 5) << "unknown size counts as 9";
}

TEST(UiFontRender, DrawsEachGlyphAtItsPen) {
    UiTestPictures pictures;
    // Umlauts and sharp s have glyphs of their own; the bracket draws as the underscore.
    const std::string text = "Test-Text\xf6\xe4\xfc\xdf[";
    UiFont font(text.c_str(), 0, 0, 14, 5);
    ASSERT_NE(font.surface, nullptr);
    EXPECT_EQ(font.width, textWidth(14, text));
    EXPECT_EQ(font.height, 18);
    int pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t byte = static_cast<uint8_t>(text[i]);
        EXPECT_EQ(rgbPixel(font.surface, pen, 0), pictureColour(glyphIndex(14, 5, byte)))
            << "glyph " << i << " at x " << pen;
        pen += slotWidth(slotOf(14, byte));
    }
    EXPECT_EQ(slotOf(14, '['), 60);
    EXPECT_EQ(font.surface->flags & SDL_SRCCOLORKEY, Uint32(SDL_SRCCOLORKEY));
}

TEST(UiFontRender, MeasuresLinesAndFontSizes) {
    UiTestPictures pictures;
    struct Case {
        const char* text;
        int32_t fontSize;
        int32_t usedSize;
        int width;
        int height;
    };
    const Case cases[] = {
        // Two lines of 18 in size 14, as wide as the wider line.
        {"a\nbc", 14, 14, textWidth(14, "bc"), 36},
        {"bc\na", 14, 14, textWidth(14, "bc"), 36},
        // A trailing newline adds an empty line.
        {"ab\n", 14, 14, textWidth(14, "ab"), 36},
        {"ab", 11, 11, textWidth(11, "ab"), 14},
        {"ab", 9, 9, textWidth(9, "ab"), 10},
        {"ab", 12, 9, textWidth(9, "ab"), 10},
        {"ab", 0, 9, textWidth(9, "ab"), 10},
    };
    for (const Case& c : cases) {
        UiFont font(c.text, 0, 0, c.fontSize, 5);
        EXPECT_EQ(font.fontSize, c.usedSize) << c.text << " size " << c.fontSize;
        EXPECT_EQ(font.width, c.width) << c.text << " size " << c.fontSize;
        EXPECT_EQ(font.height, c.height) << c.text << " size " << c.fontSize;
    }

    UiFont trailing("ab\n", 0, 0, 14, 5);
    ASSERT_NE(trailing.surface, nullptr);
    for (int x = 0; x < trailing.width; ++x) {
        EXPECT_EQ(rgbPixel(trailing.surface, x, 20), 0u) << "second line is empty at x " << x;
    }
    UiFont twoLines("a\nbc", 0, 0, 14, 5);
    EXPECT_EQ(rgbPixel(twoLines.surface, 0, 18), pictureColour(glyphIndex(14, 5, 'b')));
}

TEST(UiFontRender, EmptyAndMissingText) {
    UiTestPictures pictures;
    UiFont empty("", 3, 4, 11, 5);
    EXPECT_TRUE(empty.render());
    EXPECT_EQ(empty.surface, nullptr);
    EXPECT_EQ(empty.width, 0);
    UiFont none(nullptr, 3, 4, 11, 5);
    EXPECT_FALSE(none.render());
    EXPECT_EQ(none.surface, nullptr);
}

TEST(UiFontRender, SmallIGraveAdvancesByIAcuteOnlyInSize9) {
    UiTestPictures pictures;
    const int iGrave = slotWidth(99), iAcute = slotWidth(109), x = slotWidth(slotOf(9, 'x'));
    ASSERT_NE(iGrave, iAcute);
    for (int32_t size : {9, 11}) {
        UiFont font("x\xecy", 0, 0, size, 5);
        ASSERT_NE(font.surface, nullptr);
        // The measured width still counts the glyph's own width.
        EXPECT_EQ(font.width, x + iGrave + slotWidth(slotOf(size, 'y'))) << "size " << size;
        const int yPen = x + (size == 9 ? iAcute : iGrave);
        EXPECT_EQ(rgbPixel(font.surface, yPen, 0), pictureColour(glyphIndex(size, 5, 'y')))
            << "size " << size;
    }
}

TEST(UiFontRender, GlyphWithoutPictureAdvancesAndDrawsNothing) {
    UiTestPictures pictures;
    const int index = glyphIndex(11, 5, 'b');
    UiTestPictures::clear(index);
    PictureStore[index].width = 4;  // measured, but nothing to draw
    UiFont font("abc", 0, 0, 11, 5);
    ASSERT_NE(font.surface, nullptr);
    const int a = slotWidth(slotOf(11, 'a'));
    EXPECT_EQ(rgbPixel(font.surface, a, 0), 0u);
    EXPECT_EQ(rgbPixel(font.surface, a + 4, 0), pictureColour(glyphIndex(11, 5, 'c')));
}

TEST(DrawCaption, CentresAndCutsBothSides) {
    UiTestPictures pictures;
    // In size 11 'A' is 3 wide and 'B' 4: "ABAAAA" is 19 wide, on a 10-pixel surface it
    // starts at 5 - 9 = -4. 'A' lies wholly left of the surface, 'B' covers -1..2, two 'A's
    // follow and the third (9..11) would cross the right edge, so it is not drawn at all.
    ASSERT_EQ(slotWidth(33), 3);
    ASSERT_EQ(slotWidth(34), 4);
    SDL_Surface* surface = solidSurface(10, 20, 0x123456);
    drawCaption(surface, "ABAAAA", 11, 5, 20);
    const int top = (20 - 11) / 2;
    const uint32_t a = pictureColour(glyphIndex(11, 5, 'A'));
    const uint32_t b = pictureColour(glyphIndex(11, 5, 'B'));
    const uint32_t expected[10] = {b, b, b, a, a, a, a, a, a, 0x123456};
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(rgbPixel(surface, x, top), expected[x]) << "x " << x;
        EXPECT_EQ(rgbPixel(surface, x, top - 1), 0x123456u) << "above the caption, x " << x;
        EXPECT_EQ(rgbPixel(surface, x, top + 11), 0x123456u) << "below the caption, x " << x;
    }
    SDL_FreeSurface(surface);
}

TEST(DrawCaption, NothingWhenTheSurfaceIsTooLowOrTheTextMissing) {
    UiTestPictures pictures;
    SDL_Surface* surface = solidSurface(40, 12, 0x123456);
    drawCaption(surface, "AB", 14, 5, 20);  // top 3, needs 17 rows
    drawCaption(surface, nullptr, 9, 5, 12);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(rgbPixel(surface, x, 5), 0x123456u) << "x " << x;
    // A newline is no line break in a caption: it draws the underscore glyph.
    drawCaption(surface, "\n", 9, 5, 12);
    EXPECT_EQ(rgbPixel(surface, 20 - slotWidth(60) / 2, 1), pictureColour(glyphIndex(9, 5, '_')));
    SDL_FreeSurface(surface);
}
