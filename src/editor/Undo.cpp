// Undo by snapshots: a 45 x 45 block of vertex records around the cursor vertex, taken before
// the first tool application of a press and copied back by Q.
#include "editor/Undo.h"

#include <new>

#include "map/MapEditorView.h"
#include "map/MapGrid.h"

namespace {

// Calls fn(blockIndex, vertex) for every cell of the block around (cx, cy), wrapped into the map.
template <typename Fn>
void forEachBlockVertex(MapData& map, int32_t cx, int32_t cy, Fn fn) {
    int index = 0;
    for (int dy = -UNDO_BLOCK_RADIUS; dy <= UNDO_BLOCK_RADIUS; ++dy) {
        const int32_t row = wrapIndex(cy + dy, map.height);
        for (int dx = -UNDO_BLOCK_RADIUS; dx <= UNDO_BLOCK_RADIUS; ++dx)
            fn(index++, map.at(wrapIndex(cx + dx, map.width), row));
    }
}

UndoNode* oldestOf(UndoNode* node) {
    while (node && node->prev) node = node->prev;
    return node;
}

void freeFrom(UndoNode* node) {
    while (node) {
        UndoNode* next = node->next;
        delete node;
        node = next;
    }
}

}  // namespace

void MapEditorView::takeSnapshot() {
    if (!undoCurrent || !map || map->vertices.empty()) return;
    UndoNode* node = undoCurrent;
    node->x = cursorVertexX;
    node->y = cursorVertexY;
    forEachBlockVertex(*map, node->x, node->y, [node](int k, const MapVertex& v) { node->block[k] = v; });

    if (node->next) {  // left over from earlier undos: reused, so there is no redo
        undoCurrent = node->next;
        return;
    }
    // Without memory the history stops growing: the next snapshot overwrites this one.
    UndoNode* fresh = new (std::nothrow) UndoNode;
    if (!fresh) return;
    fresh->prev = node;
    node->next = fresh;
    undoCurrent = fresh;
}

void MapEditorView::undo() {
    // While a press waits for its first application, its snapshot is not taken yet.
    if (undoSnapshotPending || !undoCurrent || !undoCurrent->prev || !map || map->vertices.empty()) return;
    undoCurrent = undoCurrent->prev;
    const UndoNode* node = undoCurrent;
    forEachBlockVertex(*map, node->x, node->y, [node](int k, MapVertex& v) { v = node->block[k]; });
}

void MapEditorView::clearHistory() {
    UndoNode* oldest = oldestOf(undoCurrent);
    if (!oldest) return;
    freeFrom(oldest->next);
    oldest->next = nullptr;
    undoCurrent = oldest;
}

void MapEditorView::freeAll() {
    freeFrom(oldestOf(undoCurrent));
    undoCurrent = nullptr;
}

void MapEditorView::createHistory() {
    freeAll();
    undoCurrent = new (std::nothrow) UndoNode;
}
