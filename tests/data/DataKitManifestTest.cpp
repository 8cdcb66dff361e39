// SPDX-License-Identifier: GPL-3.0-or-later
// The data kit's picture manifest: complete and in load order, each picture as big as its
// row says, and sizes that let the editor's windows, buttons and texts fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "data/PictureIndex.h"
#include "datakit/Fonts.h"
#include "datakit/Manifest.h"

namespace {

using datakit::ManifestRow;
using datakit::StoredPicture;

// The picture index is used directly as the position in the list; EveryPictureHasTheSizeOfItsRow
// checks that the two agree.
const StoredPicture& startupPicture(int index) { return datakit::expectedStartupPictures()[size_t(index)]; }
// The landscape list starts at position 0 with PIC_LANDSCAPE_FIRST, so the index is shifted down
// before the lookup. An index below that constant would wrap to a huge position.
const StoredPicture& landscapePicture(int type, int index) {
    return datakit::expectedLandscapePictures(type)[size_t(index - PIC_LANDSCAPE_FIRST)];
}

// Inverts glyphCharacter by searching the slots in order; the first match wins.
int slotOf(uint8_t character) {
    for (int slot = 0; slot < FONT_GLYPH_SLOTS; ++slot)
        if (datakit::glyphCharacter(slot) == character) return slot;
    return 60;  // the underscore stands for everything else
}

// Sizes other than 9 and 11 fall through to the size-14 font, so callers must pass 9, 11 or 14.
int fontBase(int size) { return size == 9 ? PIC_FONT_9 : size == 11 ? PIC_FONT_11 : PIC_FONT_14; }

// Width of a Latin-1 text as the editor lays it out in colour 5.
int textWidth(const std::string& text, int size) {
    // Glyph pictures lie slot by slot with seven colours each, so a glyph is at base + 7 * slot +
    // colour; slot 31 in colour 5 is base + 222. Widths are summed with nothing added between
    // glyphs. The loop variable is unsigned so that Latin-1 bytes from 0x80 up do not turn
    // negative before the slot lookup.
    int width = 0;
    for (unsigned char c : text) width += startupPicture(fontBase(size) + 7 * slotOf(c) + 5).picture.width;
    return width;
}

// The weights are the usual luma weights for red, green and blue. They add up to 1, so the result
// stays within 0 to 255.
float luminance(formats::Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Pixels are palette indexes, so they are looked up in the picture's own palette before averaging;
// averaging the indexes themselves would mean nothing. The picture must have at least one pixel,
// and fractions are cut off.
formats::Rgb averageColour(const StoredPicture& p) {
    double r = 0, g = 0, b = 0;
    for (uint8_t i : p.picture.pixels) r += (*p.palette)[i].r, g += (*p.palette)[i].g, b += (*p.palette)[i].b;
    const double n = double(p.picture.pixels.size());
    return {uint8_t(r / n), uint8_t(g / n), uint8_t(b / n)};
}

// next holds the index the coming row has to start at. Rows 0 to 4 and 5 to 9 with last = 9 move
// it from 0 to 5 to 10, and the final check expects 9 + 1. The rows must therefore already be in
// ascending order. A failed ASSERT here leaves only this helper, not the calling test.
void expectRowsCover(const std::vector<ManifestRow>& rows, int first, int last) {
    ASSERT_FALSE(rows.empty());
    int next = first;
    for (const ManifestRow& row : rows) {
        EXPECT_EQ(row.first, next) << "rows must follow each other without gap or overlap: " << row.role;
        EXPECT_LE(row.first, row.last) << row.role;
        next = row.last + 1;
    }
    EXPECT_EQ(next, last + 1);
}

TEST(DataKitManifest, RowsCoverEveryIndexOnceAndFollowTheLoadOrder) {
    expectRowsCover(datakit::startupManifest(), 0, PIC_LANDSCAPE_FIRST - 1);
    expectRowsCover(datakit::landscapeManifest(), PIC_LANDSCAPE_FIRST, PIC_LANDSCAPE_LAST);
    datakit::Source previous = datakit::Source::Lbm;
    for (const ManifestRow& row : datakit::startupManifest()) {
        // The enumerators of Source are compared as numbers, so their declared order has to be the
        // load order. Equal neighbours are allowed, as several rows may come from one source.
        EXPECT_GE(int(row.source), int(previous)) << row.role << " is loaded before the rows above it";
        previous = row.source;
    }
    for (const ManifestRow& row : datakit::landscapeManifest()) EXPECT_EQ(row.source, datakit::Source::Landscape);

    // The fixed places the load order makes: fonts, textures, the landscape range.
    struct Fixed {
        int index;
        datakit::Source source;
    } fixed[] = {{PIC_SPLASH, datakit::Source::Lbm},      {PIC_WORLD_MASK, datakit::Source::Lbm},
                 {PIC_FONT_11, datakit::Source::Editres}, {PIC_FONT_9, datakit::Source::Editres},
                 {PIC_FONT_14, datakit::Source::Editres}, {PIC_MAP_FRAME_640, datakit::Source::Editres},
                 {PIC_SCHEME_FIRST, datakit::Source::Editio}, {PIC_TERRAIN_BUTTONS_GREENLAND, datakit::Source::Editbob},
                 {PIC_TEX_GREENLAND, datakit::Source::Texture}, {PIC_TEX_WINTER + 1, datakit::Source::Texture},
                 {PIC_MISSION_FIRST, datakit::Source::Mission}};
    // found stays false when no row contains the index, so a missing row fails just like a wrong
    // source. As rows do not overlap, at most one of them sets it.
    for (const Fixed& f : fixed) {
        bool found = false;
        for (const ManifestRow& row : datakit::startupManifest())
            if (row.first <= f.index && f.index <= row.last) found = row.source == f.source;
        EXPECT_TRUE(found) << "index " << f.index;
    }
    for (int font : {PIC_FONT_11, PIC_FONT_9, PIC_FONT_14}) {
        // A font must begin its own row and end that row exactly: 805 entries are 115 slots of 7
        // colours. If the font started in the middle of a row, starts would stay false.
        bool starts = false;
        for (const ManifestRow& row : datakit::startupManifest())
            if (row.first == font) starts = row.last == font + FONT_GLYPH_SLOTS * FONT_COLOURS - 1;
        EXPECT_TRUE(starts) << "a font item of 805 entries at " << font;
    }
}

TEST(DataKitManifest, EveryPictureHasTheSizeOfItsRow) {
    // The lookup is passed in so that the same check serves both the startup list and the
    // landscape lists. An ASSERT inside returns from the lambda only, so the remaining landscape
    // types are still checked.
    auto check = [](const std::vector<ManifestRow>& rows, auto pictureAt) {
        for (const ManifestRow& row : rows)
            for (int i = row.first; i <= row.last; ++i) {
                const StoredPicture& p = pictureAt(i);
                // Catches a list that is shifted against its indexes, which the size checks alone
                // could miss between neighbours of equal size.
                ASSERT_EQ(p.index, i);
                // A row width of 0 marks glyphs, whose widths differ from one to the next; only
                // their height is fixed.
                if (row.width == 0) {
                    EXPECT_EQ(p.picture.height, row.height) << "glyph " << i;
                    continue;
                }
                EXPECT_EQ(p.picture.width, row.width) << i << " " << row.role;
                EXPECT_EQ(p.picture.height, row.height) << i << " " << row.role;
            }
    };
    check(datakit::startupManifest(), startupPicture);
    // The explicit reference return type keeps the lambda from copying a whole picture at each
    // index.
    for (int type = 0; type < 3; ++type)
        check(datakit::landscapeManifest(), [type](int i) -> const StoredPicture& { return landscapePicture(type, i); });
}

// The windows of the editor with their widgets (client coordinates; a picture index
// instead of a size where the widget is a picture), taken from the screens' layouts.
struct Widget {
    // w and h are 0 for widgets given by a picture, as their size is then read from the data kit.
    int x, y, w, h;
    int picture;  // -1: the size given; -2: a landscape picture (every type)
};
// width and height are the outer size of the window. The frame pictures are subtracted from it
// before the widgets are compared.
struct WindowLayout {
    const char* title;
    int width, height;
    std::vector<Widget> widgets;
};

// A field of 21 columns is 21 * 11 + 15 = 246 pixels wide.
int textFieldWidth(int columns) { return columns * 11 + 15; }
// One row makes a field 22 pixels high, three rows make it 58.
int textFieldHeight(int rows) { return rows * 18 + 4; }

TEST(DataKitManifest, WindowFramesLeaveRoomForEveryWidget) {
    const int left = startupPicture(PIC_WINDOW_LEFT).picture.width;
    const int right = startupPicture(PIC_WINDOW_RIGHT).picture.width;
    const int top = startupPicture(PIC_TITLE_BAR).picture.height;
    const int bottom = startupPicture(PIC_WINDOW_BOTTOM).picture.height;
    // The client area is worked out from one title bar, so the focused and hovered bars must be
    // equally high or that result would not hold for them.
    for (int bar : {PIC_TITLE_BAR_FOCUSED, PIC_TITLE_BAR_HOVER}) EXPECT_EQ(startupPicture(bar).picture.height, top);
    EXPECT_GE(top, 9 + 4) << "the size-9 title needs its line inside the title bar";
    // The overview map draws its picture at (6, 20), 6 pixels from the right, 10 from the bottom.
    EXPECT_LE(left, 6);
    EXPECT_LE(right, 6);
    EXPECT_LE(top, 20);
    EXPECT_LE(bottom, 10);

    // Text widgets are measured through textWidth with a sample string such as "1024", so a wider
    // font can make this test fail. The last widget of the cursor window is a glyph of the size-14
    // font: slot 31 in colour 5.
    const std::vector<WindowLayout> windows = {
        {"Terrain", 220, 133, {{172, 2, 0, 0, 2534}, {172, 36, 0, 0, 2540}, {138, 70, 0, 0, 2545}, {104, 70, 0, 0, 2561}, {138, 70, 0, 0, 2578}}},
        {"Baeume", 148, 140, {{104, 36, 0, 0, 2586}, {2, 72, 0, 0, 2583}, {70, 70, 0, 0, 2591}}},
        {"Rohstoffe", 148, 55, {{104, 2, 0, 0, 2599}}},
        {"Landschaft", 112, 174, {{70, 70, 0, 0, 2629}, {70, 36, 0, 0, 2636}, {5, 107, 0, 0, -2}, {73, 73, 0, 0, -2}}},
        {"Tiere", 116, 106, {{70, 36, 0, 0, 2643}}},
        {"Spieler", 100, 80, {{0, 20, 60, 20, -1}, {40, 0, 20, 20, -1}, {26, 4, textWidth("16", 14), 18, -1}}},
        {"Cursor", 210, 130, {{2, 34, 196, 32, -1}, {2, 66, 32, 32, -1}, {8, 74, 0, 0, 2647}, {17, 77, 0, 0, 2648}, {14, 76, 0, 0, PIC_FONT_14 + 7 * 31 + 5}}},
        {"Welt erschaffen", 250, 350, {{193, 15, 35, 20, -1}, {64, 93, 110, 20, -1}, {102, 228, 0, 0, 2578}, {44, 275, 150, 40, -1}, {105, 17, textWidth("1024", 14), 18, -1}}},
        {"Beenden?", 212, 110, {{0, 0, 100, 80, -1}, {100, 0, 100, 80, -1}}},
        {"Hauptmenu", 220, 320, {{8, 260, 190, 20, -1}}},
        {"Laden", 280, 120, {{10, 10, textFieldWidth(21), textFieldHeight(1), -1}, {170, 65, 90, 20, -1}}},
        {"Speichern", 280, 200, {{10, 13, textFieldWidth(21), textFieldHeight(1), -1}, {170, 145, 90, 20, -1}}},
        {"Bitte warten", 212, 70, {{10, 10, textWidth("Bitte warten ...", 14), 18, -1}}},
        {"Viewer", 250, 140, {{175, 0, 35, 20, -1}}},
        {"Fenster", 350, 240, {{130, 30, textFieldWidth(10), textFieldHeight(3), -1}, {10, 60, 0, 0, 2690}}},
    };
    for (const WindowLayout& window : windows) {
        // With the largest frame the limits above allow, 6 pixels left and right, 20 at the top
        // and 10 at the bottom, a window of 220 x 133 leaves 208 x 103 for its widgets.
        const int clientWidth = window.width - left - right, clientHeight = window.height - top - bottom;
        for (const Widget& widget : window.widgets) {
            // One of the three ways below fills this list: a fixed size gives one entry, a startup
            // picture one, and a landscape picture three.
            std::vector<std::pair<int, int>> sizes;
            if (widget.picture == -1) sizes.push_back({widget.w, widget.h});
            // The test for -2 sits in the loop condition, so the loop does not run for other
            // widgets. Picture 2861 stands in for the landscape picture and is measured in all
            // three types, which may differ in size.
            for (int type = 0; type < 3 && widget.picture == -2; ++type) {
                const formats::Picture& p = landscapePicture(type, 2861).picture;
                sizes.push_back({p.width, p.height});
            }
            if (widget.picture >= 0)
                sizes.push_back({startupPicture(widget.picture).picture.width, startupPicture(widget.picture).picture.height});
            for (const auto& size : sizes) {
                // The far edge may touch the border of the client area: a widget at x 175 that is
                // 35 wide needs a client width of at least 210.
                EXPECT_LE(widget.x + size.first, clientWidth) << window.title << ": widget at " << widget.x << "," << widget.y;
                EXPECT_LE(widget.y + size.second, clientHeight) << window.title << ": widget at " << widget.x << "," << widget.y;
            }
        }
    }
}

// The captions are Latin-1 bytes. A hex escape takes in as many hex digits as follow it, so the d
// after \xd6 and the c after \xfc are written as escapes too; as plain letters they would become
// part of the number before them.
TEST(DataKitManifest, CaptionsFitTheirButtonsAndTextsTheirPlaces) {
    // (caption, button width): size-11 captions are centred and cut when wider.
    const std::pair<const char*, int> captions[] = {
        {"128<-", 35}, {"->128", 35}, {"100<-", 35}, {"->100", 35},
        {"Gr\xfcnland", 110}, {"\xd6\x64land", 110}, {"Winterwelt", 110}, {"Welt erschaffen", 150},
        {"Gehe zu", 60}, {"Hexagon", 96}, {"Quadrat", 96},
        {"Cursor-Aktivit\xe4t: statisch", 196}, {"Cursor-Aktivit\xe4t: zuf\xe4llig", 196},
        {"Karte laden", 190}, {"Karte speichern", 190}, {"Editor verlassen", 190},
        {"Laden", 90}, {"Abbrechen", 90}, {"Speichern", 90},
        {"Editor starten", 200}, {"Programm Verlassen", 200}, {"FULLSCREEN", 200}, {"zur\xfc\x63k", 200},
    };
    for (const auto& c : captions) EXPECT_LE(textWidth(c.first, 11), c.second) << c.first;
    // The quick-load and quick-save labels under their icon in the right-hand column.
    EXPECT_LE(textWidth("Load", 9), 35);
    // The icon has 193 - 162 = 31 rows at most.
    EXPECT_LE(startupPicture(PIC_QUICK_LOAD_SAVE).picture.height, 193 - 162);
    // Twenty-one typical characters fill the file-name field of the load dialog.
    EXPECT_LE(textWidth("WORLDS/karte_nummer_1", 14), textFieldWidth(21) - 2);
    // Scroll arrows and pictures inside their buttons' bevels.
    for (int arrow : {PIC_SCROLL_UP, PIC_SCROLL_DOWN}) {
        // The limit of 16 is a 20-pixel button less 2 pixels on each side.
        EXPECT_LE(startupPicture(arrow).picture.width, 16);
        EXPECT_LE(startupPicture(arrow).picture.height, 16);
    }
    // The answer buttons are laid out as 100 x 80 in the window list above, so 96 x 76 keeps 2
    // pixels free on each side.
    for (int answer : {PIC_QUIT_YES, PIC_QUIT_NO}) {
        EXPECT_LE(startupPicture(answer).picture.width, 96);
        EXPECT_LE(startupPicture(answer).picture.height, 76);
    }
    // Pieces are cut both lying and standing, so both sides of the picture need the longer measure
    // of 37.
    EXPECT_GE(startupPicture(PIC_BUTTON_BACKGROUND).picture.width, 37) << "the bars take 37 x 32 and 32 x 37 pieces";
    EXPECT_GE(startupPicture(PIC_BUTTON_BACKGROUND).picture.height, 37);
    EXPECT_LE(startupPicture(PIC_TEST_PICTURE).picture.width, 200);
    EXPECT_LE(startupPicture(PIC_TEST_PICTURE).picture.height, 200);
}

TEST(DataKitManifest, TextColoursReadOnEveryBackgroundTheyAreShownOn) {
    const formats::Palette& ui = datakit::interfacePalette();
    // A variant's offset is the palette index of the first of its three colours, the one that
    // fills the face of the letter.
    auto face = [&](int variant) { return ui[size_t(datakit::FONT_VARIANT_OFFSETS[variant])]; };
    std::vector<int> grounds = {PIC_WINDOW_BACKGROUND, PIC_TITLE_BAR, PIC_TITLE_BAR_FOCUSED, PIC_TITLE_BAR_HOVER};
    // Twelve colour schemes follow one another from PIC_SCHEME_FIRST and are tested as grounds
    // next to the window pictures.
    for (int scheme = PIC_SCHEME_FIRST; scheme <= PIC_SCHEME_FIRST + 11; ++scheme) grounds.push_back(scheme);
    for (int ground : grounds) {
        const float l = luminance(averageColour(startupPicture(ground)));
        // The absolute difference lets text be lighter or darker than its ground. On a ground of
        // brightness 60 only a text colour of 150 or more passes, because 60 - 90 lies below zero.
        EXPECT_GE(std::fabs(luminance(face(5)) - l), 90) << "ordinary text on " << ground;
        EXPECT_GE(std::fabs(luminance(face(2)) - l), 70) << "pressed option on " << ground;
    }
    const formats::Rgb normal = face(5), pressed = face(2);
    // Two colours can be equally bright and still differ in hue, so this measures the straight
    // distance in red, green and blue instead of luminance. The channels widen to int before the
    // subtraction, so negative differences square correctly.
    const float distance = std::sqrt(float((normal.r - pressed.r) * (normal.r - pressed.r) +
                                           (normal.g - pressed.g) * (normal.g - pressed.g) +
                                           (normal.b - pressed.b) * (normal.b - pressed.b)));
    EXPECT_GE(distance, 120) << "colour 2 must stand out from colour 5";
}

TEST(DataKitManifest, FontsHoldEverySlotInSevenColours) {
    for (int size : {9, 11, 14}) {
        SCOPED_TRACE("font size " + std::to_string(size));
        for (int slot = 0; slot < FONT_GLYPH_SLOTS; ++slot) {
            // Variant 0 serves as the reference shape for the other colours of the slot.
            const formats::Picture& face = startupPicture(fontBase(size) + 7 * slot).picture;
            int drawn = 0;
            for (uint8_t v : face.pixels) drawn += v != 0;
            // A space is the one character whose picture may be blank.
            if (datakit::glyphCharacter(slot) != ' ') {
                EXPECT_GT(drawn, 0) << "slot " << slot << " is empty";
            }
            // Each variant shows the same shape in its own three colours.
            for (int variant = 0; variant < FONT_COLOURS; ++variant) {
                const formats::Picture& p = startupPicture(fontBase(size) + 7 * slot + variant).picture;
                // Has to stop the test, because the loop below indexes both pixel lists with the
                // same i.
                ASSERT_EQ(p.pixels.size(), face.pixels.size());
                const int offset = datakit::FONT_VARIANT_OFFSETS[variant];
                for (size_t i = 0; i < p.pixels.size(); ++i) {
                    // Compares only whether a pixel is drawn, with index 0 meaning not drawn. The
                    // break ends the pixel loop, so a wrong variant gives one failure and not one
                    // for each pixel.
                    if ((face.pixels[i] == 0) != (p.pixels[i] == 0)) {
                        ADD_FAILURE() << "slot " << slot << " variant " << variant << " differs in shape";
                        break;
                    }
                    if (p.pixels[i] != 0) {
                        // With an offset of 40, for example, drawn pixels could be 40, 41 or 42.
                        EXPECT_TRUE(p.pixels[i] >= offset && p.pixels[i] <= offset + 2) << "slot " << slot;
                    }
                }
            }
        }
        // Umlauts, accents and the sharp s have their own glyphs.
        const std::pair<uint8_t, uint8_t> distinct[] = {{0xC4, 'A'}, {0xD6, 'O'}, {0xDC, 'U'}, {0xE4, 'a'},
                                                        {0xF6, 'o'}, {0xFC, 'u'}, {0xDF, 'B'}, {0xE9, 'e'}};
        // The comparison covers the whole pixel lists in variant 0, so two glyphs of different
        // size also count as different.
        for (const auto& d : distinct)
            EXPECT_NE(startupPicture(fontBase(size) + 7 * slotOf(d.first)).picture.pixels,
                      startupPicture(fontBase(size) + 7 * slotOf(d.second)).picture.pixels)
                << "character " << int(d.first);
    }
}

// Columns and rows of a glyph's face and rim, its shadow left out.
struct InkBox {
    // left and top start above any real coordinate, so the first ink pixel replaces them. right
    // starts at -1, which also tells that no ink was found.
    int left = 1 << 20, right = -1, top = 1 << 20, marksInTopRow = 0;
};
// Reads variant 0 of the glyph, finds the bounds of its ink in one pass, and counts the marks in
// the top row in a second pass, since that row is known only after the first.
InkBox inkOf(int size, uint8_t character) {
    const formats::Picture& p = startupPicture(fontBase(size) + 7 * slotOf(character)).picture;
    const int face = datakit::FONT_VARIANT_OFFSETS[0];
    auto ink = [&](int x, int y) {
        const uint8_t v = p.pixels[size_t(y) * p.width + x];
        // The first two of the variant's three colours count as ink. The third is the shadow,
        // which would widen the box to one side.
        return v == face || v == face + 1;
    };
    InkBox box;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (ink(x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
            }
    // Counts the runs of ink in the top row by their first pixel, one whose left neighbour is not
    // ink: a row like ..##..## gives 2. The test of right keeps a glyph without ink from being
    // read at row 1 << 20, far outside its pixels.
    for (int x = 0; box.right >= 0 && x < p.width; ++x)
        box.marksInTopRow += ink(x, box.top) && (x == 0 || !ink(x - 1, box.top));
    return box;
}

// Capitals fill every row above the baseline. An umlaut capital fitted whole into the box
// shrank to the size of its small letter, so that "Ödland" read "ödland": it must keep the
// width of its capital, with its two dots in the capital's top row.
TEST(DataKitManifest, UmlautCapitalsKeepTheWidthOfTheirCapital) {
    // Each entry holds the umlaut capital, its plain capital and the small umlaut.
    const uint8_t letters[][3] = {{0xC4, 'A', 0xE4}, {0xD6, 'O', 0xF6}, {0xDC, 'U', 0xFC}};
    for (int size : {9, 11, 14}) {
        for (const auto& l : letters) {
            SCOPED_TRACE("font size " + std::to_string(size) + ", character " + std::to_string(l[0]));
            const InkBox umlaut = inkOf(size, l[0]), capital = inkOf(size, l[1]), small = inkOf(size, l[2]);
            // right - left is one less than the number of columns, but on both sides alike, so the
            // comparison holds.
            EXPECT_EQ(capital.right - capital.left, umlaut.right - umlaut.left) << "ink width of the capital";
            EXPECT_GT(umlaut.right - umlaut.left, small.right - small.left) << "wider than the small letter";
            // Rows count downwards, so a smaller top is higher up. The umlaut may reach above its
            // capital but must not start below it.
            EXPECT_LE(umlaut.top, capital.top);
            EXPECT_EQ(2, umlaut.marksInTopRow) << "two dots on top";
        }
    }
}

}  // namespace
