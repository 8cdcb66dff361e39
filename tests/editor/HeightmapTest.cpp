// SPDX-License-Identifier: GPL-3.0-or-later
// Heightmaps out and in: an export imports back to the same heights, every kind of PNG libpng
// writes gives the heights its grey values stand for, resampling keeps a cone round on the
// skewed grid, and damaged or oversized pictures are refused with the map untouched.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/GameFile.h"
#include "data/GreyPng.h"
#include "editor/Heightmap.h"
#include "editor/MapDocument.h"
#include "editor/WholeMapPass.h"
#include "map/MapFile.h"
#include "map/NewMap.h"
#include "support/AppHarness.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace {

std::unique_ptr<MapData> newMap(int width, int height) {
    std::unique_ptr<MapData> map(createNewMap(width, height, 0, 0x08, 0, 0x08));
    return map;
}

// A map whose heights cover 0..60 in an irregular pattern, with objects and varied ground.
std::unique_ptr<MapData> patternedMap(int width, int height) {
    std::unique_ptr<MapData> map = newMap(width, height);
    uint32_t s = 5;
    for (MapVertex& v : map->vertices) {
        s = s * 1664525u + 1013904223u;
        v.h = uint8_t((s >> 8) % 61);
        v.rsuTexture = uint8_t((s >> 4) % 2 ? 0x01 : 0x08);
        v.objectInfo = (s >> 20) % 7 == 0 ? 0xC4 : 0;
        v.objectType = v.objectInfo ? 3 : 0;
    }
    computeWholeMap(*map, WholeMapPositions::Computed);
    return map;
}

std::vector<uint8_t> heightsOf(const MapData& map) {
    std::vector<uint8_t> h;
    for (const MapVertex& v : map.vertices) h.push_back(v.h);
    return h;
}

// The stored bytes of every vertex that do not follow from the heights (build help and
// shading do).
std::vector<uint8_t> bytesBesideHeights(const MapData& map) {
    std::vector<uint8_t> bytes;
    for (const MapVertex& v : map.vertices)
        for (uint8_t b : {v.rsuTexture, v.usdTexture, v.road, v.objectType, v.objectInfo, v.animal, v.unknown1,
                          v.unknown2, v.unknown3, v.resource, v.unknown5})
            bytes.push_back(b);
    return bytes;
}

// A PNG written by libpng itself, of any colour type, depth and interlacing.
struct PngKind {
    const char* name;
    int colour, depth;
    bool interlaced;
};

