// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/GreyPng.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "data/GameFile.h"
#include "data/GameFileReaders.h"

namespace {

// Rec. 709 luminance weights in 1/65536, summing to 65536 so that R = G = B gives that value.
constexpr uint32_t LUMA_RED = 13933, LUMA_GREEN = 46871, LUMA_BLUE = 4732;
static_assert(LUMA_RED + LUMA_GREEN + LUMA_BLUE == 65536, "a grey pixel keeps its value");

constexpr size_t SIGNATURE_BYTES = 8;

// Everything libpng's callbacks and its jump out of an error share with the decoding: plain
// data only, since a longjmp must not pass over a destructor. The buffers are new[]-allocated
// here and owned by decodeGreyPng, which frees or keeps them after the jump as after a return.
struct Decoding {
    const uint8_t* data;
    size_t size, at;
    bool endedEarly;
    char libpngMessage[192];
    PictureFault fault;  // our own finding, where libpng found nothing
    uint32_t width, height;
    uint16_t white;
    uint16_t* pixels;
    uint8_t* row;
};

void readFromMemory(png_structp png, png_bytep out, size_t count) {
    Decoding& d = *static_cast<Decoding*>(png_get_io_ptr(png));
    if (count > d.size - d.at) {
        d.endedEarly = true;
        png_error(png, "the file ends early");
    }
    std::memcpy(out, d.data + d.at, count);
    d.at += count;
}

void keepError(png_structp png, png_const_charp message) {
    auto* text = static_cast<char*>(png_get_error_ptr(png));
    std::snprintf(text, sizeof Decoding::libpngMessage, "%s", message ? message : "");
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// One decoded row of `count` pixels of 1 (grey) or 3 (RGB) channels into every `step`-th value.
template <typename Sample>
void greyRow(const Sample* in, uint32_t count, int channels, uint16_t* out, uint32_t step) {
    if (channels == 1) {
        for (uint32_t k = 0; k < count; ++k, out += step) *out = in[k];
        return;
    }
    for (uint32_t k = 0; k < count; ++k, in += 3, out += step)
        *out = uint16_t((in[0] * LUMA_RED + in[1] * LUMA_GREEN + in[2] * LUMA_BLUE + 32768u) >> 16);
}

// Interlaced pictures come as the seven passes' reduced pictures, each pixel of which is put
// straight in its place: no full picture at libpng's depth and channels is ever held.
bool decodeRows(png_structp png, png_infop info, Decoding& d) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &d, readFromMemory);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    d.width = width;
    d.height = height;
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    png_set_strip_alpha(png);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (depth == 16) png_set_swap(png);
#endif
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info), sampleDepth = png_get_bit_depth(png, info);
    if ((channels != 1 && channels != 3) || (sampleDepth != 8 && sampleDepth != 16)) {
        d.fault = PictureFault::Damaged;
        return false;
    }
    d.white = sampleDepth == 16 ? 65535 : 255;
    d.row = new (std::nothrow) uint8_t[png_get_rowbytes(png, info)];
    d.pixels = new (std::nothrow) uint16_t[size_t(width) * height];
    if (!d.row || !d.pixels) {
        d.fault = PictureFault::OutOfMemory;
        return false;
    }
    const bool adam7 = interlace == PNG_INTERLACE_ADAM7;
    for (int pass = 0; pass < (adam7 ? 7 : 1); ++pass) {
        const uint32_t columns = adam7 ? PNG_PASS_COLS(width, pass) : width;
        const uint32_t rows = adam7 ? PNG_PASS_ROWS(height, pass) : height;
        // libpng skips the passes an image too small has no pixels in.
        if (columns == 0 || rows == 0) continue;
        const uint32_t first = adam7 ? PNG_PASS_START_COL(pass) : 0;
        const uint32_t step = adam7 ? 1u << PNG_PASS_COL_SHIFT(pass) : 1;
        for (uint32_t y = 0; y < rows; ++y) {
            png_read_row(png, d.row, nullptr);
            const uint32_t row = adam7 ? PNG_ROW_FROM_PASS_ROW(y, pass) : y;
            uint16_t* out = d.pixels + size_t(row) * width + first;
            if (sampleDepth == 16)
                greyRow(reinterpret_cast<const uint16_t*>(d.row), columns, channels, out, step);
            else
                greyRow(d.row, columns, channels, out, step);
        }
    }
    png_read_end(png, nullptr);  // the chunks after the pixels, up to IEND, checked too
    return true;
}

