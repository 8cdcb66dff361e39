// SPDX-License-Identifier: GPL-3.0-or-later
// What stands on the map (trees, objects, animals, markers, flags) and the tool buttons
// that show the same things.
#include <algorithm>
#include <cmath>

#include "data/PictureIndex.h"
#include "datakit/ArtKit.h"
#include "datakit/Artwork.h"
#include "datakit/Textures.h"

namespace datakit {

namespace {

// Paints the things that stand on the map, and the buttons and markers that go with them, as small
// canvases. The exported painters make a canvas of the requested size, choose a motif from the
// request's index or offset, and let helpers draw it around a centre cx and a ground line base.
// They then wrap the canvas with the point it is placed by, which for standing things lies at or
// near that ground line. Buttons reuse the map helpers, so changing a tree, animal or object
// changes its button as well. Landscape 0 is greenland, 1 wasteland and 2 winter; the constants
// and lookup tables are read-only, so painters can be called in any order.
constexpr float PI = 3.14159265f;
// Snow is painted after the body it lies on, since later strokes cover earlier ones. Tufts and
// reeds get a paler colour in winter and no snow.
const Rgba SNOW = rgb(238, 244, 252);

// The terrain window's texture order, shared by the world-creation texture pictures.
const int BUTTON_TEXTURES[16] = {0x02, 0x04, 0x03, 0x0F, 0x01, 0x0B, 0x0C, 0x0D,
                                 0x00, 0x08, 0x09, 0x0A, 0x0E, 0x12, 0x05, 0x10};

// Buttons are placed by their top-left corner, so they pass 0, 0 where map pictures pass the point
// they stand on.
Art button(Canvas c) { return sprite(std::move(c), 0, 0, true); }

// Copies a square of the terrain texture where the id's triangle is taken from.
void textureSwatch(Canvas& c, int landscape, int id, int x, int y, int w, int h) {
    const Canvas& texture = terrainTexture(landscape).canvas;
    const TextureCell cell = textureCell(id);
    // The sample starts a little inside a still cell, but above the stored corner of an animated
    // one: a cell at 64, 64 is read from 68, 65 when still and from 64, 56 when animated.
    const int sx = cell.animated ? cell.x : cell.x + 4, sy = cell.animated ? cell.y - 8 : cell.y + 1;
    // Texels are copied one to one without scaling, and alpha is forced to 1 so that the swatch is
    // opaque whatever the texture holds.
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) c.set(x + xx, y + yy, withAlpha(texture.at(sx + xx, sy + yy), 1));
}

// Four overlapping ellipses on a flat arc form the bush. With size 16 their centres run from about
// 6.4 pixels left of cx to 6.3 right of it, the middle ones about two pixels higher. Variant 1
// adds berries, except in winter where snow covers the top, and variant 2 darkens the leaves.
void bush(Canvas& c, float cx, float base, float size, int landscape, int variant) {
    Rgba leaf = landscape == 1 ? rgb(130, 112, 60) : rgb(60, 130, 44);
    if (variant == 2) leaf = scaled(leaf, 0.8f);
    for (int i = 0; i < 4; ++i) {
        const float a = PI * (0.15f + 0.23f * i);
        // The brightness falls towards the lower right, as if lit from the upper left: 10 pixels
        // right of cx on the ground line the factor is 1.15 - 0.2 = 0.95.
        c.paintEllipse(cx - std::cos(a) * size * 0.45f, base - size * 0.35f - std::sin(a) * size * 0.25f, size * 0.32f,
                       size * 0.28f, [=](float x, float y) { return scaled(leaf, 1.15f - 0.02f * (x - cx + y - base)); });
    }
    if (landscape == 2) c.paintEllipse(cx - 1, base - size * 0.62f, size * 0.45f, size * 0.16f, [](float, float) { return SNOW; });
    if (variant == 1 && landscape != 2)
        for (int i = 0; i < 3; ++i) c.fillEllipse(cx - 4 + i * 4.0f, base - size * 0.45f - (i % 2) * 3, 1.3f, 1.3f, rgb(220, 40, 60));
}

// Seven blades start 1.5 pixels apart and end 2.6 apart, which makes the fan; the middle one is 9
// high and the outer ones 6. The variant matters only in greenland, where it picks the petal
// colour, so the other landscapes show the same tuft for each variant.
void tuft(Canvas& c, float cx, float base, int landscape, int variant) {
    const Rgba blade = landscape == 1 ? rgb(170, 150, 80) : landscape == 2 ? rgb(150, 160, 130) : rgb(90, 160, 50);
    for (int i = -3; i <= 3; ++i) c.line({cx + i * 1.5f, base}, {cx + i * 2.6f, base - 9 + std::abs(i)}, 1.2f, blade);
    if (landscape == 0) {
        static const Rgba petals[3] = {rgb(240, 220, 60), rgb(230, 80, 120), rgb(150, 110, 240)};
        for (int i = 0; i < 3; ++i) c.fillEllipse(cx - 5 + i * 5.0f, base - 9 + (i % 2) * 2.0f, 1.8f, 1.8f, petals[variant % 3]);
    }
}

void mushroom(Canvas& c, float cx, float base, int landscape, int variant) {
    if (landscape == 1) {  // the wasteland has bleached bones instead
        c.line({cx - 6, base - 2}, {cx + 6, base - 4}, 2.5f, rgb(230, 220, 196));
        c.fillEllipse(cx - 6, base - 2, 2, 2, rgb(230, 220, 196));
        c.fillEllipse(cx + 6, base - 4, 2, 2, rgb(230, 220, 196));
        return;
    }
    const Rgba cap = variant == 0 ? rgb(200, 40, 36) : rgb(170, 120, 70);
    for (int i = 0; i < 2; ++i) {
        const float x = cx - 3 + i * 7.0f, h = 8.0f - i * 2;
        // The stem is two pixels shorter than the mushroom and ends exactly on base. The cap is
        // painted over it afterwards and reaches 0.8 pixels below the stem's top, so no gap shows
        // between them.
        c.fillRect(int(x - 1), int(base - h + 2), 2, int(h - 2), rgb(236, 228, 210));
        c.paintEllipse(x, base - h, 4.5f - i, 2.8f, [=](float, float y) { return scaled(cap, 1.2f - 0.05f * (y - base + h)); });
        if (variant == 0) c.fillEllipse(x - 1.5f, base - h - 1, 0.9f, 0.9f, theme::WHITE);
        if (landscape == 2) c.fillEllipse(x, base - h - 1.5f, 3, 1.2f, SNOW);
    }
}

// Variant 0 is a stump and returns early; 1 to 3 are bare trunks 21, 24 and 27 pixels high. In a
// 32 pixel high object picture base is 29, so the tallest trunk ends at 2, just under the upper
// edge.
void deadTree(Canvas& c, float cx, float base, int landscape, int variant) {
    const Rgba wood = landscape == 2 ? rgb(110, 96, 84) : rgb(110, 80, 50);
    if (variant == 0) {  // stump
        c.paintEllipse(cx, base - 3, 6, 3, [=](float, float) { return wood; });
        c.fillRect(int(cx - 6), int(base - 8), 12, 5, wood);
        c.paintEllipse(cx, base - 8, 6, 2.5f, [](float, float) { return rgb(196, 160, 110); });
        if (landscape == 2) c.fillEllipse(cx, base - 9, 5, 2, SNOW);
        return;
    }
    const float h = 18.0f + variant * 3;
    c.line({cx, base}, {cx + 1, base - h}, 3, wood);
    c.line({cx + 0.5f, base - h * 0.6f}, {cx - 6, base - h * 0.85f}, 1.6f, wood);
    c.line({cx + 0.8f, base - h * 0.75f}, {cx + 6, base - h * 1.0f}, 1.6f, wood);
    if (variant == 2) c.line({cx, base - h * 0.4f}, {cx + 7, base - h * 0.5f}, 1.4f, wood);
    // This repeats the course of the left branch one pixel higher, so that the snow lies on it.
    if (landscape == 2) c.line({cx - 5, base - h * 0.85f - 1}, {cx, base - h * 0.6f - 1}, 1, SNOW);
}

void reeds(Canvas& c, float cx, float base, int landscape, int variant) {
    const Rgba stem = landscape == 2 ? rgb(150, 150, 120) : rgb(110, 140, 60);
    for (int i = -2; i <= 2; ++i) {
        // The remainder keeps the sign of i + variant, so the left stems come out shorter than 14.
        // For variant 0 the five heights are 8, 11, 14, 17 and 20; for variant 1 they are 11, 14,
        // 17, 20 and 14.
        const float top = base - 14 - ((i + variant) % 3) * 3.0f;
        c.line({cx + i * 2.2f, base}, {cx + i * 2.6f, top}, 1.1f, stem);
        // Stems with an even sum carry a brown head: three of them for variant 0, two for variant
        // 1.
        if ((i + variant) % 2 == 0) c.fillEllipse(cx + i * 2.6f, top + 2, 1.2f, 2.6f, rgb(120, 74, 40));
    }
}

void fern(Canvas& c, float cx, float base, int landscape, int variant) {
    const Rgba leaf = landscape == 1 ? rgb(150, 140, 70) : landscape == 2 ? rgb(70, 110, 80) : rgb(50, 140, 60);
    const int fronds = 5 + variant % 2;
    for (int i = 0; i < fronds; ++i) {
        // The fronds spread evenly from 18 to 162 degrees. Five fronds stand 36 degrees apart, and
        // as there are at least five for the variants 0 and 1 in use, the divisor cannot become
        // zero.
        const float a = PI * (0.1f + 0.8f * i / (fronds - 1));
        const Point tip{cx - std::cos(a) * (10 + variant), base - 3 - std::sin(a) * (11 + variant)};
        c.line({cx, base - 1}, tip, 2, scaled(leaf, 0.9f + 0.06f * i));
    }
    if (landscape == 2) c.fillEllipse(cx, base - 9, 5, 1.6f, SNOW);
}

void stonePile(Canvas& c, float cx, float base, int landscape, int variant) {
    const Rgba stone = landscape == 1 ? rgb(150, 120, 90) : rgb(150, 146, 138);
    paintRock(c, cx - 5, base, 5.5f, variant, stone);
    paintRock(c, cx + 5, base, 5, variant + 1, scaled(stone, 0.9f));
    // The top rock comes last so that it overlaps the two below. It grows by half a pixel per
    // variant, and the snow further down rises by the same amount to stay on it.
    paintRock(c, cx, base - 5, 4.5f + variant * 0.5f, variant + 2, scaled(stone, 1.05f));
    if (landscape == 2) c.fillEllipse(cx, base - 10 - variant * 0.5f, 4, 1.6f, SNOW);
}

// Ground colour of stone per landscape. The second shade, 0.78 times as bright, marks the 0xCD
// granite; loose rocks and the standing stone use the first one.
Rgba graniteColour(int landscape, bool second) {
    Rgba g = landscape == 1 ? rgb(160, 128, 96) : landscape == 2 ? rgb(150, 156, 172) : rgb(154, 150, 142);
    return second ? scaled(g, 0.78f) : g;
}

// The picture of a landscape object: `info` 0xC8 with `type`, or 0xCC/0xCD granite.
void paintObject(Canvas& c, int info, int type, int landscape, float cx, float base) {
    if (info == 0xCC || info == 0xCD) {
        // Size grows with the amount of granite: type 1 gives 6.1, type 4 gives 10.9 and type 6
        // gives 14.1. From type 4 on a second rock of half the size stands to the right.
        const float size = 4.5f + type * 1.6f;
        // The added 7 keeps the two granite series apart: 0xCC passes 1..6 to paintRock and 0xCD
        // passes 8..13, so equal amounts do not share a number.
        paintRock(c, cx, base, size, type + (info == 0xCD ? 7 : 0), graniteColour(landscape, info == 0xCD));
        if (type >= 4) paintRock(c, cx + size * 0.7f, base, size * 0.5f, type + 3, graniteColour(landscape, info == 0xCD));
        if (landscape == 2) c.fillEllipse(cx - 1, base - size * 1.35f + 2, size * 0.55f, 1.8f, SNOW);
        return;
    }
    // From here on info is taken to be 0xC8. A type without a case of its own, such as 0x0B, ends
    // up as the wayside sign, so a new object needs its case here as well as its row in the
    // manifest.
    switch (type) {
    case 0x00: case 0x01: case 0x22: bush(c, cx, base, 16, landscape, type == 0x22 ? 2 : type); break;
    case 0x02: case 0x03: case 0x04: tuft(c, cx, base, landscape, type - 2); break;
    case 0x05: case 0x06:
        paintRock(c, cx, base, 5.0f + (type - 5) * 2, type, graniteColour(landscape, false));
        break;
    case 0x07: case 0x08: mushroom(c, cx, base, landscape, type - 7); break;
    case 0x09: {  // a standing stone
        // The stone rises 33 pixels above base, more than the 29 a 32 pixel high picture offers.
        // Its row is therefore 40 high, which puts base at 37 and the tip at 4.
        c.paintPolygon({{cx - 7, base}, {cx - 6, base - 26}, {cx - 2, base - 33}, {cx + 4, base - 31}, {cx + 7, base - 22},
                        {cx + 6, base}},
                       [=](float x, float y) {
                           const float g = hashNoise(int(x), int(y), 41);
                           // The stone darkens to the right, and the noise adds grain: values of 0
                           // and 1 shift the factor by -0.06 and +0.06.
                           return scaled(graniteColour(landscape, false), 1.1f - 0.025f * (x - cx) + 0.12f * (g - 0.5f));
                       });
        c.line({cx - 3, base - 24}, {cx + 2, base - 14}, 1, rgb(90, 100, 70));
        if (landscape == 2) c.fillEllipse(cx - 1, base - 31, 4, 2, SNOW);
        break;
    }
    case 0x0A: deadTree(c, cx, base, landscape, 0); break;
    // Subtracting 0x0F rather than 0x10 gives the variants 1 to 3, because variant 0 is the stump
    // that 0x0A draws.
    case 0x10: case 0x11: case 0x12: deadTree(c, cx, base, landscape, type - 0x0F); break;
    case 0x0C: case 0x0D: reeds(c, cx, base, landscape, type - 0x0C); break;
    case 0x0E: case 0x0F: fern(c, cx, base, landscape, type - 0x0E); break;
    case 0x13: case 0x14: bush(c, cx, base, 12 + (type - 0x13) * 3.0f, landscape, type - 0x13); break;
    case 0x25: case 0x26: case 0x27: stonePile(c, cx, base, landscape, type - 0x25); break;
    default: {  // 0x16: a wayside sign
        c.line({cx, base}, {cx, base - 18}, 2, rgb(110, 80, 50));
        c.fillRect(int(cx - 7), int(base - 19), 14, 6, rgb(170, 130, 80));
        c.line({cx - 5, base - 16}, {cx + 5, base - 16}, 1, rgb(90, 60, 36));
        break;
    }
    }
}

// The wasteland's ruins and bones (objects 0x18..0x1E), in the mission archives.
void paintRuin(Canvas& c, int k, float cx, float base) {
    const Rgba bone = rgb(232, 222, 198), stone = rgb(170, 150, 120);
    switch (k) {
    case 0:  // skull
        c.fillEllipse(cx, base - 7, 6, 5.5f, bone);
        c.fillRect(int(cx - 3), int(base - 3), 6, 3, bone);
        c.fillEllipse(cx - 2.2f, base - 7.5f, 1.6f, 1.8f, theme::INK);
        c.fillEllipse(cx + 2.2f, base - 7.5f, 1.6f, 1.8f, theme::INK);
        break;
    case 1:  // ribs
        c.line({cx - 9, base - 3}, {cx + 9, base - 3}, 2, bone);
        for (int i = 0; i < 5; ++i) {
            const float x = cx - 7 + i * 3.5f;
            // A rib is two strokes that meet at a bend. The term with i - 2 lowers the outer ribs:
            // the middle one bends at 9 and ends at 13 above base, the outermost at 7 and 10.
            c.line({x, base - 3}, {x - 2, base - 9 + std::abs(i - 2)}, 1.4f, bone);
            c.line({x - 2, base - 9 + std::abs(i - 2)}, {x + 1, base - 13 + std::abs(i - 2) * 1.5f}, 1.4f, bone);
        }
        break;
    case 2:  // broken column
        c.paintRect(int(cx - 4), int(base - 20), 8, 20, [=](float x, float) { return scaled(stone, x < cx ? 1.1f : 0.85f); });
        c.fillPolygon({{cx - 5, base - 20}, {cx + 5, base - 23}, {cx + 5, base - 20}}, scaled(stone, 0.9f));
        c.fillRect(int(cx - 6), int(base - 3), 12, 3, scaled(stone, 0.8f));
        break;
    case 3:  // ruined wall
        // The integer division thins the wall towards the top: the rows hold 4, 4, 3 and 3 stones
        // from the bottom up, and odd rows are shifted by 2 pixels so that the joints do not line
        // up.
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < 4 - row / 2; ++i)
                c.fillRect(int(cx - 10 + i * 5 + (row % 2) * 2), int(base - 5 - row * 5), 4, 4, scaled(stone, 0.9f + 0.05f * i));
        break;
    case 4:  // thorn bush
        for (int i = 0; i < 7; ++i) {
            const float a = PI * (0.1f + i * 0.13f);
            c.line({cx, base}, {cx - std::cos(a) * 11, base - std::sin(a) * 12}, 1.2f, rgb(120, 90, 60));
        }
        break;
    case 5:  // rock spire
        c.paintPolygon({{cx - 7, base}, {cx - 2, base - 26}, {cx + 2, base - 24}, {cx + 7, base}},
                       [=](float x, float) { return scaled(rgb(150, 110, 80), x < cx ? 1.1f : 0.8f); });
        break;
    default:  // bones
        c.line({cx - 8, base - 2}, {cx + 7, base - 6}, 2.5f, bone);
        c.line({cx - 6, base - 7}, {cx + 8, base - 1}, 2.5f, bone);
        break;
    }
}

