// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG files `tervala-tool` writes, read back by libpng and by the tests' own decoder (which
// checks the stream's checksum), every chunk's CRC checked: exactly the surface's pixels,
// whatever the split of the rows into deflate slices and bands; and the conversion of surface
// rows to RGB, against SDL_GetRGB.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "formats/GameFormats.h"
#include "map/MapFile.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "support/PngFiles.h"
#include "support/ReadOnlyFileSystem.h"
#include "support/SurfacePixels.h"
#include "tool/PngWriter.h"
#include "tool/RgbConverter.h"

namespace {

// A surface of random pixels; at 8 bits with a random palette.
SurfacePtr randomSurface(int w, int h, int depth, uint32_t seed, uint32_t rmask = 0, uint32_t gmask = 0,
                         uint32_t bmask = 0) {
    SurfacePtr s(SDL_CreateRGBSurface(0, w, h, depth, rmask, gmask, bmask, 0));
    if (!s) return s;
    std::mt19937 random(seed);
    if (depth == 8) {
        SDL_Color colours[256];
        for (SDL_Color& c : colours) c = {Uint8(random()), Uint8(random()), Uint8(random()), 0};
        SDL_SetPalette(s.get(), SDL_LOGPAL, colours, 0, 256);
    }
    SDL_LockSurface(s.get());
    for (int y = 0; y < h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < w * s->format->BytesPerPixel; ++x) row[x] = uint8_t(random());
    }
    SDL_UnlockSurface(s.get());
    return s;
}

// The surface's pixels as RGB bytes, pixel by pixel through SDL_GetRGB.
std::vector<uint8_t> referenceRgb(SDL_Surface* s, int x0, int y0, int w, int h) {
    std::vector<uint8_t> rgb;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t c = rgbPixel(s, x, y);
            rgb.insert(rgb.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
    return rgb;
}

// The converter's rows, written `gap` bytes apart from one another into a buffer of
// GUARD bytes, packed; `gapsKept` tells whether every byte between and after them stayed.
constexpr uint8_t GUARD = 0xA5;
std::vector<uint8_t> converted(SDL_Surface* s, int x, int y, int w, int h, size_t gap = 0, bool* gapsKept = nullptr) {
    const size_t rowBytes = size_t(w) * 3, pitch = rowBytes + gap;
    std::vector<uint8_t> buffer(pitch * h + gap, GUARD);
    SDL_LockSurface(s);
    RgbConverter(*s->format).convert(*s, x, y, w, h, buffer.data(), pitch);
    SDL_UnlockSurface(s);
    std::vector<uint8_t> rgb;
    bool kept = true;
    for (int row = 0; row < h; ++row) {
        const uint8_t* start = buffer.data() + row * pitch;
        rgb.insert(rgb.end(), start, start + rowBytes);
        kept = kept && std::all_of(start + rowBytes, start + pitch + (row == h - 1 ? gap : 0),
                                   [](uint8_t b) { return b == GUARD; });
    }
    if (gapsKept) *gapsKept = kept;
    return rgb;
}

// What libpng decodes the file to, as 8-bit RGB or RGBA; empty when it refuses it.
std::vector<uint8_t> decodedByLibpng(const std::string& path, bool alpha, int& w, int& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    w = int(image.width), h = int(image.height);
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) || image.warning_or_error) {
        png_image_free(&image);
        return {};
    }
    return pixels;
}

uint32_t bigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// What is wrong with the file's chunks: a checksum that does not match, a chunk cut short, or
// an end other than one IEND chunk closing the file; empty when nothing is.
std::string chunkFault(const std::string& path) {
    const std::vector<uint8_t> file = readBytes(path);
    size_t pos = 8;
    std::string last;
    while (pos < file.size()) {
        if (file.size() - pos < 12) return "a chunk cut short at byte " + std::to_string(pos);
        const uint32_t length = bigEndian(&file[pos]);
        if (length > file.size() - pos - 12) return "chunk at byte " + std::to_string(pos) + " runs past the end";
        last.assign(reinterpret_cast<const char*>(&file[pos + 4]), 4);
        const uint32_t crc = uint32_t(crc32(0, &file[pos + 4], uInt(length + 4)));
        if (crc != bigEndian(&file[pos + 8 + length])) return last + " chunk at byte " + std::to_string(pos) + ": bad CRC";
        pos += 12 + length;
        if (last == "IEND") break;
    }
    if (last != "IEND") return "no IEND at the end";
    if (pos != file.size()) return "bytes after IEND";
    return "";
}

