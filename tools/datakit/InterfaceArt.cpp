// SPDX-License-Identifier: GPL-3.0-or-later
// The interface: map view frames and bars, window pieces, button textures, icons, cursors.
#include <algorithm>
#include <cmath>

#include "data/PictureIndex.h"
#include "datakit/ArtKit.h"
#include "datakit/Artwork.h"

namespace datakit {

namespace {

constexpr float PI = 3.14159265f;

// Moves a finished canvas into an Art and leaves the other fields, such as the nx and ny that the
// conversion reads, at their defaults. Painters that need sprite()'s treatment call that instead.
Art plain(Canvas canvas) {
    Art art;
    art.canvas = std::move(canvas);
    return art;
}

// Cross-section of the 12-pixel map frame, the same from either side, so that a strip
// taken from the top edge also serves as the bottom edge (and the left as the right).
Rgba frameProfile(int t, float along) {
    // Folds the depth 0..11 onto 0..5, which makes the two sides mirror images: t = 9 gives 2 and
    // so the same gold line as t = 2.
    const int d = std::min(t, 11 - t);
    // Stays within 0.92..1.08 and repeats every 50 pixels along the strip. Adding d shifts the
    // wave from one depth to the next, so the wood lines don't brighten in step.
    const float grain = 0.92f + 0.16f * (0.5f + 0.5f * std::sin(along * 2 * PI / 50 + d));
    switch (d) {
    case 0: return theme::INK;
    case 1: return theme::GOLD_DARK;
    case 2: return theme::GOLD;
    case 3: return scaled(theme::WOOD_DARK, grain);
    case 4: return scaled(theme::WOOD, 0.95f * grain);
    default: return scaled(theme::WOOD, 1.12f * grain);
    }
}

// Paints the part of a fullWidth x fullHeight frame that the canvas covers, where offsetX is the
// frame column of the canvas's left edge. Distances are taken in the whole frame, so halves
// painted separately meet without a border at the seam.
void paintFrame(Canvas& c, int offsetX, int fullWidth, int fullHeight) {
    const int T = 12;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const int fx = x + offsetX;
            const int top = y, bottom = fullHeight - 1 - y, left = fx, right = fullWidth - 1 - fx;
            const int edge = std::min({top, bottom, left, right});
            // Pixels 12 or more away from each outer edge keep what the canvas held, which leaves
            // the middle of the frame open.
            if (edge >= T) continue;
            // The nearer edge decides the strip, so corners are mitred along the diagonal. At
            // column 3, row 5 the left side is nearer and the pixel belongs to the vertical strip
            // at depth 3; a tie goes to the horizontal one.
            const bool horizontal = std::min(top, bottom) <= std::min(left, right);
            c.at(x, y) = frameProfile(horizontal ? std::min(top, bottom) : std::min(left, right), horizontal ? fx : y);
        }
    }
    // Gold studs where the strips meet.
    for (int cy : {6, fullHeight - 7})
        for (int cx : {6, fullWidth - 7}) {
            // Stud centres are frame coordinates and have to be moved by offsetX. With an offset
            // of 640 the right studs of a 1280 frame land at column 633, the left ones at -634,
            // off the canvas.
            c.fillEllipse(float(cx - offsetX) + 0.5f, cy + 0.5f, 5, 5, theme::GOLD_DARK);
            c.fillEllipse(float(cx - offsetX), float(cy), 3.5f, 3.5f, theme::GOLD);
            c.fillEllipse(float(cx - offsetX) - 1, cy - 1.0f, 1.2f, 1.2f, theme::WHITE);
        }
}

Rgba schemeBase(int scheme) {
    // One base colour for each window scheme; `scheme` is used as an index unchecked and must be
    // 0..5.
    static const Rgba bases[6] = {rgb(64, 88, 130), rgb(122, 80, 46), rgb(104, 86, 60),
                                  rgb(58, 104, 58), rgb(128, 48, 42), rgb(82, 74, 108)};
    return bases[scheme];
}

