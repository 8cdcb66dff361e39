// SPDX-License-Identifier: GPL-3.0-or-later
// The stores' cursors and reset, the blit helpers with the hotspot convention, and the
// three pixel routines at every depth.
#include "DataFixture.h"

using namespace datatest;

namespace {

// The channel masks are all zero at 8 bits, where a pixel is a palette index. The 32-bit row has
// an alpha mask, so pixels there carry alpha in the top byte.
struct Depth {
    int bits;
    uint32_t r, g, b, a;
};
const Depth DEPTHS[] = {
    {8, 0, 0, 0, 0},
    {16, 0xF800, 0x07E0, 0x001F, 0},
    {24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
};
// Has no alpha mask. SDL turns on alpha blending for a surface created with one, and a pixel such
// as 0x222222, whose alpha would be 0, would then leave the target unchanged. Without the mask a
// blit copies colours as they are, which the store tests rely on.
const Depth OPAQUE_32 = {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0};

SDL_Surface* makeSurface(const Depth& d, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, d.bits, d.r, d.g, d.b, d.a);
    // An 8-bit surface needs its palette before any colour is mapped, because SDL_MapRGB searches
    // the palette for the nearest entry.
    if (s && d.bits == 8) {
        SDL_Color colours[256];
        const formats::Palette p = testPalette();
        for (int i = 0; i < 256; ++i) colours[i] = {p[i].r, p[i].g, p[i].b, 0};
        SDL_SetPalette(s, SDL_LOGPAL, colours, 0, 256);
    }
    return s;
}

// Every byte of the surface's memory, pitch padding included.
std::vector<uint8_t> memoryOf(SDL_Surface* s) {
    // Reads the pixel memory directly, so the surface must be in plain, unencoded form. Taking
    // pitch times height lets a comparison notice stray writes in the row padding too.
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels);
    return std::vector<uint8_t>(p, p + size_t(s->pitch) * s->h);
}

TEST(PixelRoutines, WriteAndReadBackOnePixelAtEveryDepth) {
    for (const Depth& d : DEPTHS) {
        SCOPED_TRACE(d.bits);
        SDL_Surface* s = makeSurface(d, 5, 3);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, 0);
        const int bpp = d.bits / 8;
        // Cuts the value to the depth: 0xEF at 8 bits, 0xCDEF at 16, 0xABCDEF at 24. The 32-bit
        // case is separate because shifting a 32-bit value by 32 is undefined.
        const uint32_t value = 0x89ABCDEFu & (d.bits == 32 ? 0xFFFFFFFFu : (1u << d.bits) - 1);
        putPixelValue(s, 4, 2, value);  // the last pixel: a write past it would show under the sanitizers
        std::vector<uint8_t> expected(size_t(s->pitch) * s->h, 0);
        // Builds the expected bytes with the low byte first. At 24 bits the pixel starts at 2 *
        // pitch + 12 and holds EF, CD, AB.
        for (int i = 0; i < bpp; ++i) expected[size_t(2) * s->pitch + 4 * bpp + i] = uint8_t(value >> (8 * i));
        EXPECT_EQ(memoryOf(s), expected);
        EXPECT_EQ(rawPixel(s, 4, 2), value);
        EXPECT_EQ(pixelValue(s, 4, 2), value) << "read back by the store's own reader";

        // Start from a non-zero value, so the black written next has to replace old bits.
        putPixelValue(s, 0, 0, value);
        putBlackPixel(s, 0, 0);
        // With an alpha mask SDL_MapRGB returns opaque black, so at 32 bits the expected value is
        // 0xFF000000 and not 0.
        EXPECT_EQ(rawPixel(s, 0, 0), SDL_MapRGB(s->format, 0, 0, 0));
        // The alpha lands in the pixel at 32 bits alone, giving 0x40000000; depths without an
        // alpha mask drop it.
        putClearPixel(s, 1, 1, 0x40);
        EXPECT_EQ(rawPixel(s, 1, 1), SDL_MapRGBA(s->format, 0, 0, 0, 0x40));
        // The right-hand neighbour still holds the zero fill, so the write was no wider than one
        // pixel.
        EXPECT_EQ(rawPixel(s, 2, 1), 0u);
        SDL_FreeSurface(s);
    }
}

