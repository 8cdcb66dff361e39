// SPDX-License-Identifier: GPL-3.0-or-later
#include "datakit/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace datakit {

namespace {

const uint8_t SLOT_EXTRAS[] = {199, 252, 233, 226, 228, 224, 231, 234, 235, 232, 239, 238, 236, 196,
                               244, 246, 242, 251, 249, 214, 220, 225, 237, 243, 250, 241, 223, 169};

struct FontFile {
    const char* name;
    const char* package;  // the Debian package that installs it
};
const FontFile FONT_FILES[] = {
    {"DejaVuSans.ttf", "fonts-dejavu-core"},
    {"DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
    {"DejaVuSansCondensed.ttf", "fonts-dejavu-extra"},
    {"DejaVuSansCondensed-Bold.ttf", "fonts-dejavu-extra"},
};

struct FontStyle {
    int size;
    FontFace face;
    int pixelSize;
    int baseline;  // rows above the baseline; the rest holds descenders and the shadow
    int dotSize;   // side of an umlaut dot, the stroke width of the face
};

// Condensed faces: the editor sizes its buttons and text fields for narrow pixel fonts.
const FontStyle FONT_STYLES[] = {
    {9, FontFace::Condensed, 9, 7, 1},
    {11, FontFace::Condensed, 11, 8, 1},
    {14, FontFace::CondensedBold, 13, 10, 2},
};

// Face, antialiased rim, shadow of each variant. The rim sits between face and shadow so
// that the letters keep their shape on light and dark backgrounds alike.
struct VariantColours {
    formats::Rgb face, shadow;
};
const VariantColours VARIANT_COLOURS[7] = {
    {{240, 84, 64}, {28, 10, 8}},      // 0 red
    {{136, 196, 255}, {10, 18, 40}},   // 1 light blue
    {{255, 212, 56}, {40, 22, 4}},     // 2 gold: a pressed option
    {{136, 226, 104}, {8, 30, 8}},     // 3 green
    {{255, 255, 255}, {16, 16, 20}},   // 4 white
    {{240, 230, 206}, {22, 16, 10}},   // 5 cream: ordinary text
    {{44, 36, 28}, {196, 184, 160}},   // 6 dark ink with a light shadow
};

// The largest rendering of `character` whose ink stays inside the glyph box.
TextPainter::Coverage fitGlyph(TextPainter& painter, uint32_t character, const FontStyle& style) {
    const int below = style.size - style.baseline;
    TextPainter::Coverage c;
    for (int px = style.pixelSize; px >= style.pixelSize - 4; --px) {
        c = painter.render(character, px);
        if (c.top <= style.baseline && c.rows - c.top <= below) break;
    }
    return c;
}

// The capitals with two dots above them, by their base letter.
uint8_t umlautBase(uint8_t character) {
    switch (character) {
    case 196: return 'A';
    case 214: return 'O';
    case 220: return 'U';
    default: return 0;
    }
}

// Capitals fill every row above the baseline, so an umlaut capital rendered to fit would
// shrink to the size of the small letter. Instead the base capital gives up the body rows
// most like the row above them, and two dots take their place at the top: the letter keeps
// its width and reads as a capital.
TextPainter::Coverage umlautCapital(TextPainter& painter, uint8_t base, const FontStyle& style) {
    TextPainter::Coverage c = fitGlyph(painter, base, style);
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < c.rows; ++y)
        rows.emplace_back(c.pixels.begin() + y * c.width, c.pixels.begin() + (y + 1) * c.width);
    const int dot = style.dotSize;
    for (int k = 0; k < dot; ++k) {
        int best = -1;
        long bestCost = 0;
        for (int r = 2; r < c.top - 2; ++r) {  // the two rows at each end shape the letter
            const std::vector<uint8_t>& here = rows[size_t(r)];
            const std::vector<uint8_t>& above = rows[size_t(r) - 1];
            long cost = 0;
            for (int x = 0; x < c.width; ++x) cost += std::abs(int(here[size_t(x)]) - int(above[size_t(x)]));
            if (best < 0 || cost < bestCost) {
                best = r;
                bestCost = cost;
            }
        }
        if (best < 0) return c;
        rows.erase(rows.begin() + best);
        --c.top;
    }
    int inkLeft = c.width, inkRight = -1;
    for (const std::vector<uint8_t>& row : rows)
        for (int x = 0; x < c.width; ++x)
            if (row[size_t(x)] >= 56) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    if (inkRight < 0) return c;
    // The dots stand apart by about a fifth of the letter, symmetric about its middle.
    const double middle = (inkLeft + inkRight) / 2.0;
    const double half = std::max(1.0, (inkRight - inkLeft + 1) / 10.0);
    const int leftDot = std::max(0, int(std::floor(middle - half)) - dot + 1);
    const int rightDot = std::min(c.width - dot, int(std::ceil(middle + half)));
    std::vector<uint8_t> dots(size_t(c.width), 0);
    for (int x = 0; x < dot; ++x) dots[size_t(leftDot + x)] = dots[size_t(rightDot + x)] = 255;
    rows.insert(rows.begin(), size_t(dot), dots);
    c.top += dot;
    c.pixels.clear();
    for (const std::vector<uint8_t>& row : rows) c.pixels.insert(c.pixels.end(), row.begin(), row.end());
    return c;
}

}  // namespace

std::string fontFile(FontFace face) {
    const char* folder = std::getenv("TERVALA_FONT_DIR");
    if (!folder || !*folder) folder = TERVALA_FONT_DIR;
    return std::string(folder) + "/" + FONT_FILES[int(face)].name;
}

