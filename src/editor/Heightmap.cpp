// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Heightmap.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "data/FileAccess.h"
#include "editor/WholeMapPass.h"
#include "editor/MapDocument.h"
#include "map/MapGrid.h"
#include "map/NewMap.h"
#include "map/RowBands.h"

namespace {

// Resampled values carry 8 bits below a grey step, so that blurring and the mapping to heights
// round once, at the end.
constexpr int SAMPLE_FRACTION_BITS = 8;
constexpr int64_t FIXED_ONE = 65536;  // 16.16 picture coordinates

int64_t floorDivide(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The picture coordinate in 16.16 of the centre of map cell `twiceCell` / 2 on a side of
// `cells` cells over `pixels` pixels, clamped onto the picture: the map's side spans the
// picture's, cell centre on pixel centre.
int64_t pictureCoordinate(int64_t twiceCell, int64_t cells, int64_t pixels) {
    const int64_t at = (twiceCell + 1) * pixels * FIXED_ONE / (2 * cells) - FIXED_ONE / 2;
    return std::clamp<int64_t>(at, 0, (pixels - 1) * FIXED_ONE);
}

struct Tap {
    uint32_t first, second;  // neighbouring pixels
    uint32_t weight;         // of the second, in 1/65536
};

Tap tapAt(int64_t coordinate, uint32_t pixels) {
    const uint32_t first = uint32_t(coordinate / FIXED_ONE);
    return Tap{first, std::min(first + 1, pixels - 1), uint32_t(coordinate % FIXED_ONE)};
}

// The picture's value at every vertex, in 1/256 of a grey step.
std::vector<uint32_t> sampleAtVertices(const GreyPicture& picture, int width, int height) {
    std::vector<uint32_t> samples(size_t(width) * size_t(height));
    const uint32_t pw = picture.width, ph = picture.height;
    if (pw == uint32_t(width) && ph == uint32_t(height)) {
        for (size_t k = 0; k < samples.size(); ++k) samples[k] = uint32_t(picture.pixels[k]) << SAMPLE_FRACTION_BITS;
        return samples;
    }
    // Columns of even rows and of odd rows, which lie half a cell further right.
    std::vector<Tap> columns[2];
    for (int odd = 0; odd < 2; ++odd)
        for (int c = 0; c < width; ++c) columns[odd].push_back(tapAt(pictureCoordinate(2 * c + odd, width, pw), pw));
    forEachBand(height, bandCount(samples.size(), height, PassCost::Placing), [&](int firstRow, int endRow) {
        for (int r = firstRow; r < endRow; ++r) {
            const Tap row = tapAt(pictureCoordinate(2 * r, height, ph), ph);
            const uint16_t* above = &picture.pixels[size_t(row.first) * pw];
            const uint16_t* below = &picture.pixels[size_t(row.second) * pw];
            uint32_t* out = &samples[size_t(r) * width];
            for (const Tap& t : columns[r % 2]) {
                const uint64_t top = uint64_t(above[t.first]) * (FIXED_ONE - t.weight) + uint64_t(above[t.second]) * t.weight;
                const uint64_t bottom = uint64_t(below[t.first]) * (FIXED_ONE - t.weight) + uint64_t(below[t.second]) * t.weight;
                const uint64_t value = top * (FIXED_ONE - row.weight) + bottom * row.weight;  // in 1/2^32
                *out++ = uint32_t((value + (uint64_t(1) << (31 - SAMPLE_FRACTION_BITS))) >> (32 - SAMPLE_FRACTION_BITS));
            }
        }
    });
    return samples;
}

// A box blur of `radius`, along the rows and then along the columns, the values beyond the
// map's edges taken as those at the edge (a picture does not wrap round as the map does).
void blur(std::vector<uint32_t>& samples, int width, int height, int radius) {
    if (radius <= 0) return;
    const int64_t span = 2 * radius + 1;
    std::vector<uint32_t> line(size_t(std::max(width, height)));
    auto pass = [&](uint32_t* first, int count, size_t stride) {
        for (int k = 0; k < count; ++k) line[k] = first[k * stride];
        auto at = [&](int k) { return uint64_t(line[std::clamp(k, 0, count - 1)]); };
        uint64_t sum = 0;
        for (int k = -radius; k <= radius; ++k) sum += at(k);
        for (int k = 0; k < count; ++k) {
            first[k * stride] = uint32_t((sum + uint64_t(span / 2)) / uint64_t(span));
            sum += at(k + radius + 1);
            sum -= at(k - radius);
        }
    };
    for (int r = 0; r < height; ++r) pass(&samples[size_t(r) * width], width, 1);
    for (int c = 0; c < width; ++c) pass(&samples[c], height, size_t(width));
}

}  // namespace

uint16_t heightmapValue(uint8_t h) {
    if (h >= HEIGHTMAP_HIGHEST) return 65535;
    return uint16_t((uint32_t(h) * 65535 * 2 + HEIGHTMAP_HIGHEST) / (2 * HEIGHTMAP_HIGHEST));
}

std::vector<uint16_t> heightmapPixels(const MapData& map) {
    std::vector<uint16_t> pixels(map.vertices.size());
    for (size_t k = 0; k < pixels.size(); ++k) pixels[k] = heightmapValue(map.vertices[k].h);
    return pixels;
}

bool writeHeightmap(const char* path, const MapData& map) {
    std::vector<uint8_t> file;
    bool encoded = false;
    try {
        const std::vector<uint16_t> pixels = heightmapPixels(map);
        encoded = encodeGreyPng16(map.width, map.height, pixels.data(), file);
    } catch (const std::bad_alloc&) {
    }
    if (!encoded) {
        noteFailedWrite(WriteError::Failed, ENOMEM);
        return false;
    }
    return writeFileDurably(path, file.data(), file.size());
}

std::string heightmapOptionsProblem(const HeightmapOptions& o) {
    const std::string range = std::to_string(HEIGHTMAP_LOWEST) + ".." + std::to_string(HEIGHTMAP_HIGHEST);
    if (o.low < HEIGHTMAP_LOWEST || o.low > HEIGHTMAP_HIGHEST) return "--low " + std::to_string(o.low) + ": must be " + range;
    if (o.high < HEIGHTMAP_LOWEST || o.high > HEIGHTMAP_HIGHEST)
        return "--high " + std::to_string(o.high) + ": must be " + range;
    if (o.blur < 0 || o.blur > HEIGHTMAP_MAX_BLUR)
        return "--blur " + std::to_string(o.blur) + ": must be 0.." + std::to_string(HEIGHTMAP_MAX_BLUR);
    return "";
}

std::vector<uint8_t> heightsFromPicture(const GreyPicture& picture, int width, int height, const HeightmapOptions& o) {
    std::vector<uint8_t> heights(size_t(width) * size_t(height), uint8_t(o.low));
    if (picture.width == 0 || picture.height == 0 || heights.empty()) return heights;
    uint32_t darkest = 0, brightest = picture.white;
    if (o.stretch) {
        const uint16_t* first = picture.pixels.get();
        const auto [low, high] = std::minmax_element(first, first + size_t(picture.width) * picture.height);
        darkest = *low;
        brightest = *high;
    }
    if (brightest <= darkest) return heights;  // one grey all over: everything at the low height
    std::vector<uint32_t> samples = sampleAtVertices(picture, width, height);
    blur(samples, width, height, o.blur);
    const int64_t black = int64_t(darkest) << SAMPLE_FRACTION_BITS;
    const int64_t range = (int64_t(brightest) << SAMPLE_FRACTION_BITS) - black;
    const int64_t span = o.high - o.low;
    for (size_t k = 0; k < heights.size(); ++k) {
        const int64_t t = std::clamp<int64_t>(int64_t(samples[k]) - black, 0, range);
        // Rounded to the nearest height, a half upwards.
        heights[k] = uint8_t(o.low + floorDivide(2 * t * span + range, 2 * range));
    }
    return heights;
}

bool importHeightmap(MapData& map, const GreyPicture& picture, const HeightmapOptions& options) {
    if (map.vertices.size() != size_t(map.width) * map.height || map.vertices.empty()) return false;
    try {
        const std::vector<uint8_t> heights = heightsFromPicture(picture, map.width, map.height, options);
        for (size_t k = 0; k < heights.size(); ++k) map.vertices[k].h = heights[k];
    } catch (const std::bad_alloc&) {
        return false;
    }
    computeWholeMap(map, WholeMapPositions::Computed);
    return true;
}

const HeightmapGround& heightmapGround(int type) {
    static const HeightmapGround GROUND[3] = {
        {0x05, 0x08, 0x01, 0x02},  // greenland: water, meadow, mining mountain, snow
        {0x05, 0x08, 0x01, 0x10},  // wasteland: lava on top
        {0x05, 0x08, 0x01, 0x02},  // winter: ice on top
    };
    return GROUND[drawnLandscape(type)];
}

std::unique_ptr<MapData> mapFromHeightmap(int width, int height, int type, const GreyPicture& picture,
                                          const HeightmapOptions& o) {
    const HeightmapGround& ground = heightmapGround(type);
    std::unique_ptr<MapData> map(createNewMap(width, height, type, ground.meadow, 0, ground.meadow));
    if (!map) return nullptr;
    try {
        const std::vector<uint8_t> heights = heightsFromPicture(picture, width, height, o);
        for (size_t k = 0; k < heights.size(); ++k) map->vertices[k].h = heights[k];
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The ground of a triangle by its corners' summed heights against the levels, in sixths of
    // the range: water below one, meadow below four, mountain below five.
    const int lowest = std::min(o.low, o.high), range = std::abs(o.high - o.low);
    auto groundOf = [&](int a, int b, int c) {
        if (range == 0) return ground.meadow;
        const int sixths = (a + b + c - 3 * lowest) * 6 / (3 * range);
        return sixths < 1 ? ground.water : sixths < 4 ? ground.meadow : sixths < 5 ? ground.mountain : ground.top;
    };
    MapData& m = *map;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            MapVertex& v = m.at(c, r);
            const GridPos ll = lowerLeft(width, height, c, r), lr = lowerRight(width, height, c, r),
                          right = rightOf(width, height, c, r);
            const int lowerRightHeight = m.at(lr.x, lr.y).h;
            v.rsuTexture = groundOf(v.h, m.at(ll.x, ll.y).h, lowerRightHeight);
            v.usdTexture = groundOf(lowerRightHeight, v.h, m.at(right.x, right.y).h);
        }
    computeWholeMap(m, WholeMapPositions::Computed);
    uint16_t hqX[PLAYER_NUMBERS], hqY[PLAYER_NUMBERS];
    recordHeadquarters(m, hqX, hqY);
    return map;
}
