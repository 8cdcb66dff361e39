// SPDX-License-Identifier: GPL-3.0-or-later
// Known pixel values for the rules the model comparison cannot prove by itself, plus locking,
// clipping of single rows, bad input and the update area.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "render/Rasterizer.h"
#include "render/RasterizerAvx2.h"
#include "render/RasterizerReference.h"

namespace {

using ref::Format;
using ref::getPixel;
using ref::makeSurface;
using ref::putPixel;

// Draws small shapes with the sge_ functions and checks the pixels against worked-out values,
// against shapes that must come out alike, or against the slow model in namespace ref. A drawing
// test builds its surfaces with makeSurface, fills the destination with a known background, draws,
// and compares rows as hexadecimal text or whole surfaces through firstDifference, where an empty
// string means equal. NO_KEY on a source matters wherever the function honours the source's colour
// key, since the key in the format counts even without the flag. The last test needs a working SDL
// video driver.
constexpr Uint32 NO_KEY = 0xFFFFFFFF;  // a colour-key value no test pixel has

// Gives a row as hexadecimal values separated by spaces, the same form hexRow gives a list, so a
// failed comparison prints both rows in full.
std::string rowText(const SDL_Surface* s, int y) {
    std::string text;
    char buf[16];
    for (int x = 0; x < s->w; ++x) {
        snprintf(buf, sizeof buf, "%s%X", x ? " " : "", getPixel(s, x, y));
        text += buf;
    }
    return text;
}

std::string hexRow(const std::vector<Uint32>& v) {
    std::string text;
    char buf[16];
    for (size_t i = 0; i < v.size(); ++i) {
        snprintf(buf, sizeof buf, "%s%X", i ? " " : "", v[i]);
        text += buf;
    }
    return text;
}

// The channels must already have the width of the format, as they are shifted without being
// reduced. Alpha bits stay zero.
Uint32 packed(const SDL_PixelFormat* f, Uint32 r, Uint32 g, Uint32 b) {
    return r << f->Rshift | g << f->Gshift | b << f->Bshift;
}

TEST(Rasterizer, LightFactorScalesEachChannelRoundingDownWithinByteRange) {
    struct Case {
        Sint32 light;
        Uint32 r, g, b;
    };
    // All cases start from the colour 200, 127, 3. Light 32768 gives 100, 63.5, 1.5 and so 100,
    // 63, 1; 98304 gives 300, 190.5, 4.5 and so 255, 190, 4. Doubling also brings 200 to the upper
    // limit, and a negative light gives black.
    const Case cases[] = {
        {65536, 200, 127, 3},  {0, 0, 0, 0},         {32768, 100, 63, 1},
        {131072, 255, 254, 6}, {98304, 255, 190, 4}, {-6554, 0, 0, 0},
    };
    for (Format format : {Format::Xrgb32, Format::Bgra32}) {
        ref::Surface source = makeSurface(format, 4, 1);
        ref::Surface dest = makeSurface(format, 4, 1);
        // The source carries alpha bits where the format has them; the result never does.
        ref::fillWith(source.get(), SDL_MapRGB(source->format, 200, 127, 3));
        for (const Case& c : cases) {
            // No expected colour has this value, so a pixel left undrawn fails in every case, also
            // where black is expected.
            ref::fillWith(dest.get(), 0x01010101);
            sge_FadedTexturedLine(dest.get(), 0, 3, 0, source.get(), 0, 0, 3, 0, c.light,
                                  c.light);
            const Uint32 want = packed(dest->format, c.r, c.g, c.b);
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(want, getPixel(dest.get(), x, 0))
                    << ref::formatName(format) << ", light " << c.light << ", pixel " << x;
        }
    }
}

TEST(Rasterizer, SpanStopsOneStepShortOfItsEndLightAndTexturePosition) {
    ref::Surface white = makeSurface(Format::Xrgb32, 3, 1);
    ref::fillWith(white.get(), 0xFFFFFF);
    ref::Surface dest = makeSurface(Format::Xrgb32, 3, 1);
    // Three pixels from light 0 to 65536: steps of 21845, so the last light is 43690.
    sge_FadedTexturedLine(dest.get(), 0, 2, 0, white.get(), 0, 0, 2, 0, 0, 65536);
    // White times 21845/65536 is 84.99, rounded down to 0x54, and times 43690/65536 is 169.99,
    // which gives 0xA9.
    EXPECT_EQ(hexRow({0, 0x545454, 0xA9A9A9}), rowText(dest.get(), 0));

    ref::Surface ramp = makeSurface(Format::Xrgb32, 9, 1);
    // Texel x holds x + 1, so a pixel value tells which texel was read: 7 comes from source x 6.
    for (int x = 0; x < 9; ++x) putPixel(ramp.get(), x, 0, Uint32(x + 1));
    ramp->format->colorkey = NO_KEY;
    ref::Surface row = makeSurface(Format::Xrgb32, 4, 1);
    // Four pixels from source x 0 to 8 step by 2 and never reach 8.
    sge_TexturedLine(row.get(), 0, 3, 0, ramp.get(), 0, 0, 8, 0);
    EXPECT_EQ(hexRow({1, 3, 5, 7}), rowText(row.get(), 0));
}

TEST(Rasterizer, TableLightSixtyFourPicksRowSixtyFourAtTheSourceIndex) {
    static ShadingTable table;
    // Only row 64 holds anything but zero, and it turns an index i below 128 into 128 + i, so
    // reading any other row gives 0.
    for (int r = 0; r < 256; ++r)
        for (int i = 0; i < 256; ++i) table.rows[r][i] = r == 64 ? Uint8(128 + (i & 127)) : 0;
    ref::Surface source = makeSurface(Format::Indexed8, 16, 16);
    // Indices stay below 128, which keeps 255 free to mark pixels the plain trigon did not touch.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) putPixel(source.get(), x, y, Uint32((x + 16 * y) & 127));
    source->format->colorkey = NO_KEY;
    ref::Surface copied = makeSurface(Format::Indexed8, 20, 20);
    ref::Surface shaded = makeSurface(Format::Indexed8, 20, 20);
    ref::fillWith(copied.get(), 255);
    ref::fillWith(shaded.get(), 255);
    // The plain trigon shows which pixels the shape covers and which index each one reads, so the
    // shaded one can be checked without working out the geometry here.
    sge_TexturedTrigon(copied.get(), 9, 1, 1, 18, 19, 15, source.get(), 7, 0, 0, 15, 15, 14);
    sge_PreCalcFadedTexturedTrigon(shaded.get(), 9, 1, 1, 18, 19, 15, source.get(), 7, 0, 0, 15,
                                   15, 14, 64 * 256, 64 * 256, 64 * 256, &table);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const Uint32 index = getPixel(copied.get(), x, y);
            const Uint32 want = index == 255 ? 255 : table.rows[64][index];
            ASSERT_EQ(want, getPixel(shaded.get(), x, y)) << "pixel (" << x << ", " << y << ")";
        }
}

