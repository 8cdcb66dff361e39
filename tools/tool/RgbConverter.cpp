// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/RgbConverter.h"

#include <cstring>

namespace {

// A channel wider than this keeps no table; SDL's own formats have at most 8 bits.
constexpr uint32_t MAX_TABLE = 1u << 16;

// Gives the pixel as a number in the host's byte order, which the masks and shifts apply to. The
// copies through memcpy allow any alignment. Three-byte pixels have no integer type, so they are
// put together by hand: 11 22 33 (hex) becomes 0x332211 on a little-endian host.
template <int BYTES>
uint32_t pixelAt(const uint8_t* p) {
    if constexpr (BYTES == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else if constexpr (BYTES == 3) {
        return SDL_BYTEORDER == SDL_LIL_ENDIAN ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                                               : uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
    } else {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

// Stores the w colours `rgbAt(k)` gives, red in the low byte, as RGB bytes: one four-byte
// store per pixel, each overwriting the spare byte of the one before, and the last pixel
// byte by byte so that nothing lands past the row.
template <typename RgbAt>
void storeRgb(int w, uint8_t* out, RgbAt rgbAt) {
    // The last pixel is stored unconditionally below, so an empty row has to leave here.
    if (w <= 0) return;
    for (int k = 0; k < w - 1; ++k, out += 3) {
        const uint32_t rgb = rgbAt(k);
        uint8_t bytes[4] = {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 0};
        // With w = 3 these stores cover bytes 0 to 3 and 3 to 6, and the final pixel bytes 6 to 8:
        // nine bytes in all.
        std::memcpy(out, bytes, 4);
    }
    const uint32_t rgb = rgbAt(w - 1);
    out[0] = uint8_t(rgb), out[1] = uint8_t(rgb >> 8), out[2] = uint8_t(rgb >> 16);
}

}  // namespace

// Takes all it needs out of `format` and keeps no reference to it. SDL is called once per table
// entry here, and not at all in convert().
RgbConverter::RgbConverter(const SDL_PixelFormat& format) : bytesPerPixel_(format.BytesPerPixel) {
    SDL_PixelFormat& sdlFormat = const_cast<SDL_PixelFormat&>(format);  // SDL 1.2 takes it non-const
    if (format.palette) {
        paletted_ = true;
        // All 256 entries are filled, so a pixel byte can index the table without a check.
        for (int i = 0; i < 256; ++i) {
            // Indices past the palette's colours have none; SDL would read past its table.
            Uint8 r = 0, g = 0, b = 0;
            if (i < format.palette->ncolors) SDL_GetRGB(Uint32(i), &sdlFormat, &r, &g, &b);
            palette_[i] = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
        }
        return;
    }
    const uint32_t masks[3] = {format.Rmask, format.Gmask, format.Bmask};
    const int shifts[3] = {format.Rshift, format.Gshift, format.Bshift};
    byteChannels_ = bytesPerPixel_ == 4;
    for (int c = 0; c < 3; ++c) {
        Channel& channel = channels_[c];
        channel.shift = shifts[c];
        // For a 16-bit format with red mask 0xF800 and shift 11 this gives 0x1F, so the table has
        // 32 entries.
        channel.mask = masks[c] >> shifts[c];
        if (channel.mask >= MAX_TABLE) channel.mask = MAX_TABLE - 1;
        channel.widened.resize(size_t(channel.mask) + 1);
        bool identity = channel.mask == 0xFF;
        for (uint32_t v = 0; v <= channel.mask; ++v) {
            Uint8 rgb[3];
            // Only this channel's bits are set in the pixel, so only rgb[c] is of use.
            SDL_GetRGB(v << channel.shift, &sdlFormat, &rgb[0], &rgb[1], &rgb[2]);
            channel.widened[v] = rgb[c];
            identity = identity && rgb[c] == v;
        }
        // One channel that isn't a plain byte is enough to send all three through the tables.
        byteChannels_ = byteChannels_ && identity;
    }
}

void RgbConverter::convert(const SDL_Surface& surface, int x, int y, int w, int h, uint8_t* out,
                           size_t outPitch) const {
    if (paletted_) {
        for (int row = 0; row < h; ++row, out += outPitch) {
            // Rows are found by the surface's pitch, as SDL may pad them. A palette index is one
            // byte, so x is added unscaled.
            const uint8_t* src = static_cast<const uint8_t*>(surface.pixels) + size_t(y + row) * surface.pitch + x;
            storeRgb(w, out, [&](int k) { return palette_[src[k]]; });
        }
        return;
    }
    switch (bytesPerPixel_) {
    case 2: convertMasked<2>(surface, x, y, w, h, out, outPitch); break;
    case 3: convertMasked<3>(surface, x, y, w, h, out, outPitch); break;
    case 4: convertMasked<4>(surface, x, y, w, h, out, outPitch); break;
    // Other pixel sizes write nothing and leave `out` as it was.
    default: break;
    }
}

template <int BYTES>
void RgbConverter::convertMasked(const SDL_Surface& surface, int x, int y, int w, int h, uint8_t* out,
                                 size_t outPitch) const {
    const Channel &r = channels_[0], &g = channels_[1], &b = channels_[2];
    for (int row = 0; row < h; ++row, out += outPitch) {
        const uint8_t* src = static_cast<const uint8_t*>(surface.pixels) + size_t(y + row) * surface.pitch + size_t(x) * BYTES;
        if (BYTES == 4 && byteChannels_) {
            storeRgb(w, out, [&](int k) {
                const uint32_t p = pixelAt<4>(src + 4 * k);
                // With shifts 16, 8 and 0, p = 0x00112233 gives 0x332211, which storeRgb writes as
                // the bytes 11 22 33.
                return (p >> r.shift & 0xFF) | (p >> g.shift & 0xFF) << 8 | (p >> b.shift & 0xFF) << 16;
            });
            continue;
        }
        storeRgb(w, out, [&](int k) {
            const uint32_t p = pixelAt<BYTES>(src + BYTES * k);
            // The mask drops the neighbouring channels' bits and keeps the index within the
            // table's mask + 1 entries.
            return uint32_t(r.widened[(p >> r.shift) & r.mask]) | uint32_t(g.widened[(p >> g.shift) & g.mask]) << 8 |
                   uint32_t(b.widened[(p >> b.shift) & b.mask]) << 16;
        });
    }
}