void appendBytes(png_structp png, png_bytep data, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// Writes grey levels 0..3 (black, a third, two thirds, white) at `kind`: a palette of the four
// greys, RGB and alpha channels of the same grey, grey samples scaled to the depth.
std::vector<uint8_t> writePng(const PngKind& kind, int width, int height, const std::vector<int>& levels) {
    std::vector<uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, appendBytes, nullptr);
    png_set_IHDR(png, info, uint32_t(width), uint32_t(height), kind.depth, kind.colour,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (kind.colour == PNG_COLOR_TYPE_PALETTE) {
        // Entry k is grey level 3 - k, so that the indices are not the greys.
        png_color palette[4];
        for (int k = 0; k < 4; ++k) palette[k].red = palette[k].green = palette[k].blue = png_byte((3 - k) * 85);
        png_set_PLTE(png, info, palette, 4);
    }
    png_write_info(png, info);
    const int channels = kind.colour == PNG_COLOR_TYPE_RGB ? 3
                         : kind.colour == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : kind.colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                     : 1;
    const int maxSample = (1 << kind.depth) - 1;
    std::vector<std::vector<uint8_t>> rows(size_t(height), std::vector<uint8_t>(size_t(width) * channels * 2 + 8));
    for (int r = 0; r < height; ++r) {
        std::vector<uint8_t>& row = rows[size_t(r)];
        for (int c = 0; c < width; ++c) {
            const int level = levels[size_t(r) * width + c];
            int sample = kind.colour == PNG_COLOR_TYPE_PALETTE ? 3 - level : level * maxSample / 3;
            for (int ch = 0; ch < channels; ++ch) {
                const bool alpha = (channels == 2 && ch == 1) || (channels == 4 && ch == 3);
                const int value = alpha ? (c * 37 + r) % (maxSample + 1) : sample;
                if (kind.depth == 16) {
                    row[size_t(c * channels + ch) * 2] = uint8_t(value >> 8);
                    row[size_t(c * channels + ch) * 2 + 1] = uint8_t(value);
                } else if (kind.depth == 8) {
                    row[size_t(c * channels + ch)] = uint8_t(value);
                } else {  // 1, 2 or 4 bits of one channel, the first pixel in the high bits
                    const int bit = c * kind.depth;
                    row[size_t(bit / 8)] |= uint8_t(value << (8 - kind.depth - bit % 8));
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

}  // namespace

// Export then import of the same map at the same size gives back every height exactly, and
// leaves every other stored byte as it was.
TEST(Heightmap, ExportThenImportGivesTheSameHeights) {
    TemporaryWorkingDir dir;
    for (const auto& size : {std::pair<int, int>{32, 32}, {57, 40}, {128, 96}}) {
        SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
        const std::unique_ptr<MapData> map = patternedMap(size.first, size.second);
        ASSERT_TRUE(writeHeightmap("heights.png", *map));
        GreyPicture picture;
        const PictureDecode decoded = readGreyPngFile("heights.png", picture);
        ASSERT_TRUE(decoded.ok()) << decoded.message;
        EXPECT_EQ(uint32_t(size.first), picture.width);
        EXPECT_EQ(uint32_t(size.second), picture.height);
        EXPECT_EQ(65535, picture.white);
        EXPECT_EQ(0, heightmapValue(0));
        EXPECT_EQ(65535, heightmapValue(0x3C));

        std::unique_ptr<MapData> target = patternedMap(size.first, size.second);
        for (MapVertex& v : target->vertices) v.h = uint8_t(60 - v.h / 2);
        const std::vector<uint8_t> besides = bytesBesideHeights(*target);
        ASSERT_TRUE(importHeightmap(*target, picture, HeightmapOptions()));
        EXPECT_EQ(heightsOf(*map), heightsOf(*target));
        EXPECT_EQ(besides, bytesBesideHeights(*target));
    }
}

// Every kind of PNG libpng writes gives the heights its grey values stand for: palette entries
// by their colour, RGB as luminance, alpha ignored, interlaced as plain, 1 to 16 bits.
TEST(Heightmap, EveryKindOfPngGivesTheSameHeights) {
    constexpr int W = 37, H = 34;  // odd and even sides, not a multiple of the interlace's 8
    std::vector<int> levels(size_t(W) * H);
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) levels[size_t(r) * W + c] = (c * 7 + r * 3 + (c * r) % 5) % 4;
    const PngKind kinds[] = {
        {"grey 1 bit", PNG_COLOR_TYPE_GRAY, 1, false},
        {"grey 2 bits", PNG_COLOR_TYPE_GRAY, 2, false},
        {"grey 4 bits, interlaced", PNG_COLOR_TYPE_GRAY, 4, true},
        {"grey 8 bits", PNG_COLOR_TYPE_GRAY, 8, false},
        {"grey 16 bits", PNG_COLOR_TYPE_GRAY, 16, false},
        {"grey 16 bits, interlaced", PNG_COLOR_TYPE_GRAY, 16, true},
        {"grey and alpha 8 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {"grey and alpha 16 bits, interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true},
        {"palette 2 bits", PNG_COLOR_TYPE_PALETTE, 2, false},
        {"palette 8 bits, interlaced", PNG_COLOR_TYPE_PALETTE, 8, true},
        {"RGB 8 bits", PNG_COLOR_TYPE_RGB, 8, false},
        {"RGB 16 bits", PNG_COLOR_TYPE_RGB, 16, false},
        {"RGBA 8 bits, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        {"RGBA 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
    };
    for (const PngKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // One bit holds black and white only.
        std::vector<int> used = levels;
        if (kind.depth == 1)
            for (int& l : used) l = l >= 2 ? 3 : 0;
        const std::vector<uint8_t> file = writePng(kind, W, H, used);
        ASSERT_FALSE(file.empty());
        GreyPicture picture;
        const PictureDecode decoded = decodeGreyPng(file.data(), file.size(), picture);
        ASSERT_TRUE(decoded.ok()) << decoded.message;
        std::unique_ptr<MapData> map = newMap(W, H);
        ASSERT_TRUE(importHeightmap(*map, picture, HeightmapOptions()));
        for (int k = 0; k < W * H; ++k)
            ASSERT_EQ(used[size_t(k)] * 20, map->vertices[size_t(k)].h) << "vertex " << k % W << ", " << k / W;
    }

    // Colour counts by its luminance, not by one channel or the mean.
    std::vector<uint8_t> file;
    GreyPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 1;
    image.format = PNG_FORMAT_RGB;
    const uint8_t red[3] = {255, 0, 0};
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, red, 0, nullptr));
    file.resize(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, red, 0, nullptr));
    ASSERT_TRUE(decodeGreyPng(file.data(), size, picture).ok());
    EXPECT_EQ(54, picture.at(0, 0));  // 0.2126 of 255
}

// A cone drawn in a large picture stays round on the map: odd rows are sampled half a cell
// over, where their vertices stand, so every vertex gets the cone's height at its true place.
TEST(Heightmap, ResamplingKeepsAConeRoundOnTheSkewedGrid) {
    constexpr int P = 512, M = 64;
    GreyPicture picture;
    picture.width = picture.height = P;
    picture.white = 65535;
    picture.pixels.reset(new uint16_t[size_t(P) * P]);
    // Full white in the middle, falling to black at a radius of 200 pixels (25 cells).
    auto cone = [](double x, double y) {
        const double d = std::hypot(x - (P - 1) / 2.0, y - (P - 1) / 2.0);
        return std::max(0.0, 1.0 - d / 200.0);
    };
    for (int y = 0; y < P; ++y)
        for (int x = 0; x < P; ++x) picture.pixels[size_t(y) * P + x] = uint16_t(std::lround(cone(x, y) * 65535));
    std::unique_ptr<MapData> map = newMap(M, M);
    ASSERT_TRUE(importHeightmap(*map, picture, HeightmapOptions()));
    int worst = 0;
    for (int r = 0; r < M; ++r)
        for (int c = 0; c < M; ++c) {
            // The vertex's place in the picture: cell centres on pixel centres, odd rows half a cell right.
            const double x = (c + (r % 2 ? 0.5 : 0.0) + 0.5) * P / M - 0.5, y = (r + 0.5) * P / M - 0.5;
            const int expected = int(std::lround(cone(x, y) * 60));
            const int got = map->at(c, r).h;
            worst = std::max(worst, std::abs(got - expected));
            EXPECT_LE(std::abs(got - expected), 1) << "vertex " << c << ", " << r << ": expected " << expected;
        }
    EXPECT_LE(worst, 1);
}

// --low and --high set what black and white become, --stretch takes the picture's own range,
// --blur smooths; a new map from a picture takes its ground from the heights.
TEST(Heightmap, OptionsAndTheNewMapsGround) {
    GreyPicture picture;
    picture.width = 64;
    picture.height = 32;
    picture.white = 255;
    picture.pixels.reset(new uint16_t[64 * 32]);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) picture.pixels[size_t(y) * 64 + x] = uint16_t(x < 32 ? 100 : 200);
    HeightmapOptions options;
    options.low = 10;
    options.high = 40;
    std::vector<uint8_t> h = heightsFromPicture(picture, 64, 32, options);
    EXPECT_EQ(10 + (100 * 30 + 127) / 255, h[0]);
    EXPECT_EQ(10 + (200 * 30 + 127) / 255, h[63]);
    options.stretch = true;
    h = heightsFromPicture(picture, 64, 32, options);
    EXPECT_EQ(10, h[0]);
    EXPECT_EQ(40, h[63]);
    options.blur = 4;
    h = heightsFromPicture(picture, 64, 32, options);
    EXPECT_EQ(10, h[0]);
    EXPECT_EQ(40, h[63]);
    EXPECT_EQ(25, h[31] + (h[32] - h[31]) / 2) << "the step is smoothed across the middle";
    EXPECT_LT(10, h[30]);
    EXPECT_GT(40, h[33]);
    EXPECT_EQ("--low 61: must be 0..60", heightmapOptionsProblem({61, 60, false, 0}));
    EXPECT_EQ("--blur 65: must be 0..64", heightmapOptionsProblem({0, 60, false, 65}));

    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        HeightmapOptions plain;
        std::unique_ptr<MapData> fresh = mapFromHeightmap(64, 32, type, picture, plain);
        ASSERT_NE(nullptr, fresh);
        EXPECT_EQ(type, fresh->type);
        const HeightmapGround& ground = heightmapGround(type);
        // 100/255 of 60 is meadow height, 200/255 mountain.
        EXPECT_EQ(ground.meadow, fresh->at(10, 10).rsuTexture);
        EXPECT_EQ(ground.mountain, fresh->at(50, 10).rsuTexture);
        GreyPicture black;
        black.width = black.height = 1;
        black.white = 255;
        black.pixels.reset(new uint16_t[1]{0});
        std::unique_ptr<MapData> sea = mapFromHeightmap(32, 32, type, black, plain);
        ASSERT_NE(nullptr, sea);
        EXPECT_EQ(ground.water, sea->at(5, 5).usdTexture);
    }
}