std::string firstDifference(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& got, int w, int channels) {
    if (expected.size() != got.size())
        return "size " + std::to_string(got.size()) + ", expected " + std::to_string(expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
        if (expected[k] != got[k]) {
            const size_t pixel = k / channels;
            return "pixel (" + std::to_string(pixel % w) + ", " + std::to_string(pixel / w) + ") channel " +
                   std::to_string(k % channels) + ": " + std::to_string(got[k]) + ", expected " +
                   std::to_string(expected[k]);
        }
    return "";
}

// Writes `rgb` (rows of w × channels bytes) in calls of `rowsPerCall` rows.
bool writeImage(const std::string& path, const std::vector<uint8_t>& pixels, int w, int h, bool alpha,
                PngWriter::Options options, int rowsPerCall) {
    PngWriter png(path, w, h, alpha, options);
    const size_t stride = size_t(w) * (alpha ? 4 : 3);
    for (int y = 0; y < h; y += rowsPerCall)
        if (!png.writeRows(pixels.data() + y * stride, std::min(rowsPerCall, h - y), stride)) return false;
    return png.finish();
}

}  // namespace

TEST(PngWriter, FilesDecodeToTheSurfacesPixels) {
    const struct {
        const char* name;
        int w, h, depth, threads, sliceRows, rowsPerCall;
    } cases[] = {
        {"one pixel, 32-bit", 1, 1, 32, 0, 0, 1},
        {"one pixel, 8-bit", 1, 1, 8, 0, 0, 1},
        {"bands and slices cut short, 32-bit", 37, 23, 32, 3, 4, 5},
        {"bands and slices cut short, 8-bit", 37, 23, 8, 3, 4, 5},
        {"more slices in a band than rows", 5, 3, 32, 8, 1, 3},
        {"more threads than the image's slices", 9, 3, 8, 16, 2, 1},
        {"one row per slice over several bands", 3, 17, 32, 2, 1, 17},
        {"automatic slices and threads", 301, 203, 32, 0, 0, 64},
        {"wide rows, several per slice", 5000, 40, 8, 4, 7, 40},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr surface = randomSurface(c.w, c.h, c.depth, uint32_t(c.w * 131 + c.h));
        ASSERT_TRUE(surface);
        const std::vector<uint8_t> expected = referenceRgb(surface.get(), 0, 0, c.w, c.h);
        const std::string path = dir / "picture.png";
        ASSERT_TRUE(writeImage(path, converted(surface.get(), 0, 0, c.w, c.h), c.w, c.h, false,
                               {c.threads, c.sliceRows}, c.rowsPerCall));

        int w = 0, h = 0;
        const std::vector<uint8_t> decoded = decodedByLibpng(path, false, w, h);
        ASSERT_FALSE(decoded.empty()) << "libpng refused the file";
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(firstDifference(expected, decoded, c.w, 3), "");
        EXPECT_EQ(chunkFault(path), "");
        SurfacePtr again = readPng(path);
        ASSERT_TRUE(again) << "the tests' decoder refused the file";
        EXPECT_EQ(firstDifference(expected, referenceRgb(again.get(), 0, 0, c.w, c.h), c.w, 3), "");
    }
}

TEST(PngWriter, RgbaRowsAndTheBytesDoNotDependOnTheThreads) {
    const int w = 29, h = 31;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    std::mt19937 random(7);
    for (uint8_t& b : rgba) b = uint8_t(random());
    TempFolder dir;
    std::vector<std::vector<uint8_t>> files;
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        const std::string path = dir / "rgba.png";
        ASSERT_TRUE(writeImage(path, rgba, w, h, true, {threads, 3}, 4));
        int dw = 0, dh = 0;
        EXPECT_EQ(firstDifference(rgba, decodedByLibpng(path, true, dw, dh), w, 4), "");
        files.push_back(readBytes(path));
    }
    EXPECT_EQ(files[0], files[1]);
    EXPECT_EQ(files[0], files[2]);
}

TEST(PngWriter, RefusesWhatIsNotAWholeImage) {
    TempFolder dir;
    const std::vector<uint8_t> row(10 * 3, 0x55);
    {
        PngWriter png(dir / "missing/a.png", 10, 2, false);
        EXPECT_FALSE(png.ok());
        EXPECT_FALSE(png.writeRow(row.data()));
        EXPECT_FALSE(png.finish());
    }
    for (int w : {0, -1}) {
        PngWriter png(dir / "empty.png", w, 2, false);
        EXPECT_FALSE(png.ok()) << w;
    }
    {
        PngWriter png(dir / "short.png", 10, 2, false);
        EXPECT_TRUE(png.writeRow(row.data()));
        EXPECT_FALSE(png.finish()) << "a row missing";
    }
    {
        PngWriter png(dir / "long.png", 10, 2, false);
        EXPECT_FALSE(png.writeRows(row.data(), 3, 0)) << "a row too many";
        EXPECT_FALSE(png.finish());
    }
}