// k counts the mission buildings without the fortress: 0..5 for 2684..2689 and 6..12 for
// 2691..2697. The smithy is number 12 and is reached through the default case.
void paintBuilding(Canvas& c, int k, float cx, float base) {
    switch (k) {
    case 0: paintHouse(c, cx, base, 18, 20, rgb(170, 130, 80), rgb(190, 160, 70)); break;  // hut
    case 1: paintHouse(c, cx, base, 26, 28, rgb(226, 210, 176), rgb(180, 60, 44)); break;  // house
    case 2:                                                                                  // farm
        paintHouse(c, cx - 6, base, 20, 22, rgb(226, 210, 176), rgb(160, 100, 50));
        c.fillRect(int(cx + 6), int(base - 8), 12, 8, rgb(220, 190, 80));
        break;
    case 3:  // windmill
        paintHouse(c, cx, base, 14, 30, rgb(220, 214, 200), rgb(120, 90, 60));
        for (int i = 0; i < 4; ++i) {
            // Starting at 45 degrees sets the four sails as a diagonal cross around a hub 18
            // pixels above the ground.
            const float a = PI / 4 + i * PI / 2;
            c.line({cx, base - 18}, {cx + std::cos(a) * 14, base - 18 + std::sin(a) * 14}, 2, rgb(140, 110, 70));
        }
        break;
    case 4:  // mine entrance
        paintRock(c, cx, base, 15, 4, rgb(130, 124, 116));
        c.fillRoundRect(cx - 5, base - 11, 10, 11, 4, rgb(30, 24, 20));
        c.fillRect(int(cx - 6), int(base - 12), 12, 2, rgb(120, 80, 40));
        break;
    case 5:  // storehouse
        paintHouse(c, cx, base, 30, 24, rgb(150, 110, 70), rgb(110, 70, 40));
        break;
    case 6:  // tower
        c.paintRect(int(cx - 7), int(base - 32), 14, 32, [=](float x, float) { return x < cx ? rgb(180, 174, 160) : rgb(140, 134, 122); });
        for (int i = 0; i < 3; ++i) c.fillRect(int(cx - 8 + i * 6), int(base - 36), 4, 4, rgb(160, 154, 142));
        c.fillRect(int(cx - 1), int(base - 24), 3, 5, theme::INK);
        break;
    case 7:  // chapel
        paintHouse(c, cx + 4, base, 20, 22, rgb(230, 224, 210), rgb(90, 90, 130));
        c.fillRect(int(cx - 10), int(base - 30), 8, 30, rgb(220, 214, 200));
        c.fillPolygon({{cx - 11, base - 30}, {cx - 6, base - 38}, {cx - 1, base - 30}}, rgb(90, 90, 130));
        break;
    case 8:  // well
        c.fillEllipse(cx, base - 4, 9, 4, rgb(150, 146, 138));
        c.line({cx - 8, base - 4}, {cx - 8, base - 18}, 2, rgb(110, 80, 50));
        c.line({cx + 8, base - 4}, {cx + 8, base - 18}, 2, rgb(110, 80, 50));
        c.fillPolygon({{cx - 11, base - 17}, {cx, base - 24}, {cx + 11, base - 17}}, rgb(170, 70, 50));
        break;
    case 9:  // harbour crane
        c.fillRect(int(cx - 14), int(base - 4), 28, 4, rgb(120, 84, 50));
        c.line({cx - 6, base - 4}, {cx - 6, base - 30}, 3, rgb(120, 84, 50));
        c.line({cx - 6, base - 30}, {cx + 12, base - 24}, 2, rgb(120, 84, 50));
        c.line({cx + 10, base - 25}, {cx + 10, base - 12}, 1, rgb(60, 50, 40));
        break;
    case 10:  // forester
        paintHouse(c, cx - 4, base, 20, 20, rgb(170, 130, 80), rgb(70, 110, 50));
        paintTree(c, 4, 0, cx + 11, base, 22, 0);
        break;
    case 11:  // sawmill
        paintHouse(c, cx, base, 28, 22, rgb(190, 150, 100), rgb(120, 80, 50));
        c.ring(cx + 10, base - 8, 4, 1.5f, rgb(190, 190, 200));
        break;
    default:  // smithy
        paintHouse(c, cx, base, 24, 24, rgb(160, 150, 140), rgb(70, 70, 80));
        c.fillRect(int(cx + 5), int(base - 26), 4, 8, rgb(90, 80, 70));
        c.fillEllipse(cx + 7, base - 29, 3, 2, rgb(200, 200, 200, 0.8f));
        break;
    }
}

}  // namespace

