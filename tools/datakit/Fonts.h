// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text from the DejaVu fonts through FreeType: the editor's three bitmap fonts, and text
// painted into artwork (the splash title, icon letters).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datakit/Canvas.h"
#include "formats/GameFormats.h"

namespace datakit {

// The four DejaVu faces the data kit draws with.
enum class FontFace { Sans, SansBold, Condensed, CondensedBold };

// The full path of a face's file: in the folder TERVALA_FONT_DIR names in the environment,
// else in the system's DejaVu folder.
std::string fontFile(FontFace face);

// What is wrong when a face's file cannot be read as a font, each file named by its full path
// with the Debian package that holds it; empty when every face is there.
std::string missingFonts();

// The Latin-1 character of each of the 115 glyph slots.
uint8_t glyphCharacter(int slot);

// One font face at a time; false from ok() when FreeType or the font file is missing.
class TextPainter {
public:
    explicit TextPainter(const std::string& fontPath);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;
    bool ok() const;

    // Width in pixels of Latin-1 `text` at `pixelSize`.
    int measure(const std::string& text, int pixelSize);
    // Paints Latin-1 `text` with its baseline at y, starting at x.
    void paint(Canvas& canvas, const std::string& text, float x, float y, int pixelSize, Rgba colour);

    // Coverage (0..255) of one character: `width` x `rows` at (left, top above the baseline).
    struct Coverage {
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        int advance = 0;
        std::vector<uint8_t> pixels;
    };
    Coverage render(uint32_t character, int pixelSize);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The 115 glyphs of the bitmap font of `size` (9, 11 or 14): each `size` pixels high, its
// pixels the shades 0 (face), 1 (antialiased rim) and 2 (shadow) marked as player colour,
// which the reader turns into the colours of the seven variants. False without the font.
bool makeFontGlyphs(int size, std::vector<formats::Picture>& glyphs);

// Player-colour offsets of the seven variants, and their three colours (face, rim, shadow).
constexpr int FONT_VARIANT_OFFSETS[7] = {128, 136, 4, 133, 148, 1, 16};
formats::Rgb fontColour(int variant, int shade);

}  // namespace datakit