// Title bars, the window background and the button textures repeat every 64 pixels.
float grainAt(float x, float y, uint32_t seed) { return tiledNoise(x / 16, y / 16, 4, seed, 3); }

// Fills the whole canvas with one triangle, since its size comes from the canvas and not from
// parameters. A caller that wants a small arrow inside a larger picture paints it on a canvas of
// its own and draws that in.
void arrow(Canvas& c, bool up, Rgba colour) {
    const float w = float(c.width()), h = float(c.height());
    const std::vector<Point> tri = up ? std::vector<Point>{{w / 2, 1}, {w - 1.5f, h - 1.5f}, {1.5f, h - 1.5f}}
                                      : std::vector<Point>{{1.5f, 1.5f}, {w - 1.5f, 1.5f}, {w / 2, h - 1}};
    // Light falls from above whichever way the arrow points: the factor runs from 1.2 at the top
    // to 0.8 at the bottom.
    c.paintPolygon(tri, [=](float, float y) { return scaled(colour, 1.2f - 0.4f * y / h); });
}

// `cx` is the middle of the foot and `base` its y, with the peaks rising towards smaller y. The
// main peak stands a tenth of the width left of the middle, and the colour changes at that x to
// give a lit and a shaded flank.
void iconMountain(Canvas& c, float cx, float base, float w, float h) {
    c.paintPolygon({{cx - w / 2, base}, {cx - w * 0.1f, base - h}, {cx + w * 0.15f, base - h * 0.6f},
                    {cx + w * 0.28f, base - h * 0.8f}, {cx + w / 2, base}},
                   [=](float x, float) { return x < cx - w * 0.1f ? rgb(150, 126, 96) : rgb(116, 96, 72); });
    // The snow shares the main peak's point and is painted after the rock, which it would
    // otherwise vanish under.
    c.fillPolygon({{cx - w * 0.1f, base - h}, {cx - w * 0.22f, base - h * 0.72f}, {cx - w * 0.05f, base - h * 0.76f},
                   {cx + w * 0.04f, base - h * 0.82f}},
                  theme::WHITE);
}

void iconTriangles(Canvas& c, float x0, float y0, float w, float h) {
    const Rgba fills[4] = {rgb(96, 150, 40), rgb(150, 124, 84), rgb(40, 90, 180), rgb(120, 170, 50)};
    // Three points on the lower line and two on the upper one give a strip of three triangles. For
    // a box 100 wide the lower ones are at 0, 50 and 100, the upper ones at 25 and 75.
    const Point a{x0, y0 + h}, b{x0 + w / 2, y0 + h}, d{x0 + w, y0 + h};
    const Point p{x0 + w / 4, y0}, q{x0 + w * 0.75f, y0};
    c.fillPolygon({a, p, b}, fills[0]);
    c.fillPolygon({p, q, b}, fills[1]);
    c.fillPolygon({b, q, d}, fills[2]);
    // Six lines outline all three triangles: shared edges are drawn once, and a to d covers both
    // lower edges. They come after the fills so that the colours don't eat into them.
    for (auto e : {std::pair<Point, Point>{a, p}, {p, b}, {b, q}, {q, d}, {p, q}, {a, d}})
        c.line(e.first, e.second, 1, rgb(240, 232, 200));
}

}  // namespace

// One pixel, whatever size the request names.
Art fillerArt(const ArtRequest&) { return plain(Canvas(1, 1)); }

Art mapFrameArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    // The 1280 x 1024 frame is split into two pictures, the right one starting at column 640. Any
    // other index is a complete frame in its own size.
    if (r.index == PIC_MAP_FRAME_1280_LEFT || r.index == PIC_MAP_FRAME_1280_RIGHT)
        paintFrame(c, r.index == PIC_MAP_FRAME_1280_RIGHT ? 640 : 0, 1280, 1024);
    else
        paintFrame(c, 0, r.width, r.height);
    return plain(std::move(c));
}

