// SPDX-License-Identifier: GPL-3.0-or-later
#include "datakit/Textures.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace datakit {

namespace {

constexpr float PI = 3.14159265f;

// Overview colours of the texture numbers 0x00..0x12 (0x06, 0x07 and 0x11 are grey).
const formats::Rgb OVERVIEW[3][19] = {
    {{100, 144, 20}, {156, 128, 88}, {180, 192, 200}, {100, 144, 20}, {192, 156, 124}, {16, 56, 164},
     {128, 128, 128}, {128, 128, 128}, {72, 120, 12}, {100, 144, 20}, {64, 112, 8}, {156, 128, 88},
     {156, 128, 88}, {140, 112, 72}, {136, 176, 40}, {72, 120, 12}, {192, 32, 32}, {128, 128, 128},
     {156, 128, 88}},
    {{68, 72, 80}, {112, 108, 84}, {132, 0, 0}, {0, 24, 32}, {156, 124, 100}, {68, 68, 44},
     {128, 128, 128}, {128, 128, 128}, {92, 88, 64}, {100, 96, 72}, {100, 96, 72}, {112, 100, 84},
     {104, 76, 36}, {104, 76, 36}, {112, 108, 84}, {68, 72, 80}, {128, 20, 0}, {128, 128, 128},
     {0, 24, 32}},
    {{160, 172, 204}, {84, 88, 108}, {0, 48, 104}, {0, 40, 108}, {0, 112, 176}, {0, 48, 104},
     {128, 128, 128}, {128, 128, 128}, {176, 164, 148}, {180, 184, 180}, {160, 172, 204}, {96, 96, 124},
     {104, 108, 140}, {104, 108, 140}, {100, 144, 20}, {124, 132, 172}, {144, 44, 4}, {128, 128, 128},
     {148, 160, 192}},
};

// The material picks the pattern in paintMaterial, not the colour, which comes from the overview
// table. Ice is the exception: paintTexture paints it itself and skips paintMaterial.
enum class Material { Grass, Flowers, Rock, Snow, Sand, Swamp, Ash, LavaRock, Glacier, Ice, Water, Lava };

// One still texture of a landscape. The id picks the cell (textureCell) and the average colour
// (overviewColour), and it shifts the noise seed, so two terrains of the same material still
// differ.
struct Terrain {
    int id;
    Material material;
};

// The still textures of each landscape type and what they are made of.
const Terrain TERRAINS[3][14] = {
    {{0, Material::Grass}, {1, Material::Rock}, {2, Material::Snow}, {3, Material::Swamp}, {4, Material::Sand},
     {8, Material::Grass}, {9, Material::Grass}, {10, Material::Grass}, {11, Material::Rock}, {12, Material::Rock},
     {13, Material::Rock}, {14, Material::Grass}, {15, Material::Flowers}, {18, Material::Rock}},
    {{0, Material::Ash}, {1, Material::Rock}, {2, Material::LavaRock}, {3, Material::Swamp}, {4, Material::Sand},
     {8, Material::Sand}, {9, Material::Sand}, {10, Material::Ash}, {11, Material::Rock}, {12, Material::Rock},
     {13, Material::Rock}, {14, Material::Rock}, {15, Material::Ash}, {18, Material::Swamp}},
    {{0, Material::Snow}, {1, Material::Rock}, {2, Material::Ice}, {3, Material::Ice}, {4, Material::Glacier},
     {8, Material::Snow}, {9, Material::Snow}, {10, Material::Snow}, {11, Material::Rock}, {12, Material::Rock},
     {13, Material::Rock}, {14, Material::Grass}, {15, Material::Snow}, {18, Material::Snow}},
};

Rgba fromRgb(formats::Rgb c) { return rgb(c.r, c.g, c.b); }

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Brightness and tint variation around the base colour; the cell is rescaled to its exact
// average afterwards, so these only shape the pattern.
Rgba paintMaterial(Material m, Rgba base, float x, float y, uint32_t seed) {
    const float n = fractalNoise(x / 9, y / 9, seed);
    // Truncating the coordinates gives one value per pixel, so this is grain, while n varies
    // smoothly over several pixels.
    const float fine = hashNoise(int(x), int(y), seed + 7);
    switch (m) {
    case Material::Grass:
    case Material::Flowers: {
        const float patches = fractalNoise(x / 14, y / 14, seed + 3);
        // Halving y before truncation lets two rows share a value, so blades are one pixel wide
        // and two high.
        const float blades = hashNoise(int(x), int(y / 2), seed + 11);
        Rgba c = scaled(base, 0.78f + 0.34f * patches + 0.22f * (blades - 0.5f));
        // Sunlit patches start where n passes 0.55 and take at most half the lighter colour: n =
        // 0.75 gives 0.2 * 2.5 = 0.5, halved to a weight of 0.25.
        c = mix(c, rgb(c.r * 1.25f + 20, c.g * 1.1f + 10, c.b), clamp01((n - 0.55f) * 2.5f) * 0.5f);
        if (m == Material::Flowers && fine > 0.93f) {
            static const Rgba petals[4] = {rgb(240, 230, 120), rgb(250, 250, 240), rgb(220, 80, 90), rgb(170, 120, 230)};
            // The product with 4 truncates to an index 0..3; the mask turns a 4, from a noise
            // value of exactly 1, into 0 and keeps the index inside petals.
            c = mix(c, petals[int(hashNoise(int(x), int(y), seed + 5) * 4) & 3], 0.8f);
        }
        return c;
    }
    case Material::Rock: {
        // Folding the noise puts the crest (1) where it crosses 0.5 and falls to 0 at either
        // extreme, giving ridges instead of blobs.
        const float ridge = 1 - std::fabs(2 * fractalNoise(x / 10, y / 6, seed + 2) - 1);
        const float strata = 0.5f + 0.5f * std::sin(y * 0.8f + n * 7);
        Rgba c = scaled(base, 0.62f + 0.45f * ridge + 0.12f * strata + 0.12f * (fine - 0.5f));
        if (std::fabs(n - 0.5f) < 0.02f) c = scaled(c, 0.55f);  // cracks
        return c;
    }
    case Material::Snow: {
        const float drift = fractalNoise(x / 16, y / 10, seed + 4);
        // Red is cut most and blue raised slightly, so shaded drifts turn bluish and not merely
        // darker.
        Rgba shade = mix(base, rgb(base.r * 0.7f, base.g * 0.8f, std::min(255.0f, base.b * 1.05f + 10)), 0.6f);
        Rgba c = mix(scaled(base, 1.08f), shade, clamp01((drift - 0.45f) * 2.2f));
        return scaled(c, 0.94f + 0.1f * fine);
    }
    case Material::Sand: {
        // The phase grows faster with y than with x, so ripples lie nearly level; the noise term
        // bends them.
        const float ripple = 0.5f + 0.5f * std::sin(x * 0.35f + y * 1.2f + n * 6);
        return scaled(base, 0.84f + 0.18f * ripple + 0.12f * (fine - 0.5f) + 0.1f * (n - 0.5f));
    }
    case Material::Swamp: {
        const float wet = fractalNoise(x / 7, y / 5, seed + 9);
        Rgba c = scaled(base, 0.85f + 0.3f * n + 0.1f * (fine - 0.5f));
        if (wet > 0.6f) c = mix(c, rgb(base.r * 0.35f, base.g * 0.5f, base.b * 0.7f + 30), 0.8f);
        return c;
    }
    case Material::Ash:
        // Specks subtract from the factor: n = 0.5 and fine = 0.96 give 0.8 + 0.15 + 0.115 - 0.3 =
        // 0.765.
        return scaled(base, 0.8f + 0.3f * n + 0.25f * (fine - 0.5f) - (fine > 0.95f ? 0.3f : 0));
    case Material::LavaRock: {
        // The distance from 0.5 is small only along the noise's contour line, so the threshold
        // below draws thin veins. Glacier cracks are made the same way.
        const float vein = std::fabs(fractalNoise(x / 8, y / 8, seed + 13) - 0.5f);
        Rgba c = scaled(base, 0.7f + 0.4f * n);
        if (vein < 0.035f) c = mix(c, rgb(255, 150, 40), 0.75f);
        return c;
    }
    case Material::Glacier: {
        const float crack = std::fabs(fractalNoise(x / 12, y / 7, seed + 6) - 0.5f);
        Rgba c = scaled(base, 0.85f + 0.3f * n);
        if (crack < 0.03f) c = mix(c, rgb(200, 235, 255), 0.6f);
        return c;
    }
    case Material::Ice:
    case Material::Water:
    case Material::Lava:
        return base;
    }
    return base;
}

// Flowing bands: the animated triangles move by (-1, +1) per frame over 15 frames, so the
// pattern repeats under a shift of (-15, +15): it depends on x + y and, with a period of 30,
// on x - y.
Rgba paintFlow(bool lava, Rgba base, int x, int y, uint32_t seed) {
    const float along = float(x + y);
    // In C++ % keeps the sign of the dividend, so 30 is added and the remainder taken again: x - y
    // = -10 becomes 20.
    const float across = float(((x - y) % 30 + 30) % 30);
    // Two whole waves fit into the 30 steps of across, so the ends meet. The bend uses only along,
    // which the shift leaves unchanged; a bend by x or y alone would break the repeat.
    const float waves = std::sin(across / 30 * 2 * PI * 2 + std::sin(along * 0.21f) * 1.4f);
    // across is stretched to 0..4 to match the 4 passed to tiledNoise; change both together or the
    // noise may show a seam where across wraps.
    const float detail = tiledNoise(across / 30 * 4, along / 6, 4, seed, 2);
    if (!lava) {
        Rgba c = scaled(base, 0.86f + 0.12f * waves + 0.16f * (detail - 0.5f));
        if (waves > 0.86f && detail > 0.5f) c = mix(c, rgb(210, 230, 250), 0.45f);
        return c;
    }
    // Squaring the heat confines the glow to the crests: waves = 1 with detail = 0.5 gives heat
    // 0.9 and a weight of 0.81 * 0.7 = 0.57.
    const float heat = clamp01(0.5f + 0.5f * waves * 0.8f + (detail - 0.5f));
    return mix(scaled(base, 0.6f), rgb(255, 200, 60), heat * heat * 0.7f);
}

bool inRsuTriangle(int cx, int cy, float x, float y) {
    // (17, 0), (0, 30), (35, 30) relative to the cell.
    const float lx = x - cx, ly = y - cy;
    if (ly < 0 || ly > 30) return false;
    const float half = ly * 17.5f / 30;
    return lx >= 17.5f - half && lx <= 17.5f + half;
}

// Multiplies each channel by target / average over the whole rectangle, even when the average was
// measured on only part of it. One call may miss the target, because bright pixels are cut off at
// 255.
void rescaleRegion(Canvas& c, int x0, int y0, int w, int h, Rgba average, Rgba target) {
    // A channel the overview colour lacks keeps a trace, so the pattern survives.
    auto factor = [](float t, float a) { return std::max(t, 10.0f) / std::max(1.0f, a); };
    // The floors keep the factor finite and above zero: target 0 with average 20 gives 10 / 20 =
    // 0.5, and an average of 0 divides by 1.
    const float fr = factor(target.r, average.r), fg = factor(target.g, average.g), fb = factor(target.b, average.b);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            if (!c.contains(x, y)) continue;
            Rgba& p = c.at(x, y);
            p.r = std::min(255.0f, p.r * fr);
            p.g = std::min(255.0f, p.g * fg);
            p.b = std::min(255.0f, p.b * fb);
        }
}

