// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapSummary.h"

#include <new>

#include "map/MapFile.h"

namespace {

// Counts a map file's contents in one pass over its vertices, reading six blocks side by side at
// the same index. The header is read first, because its width and height fix the block offsets and
// the number of entries. Only the headquarters list allocates while counting, so a failure after
// the header can come from nowhere else.
constexpr uint8_t HEADQUARTERS = 0x80;

// The blocks a summary reads, in file order.
enum SummaryBlock { BLOCK_RSU = 1, BLOCK_USD = 2, BLOCK_OBJECT_TYPE = 4, BLOCK_OBJECT_INFO = 5, BLOCK_ANIMAL = 6,
                    BLOCK_RESOURCE = 11 };

bool isTree(uint8_t info) { return info == 0xC4 || info == 0xC5 || info == 0xC6; }

}  // namespace

bool summarizeMapFile(const uint8_t* data, size_t size, MapSummary& out) {
    out = MapSummary();
    if (!readMapHeader(data, size, out.header)) return false;
    const uint32_t w = out.header.width;
    const size_t count = size_t(w) * out.header.height;
    auto block = [&](int b) { return data + mapBlockOffset(count, b); };
    const uint8_t *rsu = block(BLOCK_RSU), *usd = block(BLOCK_USD), *type = block(BLOCK_OBJECT_TYPE),
                  *info = block(BLOCK_OBJECT_INFO), *animal = block(BLOCK_ANIMAL), *resource = block(BLOCK_RESOURCE);
    // Two tables, so that neighbouring triangles of one texture do not wait on each other.
    uint32_t second[256] = {};
    uint32_t trees = 0, objects = 0, animals = 0, deposits = 0;
    try {
        for (size_t k = 0; k < count; ++k) {
            ++out.triangles[rsu[k]];
            ++second[usd[k]];
            const uint8_t i = info[k];
            // The type byte of such an entry is the player; at width 64, k = 130 gives column 2,
            // row 2.
            if (i == HEADQUARTERS)
                out.headquarters.push_back({type[k], uint32_t(k % w), uint32_t(k / w)});
            else if (isTree(i))
                ++trees;
            else if (i != 0)
                ++objects;
            animals += animal[k] != 0;
            // Both bounds are exclusive: 0x41 to 0x5F count, 0x40 and 0x60 do not.
            deposits += resource[k] > 0x40 && resource[k] < 0x60;
        }
    } catch (const std::bad_alloc&) {
        // The triangle counts in out are partial here and the four totals still zero.
        return false;
    }
    for (int t = 0; t < 256; ++t) out.triangles[t] += second[t];
    out.trees = trees;
    out.landscapeObjects = objects;
    out.animals = animals;
    out.deposits = deposits;
    return true;
}