Art cornerOrnamentArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    // Both arms take their length from the width, so the bracket is symmetrical about its
    // diagonal.
    const float s = float(r.width);
    // A gold bracket hugging the frame's inner corner. It stays within 7 pixels of the frame,
    // since the status line of the map view starts 8 pixels further in.
    c.line({1.5f, 1.5f}, {s - 3, 1.5f}, 2.5f, theme::GOLD);
    c.line({1.5f, 1.5f}, {1.5f, s - 3}, 2.5f, theme::GOLD);
    c.line({4.5f, 4.5f}, {s * 0.6f, 4.5f}, 1.2f, theme::GOLD_DARK);
    c.line({4.5f, 4.5f}, {4.5f, s * 0.6f}, 1.2f, theme::GOLD_DARK);
    c.fillEllipse(s - 3, 1.5f, 2.2f, 2.2f, theme::GOLD);
    c.fillEllipse(1.5f, s - 3, 2.2f, 2.2f, theme::GOLD);
    c.fillEllipse(3.5f, 3.5f, 3, 3, theme::GOLD);
    c.fillEllipse(3, 3, 1.1f, 1.1f, theme::WHITE);
    Art art = sprite(std::move(c), 0, 0, false);
    // The drawing above is the top-left corner and the rest are reflections: offset 1 flips left
    // to right, 2 top to bottom, and 3 meets both conditions and flips twice.
    if (r.offset == 1 || r.offset == 3) art.canvas = art.canvas.mirroredX();
    if (r.offset >= 2) art.canvas = art.canvas.mirroredY();
    return art;
}

Art barBackgroundArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    const int w = r.width, h = r.height;
    // A wooden board with a gold rim; the top edge is also the inner edge of the side bar.
    c.paintRect(0, 3, w, h - 3, [](float x, float y) {
        // Dividing x by 40 but y by 3 stretches the noise into long streaks along the board.
        const float grain = fractalNoise(x / 40, y / 3, 5);
        return scaled(theme::WOOD, 0.78f + 0.35f * grain);
    });
    // The rim follows the wood because its last line, on row 3, covers the first row of the board.
    c.fillRect(0, 0, w, 1, theme::INK);
    c.fillRect(0, 1, w, 2, theme::GOLD);
    c.fillRect(0, 3, w, 1, theme::GOLD_DARK);
    // Recesses for the button backgrounds and the crest between the two groups.
    for (int x0 : {8, 336}) {
        const int x1 = x0 == 8 ? 267 : 484;
        // The recess starts on row 2, over the lower gold line, so a single gold row remains above
        // the buttons. Two pixels are added on either side: the first recess runs from column 6 to
        // 268, the second from 334 to 485.
        c.fillRect(x0 - 2, 2, x1 - x0 + 4, h, scaled(theme::WOOD_DARK, 0.7f));
    }
    // Half way between the two button groups: (267 + 336) / 2 = 301.5.
    const float cx = 301.5f, cy = h * 0.55f;
    c.fillEllipse(cx, cy, 14, 14, theme::GOLD_DARK);
    c.fillEllipse(cx, cy, 12, 12, scaled(theme::SLATE, 1.2f));
    // Two crossed lozenges form a four-pointed star; the horizontal one is dimmer and lies on top.
    c.fillPolygon({{cx, cy - 9}, {cx + 3, cy}, {cx, cy + 9}, {cx - 3, cy}}, theme::GOLD);
    c.fillPolygon({{cx - 9, cy}, {cx, cy - 3}, {cx + 9, cy}, {cx, cy + 3}}, scaled(theme::GOLD, 0.8f));
    return plain(std::move(c));
}

