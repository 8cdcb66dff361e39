// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PngFiles.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/SurfacePixels.h"

namespace {

// Writes surfaces as PNG files and reads them back, with zlib doing the compression. The writer
// filters each row against its neighbours, packs all rows into one stream and wraps it in
// checksummed chunks. The reader walks the chunks, unpacks the joined stream and undoes the
// filters row by row. Both directions share the Paeth predictor, which must give the same answer
// on each side for the bytes to come back unchanged.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    // Ties go to a, then b, then c, the order PNG fixes. For a = 10, b = 20, c = 15, p is 15 and
    // the distances are 5, 5 and 0, so c is chosen.
    return (pa <= pb && pa <= pc) ? a : pb <= pc ? b : c;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void putChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
    putBigEndian(file, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    file.insert(file.end(), body.begin(), body.end());
    // The checksum covers the type and the data but not the length, which is why body is put
    // together apart from the file.
    putBigEndian(file, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

}  // namespace

bool writePng(SDL_Surface* surface, const std::string& path) {
    const int w = surface->w, h = surface->h;
    const size_t stride = size_t(w) * 3;
    std::vector<uint8_t> raw, previous(stride, 0), row(stride);
    raw.reserve(size_t(h) * (stride + 1));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // rgbPixel converts from the surface's own format, so surfaces of any depth end up as
            // three bytes a pixel.
            const uint32_t c = rgbPixel(surface, x, y);
            row[3 * x] = uint8_t(c >> 16), row[3 * x + 1] = uint8_t(c >> 8), row[3 * x + 2] = uint8_t(c);
        }
        raw.push_back(4);  // Paeth: terrain pictures shrink to a third
        for (size_t x = 0; x < stride; ++x) {
            // The left neighbour is the same colour channel one pixel back, hence three bytes; off
            // the left edge it counts as 0.
            const int a = x >= 3 ? row[x - 3] : 0, c = x >= 3 ? previous[x - 3] : 0;
            // The difference wraps modulo 256: 10 predicted as 20 is stored as 246, and the
            // reader's 246 + 20 = 266 wraps back to 10.
            raw.push_back(uint8_t(row[x] - paeth(a, previous[x], c)));
        }
        // Prediction works on unfiltered bytes, so the plain row is kept for the next one; the
        // swapped-in buffer is overwritten in full.
        previous.swap(row);
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBigEndian(header, uint32_t(w));
    putBigEndian(header, uint32_t(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // The file is closed even after a short write, and a failing close counts too, since buffered
    // bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

namespace {

uint32_t getBigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

SurfacePtr readPng(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    std::vector<uint8_t> file;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) file.insert(file.end(), buffer, buffer + n);
    std::fclose(f);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) return nullptr;

    uint32_t w = 0, h = 0;
    int channels = 0;
    std::vector<uint8_t> packed;
    // Twelve bytes are the least a chunk takes: length, type and checksum, with no data.
    for (size_t pos = 8; pos + 12 <= file.size();) {
        const uint32_t length = getBigEndian(&file[pos]);
        // Subtracting from the file size, which the loop condition keeps from going below zero,
        // avoids a sum that a huge length could overflow.
        if (length > file.size() - pos - 12) return nullptr;
        const std::string type(reinterpret_cast<const char*>(&file[pos + 4]), 4);
        const uint8_t* data = &file[pos + 8];
        if (type == "IHDR") {
            if (length < 13) return nullptr;
            w = getBigEndian(data), h = getBigEndian(data + 4);
            // Byte 8 is the bit depth, byte 9 the colour type (2 is RGB, 6 is RGBA) and byte 12
            // the interlace method.
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0) return nullptr;
            channels = data[9] == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            // The compressed stream may be split over several IDAT chunks at any byte, so it is
            // joined before unpacking.
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            break;
        }
        pos += 12 + length;
    }
    // No channels means no IHDR was met. At the size limit the RGBA rows take about 1 GiB, which
    // still fits a 32-bit uLongf.
    if (channels == 0 || w == 0 || h == 0 || w > 16384 || h > 16384) return nullptr;
    const size_t stride = size_t(w) * channels;
    std::vector<uint8_t> raw((stride + 1) * h);
    uLongf rawSize = uLongf(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), uLong(packed.size())) != Z_OK || rawSize != raw.size())
        return nullptr;

    SurfacePtr out(SDL_CreateRGBSurface(0, int(w), int(h), 32, 0, 0, 0, 0));
    if (!out) return nullptr;
    // The row above the first counts as all zeros, as in the writer.
    std::vector<uint8_t> previous(stride, 0), row(stride);
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* in = &raw[y * (stride + 1) + 1];
        for (size_t x = 0; x < stride; ++x) {
            const int a = x >= size_t(channels) ? row[x - channels] : 0, b = previous[x],
                      c = x >= size_t(channels) ? previous[x - channels] : 0;
            int predicted = 0;
            switch (filter) {
            case 0: predicted = 0; break;
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            // The sum is taken as int and does not wrap: 200 and 100 give 150.
            case 3: predicted = (a + b) / 2; break;
            case 4: predicted = paeth(a, b, c); break;
            default: return nullptr;
            }
            row[x] = uint8_t(in[x] + predicted);
        }
        Uint32* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = &row[x * channels];
            // A fourth channel is used for unfiltering but its alpha is dropped here.
            dst[x] = SDL_MapRGB(out->format, p[0], p[1], p[2]);
        }
        previous.swap(row);
    }
    return out;
}

bool saveScreenshotIfAsked(SDL_Surface* surface, const std::string& name) {
    const char* dir = std::getenv("TERVALA_SCREENSHOT_DIR");
    return !dir || writePng(surface, std::string(dir) + "/" + name + ".png");
}