TEST(PixelRoutines, BlackOnEightBitsIsTheNearestPaletteIndex) {
    SDL_Surface* s = makeSurface(DEPTHS[0], 2, 1);
    putPixelValue(s, 0, 0, 1);
    putPixelValue(s, 1, 0, 1);
    putBlackPixel(s, 0, 0);
    putClearPixel(s, 1, 0, 200);  // the alpha has no effect on a palette
    EXPECT_EQ(rawPixel(s, 0, 0), BLACK_INDEX);
    EXPECT_EQ(rawPixel(s, 1, 0), BLACK_INDEX);
    SDL_FreeSurface(s);
}

TEST(PixelRoutines, TwentyFourBitsStoreTheLowByteFirst) {
    SDL_Surface* s = makeSurface(DEPTHS[2], 2, 1);
    SDL_FillRect(s, nullptr, 0);
    putPixelValue(s, 1, 0, 0x112233);
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels);
    // Pixel 1 of a 24-bit row occupies bytes 3 to 5. Byte 2 is the last one of pixel 0 and has to
    // stay 0.
    EXPECT_EQ(p[3], 0x33);
    EXPECT_EQ(p[4], 0x22);
    EXPECT_EQ(p[5], 0x11);
    EXPECT_EQ(p[2], 0);
    SDL_FreeSurface(s);
}

TEST(PixelRoutines, RleAcceleratedSurfaceIsWrittenThroughItsLock) {
    SDL_Surface* s = makeSurface(DEPTHS[0], 3, 1);
    SDL_FillRect(s, nullptr, 1);
    // The flag is just a request: SDL encodes the surface at its first blit, which is why a target
    // is needed below.
    SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, 1);
    SDL_Surface* target = makeSurface(DEPTHS[0], 3, 1);
    SDL_BlitSurface(s, nullptr, target, nullptr);  // onto the same palette: encodes the surface as RLE
    // Proves that the encoding took place. Without it the write below would go to ordinary memory
    // and the lock would not be exercised.
    ASSERT_TRUE(SDL_MUSTLOCK(s));
    putPixelValue(s, 2, 0, 200);
    EXPECT_EQ(rawPixel(s, 2, 0), 200u);
    // Index 1 is the colour key, so this pixel is transparent and must read back as the key after
    // the surface is decoded.
    EXPECT_EQ(rawPixel(s, 1, 0), 1u);
    SDL_FreeSurface(target);
    SDL_FreeSurface(s);
}

class StoreTest : public LoaderTest {};

TEST_F(StoreTest, BlitsNeedBothSurfaces) {
    SDL_Surface* dest = makeSurface(OPAQUE_32, 4, 4);
    SDL_Surface* source = makeSurface(OPAQUE_32, 2, 2);
    SDL_FillRect(dest, nullptr, 0x111111);
    SDL_FillRect(source, nullptr, 0x222222);
    // Taken before the refused calls; each of them must return false and leave every byte of the
    // target as it was.
    const std::vector<uint8_t> before = memoryOf(dest);
    EXPECT_FALSE(blitAt(dest, nullptr, 0, 0));
    EXPECT_FALSE(blitAt(nullptr, source, 0, 0));
    EXPECT_FALSE(blitPart(dest, nullptr, 0, 0, 0, 0, 1, 1));
    EXPECT_FALSE(blitPart(nullptr, source, 0, 0, 0, 0, 1, 1));
    EXPECT_FALSE(drawPictureAt(dest, 0, 0, 0));  // entry 0 holds no surface
    // The two indices just outside the store, one below the first entry and one past the last.
    EXPECT_FALSE(drawPictureAt(dest, -1, 0, 0));
    EXPECT_FALSE(drawPictureAt(dest, PICTURE_CAPACITY, 0, 0));
    EXPECT_EQ(memoryOf(dest), before);

    // The 2 x 2 source covers columns 3 and 4 and rows -1 and 0. Only its pixel (0, 1) falls
    // inside the target, at (3, 0).
    EXPECT_TRUE(blitAt(dest, source, 3, -1));  // clipped at the edges
    EXPECT_EQ(rawPixel(dest, 3, 0), 0x222222u);
    EXPECT_EQ(rawPixel(dest, 2, 0), 0x111111u);
    EXPECT_EQ(rawPixel(dest, 3, 1), 0x111111u);

    SDL_FillRect(dest, nullptr, 0x111111);
    putPixelValue(source, 1, 1, 0x333333);
    // Target position first, then source position, then size: source pixel (1, 1) lands on (0, 0),
    // and a 1 x 1 part leaves the neighbours alone.
    EXPECT_TRUE(blitPart(dest, source, 0, 0, 1, 1, 1, 1));
    EXPECT_EQ(rawPixel(dest, 0, 0), 0x333333u);
    EXPECT_EQ(rawPixel(dest, 1, 0), 0x111111u);
    EXPECT_EQ(rawPixel(dest, 0, 1), 0x111111u);
    SDL_FreeSurface(source);
    SDL_FreeSurface(dest);
}