// Source row: A, key, B. Which operations leave the destination under the key pixel alone.
TEST(Rasterizer, SourceColourKeyIsHonouredOnlyWhereTheRulesSaySo) {
    enum Op { TexturedLine, FadedLine, TexturedRect, FadedRect, TableRect };
    struct Case {
        Format format;
        Op op;
        bool keySkipped;
    };
    // A plain texture honours the key at 8 bits and, for the line, at 32; a faded line does at
    // neither; a faded rect does at 32 bits but not at 8; a table rect does at 8 bits but not at
    // 32. None of the 16-bit and 24-bit cases honours it.
    const Case cases[] = {
        {Format::Indexed8, TexturedLine, true}, {Format::Rgb565, TexturedLine, false},
        {Format::Rgb24, TexturedLine, false},   {Format::Xrgb32, TexturedLine, true},
        {Format::Indexed8, FadedLine, false},   {Format::Xrgb32, FadedLine, false},
        {Format::Indexed8, TexturedRect, true}, {Format::Rgb24, TexturedRect, false},
        {Format::Indexed8, FadedRect, false},   {Format::Xrgb32, FadedRect, true},
        {Format::Rgb565, FadedRect, false},     {Format::Indexed8, TableRect, true},
        {Format::Xrgb32, TableRect, false},     {Format::Rgb24, TableRect, false},
    };
    static ShadingTable identity;
    for (int r = 0; r < 256; ++r)
        for (int i = 0; i < 256; ++i) identity.rows[r][i] = Uint8(i);
    const char* names[] = {"sge_TexturedLine", "sge_FadedTexturedLine", "sge_TexturedRect",
                           "sge_FadedTexturedRect", "sge_PreCalcFadedTexturedRect"};
    for (const Case& c : cases) {
        // The expectation is the same for both values: having a key in the format is enough,
        // whether or not SDL_SRCCOLORKEY is set.
        for (bool flagSet : {false, true}) {
            ref::Surface source = makeSurface(c.format, 3, 2);
            const std::vector<Uint32> texel = ref::texelValues(source.get());
            for (int y = 0; y < 2; ++y) {
                putPixel(source.get(), 0, y, texel[1]);
                putPixel(source.get(), 1, y, texel[2]);
                putPixel(source.get(), 2, y, texel[3]);
            }
            if (flagSet)
                SDL_SetColorKey(source.get(), SDL_SRCCOLORKEY, texel[2]);
            else
                source->format->colorkey = texel[2];
            ref::Surface dest = makeSurface(c.format, 3, 2);
            const Uint32 background = texel[4];
            ref::fillWith(dest.get(), background);
            switch (c.op) {
                case TexturedLine:
                    // The source end is 3 although the last texel is 2: three pixels from 0 to 3
                    // step by one and read texels 0, 1 and 2. An end of 2 would read 0, 0 and 1.
                    sge_TexturedLine(dest.get(), 0, 2, 0, source.get(), 0, 0, 3, 0);
                    break;
                case FadedLine:
                    sge_FadedTexturedLine(dest.get(), 0, 2, 0, source.get(), 0, 0, 3, 0, 65536,
                                          65536);
                    break;
                case TexturedRect:
                    sge_TexturedRect(dest.get(), 0, 0, 2, 0, 0, 1, 2, 1, source.get(), 0, 0, 3, 0,
                                     0, 1, 3, 1);
                    break;
                case FadedRect:
                    sge_FadedTexturedRect(dest.get(), 0, 0, 2, 0, 0, 1, 2, 1, source.get(), 0, 0,
                                          3, 0, 0, 1, 3, 1, 65536, 65536);
                    break;
                case TableRect:
                    // At 32 bits this light is a factor of a quarter, which changes the colours
                    // but turns neither neighbour into the background.
                    sge_PreCalcFadedTexturedRect(dest.get(), 0, 0, 2, 0, 0, 1, 2, 1, source.get(),
                                                 0, 0, 3, 0, 0, 1, 3, 1, 0x4000, 0x4000,
                                                 &identity);
                    break;
            }
            // Light and table may change the colours; only whether each pixel was drawn counts.
            const std::string label = std::string(names[c.op]) + ", " +
                                      ref::formatName(c.format) +
                                      (flagSet ? ", key flag set" : ", key flag not set");
            // Both neighbours must be drawn, otherwise a shape that drew nothing would pass as one
            // that skipped the key pixel.
            EXPECT_NE(background, getPixel(dest.get(), 0, 0)) << label;
            EXPECT_EQ(c.keySkipped, getPixel(dest.get(), 1, 0) == background) << label;
            EXPECT_NE(background, getPixel(dest.get(), 2, 0)) << label;
        }
    }
}

