// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PNG pictures as grey values, through libpng: any PNG it reads (grey, palette, RGB, 1 to 16
// bits, with alpha, interlaced) decoded into one grey value per pixel, and 16-bit grey PNGs
// written. The heightmaps (editor/Heightmap.cpp) are their one user.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The largest side a picture may have: 16384 x 16384 grey values take 512 MiB.
constexpr uint32_t GREY_PICTURE_MAX_SIDE = 16384;

struct GreyPicture {
    uint32_t width = 0, height = 0;
    // What full white is at the picture's depth: 255 for 1 to 8 bits (the smaller depths are
    // scaled up to 8), 65535 for 16. Black is 0.
    uint16_t white = 0;
    std::unique_ptr<uint16_t[]> pixels;  // row by row from the top, width x height

    uint16_t at(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
};

enum class PictureFault { None, Unreadable, NotPng, Truncated, Damaged, ZeroSize, TooLarge, OutOfMemory };

struct PictureDecode {
    PictureFault fault = PictureFault::None;
    std::string message;  // for the log and the tools: "not a PNG file", "damaged PNG: ..."
    bool ok() const { return fault == PictureFault::None; }
};

// Decodes the PNG file `data` into `out`; on any fault `out` is left empty. Colour is taken as
// its luminance with the Rec. 709 weights (0.2126, 0.7152, 0.0722, in 1/65536, rounded), so a
// grey pixel keeps its value; alpha is dropped. A side larger than `maxSide` or a picture of
// zero size is refused before anything is decoded, and a file that ends early or whose chunks,
// checksums or compressed data are damaged fails as libpng finds it.
PictureDecode decodeGreyPng(const uint8_t* data, size_t size, GreyPicture& out,
                            uint32_t maxSide = GREY_PICTURE_MAX_SIDE);

// The same for the regular file at `path`, read whole within LOAD_BUDGET_BYTES; Unreadable
// when it cannot be read (the message then is the loader's reason, "No such file or directory").
PictureDecode readGreyPngFile(const char* path, GreyPicture& out, uint32_t maxSide = GREY_PICTURE_MAX_SIDE);

// The PNG file of a 16-bit grey picture of width x height `pixels`; false without memory.
bool encodeGreyPng16(uint32_t width, uint32_t height, const uint16_t* pixels, std::vector<uint8_t>& out);
