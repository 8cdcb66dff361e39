// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One surface format's pixels as 8-bit RGB bytes, exactly as SDL_GetRGB gives them but without
// a call per pixel: a palette becomes one table of colours; other depths cut each channel out
// by its mask and shift and widen it by a table made once with SDL_GetRGB itself, which 32-bit
// formats with byte-sized channels skip.
#include <SDL.h>

#include <cstdint>
#include <vector>

class RgbConverter {
public:
    explicit RgbConverter(const SDL_PixelFormat& format);

    // The w × h pixels at (x, y) of a surface of this format, which the caller has locked if
    // it must be and in which the rectangle lies, as RGB rows `outPitch` bytes apart.
    void convert(const SDL_Surface& surface, int x, int y, int w, int h, uint8_t* out, size_t outPitch) const;

private:
    struct Channel {
        uint32_t mask = 0;  // shifted down
        int shift = 0;
        std::vector<uint8_t> widened;  // channel value → byte
    };

    template <int BYTES>
    void convertMasked(const SDL_Surface& surface, int x, int y, int w, int h, uint8_t* out, size_t outPitch) const;

    int bytesPerPixel_ = 0;
    bool paletted_ = false;
    bool byteChannels_ = false;  // every channel a whole byte: a shift is all it takes
    uint32_t palette_[256] = {};  // red in the low byte
    Channel channels_[3];
};
