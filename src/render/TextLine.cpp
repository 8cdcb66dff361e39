#include "render/TextLine.h"

#include "ui/UiDraw.h"
#include "ui/UiFont.h"

namespace {
constexpr uint8_t I_GRAVE = 236;  // ì
constexpr uint8_t I_ACUTE = 237;  // í
}  // namespace

void drawTextLine(SDL_Surface* surface, const char* text, int x, int y, int32_t fontSize, int32_t colour) {
    if (!surface || !text) return;
    const bool smallFont = effectiveFontSize(fontSize) == 9;
    int pen = x;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const PictureEntry& glyph = pictureEntry(glyphIndex(fontSize, colour, *p));
        if (pen + glyph.width > surface->w) return;
        if (glyph.surface) blitAt(surface, glyph.surface, int16_t(pen), int16_t(y));
        // The small font's ì is drawn with its own picture but spaced like í.
        pen += (smallFont && *p == I_GRAVE) ? pictureEntry(glyphIndex(fontSize, colour, I_ACUTE)).width
                                            : glyph.width;
    }
}
