// SPDX-License-Identifier: GPL-3.0-or-later
#include "datakit/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "datakit/Fonts.h"

namespace datakit {

namespace {

constexpr float PI = 3.14159265f;

// Both fonts are loaded on the first call, whichever weight it asks for, and the two painters then
// live until the program ends, so the returned reference stays valid and later text never reloads
// a font.
TextPainter& painter(bool bold) {
    static TextPainter regular(fontFile(FontFace::Sans));
    static TextPainter heavy(fontFile(FontFace::SansBold));
    return bold ? heavy : regular;
}

// Light from the upper left: points up-left of a blob's centre are brighter.
Paint litFrom(Rgba base, float cx, float cy, float radius, float strength = 0.35f) {
    // The shade depends on how far a point lies along the down-right diagonal. With strength 0.35
    // the centre keeps the base colour, a point one radius left and one up gets factor 1.35, and
    // its opposite 0.65. `radius` must not be zero. Everything is captured by value, so the Paint
    // may outlive this call.
    return [=](float x, float y) {
        const float d = ((x - cx) + (y - cy)) / (2 * radius);
        return scaled(base, 1 - strength * d);
    };
}

// Shading as in litFrom plus a leaf grain. Blobs of one crown get different seeds so that their
// grain does not match where they overlap.
void crownBlob(Canvas& c, float x, float y, float r, Rgba colour, uint32_t seed) {
    c.paintEllipse(x, y, r, r * 0.9f, [=](float px, float py) {
        const float d = ((px - x) + (py - y)) / (2 * r);
        // The noise is looked up by canvas position, not by position in the blob. The factor 1.5
        // puts horizontally or vertically neighbouring pixels into different noise cells, so the
        // grain is as fine as a pixel.
        const float leaf = hashNoise(int(px * 1.5f), int(py * 1.5f), seed);
        return scaled(colour, 1.05f - 0.4f * d + 0.18f * (leaf - 0.5f));
    });
}

// Only the wasteland (1) changes the colour. Winter (2) returns the green untouched, and the
// evergreens get their snow painted on top by paintTree.
Rgba foliage(int landscape, Rgba green) {
    if (landscape == 1) return mix(green, rgb(140, 120, 60), 0.75f);  // dry
    return green;
}

// The cap sits up and to the left of the given centre, and has to be painted after the crown it
// covers.
void snowCap(Canvas& c, float x, float y, float r) {
    c.paintEllipse(x - r * 0.15f, y - r * 0.45f, r * 0.8f, r * 0.4f,
                   [](float, float) { return rgb(236, 242, 250); });
}

void trunk(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgba colour) {
    c.line({x0, y0}, {x1, y1}, width, colour);
    c.line({x0 - width * 0.2f, y0}, {x1 - width * 0.2f, y1}, width * 0.35f, scaled(colour, 1.3f));
}

void bareBranches(Canvas& c, float x, float top, float base, float sway, Rgba bark, bool snow) {
    const float h = base - top;
    // The trunk stops a fifth of the height below `top`. The first branch starts at a quarter, so
    // all five leave the trunk below its tip.
    trunk(c, x, base, x + sway, top + h * 0.2f, 3, bark);
    for (int i = 0; i < 5; ++i) {
        const float y = top + h * (0.25f + 0.1f * i);
        const float dir = (i % 2) ? 1.0f : -1.0f;
        // The branch foot follows the lean of the trunk: no shift at the ground, nearly all of
        // `sway` near the top.
        const Point a{x + sway * (1 - (y - top) / h), y};
        // Branches alternate sides, starting with the left. They reach 5 to 9 pixels out and rise
        // 6 to 4, lower ones being longer and flatter; these are pixels, not shares of the height.
        const Point b{a.x + dir * (5 + i), y - 6 + i * 0.5f};
        c.line(a, b, 1.5f, bark);
        // Snow is the same stroke one pixel higher, painted second so that it lies on the branch.
        if (snow) c.line({a.x, a.y - 1}, {b.x, b.y - 1}, 1, rgb(236, 242, 250));
    }
}

}  // namespace

// Takes the canvas by value, so a caller that has finished painting can move it in without a copy.
Art sprite(Canvas canvas, int nx, int ny, bool shadow) {
    canvas.outline(theme::INK);
    // The shadow comes after the outline so that it is cast by the shape including its dark rim.
    if (shadow) canvas.dropShadow(1, 1, withAlpha(theme::INK, 0.55f));
    Art art;
    art.canvas = std::move(canvas);
    // The offsets are narrowed to 16 bits and must fit that range.
    art.nx = int16_t(nx);
    art.ny = int16_t(ny);
    return art;
}

void paintText(Canvas& canvas, const std::string& text, float x, float y, int pixelSize, Rgba colour, bool bold) {
    painter(bold).paint(canvas, text, x, y, pixelSize, colour);
}

int textWidth(const std::string& text, int pixelSize, bool bold) { return painter(bold).measure(text, pixelSize); }

void paintLabel(Canvas& canvas, const std::string& text, float cx, float baseline, int pixelSize, Rgba colour, bool bold) {
    // The start may fall on half a pixel: a text 15 wide centred on 50 starts at 42.5.
    const float x = cx - textWidth(text, pixelSize, bold) / 2.0f;
    // The rim is the text itself painted eight times, one pixel off in each direction, so a label
    // takes up one pixel more on every side than textWidth says.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) paintText(canvas, text, x + dx, baseline + dy, pixelSize, withAlpha(theme::INK, 0.8f), bold);
    // Painted last, since the rim copies also fall inside the letters.
    paintText(canvas, text, x, baseline, pixelSize, colour, bold);
}

void paintGradient(Canvas& canvas, int x, int y, int w, int h, Rgba top, Rgba bottom) {
    // The half pixel is taken off because colours are sampled at pixel centres: with y = 10 and h
    // = 5 the rows at 10.5, 12.5 and 14.5 give 0, 0.5 and 1, so the first and last rows get the
    // exact end colours. A single row would divide by zero and takes `top` instead.
    canvas.paintRect(x, y, w, h, [=](float, float py) { return mix(top, bottom, h > 1 ? (py - y - 0.5f) / (h - 1) : 0); });
}

// Paints only the bare shape; outline and shadow are left to the caller, for instance through
// sprite(). Landscape 1 is the wasteland, 2 is winter, and a species without a case of its own
// becomes the fruit tree.
void paintTree(Canvas& c, int species, int landscape, float cx, float baseY, float height, float sway) {
    const float h = height;
    const bool winter = landscape == 2;
    const Rgba bark = rgb(96, 64, 38);
    // `sway` is left out of the seed, so the same tree drawn with another bend keeps the same
    // noise pattern.
    const uint32_t seed = uint32_t(species * 13 + landscape * 101);
    const float top = baseY - h;
    switch (species) {
    case 0: {  // birch: white bark, light airy crown; bare in winter
        if (winter) {
            bareBranches(c, cx, top, baseY, sway, rgb(220, 216, 206), true);
            return;
        }
        // The trunk takes half the sway and the crown all of it, so the tree bends more towards
        // the top.
        trunk(c, cx, baseY, cx + sway * 0.5f, top + h * 0.35f, 3, rgb(226, 222, 210));
        const Rgba leaf = foliage(landscape, rgb(130, 190, 70));
        crownBlob(c, cx + sway - 4, top + h * 0.38f, h * 0.2f, leaf, seed);
        crownBlob(c, cx + sway + 4, top + h * 0.3f, h * 0.2f, leaf, seed + 1);
        crownBlob(c, cx + sway, top + h * 0.18f, h * 0.19f, leaf, seed + 2);
        return;
    }
    case 1: {  // broad leafy tree (oak); a dead one in the wasteland, bare in winter
        // Wasteland and winter share the bare tree; passing `winter` puts snow on it only in the
        // latter.
        if (landscape != 0) {
            bareBranches(c, cx, top + 2, baseY, sway, scaled(bark, 0.9f), winter);
            return;
        }
        trunk(c, cx, baseY, cx + sway * 0.4f, top + h * 0.45f, 4, bark);
        const Rgba leaf = rgb(62, 128, 40);
        crownBlob(c, cx + sway - 6, top + h * 0.42f, h * 0.22f, leaf, seed);
        crownBlob(c, cx + sway + 6, top + h * 0.4f, h * 0.22f, leaf, seed + 1);
        crownBlob(c, cx + sway, top + h * 0.22f, h * 0.26f, leaf, seed + 2);
        return;
    }
    case 2: {  // poplar: a tall narrow crown; a cactus in the wasteland
        if (landscape == 1) {
            const Rgba cactus = rgb(84, 140, 70);
            c.fillRoundRect(cx - 3 + sway * 0.2f, top + 6, 6, h - 6, 3, cactus);
            c.fillRoundRect(cx - 10, baseY - h * 0.6f, 5, h * 0.3f, 2.5f, cactus);
            // This bar joins the arm to the column, ending a pixel inside its left edge. Only the
            // column moves with `sway`, by at most 0.2 pixels for -1..1, so the joint stays
            // closed.
            c.fillRect(int(cx - 10), int(baseY - h * 0.34f), 8, 3, cactus);
            c.fillRoundRect(cx + 5, baseY - h * 0.75f, 5, h * 0.35f, 2.5f, cactus);
            c.fillRect(int(cx + 2), int(baseY - h * 0.42f), 8, 3, cactus);
            return;
        }
        if (winter) {
            bareBranches(c, cx, top, baseY, sway * 0.5f, scaled(bark, 1.1f), true);
            return;
        }
        trunk(c, cx, baseY, cx, baseY - h * 0.25f, 3, bark);
        const Rgba leaf = rgb(76, 150, 52);
        // The light radius is far smaller than the crown is tall, which strengthens the contrast:
        // the factor runs from about 1.35 at the top to 0.6 at the foot.
        c.paintEllipse(cx + sway, top + h * 0.42f, h * 0.16f, h * 0.42f, litFrom(leaf, cx, top + h * 0.4f, h * 0.2f));
        return;
    }
    case 3: {  // palm: a bent trunk with fronds; a snowy pine in winter
        if (winter) {
            // Handing over to species 4 recurses just once, as that case never calls back.
            paintTree(c, 4, landscape, cx, baseY, height, sway);
            return;
        }
        const Point crown{cx + 5 + sway * 1.5f, top + 6};
        // The two trunk pieces meet at half height. Foot and bend stay put; only the upper end and
        // the fronds move with `sway`.
        c.line({cx, baseY}, {cx + 3, baseY - h * 0.5f}, 3.5f, rgb(140, 104, 62));
        c.line({cx + 3, baseY - h * 0.5f}, crown, 3, rgb(140, 104, 62));
        const Rgba frond = foliage(landscape, rgb(70, 150, 50));
        for (int i = 0; i < 6; ++i) {
            // The angles sweep half a turn, so the tips fan from 13 pixels left of the crown to 13
            // right. All of them hang below it, the middle ones lowest.
            const float a = PI * (0.05f + i * 0.18f) + (i % 2) * 0.1f;
            const Point tip{crown.x + std::cos(a + PI) * 13, crown.y + std::sin(a + PI) * -6 + 7};
            c.line(crown, tip, 3, scaled(frond, 0.9f + 0.05f * i));
        }
        return;
    }
    case 4:
    case 6: {  // fir and spruce: stacked cones
        trunk(c, cx, baseY, cx, baseY - h * 0.2f, 3, bark);
        const Rgba needles = foliage(landscape, species == 4 ? rgb(40, 100, 50) : rgb(52, 112, 70));
        const int layers = species == 4 ? 4 : 5;
        const float width = species == 4 ? h * 0.3f : h * 0.22f;
        for (int i = 0; i < layers; ++i) {
            const float t = float(i) / layers;
            // Cones go from the ground up, each painted over the one below. Each is 1.6 steps tall
            // so that no gap shows: for a fir with h = 40 the step is 8.5, the first cone spans 6
            // to 19.6 above the foot and the second starts at 14.5.
            const float y1 = baseY - h * 0.15f - (h * 0.85f) * t;
            const float y0 = y1 - h * 0.85f / layers * 1.6f;
            const float w = width * (1 - t * 0.75f);
            // Higher cones shift further, which bends the tree instead of sliding it.
            const float dx = sway * (0.4f + t);
            c.paintPolygon({{cx + dx, y0}, {cx + dx - w, y1}, {cx + dx + w, y1}},
                           litFrom(needles, cx + dx, (y0 + y1) / 2, w));
            // At 45% of the way down, the cone's left edge is 0.45 w from its axis, so the snow's
            // left corner lies exactly on it. The right corner stays inside the edge, leaving more
            // green on the shaded side.
            if (winter) c.fillPolygon({{cx + dx, y0}, {cx + dx - w * 0.45f, y0 + (y1 - y0) * 0.45f},
                                       {cx + dx + w * 0.3f, y0 + (y1 - y0) * 0.4f}},
                                      rgb(236, 242, 250));
        }
        return;
    }
    case 5: {  // pine: a bare trunk with a flat, wide crown
        trunk(c, cx, baseY, cx + sway, top + h * 0.3f, 3, rgb(120, 70, 40));
        const Rgba needles = foliage(landscape, rgb(50, 108, 48));
        crownBlob(c, cx + sway - 5, top + h * 0.3f, h * 0.17f, needles, seed);
        crownBlob(c, cx + sway + 6, top + h * 0.26f, h * 0.17f, needles, seed + 1);
        crownBlob(c, cx + sway, top + h * 0.17f, h * 0.16f, needles, seed + 2);
        if (winter) snowCap(c, cx + sway, top + h * 0.16f, h * 0.18f);
        return;
    }
    case 7: {  // cypress: a dark flame
        trunk(c, cx, baseY, cx, baseY - h * 0.15f, 3, bark);
        const Rgba needles = foliage(landscape, rgb(36, 90, 44));
        // Only the tip moves with the sway; the four lower corners are fixed, the widest pair at
        // 35% of the height.
        c.paintPolygon({{cx + sway * 1.5f, top}, {cx - h * 0.14f, baseY - h * 0.35f}, {cx - h * 0.1f, baseY - h * 0.12f},
                        {cx + h * 0.1f, baseY - h * 0.12f}, {cx + h * 0.14f, baseY - h * 0.35f}},
                       litFrom(needles, cx, baseY - h * 0.5f, h * 0.2f));
        if (winter) snowCap(c, cx + sway, top + h * 0.2f, h * 0.1f);
        return;
    }
    default: {  // fruit tree: a round crown with fruit; bare under snow in winter
        if (winter) {
            bareBranches(c, cx, top + 4, baseY, sway, bark, true);
            return;
        }
        trunk(c, cx, baseY, cx + sway * 0.5f, top + h * 0.45f, 3.5f, bark);
        const Rgba leaf = foliage(landscape, rgb(80, 146, 52));
        crownBlob(c, cx + sway, top + h * 0.33f, h * 0.3f, leaf, seed);
        // Different angle steps for x and y scatter the fruit without a random source. The centres
        // stay within 0.24 h of the middle, inside the crown's smaller radius of 0.27 h.
        for (int i = 0; i < 5; ++i)
            c.fillEllipse(cx + sway + std::cos(i * 1.3f) * h * 0.18f, top + h * 0.33f + std::sin(i * 1.9f) * h * 0.16f,
                          1.6f, 1.6f, landscape == 1 ? rgb(220, 170, 60) : rgb(210, 40, 40));
        return;
    }
    }
}

void paintAnimal(Canvas& c, int animal, float cx, float baseY, float size) {
    // The animals are designed on a 24-unit length, so every offset below is in those units,
    // measured up from the feet. Numbers without a case, 6 among them, give the sheep.
    const float s = size / 24;
    auto leg = [&](float x, float len, Rgba col) { c.line({cx + x * s, baseY - len * s}, {cx + x * s, baseY}, 1.6f * s, col); };
    switch (animal) {
    case 1: {  // rabbit
        const Rgba fur = rgb(176, 150, 120);
        c.fillEllipse(cx + 1 * s, baseY - 5 * s, 7 * s, 5 * s, fur);
        c.fillEllipse(cx - 6 * s, baseY - 9 * s, 3.5f * s, 3 * s, fur);
        c.fillEllipse(cx - 6.5f * s, baseY - 15 * s, 1.2f * s, 4 * s, fur);
        c.fillEllipse(cx - 4.5f * s, baseY - 15 * s, 1.2f * s, 4 * s, scaled(fur, 0.9f));
        c.fillEllipse(cx + 8 * s, baseY - 6 * s, 2 * s, 2 * s, rgb(240, 236, 228));
        c.fillEllipse(cx - 7.5f * s, baseY - 9.5f * s, 0.8f * s, 0.8f * s, theme::INK);
        return;
    }
    case 2: {  // fox
        const Rgba fur = rgb(214, 110, 40);
        // Legs come before the body, which hides their upper ends.
        leg(-5, 6, scaled(fur, 0.6f)), leg(5, 6, scaled(fur, 0.6f));
        c.fillEllipse(cx, baseY - 8 * s, 8 * s, 4 * s, fur);
        c.fillPolygon({{cx - 7 * s, baseY - 11 * s}, {cx - 14 * s, baseY - 8 * s}, {cx - 7 * s, baseY - 5 * s}}, fur);
        c.fillPolygon({{cx - 9 * s, baseY - 11 * s}, {cx - 8 * s, baseY - 15 * s}, {cx - 6 * s, baseY - 11 * s}}, fur);
        c.fillEllipse(cx + 11 * s, baseY - 9 * s, 5 * s, 2.5f * s, fur);
        c.fillEllipse(cx + 14.5f * s, baseY - 9.5f * s, 2 * s, 1.8f * s, rgb(245, 240, 230));
        return;
    }
    case 3:
    case 4: {  // deer and stag
        const Rgba fur = animal == 3 ? rgb(170, 116, 70) : rgb(140, 92, 54);
        for (float x : {-6.0f, -3.5f, 5.0f, 7.5f}) leg(x, 9, scaled(fur, 0.7f));
        c.fillEllipse(cx + 1 * s, baseY - 11 * s, 9 * s, 4.5f * s, fur);
        c.line({cx - 6 * s, baseY - 13 * s}, {cx - 9 * s, baseY - 19 * s}, 3.2f * s, fur);
        c.fillEllipse(cx - 11 * s, baseY - 19 * s, 3.5f * s, 2.3f * s, fur);
        c.fillEllipse(cx + 9 * s, baseY - 13 * s, 1.5f * s, 1.5f * s, rgb(240, 232, 220));
        if (animal == 4)
            for (float d : {-1.0f, 1.0f}) {
                // `d` mirrors the antlers: each beam starts one unit off the middle and leans
                // outward.
                const Point base{cx - 9 * s + d * s, baseY - 21 * s};
                c.line(base, {base.x + d * 3 * s, base.y - 5 * s}, 1.2f * s, rgb(220, 200, 160));
                // The side branch leaves the beam at its midpoint and points back inward.
                c.line({base.x + d * 1.5f * s, base.y - 2.5f * s}, {base.x - d * 1.5f * s, base.y - 5 * s}, 1.1f * s,
                       rgb(220, 200, 160));
            }
        return;
    }
    case 5: {  // duck
        c.fillEllipse(cx + 1 * s, baseY - 5 * s, 8 * s, 4.5f * s, rgb(150, 120, 80));
        c.fillEllipse(cx + 1 * s, baseY - 6 * s, 5 * s, 2.5f * s, rgb(120, 96, 64));
        c.fillEllipse(cx - 7 * s, baseY - 11 * s, 3.2f * s, 3 * s, rgb(40, 120, 70));
        c.fillPolygon({{cx - 10 * s, baseY - 11.5f * s}, {cx - 14 * s, baseY - 10.5f * s}, {cx - 10 * s, baseY - 9.5f * s}},
                      rgb(240, 180, 40));
        c.line({cx - 6 * s, baseY - 9 * s}, {cx - 5 * s, baseY - 6 * s}, 2.4f * s, rgb(40, 120, 70));
        return;
    }
    default: {  // sheep
        for (float x : {-5.0f, -2.5f, 4.0f, 6.5f}) leg(x, 6, rgb(60, 54, 50));
        // Overlapping circles at alternating heights of 10 and 12 units give the fleece its bumpy
        // outline.
        for (int i = 0; i < 6; ++i)
            c.fillEllipse(cx + (-5 + i * 2.2f) * s, baseY - (10 + (i % 2) * 2) * s, 4 * s, 4 * s, rgb(238, 234, 224));
        c.fillEllipse(cx - 9 * s, baseY - 11 * s, 3 * s, 2.6f * s, rgb(60, 54, 50));
        return;
    }
    }
}

void paintRock(Canvas& c, float cx, float baseY, float size, int variant, Rgba colour) {
    std::vector<Point> outline;
    // Seven to nine corners for variants from 0 up; variant 5, for example, has nine.
    const int corners = 7 + variant % 3;
    for (int i = 0; i < corners; ++i) {
        // The angles cover the upper half circle from left to right, so closing the polygon gives
        // the rock its flat foot.
        const float a = PI + PI * i / (corners - 1);
        // The noise depends on corner and variant alone, so a variant has the same outline
        // wherever it is drawn, while the grain below follows the canvas pixels and differs from
        // place to place.
        const float r = size * (0.75f + 0.35f * hashNoise(i, variant, 71));
        outline.push_back({cx + std::cos(a) * r, baseY - 1 + std::sin(a) * r * 0.8f});
    }
    c.paintPolygon(outline, [=](float x, float y) {
        const float d = ((x - cx) + (y - baseY + size * 0.4f)) / (2 * size);
        const float grain = hashNoise(int(x), int(y), uint32_t(variant) + 3);
        return scaled(colour, 1.08f - 0.55f * d + 0.14f * (grain - 0.5f));
    });
    // A facet line gives the stone its volume.
    c.line({cx - size * 0.35f, baseY - size * 0.55f}, {cx + size * 0.1f, baseY - size * 0.2f}, 1,
           scaled(colour, 0.7f));
}

void paintHouse(Canvas& c, float cx, float baseY, float w, float h, Rgba wall, Rgba roof) {
    const float wallTop = baseY - h * 0.55f;
    c.paintRect(int(cx - w / 2), int(wallTop), int(w), int(baseY - wallTop),
                [=](float x, float) { return scaled(wall, x < cx ? 1.05f : 0.85f); });
    // The roof overhangs the walls by 2 pixels a side and dips one pixel below their top, covering
    // the seam left by rounding the wall to whole pixels.
    c.paintPolygon({{cx - w / 2 - 2, wallTop + 1}, {cx, baseY - h}, {cx + w / 2 + 2, wallTop + 1}},
                   [=](float x, float) { return scaled(roof, x < cx ? 1.1f : 0.8f); });
    // A house 8 pixels wide would get a door of 1 pixel; the minimum of 2 keeps it visible.
    c.fillRect(int(cx - w * 0.12f), int(baseY - h * 0.3f), std::max(2, int(w * 0.24f)), int(h * 0.3f),
               rgb(70, 44, 26));
}

void paintFlag(Canvas& c, float x, float baseY, float height, Rgba colour) {
    c.line({x, baseY}, {x, baseY - height}, 1.6f, rgb(110, 80, 50));
    const float top = baseY - height + 1;
    // The cloth scales with the pole: a height of 20 gives 11 by 7.6 pixels. Pole width and knob
    // size stay fixed.
    const float len = height * 0.55f, tall = height * 0.38f;
    c.paintPolygon({{x + 0.8f, top}, {x + len, top + tall * 0.35f}, {x + len * 0.9f, top + tall * 0.6f},
                    {x + 0.8f, top + tall}},
                   [=](float px, float py) { return scaled(colour, 1.15f - 0.35f * (px - x) / len - 0.1f * (py - top) / tall); });
    c.fillEllipse(x, baseY - height, 1.4f, 1.4f, theme::GOLD);
}

Rgba playerColour(int player) {
    static const Rgba colours[7] = {rgb(40, 90, 220), rgb(220, 200, 40), rgb(210, 40, 40), rgb(230, 120, 30),
                                    rgb(40, 180, 200), rgb(180, 60, 200), rgb(90, 200, 60)};
    // In C++ the remainder of a negative number is negative, hence the second step: -1 becomes 6,
    // and 9 becomes 2. Any number thus gives a valid index.
    return colours[((player % 7) + 7) % 7];
}

}  // namespace datakit
