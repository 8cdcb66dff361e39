// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/TextLine.h"

#include "data/PictureIndex.h"
#include "data/PictureStore.h"

namespace {

constexpr int SLOT_UNDERSCORE = 60;
// Must match the position of í (237) in ACCENTED: index 22 gives slot 87 + 22 = 109.
constexpr int SLOT_I_ACUTE = 109;
constexpr uint8_t I_GRAVE = 236;

// Latin-1 letters with a glyph of their own, from slot 87 on.
constexpr uint8_t ACCENTED[] = {199, 252, 233, 226, 228, 224, 231, 234, 235, 232, 239, 238, 236, 196,
                                244, 246, 242, 251, 249, 214, 220, 225, 237, 243, 250, 241, 223, 169};

// Slots run without gaps: 32 to 90 fill 0 to 58, the backslash takes 59, a to z fill 61 to 86.
int glyphSlot(uint8_t byte) {
    if (byte >= 32 && byte <= 90) return byte - 32;
    if (byte == 92) return 59;
    if (byte >= 97 && byte <= 122) return byte - 36;
    for (int i = 0; i < static_cast<int>(sizeof ACCENTED); ++i) {
        if (ACCENTED[i] == byte) return 87 + i;
    }
    // Slot 60 serves the real underscore (95) as well as every byte not matched above.
    return SLOT_UNDERSCORE;
}

int fontBase(int32_t fontSize) {
    switch (effectiveFontSize(fontSize)) {
    case 11: return PIC_FONT_11;
    case 14: return PIC_FONT_14;
    default: return PIC_FONT_9;
    }
}

}  // namespace

int glyphIndex(int32_t fontSize, int32_t colour, uint8_t byte) {
    // The colour variants of a glyph lie side by side: 'A' (65) is slot 33, so colour 2 is 33 *
    // FONT_COLOURS + 2 past the base. A colour of FONT_COLOURS or more would land in the next
    // glyph.
    return fontBase(fontSize) + FONT_COLOURS * glyphSlot(byte) + colour;
}

// Size 9 sets ì with the narrower advance of í.
int glyphAdvance(int32_t fontSize, int32_t colour, uint8_t byte) {
    if (byte == I_GRAVE && effectiveFontSize(fontSize) == 9) {
        return pictureWidth(fontBase(fontSize) + FONT_COLOURS * SLOT_I_ACUTE + colour);
    }
    return pictureWidth(glyphIndex(fontSize, colour, byte));
}

// The underscore needs its own test, since its slot is also the fallback.
bool fontHasGlyph(uint8_t byte) { return byte == '_' || glyphSlot(byte) != SLOT_UNDERSCORE; }

int32_t effectiveFontSize(int32_t fontSize) {
    return fontSize == 11 || fontSize == 14 ? fontSize : 9;
}

void drawTextLine(SDL_Surface* surface, const char* text, int x, int y, int32_t fontSize, int32_t colour) {
    if (!surface || !text) return;
    int pen = x;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const PictureEntry& glyph = pictureEntry(glyphIndex(fontSize, colour, *p));
        // Tests the picture's width, not the advance; a glyph ending exactly at the edge is still
        // drawn.
        if (pen + glyph.width > surface->w) return;
        // A glyph without a surface is skipped, but the pen still moves on.
        if (glyph.surface) blitAt(surface, glyph.surface, int16_t(pen), int16_t(y));
        pen += glyphAdvance(fontSize, colour, *p);
    }
}
