// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapData.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "map/RowBands.h"

bool reserveVertices(std::vector<MapVertex>& vertices, size_t count) {
    try {
        vertices.reserve(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    touchFreshMemory(vertices.data(), count * sizeof(MapVertex));
    return true;
}

void touchFreshMemory(void* data, size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t HUGE_PAGE = uintptr_t(2) << 20;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(data) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(HUGE_PAGE - 1);
    // Only a hint: where it is refused the ordinary pages serve.
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
    // The first touch of each page, where the system clears it, on several threads at once:
    // constructing the values afterwards only writes memory.
    unsigned char* storage = static_cast<unsigned char*>(data);
    constexpr size_t PAGE = 4096;
    constexpr int PARTS = 64;
    forEachBand(PARTS, bandCount(bytes / sizeof(MapVertex), PARTS, PassCost::Pages), [&](int firstPart, int endPart) {
        const size_t from = bytes * size_t(firstPart) / PARTS, to = bytes * size_t(endPart) / PARTS;
        for (size_t at = from; at < to; at += PAGE) storage[at] = 0;
    });
}