std::string missingFonts() {
    std::string files;
    int count = 0;
    for (FontFace face : {FontFace::Sans, FontFace::SansBold, FontFace::Condensed, FontFace::CondensedBold}) {
        const std::string path = fontFile(face);
        if (TextPainter(path).ok()) continue;
        files += (count++ ? ", " : "") + path + " (from " + FONT_FILES[int(face)].package + ")";
    }
    if (count == 0) return "";
    return (count == 1 ? "cannot read the font " : "cannot read the fonts ") + files;
}

uint8_t glyphCharacter(int slot) {
    if (slot >= 0 && slot <= 58) return uint8_t(32 + slot);
    if (slot == 59) return 92;
    if (slot == 60) return 95;
    if (slot >= 61 && slot <= 86) return uint8_t(slot + 36);
    if (slot >= 87 && slot <= 114) return SLOT_EXTRAS[slot - 87];
    return 95;
}

formats::Rgb fontColour(int variant, int shade) {
    const VariantColours& v = VARIANT_COLOURS[variant];
    if (shade == 0) return v.face;
    if (shade == 2) return v.shadow;
    auto mid = [](uint8_t a, uint8_t b) { return uint8_t((a * 11 + b * 9) / 20); };
    return {mid(v.face.r, v.shadow.r), mid(v.face.g, v.shadow.g), mid(v.face.b, v.shadow.b)};
}

struct TextPainter::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

TextPainter::TextPainter(const std::string& fontPath) : impl_(new Impl) {
    if (FT_Init_FreeType(&impl_->library) != 0) {
        impl_->library = nullptr;
        return;
    }
    if (FT_New_Face(impl_->library, fontPath.c_str(), 0, &impl_->face) != 0) impl_->face = nullptr;
}

TextPainter::~TextPainter() {
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->library) FT_Done_FreeType(impl_->library);
}

bool TextPainter::ok() const { return impl_->face != nullptr; }

TextPainter::Coverage TextPainter::render(uint32_t character, int pixelSize) {
    Coverage c;
    if (!ok()) return c;
    FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(pixelSize));
    if (FT_Load_Char(impl_->face, character, FT_LOAD_RENDER) != 0) return c;
    const FT_GlyphSlot g = impl_->face->glyph;
    c.left = g->bitmap_left;
    c.top = g->bitmap_top;
    c.width = int(g->bitmap.width);
    c.rows = int(g->bitmap.rows);
    c.advance = int((g->advance.x + 32) >> 6);
    c.pixels.resize(size_t(c.width) * c.rows);
    for (int y = 0; y < c.rows; ++y)
        for (int x = 0; x < c.width; ++x)
            c.pixels[size_t(y) * c.width + x] = g->bitmap.buffer[y * g->bitmap.pitch + x];
    return c;
}

int TextPainter::measure(const std::string& text, int pixelSize) {
    int w = 0;
    for (unsigned char ch : text) w += render(ch, pixelSize).advance;
    return w;
}

void TextPainter::paint(Canvas& canvas, const std::string& text, float x, float y, int pixelSize, Rgba colour) {
    float pen = x;
    for (unsigned char ch : text) {
        const Coverage c = render(ch, pixelSize);
        for (int row = 0; row < c.rows; ++row)
            for (int col = 0; col < c.width; ++col) {
                const float cov = c.pixels[size_t(row) * c.width + col] / 255.0f;
                if (cov > 0) canvas.blend(int(pen) + c.left + col, int(y) - c.top + row, colour, cov);
            }
        pen += c.advance;
    }
}

bool makeFontGlyphs(int size, std::vector<formats::Picture>& glyphs) {
    const FontStyle* style = &FONT_STYLES[0];
    for (const FontStyle& s : FONT_STYLES)
        if (s.size == size) style = &s;
    TextPainter painter(fontFile(style->face));
    if (!painter.ok()) return false;
    glyphs.clear();
    for (int slot = 0; slot < formats::FONT_GLYPH_COUNT; ++slot) {
        const uint8_t ch = glyphCharacter(slot);
        const uint8_t base = umlautBase(ch);
        const TextPainter::Coverage c = base ? umlautCapital(painter, base, *style) : fitGlyph(painter, ch, *style);
        const int left = std::max(0, c.left);
        const int width = std::max({c.advance, left + c.width + 1, 2});
        std::vector<uint8_t> cover(size_t(width) * size, 0);
        for (int row = 0; row < c.rows; ++row) {
            const int y = style->baseline - c.top + row;
            if (y < 0 || y >= size) continue;
            for (int col = 0; col < c.width; ++col) {
                const int x = left + col;
                if (x < width) cover[size_t(y) * width + x] = c.pixels[size_t(row) * c.width + col];
            }
        }
        formats::Picture g;
        g.width = uint16_t(width);
        g.height = uint16_t(size);
        g.pixels.assign(cover.size(), 0);
        g.player.assign(cover.size(), 0);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t here = cover[size_t(y) * width + x];
                // The shadow falls right and down of the strokes, so that light text also
                // reads on snow and sand.
                auto at = [&](int cx, int cy) { return cx >= 0 && cy >= 0 ? cover[size_t(cy) * width + cx] : uint8_t(0); };
                const uint8_t behind = std::max({at(x - 1, y - 1), at(x - 1, y), at(x, y - 1)});
                int shade = -1;
                if (here >= 136) shade = 0;
                else if (here >= 56) shade = 1;
                else if (behind >= 100) shade = 2;
                if (shade < 0) continue;
                g.pixels[size_t(y) * width + x] = uint8_t(shade);
                g.player[size_t(y) * width + x] = 1;
            }
        glyphs.push_back(std::move(g));
    }
    return true;
}

}  // namespace datakit
