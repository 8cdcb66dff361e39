// SPDX-License-Identifier: GPL-3.0-or-later
#include "datakit/Quantize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace datakit {

namespace {

// Packs a colour into the 18-bit index shared by the histogram and the matcher's cache, red in the
// top six bits. Clamping comes first, so dithered values outside 0..255 still give a valid index:
// (255, 128, 3) becomes 63, 32, 0 and index 260096.
uint32_t cellOf(float r, float g, float b) {
    auto q = [](float v) { return uint32_t(std::min(255.0f, std::max(0.0f, v))) >> 2; };
    return (q(r) << 12) | (q(g) << 6) | q(b);
}

float cellCentre(uint32_t cell, int shift) { return float(((cell >> shift) & 63) * 4 + 2); }

struct Entry {
    std::array<float, 3> c;
    double weight;
};

struct Box {
    size_t begin, end;  // range of the entry vector
    double weight;
    int axis;
    float range;
};

// A box with a single entry keeps range 0, which stops makePalette from splitting it.
Box describe(const std::vector<Entry>& e, size_t begin, size_t end) {
    Box box{begin, end, 0, 0, 0};
    std::array<float, 3> lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (size_t i = begin; i < end; ++i) {
        box.weight += e[i].weight;
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], e[i].c[k]);
            hi[k] = std::max(hi[k], e[i].c[k]);
        }
    }
    // Green counts most for the eye, blue least.
    const float w[3] = {1.0f, 1.2f, 0.8f};
    for (int k = 0; k < 3; ++k) {
        // Spreads of 44 in red and 40 in green weigh 44 and 48, so the box is cut along green.
        const float r = (hi[k] - lo[k]) * w[k];
        if (r > box.range) box.range = r, box.axis = k;
    }
    return box;
}

// Redmean distance: a cheap approximation of perceived colour difference.
float distance(float r1, float g1, float b1, const formats::Rgb& c) {
    // The mean red level shifts weight between red and blue: at 0 they count 2 and about 3, at 255
    // the reverse. The result stays squared, which is enough for comparing distances.
    const float rm = (r1 + c.r) / 2;
    const float dr = r1 - c.r, dg = g1 - c.g, db = b1 - c.b;
    return (2 + rm / 256) * dr * dr + 4 * dg * dg + (2 + (255 - rm) / 256) * db * db;
}

}  // namespace

void ColourHistogram::add(Rgba c, double weight) { weights_[cellOf(c.r, c.g, c.b)] += weight; }

// Uses the same alpha limit as toPicture, so only pixels that will need a palette colour influence
// the palette.
void ColourHistogram::add(const Canvas& canvas, double weight) {
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.at(x, y).a >= 0.5f) add(canvas.at(x, y), weight);
}