Art mouseCursorArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    static const Rgba fills[3] = {theme::WHITE, theme::GOLD, rgb(140, 200, 255)};
    // The offset picks the colour unchecked, so the table row for the cursors must not span more
    // than three indices.
    const Rgba fill = fills[r.offset];
    const std::vector<Point> arrowShape = {{1, 1},   {1, 19},   {5.5f, 15}, {9, 23}, {12, 21.5f},
                                           {8.5f, 14}, {14.5f, 14}};
    // Darkens from the tip towards the tail: about 1.03 at (1, 1) and 0.67 at (9, 23).
    c.paintPolygon(arrowShape, [=](float x, float y) { return scaled(fill, 1.05f - 0.012f * (x + y)); });
    // The second cursor also gets a ring round its tip, so that it differs in shape as well as in
    // colour.
    if (r.offset == 1) c.ring(1.5f, 1.5f, 3.5f, 1.2f, theme::GOLD_DARK);
    Art art = sprite(std::move(c), 0, 0, true);
    return art;
}

Art testPictureArt(const ArtRequest& r) {
    Canvas c(r.width, r.height, theme::SLATE);
    static const Rgba bars[6] = {theme::RED, rgb(230, 150, 40), theme::GOLD, theme::GREEN, theme::BLUE, rgb(150, 80, 200)};
    // Bars are 14 wide and start 15 apart, which leaves a one-pixel gap; the last one ends at
    // column 92.
    for (int i = 0; i < 6; ++i) c.fillRect(4 + i * 15, 4, 14, 20, bars[i]);
    paintGradient(c, 4, 26, r.width - 8, 8, rgb(20, 20, 20), rgb(250, 250, 250));
    c.ring(r.width / 2.0f, 52, 14, 3, theme::WHITE);
    c.line({r.width / 2.0f - 14, 52}, {r.width / 2.0f + 14, 52}, 1.5f, theme::WHITE);
    c.line({r.width / 2.0f, 38}, {r.width / 2.0f, 66}, 1.5f, theme::WHITE);
    paintLabel(c, "TEST", 20, 66, 11, theme::GOLD);
    paintLabel(c, "BILD", r.width - 20.0f, 66, 11, theme::GOLD);
    c.fillRect(0, 0, r.width, 1, theme::INK);
    c.fillRect(0, r.height - 1, r.width, 1, theme::INK);
    c.fillRect(0, 0, 1, r.height, theme::INK);
    c.fillRect(r.width - 1, 0, 1, r.height, theme::INK);
    return plain(std::move(c));
}

Art windowFrameArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    const Rgba bronze = rgb(150, 112, 62), light = rgb(206, 166, 98), dark = rgb(70, 48, 26);
    switch (r.index) {
    case PIC_WINDOW_TOP_LEFT:
    case PIC_WINDOW_TOP_RIGHT: {
        // The ends of the title bar: a rounded bronze cap.
        c.fillRoundRect(0, 0, 20, 20, 5, theme::INK);
        c.fillRoundRect(1, 1, 18, 18, 4, bronze);
        // The gradient is inset by one pixel from the bronze and leaves it showing as a thin rim.
        paintGradient(c, 2, 2, 16, 16, light, dark);
        c.fillEllipse(10, 10, 3, 3, theme::GOLD);
        c.fillEllipse(9.4f, 9.4f, 1.2f, 1.2f, theme::WHITE);
        // The right cap is the left one mirrored, so a change to the drawing above reaches both
        // ends of the title bar.
        if (r.index == PIC_WINDOW_TOP_RIGHT) c = c.mirroredX();
        return plain(std::move(c));
    }
    case PIC_WINDOW_LEFT:
    case PIC_WINDOW_RIGHT: {
        // Colours from the outside in, one per column, so the picture may be at most 4 pixels
        // wide. The right border counts its columns from the other end to keep the ink outermost.
        const Rgba profile[4] = {theme::INK, light, bronze, dark};
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) c.at(r.index == PIC_WINDOW_LEFT ? x : r.width - 1 - x, y) = profile[x];
        return plain(std::move(c));
    }
    default: {  // bottom border and bottom corners
        // Here the order runs from the window outwards, one colour per row, so the height may be
        // at most 4 and the ink ends up at the bottom.
        const Rgba profile[4] = {dark, bronze, light, theme::INK};
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) c.at(x, y) = profile[y];
        if (r.index == PIC_WINDOW_BOTTOM_CORNER) {
            // The corner piece closes both ends with ink and lays gold over rows 1 and 2 between
            // them; the top and bottom rows keep the border's colours, so it continues the strip
            // beside it.
            for (int y = 0; y < r.height; ++y) c.at(0, y) = c.at(r.width - 1, y) = theme::INK;
            c.fillRect(2, 1, r.width - 4, 2, theme::GOLD);
        }
        return plain(std::move(c));
    }
    }
}