PictureDecode refused(PictureFault fault, std::string message) { return PictureDecode{fault, std::move(message)}; }

// Grows the PNG file being written, without exceptions inside libpng's frames.
struct Encoding {
    uint8_t* data;
    size_t size, capacity;
};

void writeToMemory(png_structp png, png_bytep in, size_t count) {
    Encoding& e = *static_cast<Encoding*>(png_get_io_ptr(png));
    if (count > e.capacity - e.size) {
        size_t capacity = e.capacity ? e.capacity : 65536;
        while (capacity - e.size < count) capacity *= 2;
        void* grown = std::realloc(e.data, capacity);
        if (!grown) png_error(png, "out of memory");
        e.data = static_cast<uint8_t*>(grown);
        e.capacity = capacity;
    }
    std::memcpy(e.data + e.size, in, count);
    e.size += count;
}

void flushNothing(png_structp) {}

bool encodeRows(png_structp png, png_infop info, Encoding& e, uint32_t width, uint32_t height, const uint16_t* pixels) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &e, writeToMemory, flushNothing);
    png_set_IHDR(png, info, width, height, 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    png_set_swap(png);  // PNG's samples are big-endian
#endif
    // libpng copies each row before it swaps its bytes.
    for (uint32_t y = 0; y < height; ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(pixels + size_t(y) * width));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

PictureDecode decodeGreyPng(const uint8_t* data, size_t size, GreyPicture& out, uint32_t maxSide) {
    out = GreyPicture();
    const size_t signature = size < SIGNATURE_BYTES ? size : SIGNATURE_BYTES;
    if (size == 0 || png_sig_cmp(data, 0, signature) != 0) return refused(PictureFault::NotPng, "not a PNG file");
    // The size from the header, which libpng requires to come first, before anything is allocated.
    constexpr size_t IHDR_END = SIGNATURE_BYTES + 16;
    if (size < IHDR_END) return refused(PictureFault::Truncated, "truncated PNG: the file ends early");
    if (std::memcmp(data + SIGNATURE_BYTES + 4, "IHDR", 4) == 0) {
        const uint32_t width = bigEndian32(data + SIGNATURE_BYTES + 8), height = bigEndian32(data + SIGNATURE_BYTES + 12);
        const std::string pixels = std::to_string(width) + " x " + std::to_string(height) + " pixels";
        if (width == 0 || height == 0) return refused(PictureFault::ZeroSize, "a picture of zero size (" + pixels + ")");
        if (width > maxSide || height > maxSide)
            return refused(PictureFault::TooLarge,
                           "a picture of " + pixels + ": a side is larger than " + std::to_string(maxSide));
    }

    Decoding d{};
    d.data = data;
    d.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, d.libpngMessage, keepError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return refused(PictureFault::OutOfMemory, "out of memory");
    }
    // Large pictures are what they are; the side limit above is the one that counts.
    png_set_user_limits(png, maxSide, maxSide);
    const bool decoded = decodeRows(png, info, d);
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] d.row;
    if (!decoded) {
        delete[] d.pixels;
        if (d.endedEarly) return refused(PictureFault::Truncated, "truncated PNG: the file ends early");
        if (d.fault == PictureFault::OutOfMemory) return refused(d.fault, "out of memory");
        return refused(PictureFault::Damaged, std::string("damaged PNG: ") + (d.libpngMessage[0] ? d.libpngMessage : "not readable"));
    }
    out.width = d.width;
    out.height = d.height;
    out.white = d.white;
    out.pixels.reset(d.pixels);
    return PictureDecode{};
}

PictureDecode readGreyPngFile(const char* path, GreyPicture& out, uint32_t maxSide) {
    out = GreyPicture();
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) {
        const std::string& why = lastLoadError().message;
        return refused(PictureFault::Unreadable, why.empty() ? "not readable" : why);
    }
    return decodeGreyPng(bytes.data(), bytes.size(), out, maxSide);
}

bool encodeGreyPng16(uint32_t width, uint32_t height, const uint16_t* pixels, std::vector<uint8_t>& out) {
    out.clear();
    char message[sizeof Decoding::libpngMessage];
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, message, keepError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    Encoding e{};
    bool encoded = encodeRows(png, info, e, width, height, pixels);
    png_destroy_write_struct(&png, &info);
    if (encoded) {
        try {
            out.assign(e.data, e.data + e.size);
        } catch (const std::bad_alloc&) {
            encoded = false;
        }
    }
    std::free(e.data);
    return encoded;
}
