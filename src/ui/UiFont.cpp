// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UiFont.h"

#include "ui/UiDraw.h"

namespace {

int glyphWidth(int32_t fontSize, int32_t colour, uint8_t byte) {
    return pictureWidth(glyphIndex(fontSize, colour, byte));
}

}  // namespace

int fontLineGap(int32_t fontSize) {
    switch (effectiveFontSize(fontSize)) {
    case 11: return 3;
    case 14: return 4;
    default: return 1;
    }
}

int fontLineHeight(int32_t fontSize) { return effectiveFontSize(fontSize) + fontLineGap(fontSize); }

int textWidth(const char* text, int32_t fontSize, int32_t colour) {
    int width = 0;
    // Adds up picture widths, not glyphAdvance, as render does when it measures a line. Null text
    // is 0 wide.
    for (const char* p = text; p && *p; ++p) width += glyphWidth(fontSize, colour, static_cast<uint8_t>(*p));
    return width;
}

std::string cutToWidth(const std::string& text, int maxWidth, int32_t fontSize, int32_t colour) {
    if (textWidth(text.c_str(), fontSize, colour) <= maxWidth) return text;
    static const char MARK[] = "...";
    // The mark's width is set aside first. With maxWidth 50, a mark of 12 and glyphs of 10, room
    // starts at 38 and falls to 8 after three glyphs; the fourth would make it -2, so three are
    // kept and the result is 42 wide.
    int room = maxWidth - textWidth(MARK, fontSize, colour);
    size_t kept = 0;
    for (; kept < text.size(); ++kept) {
        room -= glyphWidth(fontSize, colour, static_cast<uint8_t>(text[kept]));
        if (room < 0) break;
    }
    return text.substr(0, kept) + MARK;
}

// Keeps the pointer, not a copy of the string, and draws at once. The result of render is not
// passed on, so a failure shows only as a null `surface`.
UiFont::UiFont(const char* text, int16_t x, int16_t y, int32_t fontSize, int32_t colour)
    : x(x), y(y), text(text), fontSize(effectiveFontSize(fontSize)), colour(colour) {
    render();
}

UiFont::~UiFont() { SDL_FreeSurface(surface); }

bool UiFont::render() {
    if (!text) return false;
    // Empty text counts as drawn and returns before a surface is made.
    if (!*text) return true;

    const int lineHeight = fontLineHeight(fontSize);
    int measuredHeight = lineHeight;
    int lineWidth = 0;
    int widest = 0;
    for (const char* p = text; *p; ++p) {
        const uint8_t byte = static_cast<uint8_t>(*p);
        if (byte == '\n') {
            measuredHeight += lineHeight;
            if (lineWidth > widest) widest = lineWidth;
            lineWidth = 0;
        } else {
            lineWidth += glyphWidth(fontSize, colour, byte);
        }
    }
    // The last line has no newline after it, so the loop has not yet compared its width.
    if (lineWidth > widest) widest = lineWidth;
    width = static_cast<uint16_t>(widest);
    height = static_cast<uint16_t>(measuredHeight);

    SDL_FreeSurface(surface);
    surface = createUiSurface(width, height);
    if (!surface) return false;
    // Black is the transparent colour. A new surface starts out black, so only the glyphs' own
    // pixels show when the text is copied onto a widget or container.
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, 0, 0, 0));

    const int gap = fontLineGap(fontSize);
    int penX = 0;
    int penY = 0;
    for (const char* p = text; *p; ++p) {
        const uint8_t byte = static_cast<uint8_t>(*p);
        if (byte == '\n') {
            penX = 0;
            penY += lineHeight;
            continue;
        }
        const int index = glyphIndex(fontSize, colour, byte);
        const PictureEntry& glyph = pictureEntry(index);
        // The first glyph that does not fit ends the whole text, later lines included, and still
        // counts as success.
        if (penX + glyph.width > surface->w || penY + glyph.height + gap > surface->h) return true;
        blitPicture(surface, index, penX, penY);
        penX += glyphAdvance(fontSize, colour, byte);
    }
    return true;
}

void UiFont::handleMouseButton(const SDL_Event& event, UiPosition position) {
    if (event.button.button != SDL_BUTTON_LEFT) return;
    if (!insideRect(position.x, position.y, x, y, width, height)) return;
    if (event.type == SDL_MOUSEBUTTONDOWN && callback) {
        // Colour 2 doubles as the pressed state that the release below tests. Rendering reads
        // `text` again, so the caller's string must still exist at this point.
        colour = 2;
        render();
    } else if (event.type == SDL_MOUSEBUTTONUP && colour == 2 && callback) {
        callback(clickParam);
    }
}

void drawCaption(SDL_Surface* surface, const char* text, int32_t fontSize, int32_t colour,
                 int32_t areaHeight) {
    if (!surface || !text) return;
    const int size = effectiveFontSize(fontSize);
    // An areaHeight of 30 with size 11 puts the top at 19 / 2 = 9; a surface less than 20 pixels
    // high then gets no caption at all.
    const int top = (areaHeight - size) / 2;
    if (surface->h < top + size) return;

    int total = 0;
    for (const char* p = text; *p; ++p) total += glyphWidth(size, colour, static_cast<uint8_t>(*p));

    // On a surface 100 wide, a total of 31 starts at 50 - 15 = 35. A total of 140 starts at -20,
    // where the blit clips the left part.
    int penX = surface->w / 2 - total / 2;
    for (const char* p = text; *p; ++p) {
        const uint8_t byte = static_cast<uint8_t>(*p);
        const int index = glyphIndex(size, colour, byte);
        if (penX + pictureWidth(index) > surface->w) return;
        blitPicture(surface, index, penX, top);
        penX += glyphAdvance(size, colour, byte);
    }
}