Art windowBackgroundArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    c.paintRect(0, 0, r.width, r.height, [](float x, float y) {
        // The sines repeat every 4 pixels, a divisor of 64, and so don't disturb the tiling of the
        // grain. The sum is scaled to 0..1.
        const float weave = 0.5f + 0.25f * (std::sin(x * PI / 2) + std::sin(y * PI / 2));
        return scaled(rgb(62, 55, 48), 0.88f + 0.2f * grainAt(x, y, 31) + 0.05f * weave);
    });
    return plain(std::move(c));
}

// `offset` selects one of three colour pairs and must be 0..2. The first is a dull brown with a
// brown lower line, the other two are blue with a gold one.
Art titleBarArt(const ArtRequest& r) {
    static const Rgba tops[3] = {rgb(110, 100, 86), rgb(70, 104, 170), rgb(104, 146, 214)};
    static const Rgba bottoms[3] = {rgb(60, 54, 46), rgb(30, 46, 90), rgb(48, 76, 132)};
    Canvas c(r.width, r.height);
    const Rgba top = tops[r.offset], bottom = bottoms[r.offset];
    c.paintRect(0, 0, r.width, r.height, [&](float x, float y) {
        // Slowing y to 0.3 draws the grain out vertically. The 64-pixel repeat then holds along x,
        // the direction in which a title bar is extended, but no longer along y.
        return scaled(mix(top, bottom, y / r.height), 0.94f + 0.1f * grainAt(x, y * 0.3f, 41));
    });
    c.fillRect(0, 0, r.width, 1, scaled(top, 1.35f));
    c.fillRect(0, r.height - 2, r.width, 1, r.offset == 0 ? rgb(120, 100, 70) : theme::GOLD);
    c.fillRect(0, r.height - 1, r.width, 1, theme::INK);
    return plain(std::move(c));
}

Art windowBoxArt(const ArtRequest& r) {
    // Indices run in groups of four, one group per state. PIC_RESIZE_BOX + 6 gives box 2 and state
    // 1, the pressed minimise button.
    const int box = (r.index - PIC_RESIZE_BOX) % 4;    // 0 resize, 1 close, 2 minimise
    const int state = (r.index - PIC_RESIZE_BOX) / 4;  // 0 normal, 1 pressed, 2 hovered
    Canvas c(r.width, r.height);
    // A pressed button moves one pixel right and down and gets darker, a hovered one stays in
    // place and gets brighter. Every part below adds `shift`, so that the button moves as a whole.
    const float shift = state == 1 ? 1.0f : 0.0f;
    const float light = state == 2 ? 1.25f : state == 1 ? 0.8f : 1.0f;
    if (box == 0) {
        // A grip of three ridges in the bottom-right corner.
        for (int i = 0; i < 3; ++i) {
            // The ridges start at 6, 10 and 14 and become shorter towards the corner.
            const float o = 6.0f + i * 4;
            c.line({o + shift, 18 + shift}, {18 + shift, o + shift}, 1.6f, scaled(theme::GOLD, light));
        }
        return sprite(std::move(c), 0, 0, false);
    }
    const Rgba face = box == 1 ? rgb(178, 52, 40) : rgb(60, 96, 168);
    c.fillRoundRect(2 + shift, 2 + shift, 16, 16, 3.5f, theme::INK);
    // The test accepts every pixel of the 14 x 14 area, which leaves a one-pixel ink border inside
    // the rounded box. The shade falls from 1.25 to 0.75 when the button isn't pressed, before
    // `light` is applied.
    c.fill(3 + shift, 3 + shift, 17 + shift, 17 + shift, [](float, float) { return true; },
           [&](float, float y) { return scaled(face, light * (1.25f - 0.5f * (y - 3) / 14)); });
    // Capped at 1 because white can't get brighter on hovering; pressing still dims it to 0.8.
    const Rgba mark = scaled(theme::WHITE, std::min(1.0f, light));
    if (box == 1) {
        c.line({7 + shift, 7 + shift}, {13 + shift, 13 + shift}, 2.2f, mark);
        c.line({13 + shift, 7 + shift}, {7 + shift, 13 + shift}, 2.2f, mark);
    } else {
        c.fillRect(int(6 + shift), int(12 + shift), 8, 2, mark);
    }
    return plain(std::move(c));
}