Art textureButtonArt(const ArtRequest& r) {
    // The ranges are tested from the highest start down, because a winter index is also past the
    // wasteland's start. Here k is the position in the landscape's own set: with winter starting
    // at 2562, index 2578 gives 16, the random meadow. The wasteland row has just 16 entries and
    // so does not get there.
    const int landscape = r.index >= PIC_TERRAIN_BUTTONS_WINTER ? 2 : r.index >= PIC_TERRAIN_BUTTONS_WASTELAND ? 1 : 0;
    static const int firsts[3] = {PIC_TERRAIN_BUTTONS_GREENLAND, PIC_TERRAIN_BUTTONS_WASTELAND, PIC_TERRAIN_BUTTONS_WINTER};
    const int k = r.index - firsts[landscape];
    Canvas c(r.width, r.height);
    if (k < 16) {
        // The swatch leaves a one pixel border on each side, which the frame fills at the end.
        textureSwatch(c, landscape, BUTTON_TEXTURES[k], 1, 1, r.width - 2, r.height - 2);
    } else {
        // The random meadow: three bands of the meadow textures, and a question mark.
        for (int band = 0; band < 3; ++band) {
            Canvas part(r.width, r.height);
            // A swatch fills its whole square, so each meadow texture (8, 9 and 10) goes to a
            // scratch canvas first and just its own band is copied over. On a 32 pixel button x +
            // y runs from 2 to 60, and dividing by 21 splits that into diagonal bands: 2..20,
            // 21..41 and 42..60.
            textureSwatch(part, landscape, 8 + band, 1, 1, r.width - 2, r.height - 2);
            for (int y = 1; y < r.height - 1; ++y)
                for (int x = 1; x < r.width - 1; ++x)
                    if ((x + y) / 21 == band) c.at(x, y) = part.at(x, y);
        }
        paintLabel(c, "?", r.width / 2.0f, r.height / 2.0f + 6, 16, theme::WHITE);
    }
    for (int i = 0; i < r.width; ++i) c.set(i, 0, theme::INK), c.set(i, r.height - 1, theme::INK);
    for (int i = 0; i < r.height; ++i) c.set(0, i, theme::INK), c.set(r.width - 1, i, theme::INK);
    // The Art is filled in directly here instead of through button(), so its other fields keep
    // their defaults.
    Art art;
    art.canvas = std::move(c);
    return art;
}

