// SPDX-License-Identifier: GPL-3.0-or-later
// Full-screen pictures: the splash, the menu backgrounds and the world pictures.
#include <algorithm>
#include <cmath>
#include <vector>

#include "datakit/ArtKit.h"
#include "datakit/Artwork.h"

namespace datakit {

namespace {

constexpr int W = 640, H = 480;

// Sharp-crested mountains: ridged noise, peaks where the noise folds.
float mountainHeight(float x, uint32_t seed, float scale) {
    float sum = 0, amplitude = 1, total = 0, f = 1;
    for (int i = 0; i < 4; ++i) {
        const float n = 1 - std::fabs(2 * valueNoise(x / scale * f, 0.37f * i, seed + uint32_t(i)) - 1);
        sum += n * n * amplitude;
        total += amplitude;
        amplitude *= 0.45f;
        f *= 2.1f;
    }
    return sum / total;
}

float hillLine(float x) { return 322 + 26 * std::sin(x / 95.0f) + 14 * std::sin(x / 41.0f + 1); }

// A landscape under an evening sky: mountains, hills drawn as the editor's triangle grid,
// a river, trees and a castle. Painted once; every full-screen picture starts from it.
Canvas paintPanorama() {
    Canvas c(W, H);
    c.paintRect(0, 0, W, H, [](float x, float y) {
        const float t = std::min(1.0f, y / 260);
        Rgba sky = mix(rgb(26, 40, 92), rgb(240, 156, 96), t * t);
        const float glow = std::exp(-((x - 470) * (x - 470) + (y - 235) * (y - 235)) / 7000.0f);
        sky = mix(sky, rgb(255, 232, 160), glow * 0.85f);
        const float cloud = fractalNoise(x / 110, y / 22, 3, 5);
        if (y < 210) sky = mix(sky, rgb(250, 196, 170), std::max(0.0f, cloud - 0.56f) * 1.5f * (1 - y / 210));
        return sky;
    });
    // Three ranges, the farther ones paler and bluer; snow on the high peaks of the first.
    const Rgba ranges[3] = {rgb(128, 124, 160), rgb(92, 94, 124), rgb(66, 76, 88)};
    for (int layer = 0; layer < 3; ++layer) {
        const float foot = 250.0f + layer * 28;
        const float scale = 150.0f - layer * 35;
        std::vector<float> m(W);
        for (int x = 0; x < W; ++x) m[size_t(x)] = mountainHeight(float(x), 11u + uint32_t(layer) * 7u, scale);
        for (int x = 0; x < W; ++x) {
            const float top = foot - (130 - layer * 35) * m[size_t(x)];
            for (int y = std::max(0, int(top)); y < H; ++y) {
                const float depth = y - top;
                // Rock faces: noise stretched along the two slope directions.
                const float face = fractalNoise((x + y * 0.7f) / 38, (x - y * 0.7f) / 38, 31u + uint32_t(layer), 3);
                Rgba rock = scaled(ranges[layer], (0.84f + 0.32f * face) * (1 - std::min(0.25f, depth / 400)));
                if (layer == 0 && m[size_t(x)] > 0.55f && depth < (m[size_t(x)] - 0.55f) * 90)
                    rock = mix(rock, rgb(236, 236, 248), 0.85f);
                c.blend(x, y, mix(rock, rgb(240, 170, 120), layer == 0 ? 0.12f : 0));
            }
        }
    }
    // Rolling hills of triangles, as the editor shows the land, lit from the left.
    const float tw = 56, th = 28;
    for (int y = 280; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const float hill = hillLine(float(x));
            if (y < hill) continue;
            const float row = (y - 280) / th;
            const float shift = (int(row) % 2) * tw / 2;
            const float u = std::fmod(x + shift, tw) / tw, v = row - std::floor(row);
            const bool upper = u > v / 2 && u < 1 - v / 2;
            const float n = fractalNoise(x / 60.0f, y / 30.0f, 8);
            Rgba ground = mix(rgb(70, 118, 30), rgb(132, 158, 56), n);
            const float slope = hillLine(x + 3.0f) - hill;
            ground = scaled(ground, (upper ? 1.05f : 0.95f) * (0.85f + 0.3f * (y - hill) / (H - hill + 1)) * (1 - slope * 0.05f));
            const float edge = std::min({std::fabs(u - v / 2), std::fabs(1 - v / 2 - u), v, 1 - v});
            if (edge < 0.015f) ground = scaled(ground, 1.12f);
            const float river = std::fabs(x - 360 - 70 * std::sin(y / 40.0f) + (y - 300) * 0.9f);
            if (river < 6 + (y - 300) * 0.08f) ground = mix(rgb(50, 100, 190), rgb(150, 190, 230), river < 2 ? 0.6f : 0.1f);
            c.blend(x, y, ground);
        }
    }
    // A castle on the hill at the left, and trees along the hills.
    const Rgba stone = rgb(150, 142, 132), shade = rgb(104, 98, 92);
    const float cx = 130, base = hillLine(130) + 4;
    c.paintRect(int(cx - 34), int(base - 44), 68, 44, [=](float x, float) { return x < cx ? stone : shade; });
    for (int i = 0; i < 7; ++i) c.fillRect(int(cx - 34) + i * 10, int(base - 50), 6, 6, stone);
    for (float tx : {cx - 44, cx + 30}) {
        c.paintRect(int(tx), int(base - 70), 14, 70, [=](float x, float) { return x < tx + 7 ? stone : shade; });
        c.fillPolygon({{tx - 2, base - 70}, {tx + 7, base - 88}, {tx + 16, base - 70}}, rgb(150, 50, 44));
    }
    c.fillRoundRect(cx - 7, base - 20, 14, 20, 6, rgb(50, 34, 22));
    paintFlag(c, cx + 37, base - 88, 16, theme::BLUE);
    for (int i = 0; i < 13; ++i) {
        const float x = 215.0f + i * 36 + 11 * std::sin(i * 2.3f);
        const float foot = hillLine(x) + 10 + (i % 3) * 12;
        paintTree(c, i % 3 == 0 ? 4 : i % 3 == 1 ? 1 : 6, 0, x, foot, 34.0f + (i % 4) * 6, 0);
    }
    return c;
}

const Canvas& panorama() {
    static const Canvas c = paintPanorama();
    return c;
}

void title(Canvas& c, float y, int size) {
    paintLabel(c, "Tervala Mapeditor", W / 2.0f, y, size, theme::GOLD);
    const float half = textWidth("Tervala Mapeditor", size, true) / 2.0f;
    c.line({W / 2.0f - half, y + 10}, {W / 2.0f + half, y + 10}, 2, theme::GOLD_DARK);
    c.fillEllipse(W / 2.0f, y + 10, 4, 4, theme::GOLD);
}

// A darkened panel where a menu's buttons stand (picture coordinates, stretched later).
void panel(Canvas& c, float x, float y, float w, float h) {
    c.fillRoundRect(x - 3, y - 3, w + 6, h + 6, 8, withAlpha(theme::GOLD_DARK, 0.9f));
    c.fillRoundRect(x, y, w, h, 6, withAlpha(rgb(30, 26, 22), 0.72f));
}

}  // namespace