formats::Palette makePalette(const ColourHistogram& histogram,
                             const std::vector<std::pair<int, formats::Rgb>>& fixed) {
    formats::Palette palette{};
    std::vector<bool> taken(256, false);
    taken[0] = true;
    // Indices must lie in 0..255, since nothing checks them here. If an index occurs twice, the
    // later colour wins and the slot is counted once.
    for (const auto& f : fixed) {
        palette[f.first] = f.second;
        taken[f.first] = true;
    }
    const int wanted = int(std::count(taken.begin(), taken.end(), false));

    std::vector<Entry> entries;
    const std::vector<double>& weights = histogram.weights();
    for (uint32_t cell = 0; cell < weights.size(); ++cell)
        if (weights[cell] > 0)
            entries.push_back({{cellCentre(cell, 12), cellCentre(cell, 6), cellCentre(cell, 0)}, weights[cell]});

    std::vector<Box> boxes;
    if (!entries.empty()) boxes.push_back(describe(entries, 0, entries.size()));
    // Each pass replaces one box by two, until there is a box per free slot or no box can be
    // split.
    while (int(boxes.size()) < wanted) {
        int best = -1;
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2) continue;
            // Weight counts only by its root, so a small but varied box can win: weight 100 with
            // range 50 scores 500, weight 400 with range 20 only 400.
            const double score = std::sqrt(boxes[i].weight) * boxes[i].range;
            if (score > bestScore) bestScore = score, best = int(i);
        }
        if (best < 0) break;
        // A copy, because its slot is overwritten before box.end is used for the second half.
        const Box box = boxes[size_t(best)];
        const int axis = box.axis;
        // Boxes cover disjoint ranges, so sorting this one leaves the others intact. Comparing the
        // whole colour on a tie makes the order, and so the palette, reproducible.
        std::sort(entries.begin() + long(box.begin), entries.begin() + long(box.end),
                  [axis](const Entry& a, const Entry& b) {
                      if (a.c[axis] != b.c[axis]) return a.c[axis] < b.c[axis];
                      return a.c < b.c;
                  });
        double half = 0;
        size_t split = box.begin + 1;
        // Stopping before the last entry keeps both halves non-empty. Weights 1, 1, 6 split after
        // the second entry, 6, 1, 1 after the first.
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            half += entries[i].weight;
            split = i + 1;
            if (half >= box.weight / 2) break;
        }
        boxes[size_t(best)] = describe(entries, box.begin, split);
        boxes.push_back(describe(entries, split, box.end));
    }

    std::vector<formats::Rgb> colours;
    for (const Box& box : boxes) {
        double r = 0, g = 0, b = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            r += entries[i].c[0] * entries[i].weight;
            g += entries[i].c[1] * entries[i].weight;
            b += entries[i].c[2] * entries[i].weight;
        }
        auto channel = [&box](double v) { return uint8_t(std::lround(std::min(255.0, v / box.weight))); };
        formats::Rgb c{channel(r), channel(g), channel(b)};
        if (c.r == 0 && c.g == 0 && c.b == 0) c = {4, 4, 4};  // index 0 stays the only black
        colours.push_back(c);
    }
    // Fewer colours than slots: the rest becomes a grey ramp.
    for (int i = int(colours.size()); i < wanted; ++i) {
        // With 255 slots and 10 colours found, the ramp starts at i = 10 with grey 17.
        const uint8_t v = uint8_t(8 + (247 * i) / std::max(1, wanted));
        colours.push_back({v, v, v});
    }
    std::stable_sort(colours.begin(), colours.end(), [](const formats::Rgb& a, const formats::Rgb& b) {
        const int la = a.r * 3 + a.g * 6 + a.b, lb = b.r * 3 + b.g * 6 + b.b;
        if (la != lb) return la < lb;
        return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
    });
    size_t next = 0;
    // Fixed slots are skipped without using up a colour: if only 5 is fixed, index 4 gets
    // colours[3] and index 6 gets colours[4].
    for (int i = 1; i < 256; ++i)
        if (!taken[size_t(i)]) palette[size_t(i)] = colours[next++];
    return palette;
}

// 0xFFFF marks an empty cache cell and cannot clash with an index of 0..255. Cached answers stay
// valid because palette_ and usable_ do not change after construction.
ColourMatcher::ColourMatcher(const formats::Palette& palette, std::vector<int> excluded)
    : palette_(palette), usable_(256, true), cache_(1u << 18, 0xFFFF) {
    usable_[0] = false;
    for (int i : excluded) usable_[size_t(i)] = false;
}

uint8_t ColourMatcher::nearestExact(float r, float g, float b) const {
    int best = 1;
    float bestDistance = 1e30f;
    for (int i = 0; i < 256; ++i) {
        if (!usable_[size_t(i)]) continue;
        const float d = distance(r, g, b, palette_[size_t(i)]);
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return uint8_t(best);
}

uint8_t ColourMatcher::nearest(Rgba c) {
    const uint32_t cell = cellOf(c.r, c.g, c.b);
    uint16_t& hit = cache_[cell];
    // Matching the cell's centre instead of c makes the answer independent of which colour of the
    // cell was asked for first. It can therefore differ from nearestExact for c itself.
    if (hit == 0xFFFF) hit = nearestExact(cellCentre(cell, 12), cellCentre(cell, 6), cellCentre(cell, 0));
    return uint8_t(hit);
}

formats::Picture toPicture(const Canvas& canvas, ColourMatcher& matcher, float dither, int16_t nx, int16_t ny) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    formats::Picture p;
    p.nx = nx;
    p.ny = ny;
    p.width = uint16_t(canvas.width());
    p.height = uint16_t(canvas.height());
    p.pixels.resize(size_t(p.width) * p.height);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            Rgba c = canvas.at(x, y);
            uint8_t index = 0;
            if (c.a >= 0.5f) {
                // The offset runs from -0.47 to about 0.47 times dither and averages close to
                // zero, so overall brightness holds. A dither of 8 shifts channels by at most
                // 3.76.
                const float d = (bayer[y & 3][x & 3] / 16.0f - 0.47f) * dither;
                c.r += d, c.g += d, c.b += d;
                index = matcher.nearest(c);
            }
            p.pixels[size_t(y) * p.width + x] = index;
        }
    }
    return p;
}

}  // namespace datakit