TEST_F(StoreTest, PictureIsDrawnAtThePointMinusItsHotspot) {
    SDL_Surface* dest = makeSurface(OPAQUE_32, 120, 120);
    SDL_FillRect(dest, nullptr, 0);
    PictureEntry& e = PictureStore[42];
    e.surface = makeSurface(OPAQUE_32, 3, 2);
    SDL_FillRect(e.surface, nullptr, 0xABCDEF);
    // The hotspot is subtracted from the drawing point, so the top-left pixel lands at (100 - 10,
    // 100 - 20) = (90, 80).
    e.nx = 10;
    e.ny = 20;
    ASSERT_TRUE(drawPictureAt(dest, 42, 100, 100));
    // Scans the 3 x 2 picture and a margin around it, so a shift by one pixel in any direction
    // fails.
    for (int y = 78; y < 83; ++y)
        for (int x = 88; x < 94; ++x) {
            const bool inside = x >= 90 && x < 93 && y >= 80 && y < 82;
            EXPECT_EQ(rawPixel(dest, x, y), inside ? 0xABCDEFu : 0u) << "pixel " << x << "," << y;
        }
    SDL_FreeSurface(dest);
}

TEST_F(StoreTest, ResetFreesEverythingAndCursorsRoundTrip) {
    PictureStore[3].surface = makeSurface(DEPTHS[0], 2, 2);
    PictureStore[3].width = 2;
    ShadowStore[4].surface = makeSurface(DEPTHS[0], 2, 2);
    PaletteStore[5].colors[6].r = 9;
    shadingTables[1].rows[2][3] = 4;
    shadingTableCount = 2;
    // Four different offsets, so two cursors swapped while saving or restoring would show up.
    const StoreCursors moved = {PictureStore + 10, ShadowStore + 11, PaletteStore + 12, PaletteStore + 13};
    restoreCursors(moved);
    const StoreCursors now = currentCursors();
    EXPECT_EQ(now.picture, PictureStore + 10);
    EXPECT_EQ(now.shadow, ShadowStore + 11);
    EXPECT_EQ(now.nextPalette, PaletteStore + 12);
    EXPECT_EQ(now.currentPalette, PaletteStore + 13);

    resetStores();  // the sanitizer's leak check shows the surfaces were freed
    EXPECT_EQ(PictureStore[3].surface, nullptr);
    EXPECT_EQ(PictureStore[3].width, 0);
    EXPECT_EQ(ShadowStore[4].surface, nullptr);
    EXPECT_EQ(PaletteStore[5].colors[6].r, 0);
    EXPECT_EQ(shadingTables[1].rows[2][3], 0);
    EXPECT_EQ(shadingTableCount, 0);
    // The cursors were moved away from the start above, so these checks depend on the reset
    // bringing them back.
    EXPECT_EQ(nextPicture, PictureStore);
    EXPECT_EQ(nextShadow, ShadowStore);
    EXPECT_EQ(nextPalette, PaletteStore);
    EXPECT_EQ(currentPalette, PaletteStore);
}

}  // namespace