Art splashArt(const ArtRequest&) {
    Art art;
    art.canvas = panorama();
    title(art.canvas, 110, 56);
    paintLabel(art.canvas, "Karteneditor", W / 2.0f, 150, 20, theme::WHITE, false);
    return art;
}

Art fallbackSplashArt(const ArtRequest& r) {
    Art art = splashArt(r);
    // The same picture by night.
    art.canvas.recolour([](Rgba p, int, int) { return rgb(p.r * 0.45f, p.g * 0.5f, p.b * 0.75f + 20); });
    title(art.canvas, 110, 56);
    return art;
}

Art menuBackgroundArt(const ArtRequest& r) {
    Art art;
    art.canvas = panorama();
    // Dimmed and tinted, a different light for every file, so that the widgets stand out.
    const float hue = r.offset / 23.0f;
    const Rgba tint = rgb(150 + 80 * std::sin(hue * 6.28f), 150 + 60 * std::sin(hue * 6.28f + 2),
                          150 + 80 * std::sin(hue * 6.28f + 4));
    art.canvas.recolour([tint](Rgba p, int, int y) {
        const float dim = 0.72f - 0.2f * (y / float(H));
        return rgb(p.r * dim * (0.8f + tint.r / 900), p.g * dim * (0.8f + tint.g / 900), p.b * dim * (0.8f + tint.b / 900));
    });
    switch (r.index) {
    case 2:  // start menu: buttons at display x 50..250, y 160..420 of 1024 x 768
        panel(art.canvas, 24, 92, 140, 180);
        paintLabel(art.canvas, "Tervala Mapeditor", 430, 70, 30, theme::GOLD);
        break;
    case 5:  // options: a centred column
        panel(art.canvas, W / 2.0f - 80, 4, 160, 134);
        break;
    default:
        break;
    }
    return art;
}

Art worldArt(const ArtRequest&) {
    Art art;
    art.canvas = Canvas(W, H);
    art.canvas.paintRect(0, 0, W, H, [](float x, float y) {
        const float n = fractalNoise(x / 110, y / 90, 51, 5);
        const float border = std::min({x, y, W - x, H - y}) / 40;
        const float land = n - 0.52f + 0.1f * std::min(1.0f, border);
        if (land < 0) return scaled(rgb(60, 100, 150), 0.85f + 0.5f * (n - 0.3f));
        if (land < 0.02f) return rgb(210, 196, 150);
        const float high = fractalNoise(x / 30, y / 30, 52);
        return land > 0.14f ? rgb(150, 130, 100) : scaled(rgb(110, 150, 70), 0.85f + 0.3f * high);
    });
    for (int x = 0; x < W; x += 64) art.canvas.fillRect(x, 0, 1, H, rgb(230, 220, 190, 0.25f));
    for (int y = 0; y < H; y += 64) art.canvas.fillRect(0, y, W, 1, rgb(230, 220, 190, 0.25f));
    art.canvas.ring(570, 410, 30, 2, theme::GOLD);
    art.canvas.fillPolygon({{570, 372}, {576, 410}, {570, 448}, {564, 410}}, theme::GOLD);
    return art;
}

Art worldMaskArt(const ArtRequest&) {
    // One flat colour per region of the world picture, black for the sea.
    Art art;
    art.canvas = Canvas(W, H);
    static const Rgba regions[6] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255),
                                    rgb(255, 255, 0), rgb(255, 0, 255), rgb(0, 255, 255)};
    art.canvas.paintRect(0, 0, W, H, [](float x, float y) {
        const float n = fractalNoise(x / 110, y / 90, 51, 5);
        const float border = std::min({x, y, W - x, H - y}) / 40;
        if (n - 0.52f + 0.1f * std::min(1.0f, border) < 0) return rgb(0, 0, 0);
        return regions[(int(x) / 214 + 3 * (int(y) / 240)) % 6];
    });
    return art;
}

}  // namespace datakit