// Averages the pixels whose centres satisfy inside, which receives sheet coordinates, not
// cell-relative ones. With no match it returns a default Rgba instead of dividing by zero.
Rgba averageWhere(const Canvas& c, int x0, int y0, int w, int h, const Inside& inside) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (c.contains(x, y) && inside(x + 0.5f, y + 0.5f)) {
                r += c.at(x, y).r, g += c.at(x, y).g, b += c.at(x, y).b;
                ++n;
            }
    if (n == 0) return {};
    return rgb(float(r / n), float(g / n), float(b / n));
}

// The band regions and the part of them the animated triangles sample.
constexpr int BAND_X = 190, BAND_W = 60, WATER_Y = 56, LAVA_Y = 112, BAND_H = 44;
// Takes absolute sheet coordinates, with the upper bounds excluded. For the water band at 56 the
// rows are 61 up to but not including 94.
bool inBandSample(float x, float y, int bandY) {
    return x >= 193 && x < 246 && y >= bandY + 5 && y < bandY + 38;
}

// Border rectangles (31 x 9 at x 210): the winner's edge; their lower rows fray into the
// colour key, so the strips end raggedly inside the neighbour.
struct Border {
    // Top row of the strip. Strips start 16 rows apart and ten rows are painted, so they don't
    // overlap.
    int y;
    // Texture number whose finished pixels are copied into the strip.
    int id;
};
const Border BORDERS[5] = {{176, 2}, {192, 1}, {208, 4}, {224, 9}, {240, 5}};