TEST(Rasterizer, KeyListsCompareLowBytesAtEightBitsAndWholePixelsAtThirtyTwo) {
    enum Op { FadedKeys, TableKeys };
    struct Case {
        Format format;
        Op op;
        Uint32 sourcePixel;
        Uint32 key;
        bool drawn;
    };
    // 0x12345605 ends in byte 05, so at 8 bits it hides index 5 but not 6. At 32 bits 0x00345605
    // differs from it in the top byte alone and is drawn. Four cases have a key equal to the pixel
    // and still draw, because the list is ignored: faded at 8 and 16 bits, table at 24 and 32
    // bits.
    const Case cases[] = {
        {Format::Indexed8, TableKeys, 5, 0x12345605, false},
        {Format::Indexed8, TableKeys, 6, 0x12345605, true},
        {Format::Indexed8, FadedKeys, 5, 5, true},
        {Format::Xrgb32, FadedKeys, 0x12345605, 0x12345605, false},
        {Format::Xrgb32, FadedKeys, 0x00345605, 0x12345605, true},
        {Format::Xrgb32, TableKeys, 0x00345605, 0x00345605, true},
        {Format::Rgb565, FadedKeys, 0x3605, 0x3605, true},
        {Format::Rgb24, TableKeys, 0x345605, 0x345605, true},
    };
    static ShadingTable identity;
    for (int r = 0; r < 256; ++r)
        for (int i = 0; i < 256; ++i) identity.rows[r][i] = Uint8(i);
    for (const Case& c : cases) {
        ref::Surface source = makeSurface(c.format, 8, 8);
        ref::fillWith(source.get(), c.sourcePixel);
        source->format->colorkey = NO_KEY;
        ref::Surface dest = makeSurface(c.format, 8, 8);
        ref::fillWith(dest.get(), 0x00111111);
        // The first key matches no source pixel, by low byte or as a whole, so a match has to come
        // from the second.
        const Uint32 keys[] = {0x00ABCDEF, c.key};
        if (c.op == FadedKeys)
            sge_FadedTexturedTrigonColorKeys(dest.get(), 4, 0, 0, 7, 7, 7, source.get(), 4, 0, 0,
                                             7, 7, 7, 65536, 65536, 65536, keys, 2);
        else
            sge_PreCalcFadedTexturedTrigonColorKeys(dest.get(), 4, 0, 0, 7, 7, 7, source.get(), 4,
                                                    0, 0, 7, 7, 7, 0xFFFF, 0xFFFF, 0xFFFF,
                                                    &identity, keys, 2);
        // At 32 bits a table light of 0xFFFF scales each channel by 65535/65536.
        Uint32 drawnPixel = c.sourcePixel;
        // Each channel loses one by rounding down: 0x34, 0x56 and 0x05 become 0x33, 0x55 and 0x04.
        if (c.format == Format::Xrgb32 && c.op == TableKeys) drawnPixel = 0x00335504;
        if (c.format == Format::Xrgb32 && c.op == FadedKeys) drawnPixel &= 0x00FFFFFF;
        // Pixel (0, 0) lies outside the triangle with corners (4, 0), (0, 7), (7, 7) and still
        // holds the fill in the width of the format, 0x11 at 8 bits. Pixel (4, 5) lies inside.
        const Uint32 want = c.drawn ? drawnPixel : getPixel(dest.get(), 0, 0);
        EXPECT_EQ(want, getPixel(dest.get(), 4, 5))
            << ref::formatName(c.format) << (c.op == FadedKeys ? " faded" : " table")
            << ", source 0x" << std::hex << c.sourcePixel << ", key 0x" << c.key;
    }
}

