// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From true colour to the game's 8-bit pictures: palettes made by median cut from the
// colours the artwork uses, nearest-colour matching, and canvas-to-picture conversion.
#include <cstdint>
#include <vector>

#include "datakit/Canvas.h"
#include "formats/GameFormats.h"

namespace datakit {

// Colour weights per cell of 6 bits per channel.
class ColourHistogram {
public:
    ColourHistogram() : weights_(1u << 18, 0.0) {}
    void add(Rgba c, double weight = 1);
    void add(const Canvas& canvas, double weight = 1);  // its opaque pixels
    const std::vector<double>& weights() const { return weights_; }

private:
    std::vector<double> weights_;
};

// Builds a palette: `fixed` entries (index, colour) stay where they are, index 0 is black,
// and every other index gets one median-cut colour of the histogram, darkest first.
formats::Palette makePalette(const ColourHistogram& histogram,
                             const std::vector<std::pair<int, formats::Rgb>>& fixed);

// Nearest palette colour, cached per 6-bit colour cell. Index 0 (the colour key of keyed
// pictures) and any excluded index are never returned.
class ColourMatcher {
public:
    explicit ColourMatcher(const formats::Palette& palette, std::vector<int> excluded = {});
    uint8_t nearest(Rgba c);
    uint8_t nearestExact(float r, float g, float b) const;  // uncached
    const formats::Palette& palette() const { return palette_; }

private:
    formats::Palette palette_;
    std::vector<bool> usable_;
    std::vector<uint16_t> cache_;
};

// Pixels with alpha below one half become index 0 (transparent in keyed pictures); the
// others their nearest colour, with ordered dithering of `dither` channel steps.
formats::Picture toPicture(const Canvas& canvas, ColourMatcher& matcher, float dither = 0, int16_t nx = 0,
                           int16_t ny = 0);

}  // namespace datakit
