#include "map/MapData.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

bool reserveVertices(std::vector<MapVertex>& vertices, size_t count) {
    try {
        vertices.reserve(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t HUGE_PAGE = uintptr_t(2) << 20;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(vertices.data()) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(vertices.data() + vertices.capacity()) & ~(HUGE_PAGE - 1);
    // Only a hint: where it is refused the ordinary pages serve.
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
    return true;
}