// Four pixels at a time compare the first keys of a list ready-made and the rest as they come,
// eight at a time every key as it comes: a key must be honoured wherever it stands in a list
// of any length.
TEST(Rasterizer, KeysAreSkippedWhereverTheyStandInTheList) {
    ref::Surface source = makeSurface(Format::Xrgb32, 16, 16);
    ref::fillTexture(source.get(), 5);
    const std::vector<Uint32> texels = ref::texelValues(source.get());
    rasterizer::forEachBlockWidth([&](bool wide) {
        for (int length : {1, 8, 9, 12}) {
            // The one key that can occur in the texture stands last, at position 1, 8, 9 or 12;
            // those before it are values no texel has.
            std::vector<Uint32> keys;
            for (int i = 0; i + 1 < length; ++i) keys.push_back(0x00ABCD00 + Uint32(i));
            keys.push_back(texels[length % 8]);
            ref::Shade shade;
            shade.keys = keys;
            ref::Surface fast = makeSurface(Format::Xrgb32, 20, 20);
            ref::Surface model = makeSurface(Format::Xrgb32, 20, 20);
            ref::fillWith(fast.get(), 0x00111111);
            ref::fillWith(model.get(), 0x00111111);
            sge_FadedTexturedTrigonColorKeys(fast.get(), 9, 0, 0, 19, 19, 15, source.get(), 7, 0,
                                             0, 15, 15, 14, 40000, 70000, 100000, keys.data(),
                                             length);
            ref::trigon(model.get(), source.get(), ref::Span::FadedKeyList, shade,
                        {9, 0, 7, 0, 40000}, {0, 19, 0, 15, 70000}, {19, 15, 15, 14, 100000});
            EXPECT_EQ("", ref::firstDifference(model.get(), fast.get()))
                << length << " keys, " << (wide ? "eight" : "four") << " pixels at a time";
        }
    });
}

TEST(Rasterizer, DegenerateShapesInThePassedOrderDrawNothing) {
    ref::Surface source = makeSurface(Format::Xrgb32, 8, 8);
    ref::fillWith(source.get(), 0x123456);
    ref::Surface dest = makeSurface(Format::Xrgb32, 12, 12);
    SDL_Surface* d = dest.get();
    SDL_Surface* s = source.get();
    // The order of the corners decides, not the shape. The first triangle has an area, and passed
    // as (1, 2), (11, 2), (6, 10) its corners 1 and 3 would lie on different rows and it would be
    // drawn.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"trigon, corners 1 and 3 on one row",
         [&] { sge_TexturedTrigon(d, 1, 2, 6, 10, 11, 2, s, 0, 0, 3, 7, 7, 0); }},
        {"trigon, all corners on one row",
         [&] { sge_FadedTexturedTrigon(d, 1, 4, 6, 4, 11, 4, s, 0, 0, 3, 0, 7, 0, 1, 2, 3); }},
        {"strip, corners 1 and 3 on one row",
         [&] { sge_TexturedRect(d, 0, 1, 9, 5, 2, 1, 8, 9, s, 0, 0, 7, 0, 0, 7, 7, 7); }},
        {"strip, corners 1 and 4 on one row",
         [&] { sge_TexturedRect(d, 0, 1, 9, 5, 2, 9, 8, 1, s, 0, 0, 7, 0, 0, 7, 7, 7); }},
        {"strip, corners 2 and 4 on one row",
         [&] { sge_TexturedRect(d, 0, 1, 9, 5, 2, 9, 8, 5, s, 0, 0, 7, 0, 0, 7, 7, 7); }},
        {"strip of no height",
         [&] { sge_TexturedRect(d, 0, 3, 9, 3, 0, 3, 9, 3, s, 0, 0, 7, 0, 0, 7, 7, 7); }},
    };
    for (const auto& [name, draw] : cases) {
        ref::fillWith(d, 0);
        draw();
        ref::Surface blank = makeSurface(Format::Xrgb32, 12, 12);
        ref::fillWith(blank.get(), 0);
        EXPECT_EQ("", ref::firstDifference(blank.get(), d)) << name;
    }
}