Art treeButtonArt(const ArtRequest& r) {
    struct TreeButton {
        int species;
        int landscape;
    };
    // 2579..2591: the species each terrain tool button stands for.
    static const TreeButton buttons[13] = {{6, 0}, {0, 0}, {4, 0}, {5, 0}, {8, 0}, {2, 0}, {1, 0},
                                           {7, 0}, {3, 0}, {1, 1}, {0, 1}, {-1, 0}, {-2, 0}};
    // The offset must lie in 0..12, one entry per index of the row 2579..2591. Species -1 and -2
    // are no trees but stand for the two mixed groups below; entries 9 and 10 (2588 and 2589) are
    // wasteland trees.
    const TreeButton b = buttons[r.offset];
    Canvas c(r.width, r.height);
    const float base = r.height - 2.0f;
    if (b.species == -1) {
        paintTree(c, 2, 0, 9, base, 24, 0);
        paintTree(c, 1, 0, 22, base, 22, 0);
        // The smallest tree is painted last, so it stands in front of the other two.
        paintTree(c, 0, 0, 15, base, 18, 0);
    } else if (b.species == -2) {
        paintTree(c, 4, 0, 10, base, 26, 0);
        paintTree(c, 7, 0, 22, base, 24, 0);
    } else {
        paintTree(c, b.species, b.landscape, r.width / 2.0f, base, r.height - 4.0f, 0);
    }
    return button(std::move(c));
}

