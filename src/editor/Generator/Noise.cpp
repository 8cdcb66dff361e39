// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Generator/Noise.h"

#include <algorithm>

#include "editor/Generator/Random.h"

namespace generator {

namespace {

// Cells across a side so that a cell is about `feature` vertices; at least two, else the
// layer would not vary along that side.
int cellsAcross(int vertices, int feature) { return std::max(2, (vertices + feature / 2) / std::max(1, feature)); }

// Smoothstep on a fraction of 256: 3f² - 2f³, also of 256.
constexpr int smooth(int f) { return f * f * (768 - 2 * f) >> 16; }

// The lattice places of `positions` positions spread evenly over `cells` cells.
template <typename Place>
std::vector<Place> places(int positions, int cells) {
    std::vector<Place> out(static_cast<size_t>(positions));
    for (int k = 0; k < positions; ++k) {
        const int64_t g = int64_t(k) * cells * 256 / positions;  // in 1/256 of a cell
        const int cell = int(g >> 8) % cells;
        out[size_t(k)] = {uint16_t(cell), uint16_t((cell + 1) % cells), uint16_t(smooth(int(g & 255)))};
    }
    return out;
}

constexpr int SCALE_SHIFT = 40;

}  // namespace

Noise::Noise(int width, int height, int featureSize, int octaves, uint32_t salt)
    : width_(std::max(1, width)), octaves_(std::clamp(octaves, 1, MAX_OCTAVES)) {
    height = std::max(1, height);
    int feature = std::max(2, featureSize), weight = 1 << (octaves_ - 1), weights = 0;
    for (int k = 0; k < octaves_; ++k) {
        Octave& o = octave_[k];
        o.weight = weight;
        o.cellsX = cellsAcross(width_, feature);
        o.salt = mix32(salt + uint32_t(k) * 0x632BE5ABu);
        o.columns = places<Place>(2 * width_, o.cellsX);
        o.rows = places<Place>(height, cellsAcross(height, feature));
        weights += weight;
        feature = std::max(2, feature / 2);
        weight = std::max(1, weight / 2);
    }
    // Each octave's values are corner values (0..NOISE_MAX) times 256; the sum over the
    // weights is brought back to the corners' range by one product.
    scale_ = ((uint64_t(1) << SCALE_SHIFT) + uint64_t(weights) * 256 - 1) / (uint64_t(weights) * 256);
}

void Noise::row(int y, uint16_t* out) const {
    std::vector<uint32_t> sum(size_t(width_), 0);
    std::vector<uint32_t> column;
    const int parity = y & 1;
    for (int k = 0; k < octaves_; ++k) {
        const Octave& o = octave_[k];
        const Place& py = o.rows[size_t(y)];
        // Down each lattice column first: the row's value at every cell corner.
        column.resize(size_t(o.cellsX));
        for (int cx = 0; cx < o.cellsX; ++cx) {
            const uint32_t top = hash32(uint32_t(cx), py.cell, o.salt) & NOISE_MAX;
            const uint32_t bottom = hash32(uint32_t(cx), py.next, o.salt) & NOISE_MAX;
            column[size_t(cx)] = top * (256 - py.fraction) + bottom * py.fraction;
        }
        for (int c = 0; c < width_; ++c) {
            const Place& px = o.columns[size_t(2 * c + parity)];
            const uint32_t value = (column[px.cell] * (256 - px.fraction) + column[px.next] * px.fraction) >> 8;
            sum[size_t(c)] += value * uint32_t(o.weight);
        }
    }
    for (int c = 0; c < width_; ++c)
        out[c] = uint16_t(std::min<uint64_t>(NOISE_MAX, (uint64_t(sum[size_t(c)]) * scale_) >> SCALE_SHIFT));
}

}  // namespace generator
