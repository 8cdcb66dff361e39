// SPDX-License-Identifier: GPL-3.0-or-later
// A gold-rimmed frame around a piece of the triangle-grid land under an evening sky, with a
// fir, a player's flag and a drawing pencil. Each size is painted at its own resolution from
// a 64-unit design (scaling one big picture down would blur the 16-pixel one into a smudge);
// below 32 pixels the grid lines, the fir and the flag are left out, as with their outlines
// they would crowd out the pencil.
#include "datakit/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "datakit/ArtKit.h"
#include "datakit/Artwork.h"

namespace datakit {

namespace {

constexpr float DESIGN = 64;

// The picture area inside the frame, in design units.
constexpr float AREA = 5, AREA_SIZE = 54, AREA_RADIUS = 7;

float hillLine(float x) { return 38 + 2.5f * std::sin(x / 7.0f) + 1.5f * std::sin(x / 3.1f + 1); }

// Two peaks behind the hills, the right one lower.
float ridgeLine(float x) {
    return 33 - 13 * std::max(0.0f, 1 - std::fabs(x - 21) / 15) - 8 * std::max(0.0f, 1 - std::fabs(x - 47) / 11);
}

// The landscape at a design point: sky, mountains, and hills of triangles lit from the left
// as the editor shows the land.
Rgba scenery(float x, float y, bool grid) {
    const float hill = hillLine(x), ridge = ridgeLine(x);
    if (y < ridge) {
        const float t = std::min(1.0f, std::max(0.0f, (y - AREA) / (hill - AREA)));
        const Rgba sky = mix(rgb(26, 40, 92), rgb(240, 156, 96), t * t);
        const float glow = std::exp(-((x - 44) * (x - 44) + (y - 26) * (y - 26)) / 40.0f);
        return mix(sky, rgb(255, 232, 160), glow * 0.85f);
    }
    if (y < hill) {
        const bool snow = y < ridge + 3 && ridge < 25;
        const Rgba rock = scaled(rgb(92, 94, 124), x < 21 || (x > 36 && x < 47) ? 1.1f : 0.85f);
        return snow ? rgb(236, 236, 248) : rock;
    }
    constexpr float tw = 16, th = 8;
    const float row = (y - 30) / th;
    const float shift = (int(row) % 2) * tw / 2;
    const float u = std::fmod(x + shift, tw) / tw, v = row - std::floor(row);
    const bool upper = u > v / 2 && u < 1 - v / 2;
    const Rgba ground = mix(rgb(70, 118, 30), rgb(132, 158, 56), fractalNoise(x / 12, y / 6, 8));
    Rgba lit = scaled(ground, (upper ? 1.08f : 0.92f) * (1.1f - 0.25f * (y - hill) / (AREA + AREA_SIZE - hill)));
    const float edge = std::min({std::fabs(u - v / 2), std::fabs(1 - v / 2 - u), v, 1 - v});
    if (grid && edge < 0.04f) lit = scaled(lit, 1.18f);
    return lit;
}

// The sprite look at this size: an outline of one design unit (at least one pixel) and a
// soft shadow down-right.
void finishSprite(Canvas& layer, float s) {
    const int rim = std::max(1, int(std::lround(s)));
    for (int i = 0; i < rim; ++i) layer.outline(theme::INK);
    layer.dropShadow(rim, rim, withAlpha(theme::INK, 0.55f));
}

void paintFir(Canvas& c, float s) {
    const float cx = 16 * s, base = 47 * s;
    c.fillRect(int(cx - 1.5f * s), int(base - 6 * s), std::max(1, int(3 * s)), int(6 * s), rgb(96, 64, 38));
    const Rgba needles = rgb(40, 100, 50);
    for (int i = 0; i < 3; ++i) {
        const float y1 = base - 4 * s - i * 6.5f * s, y0 = y1 - 11 * s, w = (9 - 2.2f * i) * s;
        c.paintPolygon({{cx, y0}, {cx - w, y1}, {cx + w, y1}},
                       [=](float x, float) { return scaled(needles, 1.2f - 0.5f * (x - cx + w) / (2 * w)); });
    }
}

void paintPennant(Canvas& c, float s) {
    const float x = 33 * s, base = 42 * s, top = 15 * s, len = 15 * s, tall = 10 * s;
    c.line({x, base}, {x, top}, std::max(1.0f, 1.8f * s), rgb(110, 80, 50));
    const Rgba blue = playerColour(0);
    c.paintPolygon({{x + 0.8f * s, top + s}, {x + len, top + tall * 0.4f}, {x + len * 0.85f, top + tall * 0.65f},
                    {x + 0.8f * s, top + tall}},
                   [=](float px, float) { return scaled(blue, 1.2f - 0.4f * (px - x) / len); });
    c.fillEllipse(x, top, 1.6f * s, 1.6f * s, theme::GOLD);
}

// A pencil lying across the lower right, its lead pointing down-left at the land.
void paintPencil(Canvas& c, float s) {
    const Point tip{37 * s, 57 * s};
    const Point along{0.7071f * s, -0.7071f * s}, across{0.7071f * s, 0.7071f * s};
    auto at = [&](float t, float w) { return Point{tip.x + t * along.x + w * across.x, tip.y + t * along.y + w * across.y}; };
    // Shading across the body: the side towards the light is brighter.
    auto side = [=](Rgba base) {
        return [=](float x, float y) {
            const float w = ((x - tip.x) * across.x + (y - tip.y) * across.y) / (s * s);
            return scaled(base, 1.1f - 0.08f * w);
        };
    };
    c.paintPolygon({at(3, -1.2f), at(9, -3.5f), at(9, 3.5f), at(3, 1.2f)}, side(theme::PAPER));
    c.fillPolygon({at(0, 0), at(3.4f, -1.4f), at(3.4f, 1.4f)}, theme::INK);
    c.paintPolygon({at(9, -3.5f), at(24, -3.5f), at(24, 3.5f), at(9, 3.5f)}, side(theme::GOLD));
    c.line(at(9, 0), at(24, 0), std::max(1.0f, 1.1f * s), theme::GOLD_DARK);
    c.paintPolygon({at(24, -3.5f), at(26.5f, -3.5f), at(26.5f, 3.5f), at(24, 3.5f)}, side(theme::STONE));
    c.paintPolygon({at(26.5f, -3.5f), at(29, -3.5f), at(30, -2), at(30, 2), at(29, 3.5f), at(26.5f, 3.5f)},
                   side(theme::RED));
}

}  // namespace

Canvas paintAppIcon(int size) {
    const float s = size / DESIGN;
    const bool detailed = size >= 32;
    Canvas icon(size, size);
    icon.paintRoundRect(s, s, 62 * s, 62 * s, 11 * s, [=](float x, float y) {
        return scaled(theme::GOLD_DARK, 1.15f - 0.3f * (x + y) / (2 * size));
    });
    icon.paintRoundRect(2.5f * s, 2.5f * s, 59 * s, 59 * s, 9.5f * s, [=](float x, float y) {
        return scaled(theme::GOLD, 1.1f - 0.3f * (x + y) / (2 * size));
    });
    icon.paintRoundRect(AREA * s, AREA * s, AREA_SIZE * s, AREA_SIZE * s, AREA_RADIUS * s,
                        [=](float x, float y) { return scenery(x / s, y / s, detailed); });
    // At 16 pixels the frame reaches the edge, and an outline would fill the corners.
    if (detailed) icon.outline(theme::INK);

    std::vector<void (*)(Canvas&, float)> things = {paintPencil};
    if (detailed) things.insert(things.begin(), {paintFir, paintPennant});
    for (auto paint : things) {
        Canvas layer(size, size);
        paint(layer, s);
        finishSprite(layer, s);
        icon.draw(layer, 0, 0);
    }
    return icon;
}

}  // namespace datakit
