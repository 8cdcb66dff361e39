// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Coherent noise in integers: value noise on a lattice that repeats over the map (a torus),
// smoothly interpolated, summed over a few octaves. A vertex's position is its place in half
// columns (2c + row parity) and rows, so that the noise follows the grid's true geometry.
#include <cstdint>
#include <vector>

namespace generator {

constexpr int NOISE_MAX = 4095;  // values are 0..NOISE_MAX

class Noise {
public:
    // Features about `featureSize` vertices across on a `width` x `height` map; `octaves`
    // layers, each of half the size and half the weight of the one before.
    Noise(int width, int height, int featureSize, int octaves, uint32_t salt);

    // The values of the `width` vertices of row y.
    void row(int y, uint16_t* out) const;

private:
    static constexpr int MAX_OCTAVES = 6;
    // Where a half column or a row lies in an octave's lattice: its cell, the next cell (wrapped)
    // and the smoothed fraction between them (0..256). Worked out once per octave, so a value
    // costs no division.
    struct Place {
        uint16_t cell, next, fraction;
    };
    struct Octave {
        int weight;
        int cellsX;
        uint32_t salt;
        std::vector<Place> columns;  // per half column
        std::vector<Place> rows;
    };
    int width_;
    int octaves_;
    uint64_t scale_;  // (sum << 40) / scale_ ... as a product: the weighted sum to 0..NOISE_MAX
    Octave octave_[MAX_OCTAVES];
};

}  // namespace generator
