// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/RegionEdit.h"

#include <algorithm>
#include <new>
#include <utility>

#include "editor/MapDocument.h"

namespace {

// Values a vertex derives reach this far from the vertices whose bytes they read.
constexpr int DERIVED_REACH = 2;

// Runs write(map, changed) on the document's block of w x h vertices from (column, row) on, then
// computes what the changed vertices derive again and keeps the edit as one step: every vertex
// of the block and its surroundings whose bytes it changed, derived ones included, with its
// bytes before and after, as a stroke's step holds them, or every vertex's (an empty list).
template <typename Write>
RegionEditResult editMap(MapDocument& document, int column, int row, int w, int h, Write write) {
    RegionEditResult result;
    if (!document.map) return result;
    // A stroke still being recorded would take the edit's changes for its own.
    document.endStroke();
    MapData& map = *document.map;
    int aroundColumn = column - DERIVED_REACH, aroundRow = row - DERIVED_REACH;
    const int aroundWidth = w + 2 * DERIVED_REACH, aroundHeight = h + 2 * DERIVED_REACH;
    // Around the whole map the bytes are kept in map order, so the step can hold every vertex.
    const bool wholeMap = aroundWidth >= map.width && aroundHeight >= map.height;
    if (wholeMap) aroundColumn = aroundRow = 0;
    std::vector<uint32_t> changed, vertices;
    std::vector<VertexBytes> before, after;
    try {
        std::vector<VertexBytes> block = blockBytes(map, aroundColumn, aroundRow, aroundWidth, aroundHeight);
        result = write(map, changed);
        if (!result.done || changed.empty()) return result;
        document.recomputeChanged(changed);
        // Every vertex's bytes before and after take less memory than the changed ones with
        // their indices once nearly all of them changed; they are quicker to take, too.
        const size_t listed = sizeof(uint32_t) + 2 * sizeof(VertexBytes);
        if (wholeMap && changed.size() * listed >= map.vertices.size() * 2 * sizeof(VertexBytes)) {
            before = std::move(block);
            after = blockBytes(map, 0, 0, map.width, map.height);
        } else {
            blockChanges(map, aroundColumn, aroundRow, aroundWidth, aroundHeight, block, vertices, before, after);
        }
    } catch (const std::bad_alloc&) {
        // Before the write nothing changed; after it the edit stands, unrecorded, with the
        // whole map recomputed, which takes no memory.
        if (!changed.empty()) {
            document.recomputeAll();
            document.clearHistory();
            document.unrecordedChange();
            return result;
        }
        result = RegionEditResult();
        result.outOfMemory = true;
        return result;
    }
    document.recordEdit(std::move(vertices), std::move(before), std::move(after));
    return result;
}

}  // namespace

RegionEditResult pasteIntoMap(MapDocument& document, const Region& region, int column, int row, unsigned layers,
                              uint8_t minHeight, uint8_t maxHeight) {
    if (!document.map) return RegionEditResult();
    const int w = pastedWidth(*document.map, region), h = pastedHeight(*document.map, region);
    return editMap(document, column, row, w, h, [&](MapData& map, std::vector<uint32_t>& changed) {
        RegionEditResult result;
        result.done = pasteRegion(map, region, column, row, layers, minHeight, maxHeight, changed);
        result.width = w;
        result.height = h;
        result.clipped = w < region.width || h < region.height;
        return result;
    });
}

RegionEditResult cutFromMap(MapDocument& document, int column, int row, int width, int height, unsigned layers,
                            Region& clipboard) {
    return editMap(document, column, row, width, height, [&](MapData& map, std::vector<uint32_t>& changed) {
        RegionEditResult result;
        Region cut = copyRegion(map, column, row, width, height);
        if (cut.empty()) return result;
        result.done = clearRegion(map, column, row, width, height, layers, changed);
        result.width = cut.width;
        result.height = cut.height;
        clipboard = std::move(cut);
        return result;
    });
}