// The disk full at any byte of the file, with all the rows handed over in one call across
// several bands: the writer stops at the band it could not write, the old picture stays byte
// for byte with its mode, a new one never appears, and no temporary file is left. Once there
// is room again the picture is written, a new file with the mode a new file gets.
TEST(PngWriter, AFailedWriteLeavesTheOldPictureAndNothingElse) {
    const int w = 37, h = 41;
    const PngWriter::Options options = {2, 3};  // bands of 6 rows, 7 of them
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    std::mt19937 random(11);
    for (uint8_t& b : rgb) b = uint8_t(random());
    TempFolder dir;
    const std::string path = dir / "picture.png";
    ASSERT_TRUE(writeImage(path, rgb, w, h, false, options, h));
    const std::vector<uint8_t> picture = readBytes(path);
    std::remove(path.c_str());
    const long size = long(picture.size());
    const std::vector<uint8_t> old = {'o', 'l', 'd'};

    const struct {
        const char* where;
        long limit;
    } cases[] = {
        {"nothing written", 0},
        {"in the signature", 5},
        {"in the image header", 20},
        {"in the first band", 60},
        {"in a later band", size / 2},
        {"in the end chunk", size - 5},
    };
    for (bool hadOld : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.where) + (hadOld ? ", over an old picture" : ", a new picture"));
            if (hadOld) {
                ASSERT_TRUE(formats::writeFile(path, old));
                ASSERT_EQ(0, chmod(path.c_str(), 0640));
            }
            setWriteLimitForTest(c.limit);
            bool finished = true;
            {
                PngWriter png(path, w, h, false, options);
                png.writeRows(rgb.data(), h, size_t(w) * 3);
                finished = png.finish();
            }
            setWriteLimitForTest(-1);
            EXPECT_FALSE(finished) << "a failed write reported as success";
            const std::vector<std::string> expected = hadOld ? std::vector<std::string>{"picture.png"}
                                                             : std::vector<std::string>{};
            EXPECT_EQ(expected, dir.entries());
            if (hadOld) {
                EXPECT_TRUE(readBytes(path) == old) << "the old picture changed";
                struct stat st;
                EXPECT_TRUE(stat(path.c_str(), &st) == 0 && (st.st_mode & 07777) == 0640);
            }
            std::remove(path.c_str());
        }
    }

    ASSERT_TRUE(writeImage(path, rgb, w, h, false, options, h));
    EXPECT_TRUE(readBytes(path) == picture);
    const mode_t mask = umask(0);
    umask(mask);
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(0666u & ~mask, st.st_mode & 07777u);
}

// What `render` says of a picture on a read-only file system, whether the target's check or
// the temporary file's creation finds it: the reason is the file system, not a permission.
TEST(PngWriter, NamesAReadOnlyFileSystem) {
    TempFolder dir;
    for (bool atCreation : {false, true}) {
        SCOPED_TRACE(atCreation ? "creating the temporary file" : "asking whether the folder may be written");
        setFileSystemCallsForTest(atCreation ? nullptr : readonlyfs::accessRefused());
        setFileWriteCallsForTest(atCreation ? readonlyfs::creationRefused() : nullptr);
        {
            PngWriter png(dir / "picture.png", 4, 4, false);
            EXPECT_FALSE(png.ok());
            EXPECT_EQ(WriteError::ReadOnlyFileSystem, png.refusal()) << writeErrorText(png.refusal());
        }
        setFileSystemCallsForTest(nullptr);
        setFileWriteCallsForTest(nullptr);
        EXPECT_TRUE(dir.entries().empty());
    }
}

TEST(RgbConverter, GivesWhatSdlGetRgbGivesInEveryFormat) {
    const struct {
        const char* name;
        int depth;
        uint32_t r, g, b;
    } formats[] = {
        {"8-bit palette", 8, 0, 0, 0},
        {"16-bit 565", 16, 0xF800, 0x07E0, 0x001F},
        {"15-bit 555", 16, 0x7C00, 0x03E0, 0x001F},
        {"24-bit", 24, 0xFF0000, 0x00FF00, 0x0000FF},
        {"24-bit BGR", 24, 0x0000FF, 0x00FF00, 0xFF0000},
        {"32-bit XRGB", 32, 0xFF0000, 0x00FF00, 0x0000FF},
        {"32-bit ABGR", 32, 0x000000FF, 0x0000FF00, 0x00FF0000},
        {"32-bit RGBA", 32, 0xFF000000, 0x00FF0000, 0x0000FF00},
        {"32-bit with 4-bit channels", 32, 0x0F00, 0x00F0, 0x000F},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        SurfacePtr s = randomSurface(23, 9, f.depth, 3, f.r, f.g, f.b);
        ASSERT_TRUE(s);
        // A rectangle inside the surface, away from its first row and column, into rows with
        // room between them that must stay untouched.
        bool gapsKept = false;
        EXPECT_EQ(firstDifference(referenceRgb(s.get(), 3, 2, 17, 6), converted(s.get(), 3, 2, 17, 6, 5, &gapsKept), 17, 3),
                  "");
        EXPECT_TRUE(gapsKept) << "bytes written past a row";
    }
}