// Files that are no whole PNG of a size the editor takes are refused with a clear message,
// before the map is touched, by the decoder and by the tool.
TEST(Heightmap, RefusesDamagedAndOversizedPictures) {
    const std::unique_ptr<MapData> map = patternedMap(32, 32);
    std::vector<uint8_t> good;
    const std::vector<uint16_t> pixels = heightmapPixels(*map);
    ASSERT_TRUE(encodeGreyPng16(32, 32, pixels.data(), good));

    auto crc = [](std::vector<uint8_t>& f, size_t chunk) {
        const uint32_t length = uint32_t(f[chunk]) << 24 | uint32_t(f[chunk + 1]) << 16 | uint32_t(f[chunk + 2]) << 8 | f[chunk + 3];
        const uint32_t sum = uint32_t(::crc32(0, f.data() + chunk + 4, length + 4));
        for (int k = 0; k < 4; ++k) f[chunk + 8 + length + k] = uint8_t(sum >> (24 - 8 * k));
    };
    auto withSize = [&](uint32_t width, uint32_t height) {
        std::vector<uint8_t> f = good;
        for (int k = 0; k < 4; ++k) {
            f[16 + k] = uint8_t(width >> (24 - 8 * k));
            f[20 + k] = uint8_t(height >> (24 - 8 * k));
        }
        crc(f, 8);
        return f;
    };
    // The first chunk after IHDR starts at 33; IDAT's data is somewhere past it.
    std::vector<uint8_t> badChecksum = good, badData = good;
    badChecksum[good.size() / 2] ^= 0x5A;
    size_t idat = 33;
    while (std::memcmp(&good[idat + 4], "IDAT", 4) != 0)
        idat += 12 + (size_t(good[idat]) << 24 | size_t(good[idat + 1]) << 16 | size_t(good[idat + 2]) << 8 | good[idat + 3]);
    for (size_t k = idat + 10; k < idat + 40; ++k) badData[k] = 0xFF;
    crc(badData, idat);
    const std::string text = "P2 32 32 255\n";
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        PictureFault fault;
        const char* says;
    };
    const Case cases[] = {
        {"empty", {}, PictureFault::NotPng, "not a PNG file"},
        {"another format", std::vector<uint8_t>(text.begin(), text.end()), PictureFault::NotPng, "not a PNG file"},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8), PictureFault::Truncated, "truncated PNG"},
        {"half the file", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)), PictureFault::Truncated,
         "truncated PNG"},
        {"without its end", std::vector<uint8_t>(good.begin(), good.end() - 12), PictureFault::Truncated, "truncated PNG"},
        {"a wrong checksum", badChecksum, PictureFault::Damaged, "damaged PNG"},
        {"damaged compressed data", badData, PictureFault::Damaged, "damaged PNG"},
        {"zero width", withSize(0, 32), PictureFault::ZeroSize, "zero size"},
        {"zero height", withSize(32, 0), PictureFault::ZeroSize, "zero size"},
        {"wider than 16384", withSize(16385, 1), PictureFault::TooLarge, "a side is larger than 16384"},
        {"taller than 16384", withSize(1, 16385), PictureFault::TooLarge, "a side is larger than 16384"},
        {"as large as the format holds", withSize(0x7FFFFFFF, 0x7FFFFFFF), PictureFault::TooLarge, "larger than 16384"},
    };
    TemporaryWorkingDir dir;
    ASSERT_TRUE(writeMapFile("in.swd", FILE_MAP, map.get()));
    const bool tool = std::system(("test -x " + toolPath()).c_str()) == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GreyPicture picture;
        const PictureDecode decoded = decodeGreyPng(c.file.data(), c.file.size(), picture);
        EXPECT_EQ(int(c.fault), int(decoded.fault)) << decoded.message;
        EXPECT_NE(std::string::npos, decoded.message.find(c.says)) << decoded.message;
        EXPECT_EQ(nullptr, picture.pixels);
        if (!tool) continue;
        {
            std::FILE* f = std::fopen("in.png", "wb");
            ASSERT_NE(nullptr, f);
            if (!c.file.empty()) std::fwrite(c.file.data(), 1, c.file.size(), f);
            std::fclose(f);
        }
        std::remove("out.swd");
        const ToolRun run = runToolCapturing({"heightmap", "import", "in.swd", "in.png", "out.swd"});
        EXPECT_EQ(1, run.status);
        EXPECT_EQ(0u, run.errors.find("tervala-tool heightmap: could not read in.png: ")) << run.errors;
        EXPECT_NE(std::string::npos, run.errors.find(c.says)) << run.errors;
        EXPECT_TRUE(readBytes("out.swd").empty());
    }
    GreyPicture picture;
    EXPECT_TRUE(decodeGreyPng(good.data(), good.size(), picture).ok()) << "the damaged files come from a good one";
}

