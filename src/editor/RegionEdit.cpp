#include "editor/RegionEdit.h"

#include <new>
#include <utility>

#include "map/MapEditorView.h"

namespace {

// Runs write(map, change) on the view's map, then computes what the changed vertices derive
// again and keeps the change as one step.
template <typename Write>
RegionEditResult editMap(MapEditorView& view, Write write) {
    RegionEditResult result;
    if (!view.map) return result;
    // A stroke still being recorded would take the edit's changes for its own.
    view.endStroke();
    RegionChange change;
    try {
        result = write(*view.map, change);
    } catch (const std::bad_alloc&) {
        // The change is counted and reserved before anything is written: the map is as it was.
        result = RegionEditResult();
        result.outOfMemory = true;
        return result;
    }
    if (!result.done || change.vertices.empty()) return result;
    view.recomputeChanged(change.vertices);
    view.recordEdit(std::move(change.vertices), std::move(change.before), std::move(change.after));
    return result;
}

}  // namespace

RegionEditResult pasteIntoMap(MapEditorView& view, const Region& region, int column, int row, unsigned layers,
                              uint8_t minHeight, uint8_t maxHeight) {
    return editMap(view, [&](MapData& map, RegionChange& change) {
        RegionEditResult result;
        result.done = pasteRegion(map, region, column, row, layers, minHeight, maxHeight, change);
        result.width = pastedWidth(map, region);
        result.height = pastedHeight(map, region);
        result.clipped = result.width < region.width || result.height < region.height;
        return result;
    });
}

RegionEditResult cutFromMap(MapEditorView& view, int column, int row, int width, int height, unsigned layers,
                            Region& clipboard) {
    return editMap(view, [&](MapData& map, RegionChange& change) {
        RegionEditResult result;
        Region cut = copyRegion(map, column, row, width, height);
        if (cut.empty()) return result;
        result.done = clearRegion(map, column, row, width, height, layers, change);
        result.width = cut.width;
        result.height = cut.height;
        clipboard = std::move(cut);
        return result;
    });
}