// Paints the whole sheet for landscape 0..2, which indexes TERRAINS unchecked. The borders must
// come last because they copy finished pixels from the cells and the water band. Seeds are fixed,
// so a landscape comes out the same on each call.
TerrainTexture paintTexture(int landscape) {
    TerrainTexture t;
    t.canvas = Canvas(TEXTURE_SIZE, TEXTURE_SIZE, rgb(52, 50, 48));
    // -1 means the pixel is matched by colour; a value from 0 up is a palette index that
    // textureToPicture writes as it stands.
    t.keyIndex.assign(size_t(TEXTURE_SIZE) * TEXTURE_SIZE, -1);
    Canvas& c = t.canvas;
    const uint32_t seed = 1000u + uint32_t(landscape) * 77u;
    c.paintRect(0, 0, TEXTURE_SIZE, TEXTURE_SIZE, [seed](float x, float y) {
        return scaled(rgb(52, 50, 48), 0.85f + 0.3f * fractalNoise(x / 8, y / 8, seed));
    });

    for (const Terrain& terrain : TERRAINS[landscape]) {
        const TextureCell cell = textureCell(terrain.id);
        const Rgba target = fromRgb(overviewColour(terrain.id, landscape));
        const uint32_t s = seed + uint32_t(terrain.id) * 31u;
        // Ice skips the rescaling below, which would shift the key colours away from their exact
        // values.
        if (terrain.material == Material::Ice) {
            // Mostly open water (the key colours) with floes of ice; texture 3 has fewer.
            const float floes = terrain.id == 2 ? 0.66f : 0.7f;
            for (int y = cell.y; y < cell.y + 44; ++y)
                for (int x = cell.x; x < cell.x + 44; ++x) {
                    const float n = fractalNoise(x / 5.0f, y / 4.0f, s);
                    if (n > floes) {
                        const float edge = clamp01((n - floes) * 12);
                        c.at(x, y) = mix(rgb(20, 90, 150), rgb(60, 150, 205), edge);
                    } else {
                        // Integer division gives blocks of 3 x 2 pixels one key colour; the
                        // remainder keeps k within 0..2 should the noise reach 1.
                        const int k = int(hashNoise(x / 3, y / 2, s + 1) * 3) % 3;
                        const formats::Rgb key = ICE_KEYS[k].colour;
                        c.at(x, y) = rgb(key.r, key.g, key.b);
                        t.keyIndex[size_t(y) * TEXTURE_SIZE + x] = int16_t(ICE_KEYS[k].index);
                    }
                }
            continue;
        }
        c.paintRect(cell.x, cell.y, 44, 44,
                    [&](float x, float y) { return paintMaterial(terrain.material, target, x, y, s); });
        // Colour is averaged only over the part chosen here. The rectangle for texture 2 is in
        // sheet coordinates and fits because its cell starts at (0, 0); moving that cell means
        // changing this test too.
        const Inside inside = terrain.id == 2 ? Inside([](float x, float y) { return x < 37 && y < 30; })
                                              : Inside([cell](float x, float y) { return inRsuTriangle(cell.x, cell.y, x, y); });
        // Each pass measures again, since clipping at 255 leaves the average short: at a factor of
        // 2 a channel of 150 stops at 255, not 300, and the next pass lifts the unclipped pixels
        // further.
        for (int pass = 0; pass < 3; ++pass)
            rescaleRegion(c, cell.x, cell.y, 44, 44, averageWhere(c, cell.x, cell.y, 44, 44, inside), target);
    }

    const int bandY[2] = {WATER_Y, LAVA_Y};
    for (int band = 0; band < 2; ++band) {
        const Rgba target = fromRgb(overviewColour(band == 0 ? 5 : 16, landscape));
        const int y0 = bandY[band];
        for (int y = y0; y < y0 + BAND_H; ++y)
            for (int x = BAND_X; x < BAND_X + BAND_W; ++x) c.at(x, y) = paintFlow(band == 1, target, x, y, seed + 5);
        // One factor per channel for the whole band changes equal pixels equally, so the repeat
        // made by paintFlow survives.
        for (int pass = 0; pass < 3; ++pass)
            rescaleRegion(c, BAND_X, y0, BAND_W, BAND_H,
                          averageWhere(c, BAND_X, y0, BAND_W, BAND_H,
                                       [y0](float x, float y) { return inBandSample(x, y, y0); }),
                          target);
    }

    for (const Border& border : BORDERS) {
        const TextureCell cell = textureCell(border.id);
        for (int x = 0; x < 32; ++x) {
            // At noise 0.5 the depth is 6: rows 0 to 5 show the texture, row 5 darkened, and rows
            // 6 to 9 become colour key.
            const float depth = 3.5f + 5.0f * fractalNoise(x / 3.0f, float(border.y), seed + 17);
            for (int y = 0; y < 10; ++y) {
                const int tx = 210 + x, ty = border.y + y;
                if (y < depth) {
                    // The winner's own texture, a little darker along its fraying edge.
                    const int sx = cell.animated ? 205 + x % 30 : cell.x + 2 + x % 30;
                    const int sy = cell.animated ? (border.id == 5 ? WATER_Y : LAVA_Y) + 10 + y : cell.y + 10 + y;
                    Rgba edge = scaled(c.at(sx, sy), y + 1.5f > depth ? 0.8f : 1.0f);
                    // In winter the meadow edge also rims ice against water: a bluish white.
                    if (landscape == 2 && border.id == 9) edge = mix(edge, rgb(170, 200, 235), 0.35f);
                    c.at(tx, ty) = edge;
                    // Copying the index along with the colour keeps key pixels of ice exact in the
                    // strip. There the index also overrides the darkening once converted.
                    t.keyIndex[size_t(ty) * TEXTURE_SIZE + tx] = t.keyIndex[size_t(sy) * TEXTURE_SIZE + sx];
                } else {
                    c.at(tx, ty) = rgb(0, 0, 0);
                    t.keyIndex[size_t(ty) * TEXTURE_SIZE + tx] = 0;  // the colour key
                }
            }
        }
    }
    return t;
}

}  // namespace