Art resourceMarkerArt(const ArtRequest& r) {
    // 2596 coal, 2597 iron, 2598 gold, 2599 granite.
    static const Rgba colours[4] = {rgb(54, 50, 52), rgb(176, 92, 56), rgb(240, 196, 60), rgb(168, 164, 156)};
    const Rgba ore = colours[r.offset];
    Canvas c(r.width, r.height);
    const float base = r.height - 2.0f;
    for (int i = 0; i < 3; ++i) {
        // The three lumps overlap at x 5.5, 10 and 14.5, and the middle one sits 3 pixels higher.
        // In a 16 pixel high picture base is 14, so their centres are at y 11, 8 and 11.
        const float x = 5.5f + i * 4.5f, y = base - 3 - (i == 1 ? 3 : 0);
        c.paintEllipse(x, y, 3.6f, 3, [=](float px, float py) { return scaled(ore, 1.3f - 0.08f * (px - x + py - y)); });
    }
    c.fillEllipse(8, base - 7, 1, 1, scaled(ore, 1.8f));
    return sprite(std::move(c), r.width / 2, r.height - 2, false);
}

Art landscapeButtonArt(const ArtRequest& r) {
    struct ObjectButton {
        int info, type, landscape;
    };
    // 2621..2636: greenland's nine buttons, the wasteland's ruins, winter's six.
    static const ObjectButton buttons[16] = {
        {0xCC, 4, 0}, {0xC8, 0x05, 0}, {0xC8, 0x02, 0}, {0xC8, 0x0C, 0}, {0xC8, 0x25, 0}, {0xC8, 0x10, 0},
        {0xC8, 0x0E, 0}, {0xC8, 0x07, 0}, {0xC8, 0x00, 0}, {0, 0, 1},     {0xCC, 4, 2},   {0xC8, 0x05, 2},
        {0xC8, 0x02, 2}, {0xC8, 0x25, 2}, {0xC8, 0x07, 2}, {0xC8, 0x00, 2}};
    // The offset picks one of 16 entries for 2621..2636. Entry 9 (2630) has info 0, which no real
    // object uses here, to select the ruins picture.
    const ObjectButton b = buttons[r.offset];
    // Painted at map size and enlarged, so that the small objects fill their button.
    Canvas c(22, 22);
    if (b.info == 0)
        paintRuin(c, 0, 11, 19), paintRuin(c, 6, 11, 21);
    else
        paintObject(c, b.info, b.type, b.landscape, 11, 21);
    Canvas out(r.width, r.height);
    // The 22 pixel painting is enlarged to 30, about 1.36 times, and set in by one pixel so that a
    // margin remains around it.
    out.draw(c.resized(r.width - 2, r.height - 2), 1, 1);
    return button(std::move(out));
}

