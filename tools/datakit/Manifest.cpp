// SPDX-License-Identifier: GPL-3.0-or-later
#include "datakit/Manifest.h"

#include <algorithm>
#include <memory>

#include "data/PictureIndex.h"
#include "datakit/Fonts.h"
#include "datakit/GameData.h"
#include "datakit/Quantize.h"
#include "datakit/Textures.h"

namespace datakit {

namespace {

// Pictures at least this large are painted again for the conversion instead of being kept.
constexpr int KEEP_PIXELS = 100000;

// The 21 palette entries of the bitmap fonts, three shades in a row from each variant's offset:
// variant 0 takes 128, 129 and 130. The ranges don't overlap, so no entry is claimed twice.
// build() fixes them in the interface and landscape palettes.
std::vector<std::pair<int, formats::Rgb>> fontEntries() {
    std::vector<std::pair<int, formats::Rgb>> entries;
    for (int v = 0; v < 7; ++v)
        for (int shade = 0; shade < 3; ++shade) entries.push_back({FONT_VARIANT_OFFSETS[v] + shade, fontColour(v, shade)});
    return entries;
}

std::vector<int> indicesOf(const std::vector<std::pair<int, formats::Rgb>>& entries) {
    std::vector<int> out;
    for (const auto& e : entries) out.push_back(e.first);
    return out;
}

// Dither strength handed to toPicture(): strongest for the Lbm paintings, weakest for keyed
// pictures.
float ditherFor(Kind kind) {
    switch (kind) {
    case Kind::Opaque: return 4;
    case Kind::Lbm: return 8;
    default: return 2;
    }
}

ArtRequest requestFor(const TableRow& row, int index, int landscape) {
    ArtRequest r;
    r.index = index;
    // Position within the row, by which painters choose a variant: in a row covering 10 to 13,
    // index 12 has offset 2.
    r.offset = index - row.first;
    r.landscape = landscape;
    r.width = row.width;
    r.height = row.height;
    return r;
}

formats::Picture fillerPicture() { return formats::solidPicture(1, 1, 0); }

// The kinds that paintRows() and convertRows() draw themselves. Lbm and Texture pictures are
// filled in later by build(), and Font rows stay empty placeholders.
bool painted(Kind kind) { return kind == Kind::Keyed || kind == Kind::Opaque; }

// Paints every picture of `rows` (for one landscape type), adds them to `histogram` and
// keeps the small ones; the palette is known only once all are painted.
struct PaintedSet {
    std::vector<std::unique_ptr<Art>> kept;  // by position in the index range; empty when dropped
};

// First of two passes: it gathers the colours from which the palette is made, and convertRows()
// then maps the pictures to that palette. `overlay`, which may be null, receives the same colours
// at a weight of 0.05.
PaintedSet paintRows(const std::vector<TableRow>& rows, int landscape, ColourHistogram& histogram,
                     ColourHistogram* overlay, bool (*wanted)(const TableRow&)) {
    PaintedSet set;
    for (const TableRow& row : rows) {
        for (int i = row.first; i <= row.last; ++i) {
            std::unique_ptr<Art> art;
            if (painted(row.kind) && wanted(row)) {
                art.reset(new Art(row.paint(requestFor(row, i, landscape))));
                histogram.add(art->canvas);
                if (overlay) overlay->add(art->canvas, 0.05);
                // A picture of 300 x 300 has 90000 pixels and is kept; one of 640 x 1024 is
                // dropped once its colours are counted.
                if (art->canvas.width() * art->canvas.height() >= KEEP_PIXELS) art.reset();
            }
            // An entry is added even when nothing was painted or kept, because convertRows() finds
            // its picture by counting positions.
            set.kept.push_back(std::move(art));
        }
    }
    return set;
}

// Lbm paintings and terrain textures get palettes of their own, so their colours must not take
// room in the interface palette.
bool interfaceRow(const TableRow& row) { return row.source != Source::Lbm && row.source != Source::Texture; }

// `rows` and `landscape` must be the ones given to paintRows() for this set, or positions and
// requests no longer match. The results point at their table rows, so the table has to outlive
// them.
std::vector<BuiltPicture> convertRows(const std::vector<TableRow>& rows, int landscape, PaintedSet& set,
                                      const formats::Palette& palette, ColourMatcher& matcher) {
    std::vector<BuiltPicture> out;
    size_t at = 0;
    for (const TableRow& row : rows) {
        for (int i = row.first; i <= row.last; ++i, ++at) {
            BuiltPicture b;
            b.index = i;
            b.row = &row;
            b.palette = &palette;
            if (row.kind == Kind::Filler) {
                b.picture = fillerPicture();
            } else if (row.kind == Kind::Repeat) {
                // Copies the picture just before it, so a Repeat row can't be the first in a
                // table.
                b.picture = out.back().picture;
            } else if (painted(row.kind)) {
                std::unique_ptr<Art>& art = set.kept[at];
                // Dropped pictures are painted again from the same request. The painter has to
                // give the same result both times, since the palette was made from the first one.
                if (!art) art.reset(new Art(row.paint(requestFor(row, i, landscape))));
                b.picture = toPicture(art->canvas, matcher, ditherFor(row.kind), art->nx, art->ny);
                // Frees each canvas once it is converted, which keeps the memory needed falling as
                // the pass goes on.
                art.reset();
            }
            out.push_back(std::move(b));
        }
    }
    return out;
}

formats::Palette lbmPalette(const Canvas& canvas) {
    ColourHistogram h;
    h.add(canvas);
    return makePalette(h, {});
}

// Adds darker and brighter versions of the terrain colours, so that the palette has something near
// them when makeShadingTable() looks for matches. Every second pixel in both directions is enough
// for this: a quarter of the pixels, five factors each.
void addShadedTexture(ColourHistogram& h, const Canvas& texture) {
    static const float factors[] = {0.45f, 0.65f, 0.82f, 1.2f, 1.45f};
    for (int y = 0; y < texture.height(); y += 2)
        for (int x = 0; x < texture.width(); x += 2)
            for (float f : factors) h.add(scaled(texture.at(x, y), f), 0.6);
}

GameData build() {
    GameData d;
    d.fontsFound = true;
    // The call stands before the && so that each size is still made after another has failed.
    for (int i = 0; i < 3; ++i) d.fontsFound = makeFontGlyphs(FONT_SIZES_IN_ORDER[i], d.fonts[size_t(i)]) && d.fontsFound;
    const auto fonts = fontEntries();

    // The interface pictures, and their colours as a small share of each landscape palette
    // (the frame, bars and texts are drawn onto the 8-bit map view as well).
    ColourHistogram interfaceColours, overlayColours;
    PaintedSet interfaceArt = paintRows(startupTable(), 0, interfaceColours, &overlayColours, interfaceRow);

    std::array<PaintedSet, 3> landscapeArt;
    for (int t = 0; t < 3; ++t) {
        const Canvas& texture = terrainTexture(t).canvas;
        // Starts from a copy, so the colours of one landscape don't leak into the next.
        ColourHistogram h = overlayColours;
        h.add(texture);
        addShadedTexture(h, texture);
        landscapeArt[size_t(t)] = paintRows(landscapeTable(), t, h, nullptr, [](const TableRow&) { return true; });
        auto fixed = fonts;
        // The third landscape also fixes the ice key colours; the matcher for its pictures leaves
        // these indices out further down.
        if (t == 2)
            for (const IceKey& k : ICE_KEYS) fixed.push_back({k.index, k.colour});
        d.landscapePalettes[size_t(t)] = makePalette(h, fixed);
        // Needs the finished palette, since the table holds indices into it.
        d.shadingTables[size_t(t)] = makeShadingTable(d.landscapePalettes[size_t(t)]);
    }
    d.interfacePalette = makePalette(interfaceColours, fonts);

    ColourMatcher interfaceMatcher(d.interfacePalette);
    d.startup = convertRows(startupTable(), 0, interfaceArt, d.interfacePalette, interfaceMatcher);

    // The menu backgrounds are variations of one painting and share one palette, made from
    // every fourth of them and the two with panels; that saves a palette and a colour search
    // per picture.
    d.lbmPalettes.resize(26);
    ColourHistogram menuColours;
    for (const BuiltPicture& b : d.startup)
        if (b.row->paint == menuBackgroundArt && (b.index % 4 == 1 || b.index == 2 || b.index == 5))
            menuColours.add(b.row->paint(requestFor(*b.row, b.index, 0)).canvas);
    const formats::Palette menuPalette = makePalette(menuColours, {});
    ColourMatcher menuMatcher(menuPalette);
    for (BuiltPicture& b : d.startup) {
        if (b.row->kind == Kind::Lbm) {
            const Art art = b.row->paint(requestFor(*b.row, b.index, 0));
            const bool menu = b.row->paint == menuBackgroundArt;
            d.lbmPalettes[size_t(b.index)] = menu ? menuPalette : lbmPalette(art.canvas);
            ColourMatcher own(d.lbmPalettes[size_t(b.index)]);
            b.picture = toPicture(art.canvas, menu ? menuMatcher : own, ditherFor(Kind::Lbm));
            // lbmPalettes got its full size before this loop; growing it here would move the
            // palettes that earlier pictures point to.
            b.palette = &d.lbmPalettes[size_t(b.index)];
        } else if (b.row->kind == Kind::Texture) {
            // Two consecutive indices belong to each landscape: offsets 0 and 1 give 0, 2 and 3
            // give 1, 4 and 5 give 2.
            const int t = (b.index - PIC_TEX_GREENLAND) / 2;
            b.palette = &d.landscapePalettes[size_t(t)];
            // Leaves out the font entries, so that terrain pixels are matched to the rest of the
            // palette.
            ColourMatcher m(*b.palette, indicesOf(fonts));
            b.picture = textureToPicture(terrainTexture(t), m);
        }
    }
    {
        // Borrows the size of the first startup picture, but gets a palette of its own.
        const Art art = fallbackSplashArt(requestFor(startupTable()[0], 0, 0));
        d.fallbackSplashPalette = lbmPalette(art.canvas);
        ColourMatcher m(d.fallbackSplashPalette);
        d.fallbackSplash = toPicture(art.canvas, m, ditherFor(Kind::Lbm));
    }

    for (int t = 0; t < 3; ++t) {
        // Landscape pictures must not land on the font entries or, for the third type, on the ice
        // keys, so the nearest of the other colours is taken.
        std::vector<int> excluded = indicesOf(fonts);
        if (t == 2)
            for (const IceKey& k : ICE_KEYS) excluded.push_back(k.index);
        ColourMatcher m(d.landscapePalettes[size_t(t)], excluded);
        d.landscape[size_t(t)] = convertRows(landscapeTable(), t, landscapeArt[size_t(t)],
                                             d.landscapePalettes[size_t(t)], m);
    }
    return d;
}

// Copies what the manifest shows of each row and leaves out its kind and paint function.
std::vector<ManifestRow> publicRows(const std::vector<TableRow>& rows) {
    std::vector<ManifestRow> out;
    for (const TableRow& r : rows) out.push_back({r.first, r.last, r.source, r.role, r.width, r.height});
    return out;
}

StoredPicture stored(const BuiltPicture& b) {
    StoredPicture s;
    s.index = b.index;
    s.role = b.row->role;
    s.picture = b.picture;
    s.palette = b.palette;
    return s;
}

}  // namespace

std::vector<uint8_t> makeShadingTable(const formats::Palette& palette) {
    std::vector<uint8_t> table(formats::GOU_TABLE_SIZE);
    ColourMatcher matcher(palette);
    // Perceived brightness on a scale of 0 to 255, used to compare two palette entries.
    auto luminance = [&palette](int c) {
        const formats::Rgb p = palette[size_t(c)];
        return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
    };
    // 64 is flat ground; the light changes by 60 % over the next 64 levels. Walking away from
    // row 64 in both directions, a colour never turns back towards the other direction, so
    // every column runs from dark to bright even where the palette has no exact match.
    for (int c = 0; c < 256; ++c) {
        table[64 * 256 + size_t(c)] = uint8_t(c);
        for (int direction : {-1, 1}) {
            uint8_t previous = uint8_t(c);
            for (int level = 64 + direction; level >= 0 && level < 256; level += direction) {
                // The factor is 0.4 at level 0, 1 at level 64 and 1.6 at level 128; the cap of 2.4
                // takes effect from level 214.
                const float factor = std::min(2.4f, std::max(0.15f, 1 + (level - 64) * 0.6f / 64));
                const formats::Rgb p = palette[size_t(c)];
                // Index 0 stays 0 at every level instead of being matched to a colour.
                uint8_t result = c == 0 ? 0 : matcher.nearest(scaled(rgb(p.r, p.g, p.b), factor));
                // Going down, a match brighter than the previous level's is replaced by that one;
                // going up, a darker one is. Starting from row 64 thus keeps the column in order.
                if ((luminance(result) - luminance(previous)) * direction < 0) result = previous;
                table[size_t(level) * 256 + size_t(c)] = previous = result;
            }
        }
    }
    return table;
}

const GameData& gameData() {
    static const GameData data = build();
    return data;
}

const std::vector<ManifestRow>& startupManifest() {
    static const std::vector<ManifestRow> rows = publicRows(startupTable());
    return rows;
}

const std::vector<ManifestRow>& landscapeManifest() {
    static const std::vector<ManifestRow> rows = publicRows(landscapeTable());
    return rows;
}

const std::vector<StoredPicture>& expectedStartupPictures() {
    static const std::vector<StoredPicture> pictures = [] {
        const GameData& d = gameData();
        std::vector<StoredPicture> out;
        int font = 0;
        for (size_t i = 0; i < d.startup.size(); ++i) {
            const BuiltPicture& b = d.startup[i];
            if (b.row->kind == Kind::Font) {
                // A font's placeholders are skipped after the first, which stands for the whole
                // font. Its 115 glyphs in seven variants make 805 pictures, so the row has to span
                // as many indices for the numbering to stay in step.
                if (b.index != b.row->first) continue;
                // Each glyph becomes its seven colour variants, the shades moved by the offsets.
                for (const formats::Picture& glyph : d.fonts[size_t(font)]) {
                    for (int v = 0; v < 7; ++v) {
                        StoredPicture s = stored(b);
                        s.index = int(out.size());
                        s.picture = glyph;
                        s.picture.player.clear();
                        // Shade 2 in the second variant becomes 2 + 136 = 138. Pixels without the
                        // player mark become 0, which no shade can reach, as the smallest offset
                        // is 1.
                        for (size_t p = 0; p < glyph.pixels.size(); ++p)
                            s.picture.pixels[p] = glyph.player[p] ? uint8_t(glyph.pixels[p] + FONT_VARIANT_OFFSETS[v]) : 0;
                        out.push_back(std::move(s));
                    }
                }
                // Counts the Font rows to pick the glyphs, so these rows must follow the order of
                // FONT_SIZES_IN_ORDER.
                ++font;
                continue;
            }
            StoredPicture s = stored(b);
            // The second picture of a Texture row is the true-colour copy and repeats the pixels
            // of the one before it.
            s.trueColourCopy = b.row->kind == Kind::Texture && (b.index - b.row->first) == 1;
            if (b.row->kind == Kind::Texture && s.trueColourCopy) s.picture = d.startup[i - 1].picture;
            out.push_back(std::move(s));
        }
        return out;
    }();
    return pictures;
}

const std::vector<StoredPicture>& expectedLandscapePictures(int type) {
    static const std::array<std::vector<StoredPicture>, 3> pictures = [] {
        std::array<std::vector<StoredPicture>, 3> all;
        for (int t = 0; t < 3; ++t)
            for (const BuiltPicture& b : gameData().landscape[size_t(t)]) all[size_t(t)].push_back(stored(b));
        return all;
    }();
    // Types outside 0..2 are clamped: -1 gives the first landscape, 7 the third.
    return pictures[size_t(std::min(2, std::max(0, type)))];
}

const formats::Palette& interfacePalette() { return gameData().interfacePalette; }

const formats::Palette& landscapePalette(int type) {
    return gameData().landscapePalettes[size_t(std::min(2, std::max(0, type)))];
}

}  // namespace datakit