TEST(Rasterizer, SingleRowsAreClippedWithTheTexturePositionTheyWouldHaveHad) {
    struct Case {
        const char* name;
        SDL_Rect clip;
        Sint16 x1, x2, y;
        std::vector<Uint32> row;  // destination row 1 afterwards
    };
    // Source x 0..16 over eight pixels: each pixel advances two texels (values 1, 3, 5, ...).
    const Case cases[] = {
        {"unclipped", {0, 0, 10, 3}, 0, 7, 1, {1, 3, 5, 7, 9, 11, 13, 15, 0, 0}},
        {"ends swapped", {0, 0, 10, 3}, 7, 0, 1, {1, 3, 5, 7, 9, 11, 13, 15, 0, 0}},
        {"starts left of the clip", {3, 0, 7, 3}, 0, 7, 1, {0, 0, 0, 7, 9, 11, 13, 15, 0, 0}},
        {"starts left of the surface", {0, 0, 10, 3}, -3, 4, 1, {7, 9, 11, 13, 15, 0, 0, 0, 0, 0}},
        {"ends right of the clip", {0, 0, 5, 3}, 0, 7, 1, {1, 3, 5, 7, 9, 0, 0, 0, 0, 0}},
        {"left of the clip", {8, 0, 2, 3}, 0, 7, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"right of the clip", {0, 0, 10, 3}, 10, 17, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"above the clip", {0, 2, 10, 1}, 0, 7, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"below the clip", {0, 0, 10, 1}, 0, 7, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // Values 1 to 17 leave 0 for the background. A span from x -3 to 4 enters the surface at its
    // fourth pixel, k = 3, which reads source x 6, so the row begins with 7.
    ref::Surface ramp = makeSurface(Format::Xrgb32, 17, 1);
    for (int x = 0; x < 17; ++x) putPixel(ramp.get(), x, 0, Uint32(x + 1));
    ramp->format->colorkey = NO_KEY;
    for (const Case& c : cases) {
        ref::Surface dest = makeSurface(Format::Xrgb32, 10, 3);
        ref::fillWith(dest.get(), 0);
        SDL_Rect clip = c.clip;
        SDL_SetClipRect(dest.get(), &clip);
        const bool swapped = c.x1 > c.x2;
        sge_TexturedLine(dest.get(), c.x1, c.x2, c.y, ramp.get(), swapped ? 16 : 0, 0,
                         swapped ? 0 : 16, 0);
        EXPECT_EQ(hexRow(c.row), rowText(dest.get(), 1)) << c.name;
        EXPECT_EQ(hexRow(std::vector<Uint32>(10, 0)), rowText(dest.get(), 0)) << c.name;
    }
}

// Blocks of pixels take their texel offsets from 16-bit lanes, in pixels; a source whose
// pitch is not a whole number of pixels goes pixel by pixel. Both must read the texels the
// model reads, down to the widest rows a surface can have.
TEST(Rasterizer, SourcesOfAnyPitchMatchTheModel) {
    struct Case {
        const char* name;
        int w, h, pitch;
        Sint16 sx1, sx2;
    };
    // A pitch of 162 bytes is not a multiple of the 4-byte pixel. In the last case 16383 * 4 =
    // 65532 is the largest whole-pixel pitch that fits 16 bits, and the texels read lie near the
    // right end of the rows.
    const Case cases[] = {
        {"pitch of whole pixels", 40, 3, 40 * 4, 1, 38},
        {"pitch not a whole number of pixels", 40, 3, 40 * 4 + 2, 1, 38},
        {"widest rows", 16383, 3, 16383 * 4, 16300, 16382},
    };
    rasterizer::forEachBlockWidth([&](bool wide) {
        for (const Case& c : cases) {
            // SDL_CreateRGBSurfaceFrom does not take over the memory. Declared before `source`,
            // the buffer is destroyed after it.
            std::vector<Uint8> pixels(size_t(c.pitch) * size_t(c.h));
            ref::Surface source(SDL_CreateRGBSurfaceFrom(pixels.data(), c.w, c.h, 32, c.pitch,
                                                         0xFF0000, 0xFF00, 0xFF, 0));
            ASSERT_TRUE(source) << c.name;
            ref::fillTexture(source.get(), 3);
            source->format->colorkey = NO_KEY;
            ref::Surface fast = makeSurface(Format::Xrgb32, 23, 2);
            ref::Surface model = makeSurface(Format::Xrgb32, 23, 2);
            const Sint16 bottom = Sint16(c.h - 1);
            // The first line runs rightwards and down through the source, the second leftwards and
            // up from row 1, so position steps of both signs are covered.
            sge_TexturedLine(fast.get(), 0, 22, 0, source.get(), c.sx1, 0, c.sx2, bottom);
            sge_FadedTexturedLine(fast.get(), 0, 22, 1, source.get(), c.sx2, 1, c.sx1, 0, 30000,
                                  100000);
            // Neither kind reads the table or the key list, so an empty Shade is enough. The first
            // does not use its light either.
            ref::span(model.get(), source.get(), ref::Span::Textured, {}, {0, 0, c.sx1, 0, 0},
                      {22, 0, c.sx2, bottom, 0});
            ref::span(model.get(), source.get(), ref::Span::Faded, {}, {0, 1, c.sx2, 1, 30000},
                      {22, 1, c.sx1, 0, 100000});
            EXPECT_EQ("", ref::firstDifference(model.get(), fast.get()))
                << c.name << ", " << (wide ? "eight" : "four") << " pixels at a time";
        }
    });
}

TEST(Rasterizer, DifferentDepthsConvertColoursAndIgnoreLight) {
    ref::Surface indexed = makeSurface(Format::Indexed8, 2, 1);
    SDL_Color colour = {10, 200, 30, 0};
    SDL_SetColors(indexed.get(), &colour, 9, 1);
    ref::fillWith(indexed.get(), 9);
    ref::Surface rgb32 = makeSurface(Format::Bgra32, 2, 1);
    ref::Surface rgb16 = makeSurface(Format::Rgb565, 2, 1);
    // Light 0 would be black on the same-depth path.
    sge_FadedTexturedLine(rgb32.get(), 0, 1, 0, indexed.get(), 0, 0, 1, 0, 0, 0);
    sge_FadedTexturedLine(rgb16.get(), 0, 1, 0, indexed.get(), 0, 0, 1, 0, 0, 0);
    EXPECT_EQ(packed(rgb32->format, 10, 200, 30), getPixel(rgb32.get(), 1, 0));
    // 5-6-5 keeps the top bits of each channel: 10, 200 and 30 become 1, 50 and 3.
    EXPECT_EQ(packed(rgb16->format, 10 >> 3, 200 >> 2, 30 >> 3), getPixel(rgb16.get(), 1, 0));

    ref::Surface back = makeSurface(Format::Indexed8, 2, 1);
    // The way back looks up the palette. Only entry 77 is exactly 10, 200, 30: among the others
    // green is 200 just at index 55, where red is 243.
    SDL_SetColors(back.get(), &colour, 77, 1);
    // The source here is what the first call drew, so the order of the calls counts.
    sge_TexturedLine(back.get(), 0, 1, 0, rgb32.get(), 0, 0, 1, 0);
    EXPECT_EQ(77u, getPixel(back.get(), 0, 0));
}

// A surface whose pixels SDL moves by `offset` bytes while it is locked.
struct OffsetSurface {
    // Has one row more than the image. Declared before `surface` so that it is destroyed after it,
    // since the surface only borrows the memory.
    std::vector<Uint8> buffer;
    ref::Surface surface;

    OffsetSurface(int w, int h) : buffer(size_t(w) * 4 * (h + 1), 0xEE) {
        surface.reset(SDL_CreateRGBSurfaceFrom(buffer.data(), w, h, 32, w * 4, 0xFF0000, 0xFF00,
                                               0xFF, 0));
        // SDL adds this offset to `pixels` in the lock and takes it off in the unlock, and a
        // non-zero offset makes SDL_MUSTLOCK true. Here it is one row, so image row y is buffer
        // row y + 1, and drawing without a lock would land one row too high.
        surface->offset = w * 4;
    }
    // Runs before the members are destroyed, so SDL_FreeSurface sees no offset.
    ~OffsetSurface() { surface->offset = 0; }
    // The pixels as seen while locked.
    ref::Surface lockedCopy() const {
        ref::Surface copy = makeSurface(Format::Xrgb32, surface->w, surface->h);
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(static_cast<Uint8*>(copy->pixels) + y * copy->pitch,
                        buffer.data() + (y + 1) * surface->pitch, size_t(surface->w) * 4);
        return copy;
    }
};

TEST(Rasterizer, SurfacesThatMustBeLockedAreDrawnWhileLockedAndLeftUnlocked) {
    ref::Surface plainSource = makeSurface(Format::Xrgb32, 8, 8);
    ref::fillTexture(plainSource.get(), 3);
    // The rect and the line honour the key at 32 bits. Black, with the value 0, is one of the
    // texel values, so a key of 0 could leave holes.
    plainSource->format->colorkey = NO_KEY;
    auto drawAll = [](SDL_Surface* d, SDL_Surface* s) {
        sge_FadedTexturedTrigon(d, 5, 0, 0, 9, 9, 6, s, 4, 0, 0, 7, 7, 5, 65536, 30000, 90000);
        sge_FadedTexturedRect(d, 0, 7, 9, 7, 0, 9, 9, 9, s, 0, 0, 7, 0, 0, 7, 7, 7, 65536, 65536);
        sge_TexturedLine(d, 0, 9, 3, s, 0, 2, 7, 2);
    };
    ref::Surface want = makeSurface(Format::Xrgb32, 10, 10);
    // The same value as the 0xEE bytes OffsetSurface starts with, so undrawn pixels agree too.
    ref::fillWith(want.get(), 0xEEEEEEEE);
    drawAll(want.get(), plainSource.get());

    OffsetSurface dest(10, 10);
    OffsetSurface source(8, 8);
    // 32 is one row of 8 pixels of 4 bytes; y + 1 skips the row the offset jumps over.
    for (int y = 0; y < 8; ++y)
        std::memcpy(source.buffer.data() + (y + 1) * 32,
                    static_cast<Uint8*>(plainSource->pixels) + y * plainSource->pitch, 32);
    source.surface->format->colorkey = NO_KEY;
    drawAll(dest.surface.get(), source.surface.get());
    EXPECT_EQ("", ref::firstDifference(want.get(), dest.lockedCopy().get()));
    EXPECT_EQ(0, dest.surface->locked);
    EXPECT_EQ(0, source.surface->locked);

    // A run-length encoded source is decoded by its lock and encoded again afterwards.
    ref::Surface rle = makeSurface(Format::Xrgb32, 8, 8);
    ref::fillTexture(rle.get(), 3);
    SDL_SetColorKey(rle.get(), SDL_SRCCOLORKEY | SDL_RLEACCEL, NO_KEY);
    ref::Surface scratch = makeSurface(Format::Xrgb32, 8, 8);
    // SDL encodes the source at its first blit, not in SDL_SetColorKey. The copied pixels are not
    // used; the assertion after it makes sure the encoding has taken place.
    SDL_BlitSurface(rle.get(), nullptr, scratch.get(), nullptr);
    ASSERT_TRUE(rle->flags & SDL_RLEACCEL);
    ref::Surface fromRle = makeSurface(Format::Xrgb32, 10, 10);
    ref::fillWith(fromRle.get(), 0xEEEEEEEE);
    drawAll(fromRle.get(), rle.get());
    EXPECT_EQ("", ref::firstDifference(want.get(), fromRle.get()));
    EXPECT_EQ(0, rle->locked);
    EXPECT_TRUE(rle->flags & SDL_RLEACCEL);
}

// Wild corners on tiny surfaces: whatever is drawn stays inside both surfaces.
TEST(Rasterizer, CornersFarOutsideBothSurfacesAreSafe) {
    static ShadingTable table;
    const Uint32 keys[] = {1, 2};
    const Sint16 far = 32767, nfar = -32768;
    struct Case {
        const char* name;
        Sint16 x[4], y[4], sx[4], sy[4];
    };
    // From -32768 to 32767 is a distance of 65535, which in 16.16 fixed point exceeds a signed
    // 32-bit value. The third case stays small and instead goes just one texel past the edges of
    // the 4 x 4 source.
    const Case cases[] = {
        {"destination extremes", {nfar, far, 0, far}, {nfar, 0, far, far}, {0, 3, 0, 3},
         {0, 0, 3, 3}},
        {"source extremes", {0, 3, 0, 3}, {0, 0, 3, 3}, {nfar, far, 0, far}, {far, nfar, 0, 2}},
        {"source just outside", {0, 3, 0, 3}, {0, 1, 3, 3}, {0, 4, -1, 4}, {-1, 0, 4, 4}},
        {"everything extreme", {far, nfar, far, nfar}, {nfar, far, 1, 2}, {far, nfar, far, 0},
         {nfar, far, nfar, far}},
    };
    // Nothing is compared in this loop: the calls only have to return without touching memory
    // outside the surfaces.
    for (Format format : {Format::Indexed8, Format::Rgb24, Format::Xrgb32}) {
        for (const Case& c : cases) {
            ref::Surface dest = makeSurface(format, 4, 4);
            ref::Surface source = makeSurface(format, 4, 4);
            ref::fillTexture(source.get(), 1);
            SDL_Surface* d = dest.get();
            SDL_Surface* s = source.get();
            sge_TexturedTrigon(d, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], s, c.sx[0],
                               c.sy[0], c.sx[1], c.sy[1], c.sx[2], c.sy[2]);
            sge_FadedTexturedTrigon(d, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], s, c.sx[0],
                                    c.sy[0], c.sx[1], c.sy[1], c.sx[2], c.sy[2], INT32_MIN,
                                    INT32_MAX, -1);
            sge_PreCalcFadedTexturedTrigonColorKeys(d, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2],
                                                    c.y[2], s, c.sx[0], c.sy[0], c.sx[1], c.sy[1],
                                                    c.sx[2], c.sy[2], 0, 65535, 1, &table, keys,
                                                    2);
            sge_FadedTexturedRect(d, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3],
                                  c.y[3], s, c.sx[0], c.sy[0], c.sx[1], c.sy[1], c.sx[2], c.sy[2],
                                  c.sx[3], c.sy[3], INT32_MAX, INT32_MIN);
            sge_PreCalcFadedTexturedRect(d, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2],
                                         c.x[3], c.y[3], s, c.sx[0], c.sy[0], c.sx[1], c.sy[1],
                                         c.sx[2], c.sy[2], c.sx[3], c.sy[3], 65535, 0, &table);
            sge_FadedTexturedLine(d, c.x[0], c.x[1], c.y[2], s, c.sx[0], c.sy[0], c.sx[1],
                                  c.sy[1], INT32_MIN, INT32_MAX);
        }
    }
    // A row that would read outside the source is left out as a whole.
    ref::Surface source = makeSurface(Format::Xrgb32, 4, 4);
    ref::fillWith(source.get(), 0x777777);
    ref::Surface row = makeSurface(Format::Xrgb32, 4, 1);
    ref::fillWith(row.get(), 0);
    sge_TexturedLine(row.get(), 0, 3, 0, source.get(), -1, 0, 3, 0);
    // The source rows would be 0, 2, 4 and 6. The first two exist in the 4-row source, yet the
    // whole span is left out.
    sge_TexturedLine(row.get(), 0, 3, 0, source.get(), 0, 0, 3, 8);
    EXPECT_EQ(hexRow({0, 0, 0, 0}), rowText(row.get(), 0));
    // An end of 4 is allowed, since four pixels step by one row and read rows 0 to 3.
    sge_TexturedLine(row.get(), 0, 3, 0, source.get(), 0, 0, 3, 4);
    EXPECT_EQ(hexRow({0x777777, 0x777777, 0x777777, 0x777777}), rowText(row.get(), 0));
}