Art animalButtonArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    // Animals are numbered from 1 while the offset starts at 0. animalArt adds the same 1, so a
    // button and its map picture show the same animal.
    paintAnimal(c, r.offset + 1, r.width / 2.0f, r.height - 4.0f, r.width - 6.0f);
    return button(std::move(c));
}

Art flagArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    paintFlag(c, 3, r.height - 1.5f, r.height - 3.0f, playerColour(r.offset));
    // The anchor is the foot of the pole at x 3, not the middle of the picture, because the cloth
    // hangs to one side.
    return sprite(std::move(c), 3, r.height - 2, false);
}

Art animalArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    paintAnimal(c, r.offset + 1, r.width / 2.0f, r.height - 2.0f, r.width - 4.0f);
    return sprite(std::move(c), r.width / 2, r.height - 2);
}

Art viewMarkerArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    // For the 13 pixel marker m is 6, and the added 0.5 puts ring and cross on the centre of pixel
    // 6. The anchor 13 / 2 is also 6, so the marker is centred on its point.
    const float m = (r.width - 1) / 2.0f;
    c.ring(m + 0.5f, m + 0.5f, m - 1.5f, 1.6f, theme::WHITE);
    c.line({m + 0.5f, 2}, {m + 0.5f, r.height - 2.0f}, 1, theme::WHITE);
    c.line({2, m + 0.5f}, {r.width - 2.0f, m + 0.5f}, 1, theme::WHITE);
    return sprite(std::move(c), r.width / 2, r.height / 2, false);
}

