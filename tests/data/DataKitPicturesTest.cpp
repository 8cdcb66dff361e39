// SPDX-License-Identifier: GPL-3.0-or-later
// What the terrain drawing needs of the data kit's textures and shading tables: source
// triangles in the overview colours, animated bands that repeat, border strips that fray
// into the colour key, winter ice that lets water through, and shading rows in order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/PictureIndex.h"
#include "datakit/GameData.h"
#include "datakit/Manifest.h"
#include "datakit/Textures.h"

namespace {

// A landscape type takes two consecutive picture indexes, so type 2 lies four after the first
// texture. type must be 0, 1 or 2.
const datakit::StoredPicture& texture(int type) {
    return datakit::expectedStartupPictures()[size_t(PIC_TEX_GREENLAND + 2 * type)];
}

// Pixels are stored row by row. Nothing is checked here, so x and y must lie inside the picture.
uint8_t texel(const datakit::StoredPicture& t, int x, int y) { return t.picture.pixels[size_t(y) * t.picture.width + x]; }

float luminance(formats::Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Average colour of a triangle of the texture, over the pixel centres inside it.
formats::Rgb triangleAverage(const datakit::StoredPicture& t, float x1, float y1, float x2, float y2, float x3, float y3) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    // Twice the signed area of the triangle formed by the edge and the point. Its sign tells on
    // which side of the edge the point lies, and 0 means on the line.
    auto side = [](float ax, float ay, float bx, float by, float px, float py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    for (int y = 0; y < datakit::TEXTURE_SIZE; ++y)
        for (int x = 0; x < datakit::TEXTURE_SIZE; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float a = side(x1, y1, x2, y2, px, py), bb = side(x2, y2, x3, y3, px, py), c = side(x3, y3, x1, y1, px, py);
            // A point is inside when its three signs agree. Accepting both signs makes the order
            // of the corners irrelevant, and points on an edge count as inside.
            if (!((a >= 0 && bb >= 0 && c >= 0) || (a <= 0 && bb <= 0 && c <= 0))) continue;
            const formats::Rgb p = (*t.palette)[texel(t, x, y)];
            r += p.r, g += p.g, b += p.b;
            ++n;
        }
    // The triangle must cover at least one pixel centre, or n would be 0.
    return {uint8_t(r / n), uint8_t(g / n), uint8_t(b / n)};
}

TEST(DataKitTextures, EachTextureAveragesToItsOverviewColour) {
    const int ids[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18};
    for (int type = 0; type < 3; ++type) {
        for (int id : ids) {
            const datakit::TextureCell cell = datakit::textureCell(id);
            // Animated ids: the frame-7 triangle of their band.
            const int f = 7, dy = id == 16 ? 56 : 0;
            // For f = 7 the corners are (224, 68), (200, 69) and (216, 85). Id 16 uses the second
            // band, 56 rows lower, which matches the band tops 61 and 117 in the next test. The
            // other ids use a triangle 35 wide and 30 high, with its tip 17 pixels into the cell.
            const formats::Rgb got = cell.animated
                                         ? triangleAverage(texture(type), 231 - f, 61 + f + dy, 207 - f, 62 + f + dy, 223 - f, 78 + f + dy)
                                         : triangleAverage(texture(type), cell.x + 17, cell.y, cell.x, cell.y + 30, cell.x + 35, cell.y + 30);
            const formats::Rgb want = datakit::overviewColour(id, type);
            EXPECT_NEAR(got.r, want.r, 24) << "type " << type << " id " << id;
            EXPECT_NEAR(got.g, want.g, 24) << "type " << type << " id " << id;
            EXPECT_NEAR(got.b, want.b, 24) << "type " << type << " id " << id;
        }
    }
}

TEST(DataKitTextures, AnimatedBandsRepeatAfterFifteenFrames) {
    // A frame moves the triangles by (-1, +1); frame 14 is followed by frame 0 again.
    for (int type = 0; type < 3; ++type)
        for (int top : {61, 117}) {
            // Fifteen steps of (-1, +1) lead from (x, y) to (x - 15, y + 15), so a texel and its
            // partner there must be equal for frame 0 to continue frame 14 without a jump.
            int differences = 0;
            for (int y = top; y <= top + 17; ++y)
                for (int x = 207; x <= 245; ++x) differences += texel(texture(type), x, y) != texel(texture(type), x - 15, y + 15);
            EXPECT_EQ(differences, 0) << "type " << type << ", band at y " << top;
        }
}

TEST(DataKitTextures, BorderRectanglesStartOnTheEdgeAndFrayIntoTheKey) {
    for (int type = 0; type < 3; ++type)
        for (int y : {176, 192, 208, 224, 240}) {
            // Index 0 is the key. The edge row must not contain it in its 31 columns, while the
            // row eight below must contain it at least once.
            int openTop = 0, keyedBottom = 0;
            for (int x = 210; x < 241; ++x) {
                openTop += texel(texture(type), x, y) == 0;
                keyedBottom += texel(texture(type), x, y + 8) == 0;
            }
            EXPECT_EQ(openTop, 0) << "type " << type << ": the edge row of the strip at y " << y << " has holes";
            EXPECT_GT(keyedBottom, 0) << "type " << type << ": the strip at y " << y << " ends in a straight line";
        }
}

TEST(DataKitTextures, WinterIceLetsTheWaterThroughItsKeyColours) {
    const formats::Palette& winter = datakit::landscapePalette(2);
    for (const datakit::IceKey& key : datakit::ICE_KEYS) {
        const formats::Rgb c = winter[size_t(key.index)];
        // As a 32-bit pixel (0x00RRGGBB) the colour is the key value whose low byte is the index.
        EXPECT_EQ(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b,
                  uint32_t(key.colour.r) << 16 | uint32_t(key.colour.g) << 8 | key.colour.b);
        // The low byte of the pixel is its blue channel, so the blue value of a key colour has to
        // equal its palette index. Changing either one alone breaks the match.
        EXPECT_EQ((uint32_t(c.g) << 8 | c.b) & 0xFF, uint32_t(key.index));
    }
    auto isKey = [](uint8_t v) { return v == 0x67 || v == 0x6F || v == 0x73; };
    for (int id : {2, 3}) {
        const datakit::TextureCell cell = datakit::textureCell(id);
        int keys = 0, ice = 0;
        // The cell has 35 x 30 = 1050 pixels and each adds to one of the two counters, so more
        // keys than ice means at least 526 key pixels.
        for (int y = cell.y; y < cell.y + 30; ++y)
            for (int x = cell.x; x < cell.x + 35; ++x) (isKey(texel(texture(2), x, y)) ? keys : ice)++;
        EXPECT_GT(keys, ice) << "ice " << id << " should be mostly open water";
        EXPECT_GT(ice, 30) << "ice " << id << " needs floes";
    }
    // Other textures never hold a key index, so nothing else shows water by accident.
    const datakit::TextureCell snow = datakit::textureCell(0);
    for (int y = snow.y; y < snow.y + 30; ++y)
        for (int x = snow.x; x < snow.x + 35; ++x) ASSERT_FALSE(isKey(texel(texture(2), x, y))) << x << "," << y;
}

TEST(DataKitShading, Row64IsTheIdentityDarkerBelowAndBrighterAbove) {
    for (int type = 0; type < 3; ++type) {
        const std::vector<uint8_t>& table = datakit::gameData().shadingTables[size_t(type)];
        const formats::Palette& palette = datakit::landscapePalette(type);
        // Must hold before the table is indexed: the last entry read below lies close to its end.
        ASSERT_EQ(table.size(), size_t(65536));
        int changed = 0, middling = 0;
        for (int c = 0; c < 256; ++c) {
            // The table has one row of 256 colours for each light level, so entry level * 256 + c
            // is the palette index that colour c turns into at that level.
            ASSERT_EQ(table[64 * 256 + size_t(c)], c) << "type " << type;
            const float own = luminance(palette[size_t(c)]);
            float previous = 0;
            for (int level = 0; level < 256; level += 8) {
                const float l = luminance(palette[table[size_t(level) * 256 + size_t(c)]]);
                // Only the levels below 64 are compared with the colour itself. For the higher
                // ones the rising check is enough: level 64 gives the colour unchanged, and no
                // later level may be darker than the one before.
                if (level < 64) {
                    EXPECT_LE(l, own) << "type " << type << " level " << level << " colour " << c;
                }
                EXPECT_GE(l, previous) << "type " << type << ": light falls from level " << level - 8 << " to " << level
                                       << " for colour " << c;
                previous = l;
            }
            // Colours that are already very dark or very bright have little room to change by 10
            // in both directions, so they are left out of the count, as is index 0.
            if (c == 0 || own < 40 || own > 200) continue;
            ++middling;
            // Adds 1 when row 0 is clearly darker and row 128 clearly brighter than the colour
            // itself.
            changed += luminance(palette[table[size_t(c)]]) < own - 10 &&
                       luminance(palette[table[128 * 256 + size_t(c)]]) > own + 10;
        }
        // With 100 middling colours at least 91 must change. The strict comparison also fails a
        // palette that has no middling colours at all.
        EXPECT_GT(changed, middling * 9 / 10) << "type " << type << ": most colours get darker and brighter";
    }
}

}  // namespace