Art schemeTextureArt(const ArtRequest& r) {
    // Marked (even offset) and inner texture of each scheme, then the six edge textures.
    const int first = PIC_SCHEME_FIRST, edges = PIC_SCHEME_FRAME_FIRST;
    // Indices from `edges` on are one edge texture per scheme, those below are pairs. The sixth
    // picture, first + 5, is scheme 2 and, being odd, its inner texture.
    const bool edge = r.index >= edges;
    const int scheme = edge ? r.index - edges : (r.index - first) / 2;
    const bool marked = !edge && (r.index - first) % 2 == 0;
    const float brightness = edge ? 1.5f : marked ? 1.22f : 1.0f;
    const Rgba base = scaled(schemeBase(scheme), brightness);
    Canvas c(r.width, r.height);
    // The seed depends on the scheme alone, so its marked, inner and edge textures share one grain
    // and differ just in brightness.
    const uint32_t seed = 60u + uint32_t(scheme);
    c.paintRect(0, 0, r.width, r.height, [&](float x, float y) {
        const float n = grainAt(x, y, seed);
        // Wood and leather schemes get a stretched grain, the others a fine weave.
        const float fibre = scheme == 1 || scheme == 2 ? tiledNoise(x / 32, y / 4, 2, seed + 1, 2)
                                                       : 0.5f + 0.25f * (std::sin(x * PI / 2) * std::sin(y * PI / 2));
        // The fibre is centred on zero before it is weighted, so it roughens the texture without
        // shifting its overall brightness much.
        return scaled(base, 0.86f + 0.16f * n + 0.12f * (fibre - 0.5f));
    });
    return plain(std::move(c));
}