// Anything outside landscapes 0..2 or textures 0x00..0x12 gives grey, so callers may pass
// unchecked bytes; 0x13 is already outside.
formats::Rgb overviewColour(int textureByte, int landscape) {
    if (landscape < 0 || landscape > 2 || textureByte < 0 || textureByte > 0x12) return {128, 128, 128};
    return OVERVIEW[landscape][textureByte];
}

// Top left corner of a texture's cell in the sheet, and whether it is animated. Several numbers
// share a cell, and unlisted ones, 15 among them, get (144, 0). The animated corners lie 10 rows
// below WATER_Y and LAVA_Y, so move them together.
TextureCell textureCell(int id) {
    switch (id) {
    case 0: return {0, 96, false};
    case 1: return {0, 48, false};
    case 2: return {0, 0, false};
    case 3: return {96, 0, false};
    case 4:
    case 7:
    case 0x80:
    case 0x84: return {48, 0, false};
    case 5:
    case 6:
    case 19: return {200, 66, true};
    case 8: return {48, 96, false};
    case 9: return {96, 96, false};
    case 10: return {144, 96, false};
    case 11: return {48, 48, false};
    case 12: return {96, 48, false};
    case 13: return {144, 48, false};
    case 14: return {0, 144, false};
    case 16: return {200, 122, true};
    case 18: return {48, 144, false};
    default: return {144, 0, false};
    }
}

// Paints a landscape on first request and keeps it, so the reference stays valid until the program
// ends. Out-of-range values are clamped: -1 gives landscape 0, 7 gives 2.
const TerrainTexture& terrainTexture(int landscape) {
    static std::array<TerrainTexture, 3> textures;
    static std::array<bool, 3> made{};
    const int t = std::min(2, std::max(0, landscape));
    if (!made[size_t(t)]) {
        textures[size_t(t)] = paintTexture(t);
        // Set only after painting, so an exception in paintTexture leaves the entry to be painted
        // again on the next call.
        made[size_t(t)] = true;
    }
    return textures[size_t(t)];
}

formats::Picture textureToPicture(const TerrainTexture& texture, ColourMatcher& matcher) {
    // Not dithered: a dither pattern would break the repetition of the animated bands.
    formats::Picture p = toPicture(texture.canvas, matcher);
    // The fixed indices go in after matching, or the matcher's choice would replace them. Index 0
    // counts as fixed, hence >= 0. Both arrays must have the same row by row layout.
    for (size_t i = 0; i < p.pixels.size(); ++i)
        if (texture.keyIndex[i] >= 0) p.pixels[i] = uint8_t(texture.keyIndex[i]);
    return p;
}

}  // namespace datakit