TEST(Rasterizer, MissingSurfacesTablesOrKeysDrawNothing) {
    ref::Surface dest = makeSurface(Format::Indexed8, 6, 6);
    ref::Surface source = makeSurface(Format::Indexed8, 6, 6);
    ref::fillTexture(source.get(), 2);
    // Texel values are 0 to 7, so a drawn pixel cannot be mistaken for the 99 it replaces.
    ref::fillWith(dest.get(), 99);
    SDL_Surface* d = dest.get();
    SDL_Surface* s = source.get();
    sge_TexturedTrigon(nullptr, 0, 0, 5, 2, 1, 5, s, 0, 0, 5, 2, 1, 5);
    sge_TexturedTrigon(d, 0, 0, 5, 2, 1, 5, nullptr, 0, 0, 5, 2, 1, 5);
    sge_PreCalcFadedTexturedTrigon(d, 0, 0, 5, 2, 1, 5, s, 0, 0, 5, 2, 1, 5, 1, 2, 3, nullptr);
    sge_PreCalcFadedTexturedRect(d, 0, 0, 5, 0, 0, 5, 5, 5, s, 0, 0, 5, 0, 0, 5, 5, 5, 1, 2,
                                 nullptr);
    sge_TexturedRect(d, 0, 0, 5, 0, 0, 5, 5, 5, nullptr, 0, 0, 5, 0, 0, 5, 5, 5);
    sge_TexturedLine(d, 0, 5, 1, nullptr, 0, 0, 5, 0);
    ref::Surface untouched = makeSurface(Format::Indexed8, 6, 6);
    ref::fillWith(untouched.get(), 99);
    EXPECT_EQ("", ref::firstDifference(untouched.get(), d));

    // A missing key list is an empty one.
    static ShadingTable identity;
    for (int r = 0; r < 256; ++r)
        for (int i = 0; i < 256; ++i) identity.rows[r][i] = Uint8(i);
    ref::Surface withKeys = makeSurface(Format::Indexed8, 6, 6);
    ref::Surface withoutKeys = makeSurface(Format::Indexed8, 6, 6);
    ref::fillWith(withKeys.get(), 0);
    ref::fillWith(withoutKeys.get(), 0);
    // The count of 5 goes with a null pointer, so the list must not be read.
    sge_PreCalcFadedTexturedTrigonColorKeys(withKeys.get(), 0, 0, 5, 2, 1, 5, s, 0, 0, 5, 2, 1, 5,
                                            0, 0, 0, &identity, nullptr, 5);
    sge_PreCalcFadedTexturedTrigon(withoutKeys.get(), 0, 0, 5, 2, 1, 5, s, 0, 0, 5, 2, 1, 5, 0, 0,
                                   0, &identity);
    EXPECT_EQ("", ref::firstDifference(withoutKeys.get(), withKeys.get()));
    const Uint32 key = 3;
    sge_PreCalcFadedTexturedTrigonColorKeys(withKeys.get(), 0, 0, 5, 2, 1, 5, s, 0, 0, 5, 2, 1, 5,
                                            0, 0, 0, &identity, &key, -4);
    EXPECT_EQ("", ref::firstDifference(withoutKeys.get(), withKeys.get()));
}