Art barIconArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    const float w = float(r.width), h = float(r.height), cx = w / 2;
    switch (r.index) {
    case 2611: {  // height: a mountain with arrows
        iconMountain(c, cx - 3, h - 4, w - 9, h - 9);
        // arrow() fills the canvas it is given, hence the two small ones that are then drawn at
        // the right edge.
        Canvas up(7, 7), down(7, 7);
        arrow(up, true, theme::GOLD);
        arrow(down, false, theme::BLUE);
        c.draw(up, int(w) - 8, 2);
        c.draw(down, int(w) - 8, 11);
        break;
    }
    case 2610: iconTriangles(c, 3, 6, w - 6, h - 12); break;
    case 2608: paintTree(c, 1, 0, cx, h - 3, h - 5, 0); break;
    case 2609:
        for (int i = 0; i < 4; ++i)
            c.paintEllipse(7 + i * 5.0f, h - 6 - (i % 2) * 4.0f, 5, 4,
                           [](float, float y) { return scaled(theme::GOLD, 1.3f - 0.02f * y); });
        c.line({6, 4}, {22, 14}, 2, rgb(160, 160, 170));
        c.line({6, 4}, {9, 9}, 3, rgb(120, 120, 130));
        break;
    case 2613:
        paintRock(c, cx + 4, h - 4, 9, 2, rgb(140, 136, 128));
        paintTree(c, 8, 0, 8, h - 4, 16, 0);
        break;
    case 2614: paintAnimal(c, 4, cx, h - 4, w - 4); break;
    case 2612: paintFlag(c, cx - 6, h - 3, h - 6, playerColour(2)); break;
    case 2513:
        paintHouse(c, cx - 2, h - 4, 16, 18, rgb(220, 200, 160), theme::RED);
        paintFlag(c, w - 8, h - 4, 14, theme::GOLD);
        break;
    case 2525:
        c.fillRect(3, 5, int(w) - 6, int(h) - 10, rgb(70, 130, 40));
        c.paintRect(4, 6, int(w) - 8, int(h) - 12, [](float x, float y) {
            // Splits the noise into three kinds of ground: blue above 0.62, brown below 0.38 and
            // green for the broad range between.
            const float n = fractalNoise(x / 6, y / 6, 9);
            return n > 0.62f ? rgb(40, 80, 170) : n < 0.38f ? rgb(150, 126, 90) : rgb(80, 144, 40);
        });
        c.ring(w * 0.6f, h * 0.5f, 6, 1.5f, theme::WHITE);
        // The handle begins 4.5 pixels right of and below the centre, a distance of about 6.4, and
        // so just at the ring of radius 6.
        c.line({w * 0.6f + 4.5f, h * 0.5f + 4.5f}, {w - 3, h - 3}, 2.5f, theme::GOLD);
        break;
    case 2615:
        // Both radii come from the height, which keeps the globe round in a wide picture.
        c.paintEllipse(cx, h / 2 + 1, h * 0.38f, h * 0.38f, [&](float x, float y) {
            const float n = fractalNoise(x / 5, y / 5, 21);
            return scaled(n > 0.52f ? rgb(80, 150, 50) : rgb(50, 100, 190), 1.2f - 0.02f * (x + y - cx));
        });
        c.line({w - 8, 3}, {w - 8, 11}, 1.5f, theme::GOLD);
        c.line({w - 12, 7}, {w - 4, 7}, 1.5f, theme::GOLD);
        break;
    // Also reached by any index that has no case above.
    default:  // 2521 main menu: a scroll with lines
        c.fillRoundRect(5, 4, w - 10, h - 8, 3, theme::PAPER);
        for (int i = 0; i < 4; ++i) c.fillRect(9, 9 + i * 5, int(w) - 18, 2, theme::WOOD_DARK);
        c.fillEllipse(5, h / 2, 2.5f, h / 2 - 4, scaled(theme::PAPER, 0.8f));
        c.fillEllipse(w - 5, h / 2, 2.5f, h / 2 - 4, scaled(theme::PAPER, 0.8f));
        break;
    }
    return sprite(std::move(c));
}

Art quickLoadSaveArt(const ArtRequest& r) {
    // A bound book on its side.
    Canvas c(r.width, r.height);
    c.fillRoundRect(6, 3, 24, 22, 2, rgb(140, 40, 36));
    c.fillRect(9, 20, 20, 4, theme::PAPER);
    // The spine comes after the pages because it overlaps their first two columns.
    c.fillRect(8, 3, 3, 22, scaled(rgb(140, 40, 36), 0.7f));
    c.fillRect(15, 8, 10, 2, theme::GOLD);
    c.fillRect(15, 12, 10, 1, theme::GOLD);
    return sprite(std::move(c));
}

Art scrollArrowArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    arrow(c, r.index == PIC_SCROLL_UP, theme::GOLD);
    return sprite(std::move(c), 0, 0, false);
}

