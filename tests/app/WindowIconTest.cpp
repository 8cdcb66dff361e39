// SPDX-License-Identifier: GPL-3.0-or-later
// The window's icon: the desktop icon's art as the surface and mask SDL_WM_SetIcon takes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/WindowIcon.h"
#include "datakit/AppIcon.h"
#include "support/SurfacePixels.h"

namespace {

bool maskBit(const std::vector<uint8_t>& mask, int x, int y) {
    const int rowBytes = (WINDOW_ICON_SIZE + 7) / 8;
    return mask[size_t(y) * rowBytes + x / 8] & (0x80 >> (x % 8));
}

uint8_t channel(float v) { return uint8_t(std::lround(std::min(255.0f, std::max(0.0f, v)))); }

// The pixels the build linked are the desktop icon's art at 32 pixels; the surface shows
// them, and the mask holds its opaque middle and frame and leaves out the rounded corners.
TEST(WindowIcon, IsTheDesktopIconsArtWithItsCornersMasked) {
    const datakit::Canvas art = datakit::paintAppIcon(WINDOW_ICON_SIZE);
    for (int y = 0; y < WINDOW_ICON_SIZE; ++y)
        for (int x = 0; x < WINDOW_ICON_SIZE; ++x) {
            const datakit::Rgba& p = art.at(x, y);
            const uint8_t* linked = &WINDOW_ICON_PIXELS[(size_t(y) * WINDOW_ICON_SIZE + x) * 4];
            const uint8_t painted[4] = {channel(p.r), channel(p.g), channel(p.b), channel(p.a * 255)};
            ASSERT_EQ(0, std::memcmp(painted, linked, 4)) << "pixel (" << x << ", " << y << ")";
        }

    SDL_Surface* icon = makeWindowIconSurface(WINDOW_ICON_PIXELS, WINDOW_ICON_SIZE);
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(WINDOW_ICON_SIZE, icon->w);
    EXPECT_EQ(WINDOW_ICON_SIZE, icon->h);
    EXPECT_EQ(32, icon->format->BitsPerPixel);
    EXPECT_EQ(0u, icon->format->Amask) << "the mask gives the shape; SDL would blend an alpha channel onto black";
    const int last = WINDOW_ICON_SIZE - 1, middle = WINDOW_ICON_SIZE / 2;
    for (auto [x, y] : {std::pair{middle, middle}, {2, middle}, {middle, last - 2}, {5, 7}}) {
        const uint8_t* p = &WINDOW_ICON_PIXELS[(size_t(y) * WINDOW_ICON_SIZE + x) * 4];
        EXPECT_EQ(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2], rgbPixel(icon, x, y)) << "(" << x << ", " << y << ")";
    }
    SDL_FreeSurface(icon);

    const std::vector<uint8_t> mask = windowIconMask(WINDOW_ICON_PIXELS, WINDOW_ICON_SIZE);
    ASSERT_EQ(size_t(4 * WINDOW_ICON_SIZE), mask.size());
    for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) EXPECT_FALSE(maskBit(mask, x, y)) << "corner (" << x << ", " << y << ")";
    for (auto [x, y] : {std::pair{middle, middle}, {middle, 1}, {1, middle}, {last - 1, middle}, {middle, last - 1}})
        EXPECT_TRUE(maskBit(mask, x, y)) << "(" << x << ", " << y << ")";
}

// A mask bit for each pixel at least half opaque, the first pixel in the highest bit, each row
// in whole bytes, also for a width that is no multiple of eight.
TEST(WindowIcon, TheMaskHasABitForEachPixelAtLeastHalfOpaque) {
    const int size = 10;
    std::vector<uint8_t> rgba(size_t(size) * size * 4, 0);
    const struct {
        int x, y;
        uint8_t alpha;
    } pixels[] = {{0, 0, 255}, {7, 0, 128}, {8, 0, 127}, {9, 9, 200}, {3, 5, 1}};
    for (const auto& p : pixels) rgba[(size_t(p.y) * size + p.x) * 4 + 3] = p.alpha;
    std::vector<uint8_t> expected(2 * size, 0);
    expected[0] = 0x81;       // (0, 0) and (7, 0); (8, 0) is less than half opaque
    expected[2 * 9 + 1] = 0x40;  // (9, 9)
    EXPECT_EQ(expected, windowIconMask(rgba.data(), size));
}

}  // namespace