TEST(Rasterizer, UpdateAreaIsCutToTheDisplay) {
    struct Case {
        Sint16 x, y;
        Uint16 w, h;
        bool reported;
        SDL_Rect area;
    };
    // Display of 100 x 80.
    const Case cases[] = {
        {10, 20, 30, 40, true, {10, 20, 30, 40}},  {90, 70, 30, 40, true, {90, 70, 10, 10}},
        {-5, -8, 30, 40, true, {0, 0, 30, 40}},    {-50, 0, 200, 100, true, {0, 0, 100, 80}},
        {99, 79, 1, 1, true, {99, 79, 1, 1}},      {100, 10, 5, 5, false, {}},
        {10, 80, 5, 5, false, {}},                 {-32768, -32768, 1, 1, true, {0, 0, 1, 1}},
    };
    // A negative start moves to 0 and the size stays: from -5, -8 the area keeps its 30 x 40. Past
    // the right or lower edge the size shrinks, so 30 x 40 at 90, 70 becomes 10 x 10. A start at x
    // 100 or y 80 is already outside and is not reported, whereas one at -32768 still is.
    for (const Case& c : cases) {
        // Starts with values no case expects, so a reported area that was never filled in fails.
        SDL_Rect area = {-1, -1, 0, 0};
        const bool reported = cutUpdateArea(100, 80, c.x, c.y, c.w, c.h, area);
        std::string label = "area " + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " +
                            std::to_string(c.w) + " x " + std::to_string(c.h);
        ASSERT_EQ(c.reported, reported) << label;
        if (!reported) continue;
        EXPECT_EQ(c.area.x, area.x) << label;
        EXPECT_EQ(c.area.y, area.y) << label;
        EXPECT_EQ(c.area.w, area.w) << label;
        EXPECT_EQ(c.area.h, area.h) << label;
    }
}

}  // namespace