Art quitAnswerArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    if (r.index == PIC_QUIT_YES) {
        c.line({14, 34}, {27, 47}, 9, rgb(70, 180, 60));
        c.line({27, 47}, {51, 16}, 9, rgb(70, 180, 60));
        // Thinner, paler strokes over the thick ones, moved slightly up, read as a highlight.
        c.line({16, 33}, {27, 44}, 2.5f, rgb(150, 230, 130));
        c.line({27, 44}, {49, 16}, 2.5f, rgb(150, 230, 130));
    } else {
        c.line({16, 16}, {48, 48}, 9, rgb(200, 50, 40));
        c.line({48, 16}, {16, 48}, 9, rgb(200, 50, 40));
        c.line({18, 17}, {46, 45}, 2.5f, rgb(250, 130, 110));
    }
    return sprite(std::move(c));
}

Art cursorMarkerArt(const ArtRequest& r) {
    Canvas c(r.width, r.height);
    if (r.index == 2647 || r.index == 2648) {
        // The two triangles a vertex owns: upward (RSU) and downward (USD).
        const float w = float(r.width), h = float(r.height);
        const bool up = r.index == 2647;
        // The same outline as arrow() uses, but stroked and left open so that the map shows
        // through.
        const std::vector<Point> tri = up ? std::vector<Point>{{w / 2, 1}, {w - 1.5f, h - 1.5f}, {1.5f, h - 1.5f}}
                                          : std::vector<Point>{{1.5f, 1.5f}, {w - 1.5f, 1.5f}, {w / 2, h - 1}};
        const Rgba colour = up ? theme::GOLD : rgb(110, 180, 255);
        // The remainder leads from the last point back to the first: edges 0-1, 1-2 and 2-0.
        for (size_t i = 0; i < 3; ++i) c.line(tri[i], tri[(i + 1) % 3], 2.2f, colour);
        return sprite(std::move(c), 0, 0, false);
    }
    struct Marker {
        int index;
        Rgba colour;
        char sign;
    };
    static const Marker markers[] = {
        {2645, theme::RED, 'x'},         {2646, rgb(90, 200, 70), 'o'},  {2649, theme::WHITE, 'o'},
        {2650, rgb(190, 150, 100), 'o'}, {2651, rgb(190, 90, 230), 'o'}, {2652, rgb(240, 150, 50), '-'},
        {2653, theme::GOLD, '+'},        {2654, rgb(200, 170, 130), 'o'}, {2706, rgb(250, 250, 250), 'c'},
        {2707, rgb(80, 220, 230), 'h'},
    };
    // An index missing from the table keeps the first entry, the red cross.
    Marker m = markers[0];
    for (const Marker& k : markers)
        if (k.index == r.index) m = k;
    // Ring and signs sit at fixed positions round (10, 10) and don't follow the requested size.
    c.ring(10, 10, 6, 2.2f, m.colour);
    switch (m.sign) {
    case 'x':
        c.line({7, 7}, {13, 13}, 1.8f, m.colour);
        c.line({13, 7}, {7, 13}, 1.8f, m.colour);
        break;
    // The plus draws its upright and then falls through for the crossbar it shares with the minus.
    case '+': c.line({10, 7}, {10, 13}, 1.8f, m.colour); [[fallthrough]];
    case '-': c.line({7, 10}, {13, 10}, 1.8f, m.colour); break;
    case 'c':  // a tower top: the castle mode
        c.fillRect(8, 8, 5, 5, m.colour);
        c.fillRect(7, 7, 2, 2, m.colour);
        c.fillRect(12, 7, 2, 2, m.colour);
        break;
    case 'h':  // an anchor: the harbour mode
        c.line({10, 6.5f}, {10, 13.5f}, 1.5f, m.colour);
        c.line({7, 12}, {10, 14}, 1.5f, m.colour);
        c.line({13, 12}, {10, 14}, 1.5f, m.colour);
        break;
    // The 'o' markers end here, with a dot in the middle of the ring.
    default: c.fillEllipse(10, 10, 1.5f, 1.5f, m.colour); break;
    }
    return sprite(std::move(c), 0, 0, false);
}

}  // namespace datakit