Art buildHelpArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    // The signs share this ground line and one anchor, so they can replace each other on a map
    // point without jumping. The house signs grow from 8 over 10 to 12 pixels in width and change
    // from yellow over orange to red.
    const float cx = r.width / 2.0f, base = r.height - 2.0f;
    switch (r.offset) {
    case 0: paintFlag(c, cx - 3, base, 12, theme::GOLD); break;
    case 1: paintHouse(c, cx, base, 8, 9, rgb(250, 230, 80), rgb(250, 230, 80)); break;
    case 2: paintHouse(c, cx, base, 10, 12, rgb(250, 160, 50), rgb(250, 160, 50)); break;
    case 3:
        c.fillRect(int(cx - 6), int(base - 10), 12, 10, rgb(230, 60, 50));
        for (int i = 0; i < 3; ++i) c.fillRect(int(cx - 6 + i * 5), int(base - 13), 3, 3, rgb(230, 60, 50));
        break;
    case 4:  // mine: crossed hammers
        c.line({cx - 5, base - 1}, {cx + 5, base - 11}, 2, rgb(200, 200, 210));
        c.line({cx + 5, base - 1}, {cx - 5, base - 11}, 2, rgb(200, 200, 210));
        break;
    default:  // harbour: an anchor
        c.line({cx, base - 12}, {cx, base - 1}, 2, rgb(90, 180, 255));
        c.line({cx - 5, base - 4}, {cx, base - 1}, 2, rgb(90, 180, 255));
        c.line({cx + 5, base - 4}, {cx, base - 1}, 2, rgb(90, 180, 255));
        c.line({cx - 3, base - 10}, {cx + 3, base - 10}, 1.6f, rgb(90, 180, 255));
        break;
    }
    return sprite(std::move(c), r.width / 2, r.height - 3, false);
}

Art treeArt(const ArtRequest& r) {
    // Rows of eight frames; the species follows from the row's first index.
    static const int firsts[9] = {2724, 2739, 2754, 2769, 2784, 2799, 2807, 2822, 2837};
    // Going back by the offset gives the row's first index: frame 2826 has offset 4, so first is
    // 2822 and the species 7. The list is searched because the starts are not evenly spaced; it
    // must match the tree rows of the manifest, as an unknown start falls back to species 0.
    const int first = r.index - r.offset;
    int species = 0;
    for (int i = 0; i < 9; ++i)
        if (firsts[i] == first) species = i;
    // One full sine wave over eight frames: 0 in frame 0, 1.4 in frame 2 and -1.4 in frame 6.
    // Frame 7 leads straight back to frame 0, so the animation loops without a jump.
    const float sway = 1.4f * std::sin(r.offset * 2 * PI / 8);
    Canvas c(r.width, r.height);
    paintTree(c, species, r.landscape, r.width / 2.0f, r.height - 3.0f, r.height - 6.0f, sway);
    return sprite(std::move(c), r.width / 2, r.height - 3);
}