// The tool's export and import: the same heights back, the rest of the map kept, and a new map.
TEST(HeightmapTool, ExportsImportsAndMakesNewMaps) {
    if (std::system(("test -x " + toolPath()).c_str()) != 0) GTEST_SKIP() << "no " << toolPath();
    TemporaryWorkingDir dir;
    const std::unique_ptr<MapData> map = patternedMap(48, 40);
    ASSERT_TRUE(writeMapFile("in.swd", FILE_MAP, map.get()));
    std::unique_ptr<MapData> flat = patternedMap(48, 40);
    for (MapVertex& v : flat->vertices) v.h = 10;
    ASSERT_TRUE(writeMapFile("flat.swd", FILE_MAP, flat.get()));
    ASSERT_EQ(0, runTool("heightmap export in.swd heights.png"));
    ASSERT_EQ(0, runTool("heightmap import flat.swd heights.png out.swd"));
    installMapFileReader();
    std::unique_ptr<MapData> out(reinterpret_cast<MapData*>(loadGameFile("out.swd", FILE_MAP, false)));
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(heightsOf(*map), heightsOf(*out));
    EXPECT_EQ(bytesBesideHeights(*flat), bytesBesideHeights(*out)) << "only the heights change";

    ASSERT_EQ(0, runTool("heightmap import --new 64 32 2 --low 5 --high 30 heights.png new.swd"));
    std::unique_ptr<MapData> fresh(reinterpret_cast<MapData*>(loadGameFile("new.swd", FILE_MAP, false)));
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(64, fresh->width);
    EXPECT_EQ(32, fresh->height);
    EXPECT_EQ(2, fresh->type);
    for (const MapVertex& v : fresh->vertices) {
        ASSERT_LE(5, v.h);
        ASSERT_GE(30, v.h);
    }
    const struct {
        const char* arguments;
        int status;
    } refusals[] = {
        {"heightmap import --low 61 flat.swd heights.png out2.swd", 2},
        {"heightmap import --new 64 33 0 heights.png out2.swd", 2},
        {"heightmap import --new 64 32 3 heights.png out2.swd", 2},
        {"heightmap import flat.swd heights.png", 2},
        {"heightmap import flat.swd missing.png out2.swd", 1},
        {"heightmap export missing.swd out2.png", 1},
        {"heightmap turn flat.swd", 2},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(r.status, runTool(r.arguments)) << r.arguments;
        EXPECT_TRUE(readBytes("out2.swd").empty() && readBytes("out2.png").empty()) << r.arguments;
    }
}
