// SPDX-License-Identifier: GPL-3.0-or-later
// LBM pictures (both compressions, the byte-wise chunk scan, the texture rule) and BBM palettes.
#include "DataFixture.h"

using namespace datatest;
using formats::Bytes;
using formats::LbmCompression;
using formats::LbmOptions;
using formats::Picture;

namespace {

// Loads LBM and BBM files built by the test writers, patched afterwards or given hand-coded
// bodies, and compares the stores with the source picture and palette. An LBM brings its own
// palette to its surface and leaves the palette store alone, while a BBM fills the next palette
// slot. Loading answers -1 for success and 0 for failure. The next pointers move with each stored
// entry, so the case loops reset the stores before loading.
class IffTest : public LoaderTest {};

// Blue is 255 - i instead of the 128 in testPalette, so colour 10 has 245 in the file's palette
// and 128 in the store's. A picture that took the wrong palette is found by its blue.
formats::Palette lbmPalette() {
    formats::Palette p = testPalette();
    for (int i = 0; i < 256; ++i)
        if (i != BLACK_INDEX) p[i].b = uint8_t(255 - i);
    return p;
}

// Pattern with long equal runs, so ByteRun1 writes both run kinds.
Picture runPicture(uint16_t w, uint16_t h) {
    // From column w / 3 on, a row holds one value. At width 300 that is 200 equal pixels, more
    // than the 128 one ByteRun1 repeat can cover. Odd rows use the black index, which the texture
    // test needs for its keyed pixels.
    Picture p = patternPicture(w, h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = w / 3; x < w; ++x) p.pixels[size_t(y) * w + x] = uint8_t(y % 2 ? BLACK_INDEX : 90 + y);
    return p;
}

void expectPaletteOf(SDL_Surface* s, const formats::Palette& p) {
    for (int i = 0; i < 256; ++i) {
        const SDL_Color& c = s->format->palette->colors[i];
        ASSERT_TRUE(c.r == p[i].r && c.g == p[i].g && c.b == p[i].b) << "palette index " << i;
    }
}

// The fixed cut of 8 bytes fits only a blank picture whose packed body is 4 bytes, such as 4 × 2:
// two rows of one two-byte run each. Other heights need another cut. The new length goes in high
// byte first, as IFF chunks store it.
Bytes byteRun1Lbm(uint16_t w, uint16_t h, const Bytes& body) {
    Bytes file = formats::writeLbm(formats::solidPicture(w, h, 0), lbmPalette(), {LbmCompression::ByteRun1, {}});
    file.resize(file.size() - 8);  // the BODY length and its 4 bytes of data go
    for (int i = 24; i >= 0; i -= 8) file.push_back(uint8_t(body.size() >> i));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST_F(IffTest, LbmRoundTrip) {
    struct Case {
        const char* name;
        Picture picture;
        LbmOptions options;
    };
    const Case cases[] = {
        {"uncompressed, odd width", runPicture(13, 5), {LbmCompression::None, {}}},
        {"ByteRun1", runPicture(300, 4), {LbmCompression::ByteRun1, {}}},
        {"ByteRun1, 1x1", runPicture(1, 1), {LbmCompression::ByteRun1, {}}},
        {"empty", runPicture(0, 0), {LbmCompression::ByteRun1, {}}},
        {"CMAP not directly after BMHD", runPicture(8, 2),
         {LbmCompression::ByteRun1, {{"CAMG", {0, 0, 0x80, 4}}, {"DPPS", Bytes(111, 0x43)}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStores();
        // This palette differs from the file's in blue, so the checks below can tell which one the
        // surface received.
        setSlot(PaletteStore[0], testPalette());
        ASSERT_EQ(load("PIC.LBM", formats::writeLbm(c.picture, lbmPalette(), c.options), FILE_LBM), -1);
        ASSERT_EQ(pictureCount(), 1);
        const PictureEntry& e = PictureStore[0];
        EXPECT_EQ(e.width, c.picture.width);
        EXPECT_EQ(e.height, c.picture.height);
        ASSERT_NE(e.surface, nullptr);
        EXPECT_EQ(e.surface->format->BitsPerPixel, 8);
        EXPECT_EQ(e.surface->flags & SDL_SRCCOLORKEY, 0u);
        expectPaletteOf(e.surface, lbmPalette());
        EXPECT_EQ(firstDifference(c.picture.pixels, indices(e.surface), c.picture.width), "");
        EXPECT_EQ(paletteCount(), 0);
        EXPECT_EQ(PaletteStore[0].colors[10].b, 128);  // the store's palettes stay as they were
    }
}

TEST_F(IffTest, ByteRun1ControlBytes) {
    struct Case {
        const char* name;
        Bytes body;
        std::vector<uint8_t> expected;  // 4 × 2 pixels
    };
    // Read as signed, a control byte n from 0 up copies n + 1 bytes, and one from -1 to -127
    // repeats the next byte 1 - n times. 0xFD is -3, so four 9s fill a row. 0x05 copies six bytes:
    // 5 and 6 are consumed but not stored, which keeps the next control byte in step. 0xF9 gives
    // eight 8s, and the surplus four must not spill into row two.
    const Case cases[] = {
        {"-128 produces nothing", {0x80, 0x03, 1, 2, 3, 4, 0x80, 0xFD, 9}, {1, 2, 3, 4, 9, 9, 9, 9}},
        {"literal past the row end is dropped", {0x05, 1, 2, 3, 4, 5, 6, 0xFD, 9}, {1, 2, 3, 4, 9, 9, 9, 9}},
        {"repeat past the row end is dropped", {0xF9, 8, 0x03, 1, 2, 3, 4}, {8, 8, 8, 8, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStores();
        ASSERT_EQ(load("RUNS.LBM", byteRun1Lbm(4, 2, c.body), FILE_LBM), -1);
        EXPECT_EQ(firstDifference(c.expected, indices(PictureStore[0].surface), 4), "");
    }
}

TEST_F(IffTest, DamagedLbms) {
    const Bytes good = formats::writeLbm(runPicture(6, 4), lbmPalette());
    const size_t cmapLength = formats::LBM_CMAP_ID + 4;
    // Overwrites bytes in a copy, so the size stays the same and `good` is intact for the next
    // case. The patch must fit inside the file.
    auto patched = [&good](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
        return b;
    };
    struct Case {
        const char* name;
        Bytes file;
        intptr_t result;
    };
    // The CMAP length must be exactly 768, so 0x02FF and 0x0301 both fail. The BODY id sits 24
    // pixel bytes (6 × 4, uncompressed) plus 8 bytes of id and length before the end. The patch at
    // byte 20 makes width and height 65535 each, about 4.29 billion pixels.
    const Case cases[] = {
        {"as written", good, -1},
        {"compression 1 in byte 30", byteRun1Lbm(4, 2, {0x03, 1, 2, 3, 4, 0x03, 5, 6, 7, 8}), -1},
        {"compression 2", patched(formats::LBM_COMPRESSION_BYTE, {2}), 0},
        {"byte 31 makes the little-endian compression word 256", patched(formats::LBM_COMPRESSION_BYTE + 1, {1}), 0},
        {"no BMHD at byte 12", patched(12, {'B', 'M', 'H', 'E'}), 0},
        {"no CMAP", patched(formats::LBM_CMAP_ID, {'C', 'M', 'A', 'Q'}), 0},
        {"CMAP length 767", patched(cmapLength, {0, 0, 2, 0xFF}), 0},
        {"CMAP length 769", patched(cmapLength, {0, 0, 3, 1}), 0},
        {"no BODY", patched(good.size() - 24 - 8, {'B', 'O', 'D', 'X'}), 0},
        {"BODY cut short", Bytes(good.begin(), good.end() - 1), 0},
        {"header promises more pixels than any file", patched(20, {0xFF, 0xFF, 0xFF, 0xFF}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStores();
        EXPECT_EQ(load("BAD.LBM", c.file, FILE_LBM), c.result);
        EXPECT_EQ(pictureCount(), c.result ? 1 : 0);
        if (!c.result) {
            EXPECT_EQ(PictureStore[0].surface, nullptr);
        }
    }
}

TEST_F(IffTest, TexturePathsTakeAKeyedPictureAndATrueColourCopy) {
    const Picture p = runPicture(9, 3);
    const formats::Palette palette = lbmPalette();
    const Bytes file = formats::writeLbm(p, palette);
    struct Case {
        const char* path;
        bool texture;
    };
    // The path is compared as exact text: a missing "./", lower case or a detour through ".."
    // gives an ordinary picture, even where the path leads to the same file.
    const Case cases[] = {
        {"./GFX/TEXTURES/TEX5.LBM", true},      {"./GFX/TEXTURES/TEX6.LBM", true},
        {"./GFX/TEXTURES/TEX7.LBM", true},      {"./GFX/TEXTURES/TEXTUR_0.LBM", true},
        {"./GFX/TEXTURES/TEXTUR_3.LBM", true},  {"GFX/TEXTURES/TEX5.LBM", false},
        {"./GFX/TEXTURES/tex5.lbm", false},     {"./GFX/TEXTURES/../TEXTURES/TEX5.LBM", false},
        {"./GFX/TEXTURES/TEXTUR_1.LBM", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        resetStores();
        ASSERT_EQ(load(c.path, file, FILE_LBM), -1);
        ASSERT_EQ(pictureCount(), c.texture ? 2 : 1);
        SDL_Surface* indexed = PictureStore[0].surface;
        EXPECT_EQ(firstDifference(p.pixels, indices(indexed), p.width), "");
        if (!c.texture) {
            EXPECT_EQ(indexed->flags & SDL_SRCCOLORKEY, 0u);
            continue;
        }
        EXPECT_EQ(indexed->flags & SDL_SRCCOLORKEY, SDL_SRCCOLORKEY);
        EXPECT_EQ(indexed->format->colorkey, BLACK_INDEX);
        const PictureEntry& copy = PictureStore[1];
        ASSERT_NE(copy.surface, nullptr);
        EXPECT_EQ(copy.surface->format->BitsPerPixel, 32);
        EXPECT_EQ(copy.surface->flags & SDL_SRCCOLORKEY, SDL_SRCCOLORKEY);
        EXPECT_EQ(copy.surface->format->colorkey, SDL_MapRGB(copy.surface->format, 0, 0, 0));
        // The copy's entry records a size of 0 × 0 although its surface holds the whole picture,
        // so the real size has to come from the surface.
        EXPECT_EQ(copy.width, 0);
        EXPECT_EQ(copy.height, 0);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const formats::Rgb& rgb = palette[p.pixels[size_t(y) * p.width + x]];
                // Mapped through the copy's own format, so the check does not depend on the
                // channel order of the 32-bit surface.
                const uint32_t expected = SDL_MapRGB(copy.surface->format, rgb.r, rgb.g, rgb.b);
                ASSERT_EQ(rawPixel(copy.surface, x, y), expected) << "pixel " << x << "," << y;
            }
    }
}

TEST_F(IffTest, FullPictureStoreFailsTheLbm) {
    const Bytes file = formats::writeLbm(runPicture(4, 4), lbmPalette());
    nextPicture = PictureStore + PICTURE_CAPACITY;
    EXPECT_EQ(load("PIC.LBM", file, FILE_LBM), 0);
    // A texture needs two entries.
    nextPicture = PictureStore + PICTURE_CAPACITY - 1;
    EXPECT_EQ(load("./GFX/TEXTURES/TEX6.LBM", file, FILE_LBM), 0);
    // With one entry free the texture fails without using it up: the pointer stays, the slot holds
    // no surface, and the ordinary picture loaded next still fits.
    EXPECT_EQ(nextPicture, PictureStore + PICTURE_CAPACITY - 1);
    EXPECT_EQ(PictureStore[PICTURE_CAPACITY - 1].surface, nullptr);
    EXPECT_EQ(load("PIC.LBM", file, FILE_LBM), -1);
    EXPECT_EQ(nextPicture, PictureStore + PICTURE_CAPACITY);
}

TEST_F(IffTest, BbmRoundTripWhateverItsHeader) {
    const formats::Palette palette = lbmPalette();
    Bytes file = formats::writeBbm(palette);
    for (bool paletteOnly : {false, true}) {
        SCOPED_TRACE(paletteOnly);
        resetStores();
        // Fills the header with arbitrary bytes; loading must succeed all the same, because only
        // the colours after it count.
        for (size_t i = 0; i < formats::BBM_COLOURS_AT; ++i) file[i] = uint8_t(i * 37);
        // The loader writes red, green and blue only, so this fourth byte has to survive.
        PaletteStore[0].colors[3].unused = 0x77;
        ASSERT_EQ(load("PAL.BBM", file, FILE_BBM, paletteOnly), -1);
        EXPECT_EQ(paletteCount(), 1);
        EXPECT_EQ(pictureCount(), 0);
        for (int i = 0; i < 256; ++i) {
            const SDL_Color& c = PaletteStore[0].colors[i];
            ASSERT_TRUE(c.r == palette[i].r && c.g == palette[i].g && c.b == palette[i].b) << "colour " << i;
        }
        EXPECT_EQ(PaletteStore[0].colors[3].unused, 0x77);
    }
}

TEST_F(IffTest, ShortBbmKeepsTheRestOfItsSlot) {
    Bytes file = formats::writeBbm(lbmPalette());
    struct Case {
        size_t size;
        int wholeColours;
    };
    // Colours take 3 bytes each after a 48-byte header. 48 + 7 holds two whole colours and the red
    // of a third; 48 + 300 holds 100. Even an empty file succeeds and uses up a slot.
    for (const Case c : {Case{0, 0}, Case{48, 0}, Case{48 + 7, 2}, Case{48 + 300, 100}}) {
        SCOPED_TRACE(c.size);
        resetStores();
        // Known values that make untouched bytes visible after the load.
        for (SDL_Color& colour : PaletteStore[0].colors) colour = {1, 2, 3, 4};
        ASSERT_EQ(load("SHORT.BBM", Bytes(file.begin(), file.begin() + long(c.size)), FILE_BBM), -1);
        EXPECT_EQ(paletteCount(), 1);
        for (int i = 0; i < c.wholeColours; ++i) ASSERT_EQ(PaletteStore[0].colors[i].b, lbmPalette()[i].b) << i;
        const SDL_Color& next = PaletteStore[0].colors[c.wholeColours];
        EXPECT_EQ(next.b, 3);  // a colour cut inside keeps its unread bytes
        EXPECT_EQ(PaletteStore[0].colors[255].r, 1);
    }
    nextPalette = PaletteStore + PALETTE_CAPACITY;
    EXPECT_EQ(load("FULL.BBM", file, FILE_BBM), 0);
}

}  // namespace