Art landscapeObjectArt(const ArtRequest& r) {
    int info = 0xC8, type = 0;
    // This reverses the manifest's numbering by absolute index, so it does not matter that
    // 2852..2867 is split into several rows. Index 2861 gives type 0x09, and 2872 gives granite
    // 0xCC with type 5. The granite ranges count from 1, and what matches no range, such as 2908,
    // becomes type 0x16.
    if (r.index >= 2852 && r.index <= 2867) type = r.index - 2852;
    else if (r.index >= 2868 && r.index <= 2873) info = 0xCC, type = r.index - 2867;
    else if (r.index >= 2874 && r.index <= 2879) info = 0xCD, type = r.index - 2873;
    else if (r.index >= 2891 && r.index <= 2895) type = 0x10 + r.index - 2891;
    else if (r.index == 2898) type = 0x22;
    else if (r.index >= 2901 && r.index <= 2903) type = 0x25 + r.index - 2901;
    else type = 0x16;
    Canvas c(r.width, r.height);
    paintObject(c, info, type, r.landscape, r.width / 2.0f, r.height - 3.0f);
    return sprite(std::move(c), r.width / 2, r.height - 3);
}

Art missionArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    const float cx = r.width / 2.0f, base = r.height - 3.0f;
    // Banner, ship and fortress use fixed coordinates made for the sizes in their manifest rows,
    // so changing such a size means redrawing them. The other mission pictures follow the
    // requested width and height.
    if (r.index == PIC_MISSION_FIRST) {  // a shield with a tree
        c.paintPolygon({{6, 5}, {42, 5}, {42, 24}, {24, 44}, {6, 24}},
                       [](float x, float) { return x < 24 ? theme::BLUE : scaled(theme::BLUE, 0.75f); });
        c.line({6, 5}, {42, 5}, 2, theme::GOLD);
        paintTree(c, 8, 0, 24, 34, 24, 0);
        return sprite(std::move(c), 24, 44);
    }
    if (r.index == 2676) {  // a ship
        c.paintPolygon({{4, 26}, {44, 26}, {38, 36}, {10, 36}}, [](float, float y) { return scaled(theme::WOOD, 1.3f - 0.02f * y); });
        c.line({24, 26}, {24, 4}, 2, theme::WOOD_DARK);
        c.fillPolygon({{25, 5}, {40, 20}, {25, 22}}, theme::WHITE);
        c.fillPolygon({{23, 8}, {10, 22}, {23, 22}}, scaled(theme::WHITE, 0.85f));
        return sprite(std::move(c), 24, 36);
    }
    // Banner and ship have returned by now, so this leaves 2677..2683, which become the ruins 0 to
    // 6.
    if (r.index <= 2683) {
        paintRuin(c, r.index - 2677, cx, base);
        return sprite(std::move(c), r.width / 2, r.height - 3);
    }
    if (r.index == 2690) {  // the fortress
        const Rgba wall = rgb(176, 168, 150), shade = rgb(130, 122, 108);
        c.paintRect(8, 22, 48, 30, [=](float x, float) { return x < 32 ? wall : shade; });
        for (int i = 0; i < 6; ++i) c.fillRect(8 + i * 8, 18, 5, 4, wall);
        for (float tx : {8.0f, 48.0f}) {
            // The towers come after the wall and cover its ends. For tx 8 and 48 they span x 4..20
            // and 44..60, and tx + 4 is the middle of each, where light turns to shade.
            c.paintRect(int(tx - 4), 8, 16, 44, [=](float x, float) { return x < tx + 4 ? wall : shade; });
            c.fillPolygon({{tx - 6, 9}, {tx + 4, -1}, {tx + 14, 9}}, theme::RED);
        }
        c.fillRoundRect(26, 36, 12, 16, 5, rgb(60, 40, 24));
        paintFlag(c, 32, 18, 14, theme::BLUE);
        return sprite(std::move(c), 32, 52);
    }
    // The fortress at 2690 interrupts the buildings, so the second run continues at 6: 2689 gives
    // 5, 2691 gives 6 and 2697 gives 12.
    paintBuilding(c, r.index < 2690 ? r.index - 2684 : r.index - 2691 + 6, cx, base);
    return sprite(std::move(c), r.width / 2, r.height - 3);
}

}  // namespace datakit