// Drawing onto the display reports the drawn area; areas past its edges are cut, not refused.
TEST(Rasterizer, DrawsOntoTheDisplayPastItsEdges) {
    // SDL_SetVideoMode needs the video subsystem. The surface it returns belongs to SDL and must
    // not be freed here.
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_Surface* display = SDL_SetVideoMode(40, 30, 32, SDL_SWSURFACE);
    ASSERT_NE(nullptr, display) << SDL_GetError();
    ref::Surface source = makeSurface(Format::Xrgb32, 8, 8);
    // One colour throughout, so it does not matter which texel a pixel reads.
    ref::fillWith(source.get(), SDL_MapRGB(source->format, 1, 2, 3));
    const Uint32 drawn = SDL_MapRGB(display->format, 1, 2, 3);
    sge_FadedTexturedTrigon(display, -20, -10, 60, 5, 20, 45, source.get(), 0, 0, 7, 0, 3, 7,
                            65536, 65536, 65536);
    sge_TexturedRect(display, 30, 25, 70, 25, 30, 50, 70, 50, source.get(), 0, 0, 7, 0, 0, 7, 7,
                     7);
    EXPECT_EQ(drawn, getPixel(display, 20, 10));
    // The last pixel of the display. The triangle ends at x 37 on this row, so only the rect can
    // have drawn it; of the rect just x 30 to 39 and y 25 to 29 lie on the display.
    EXPECT_EQ(drawn, getPixel(display, 39, 29));
    // The display surface is gone after this, so all reads come before it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
