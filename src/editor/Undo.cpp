// Undo by snapshots: a 45 x 45 block of vertex records around the cursor vertex, taken before
// the first tool application of a press and copied back by Q.
#include "editor/Undo.h"

#include <algorithm>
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

// Calls fn(column, row) once for every map vertex the block around (cx, cy) covers: on a map
// narrower or lower than the block its wrapped cells repeat vertices.
template <typename Fn>
void forEachDistinctBlockVertex(const MapData& map, int32_t cx, int32_t cy, Fn fn) {
    const int columns = std::min<int>(UNDO_BLOCK_SIDE, map.width);
    const int rows = std::min<int>(UNDO_BLOCK_SIDE, map.height);
    for (int dy = 0; dy < rows; ++dy) {
        const int32_t row = wrapIndex(cy - UNDO_BLOCK_RADIUS + dy, map.height);
        for (int dx = 0; dx < columns; ++dx) fn(wrapIndex(cx - UNDO_BLOCK_RADIUS + dx, map.width), row);
    }
}

constexpr uint8_t HEADQUARTERS = 0x80;

// Calls fn(column, row, player) for every headquarters standing in the block; returns how many.
template <typename Fn>
int forEachBlockHeadquarters(const MapData& map, int32_t cx, int32_t cy, Fn fn) {
    int found = 0;
    forEachDistinctBlockVertex(map, cx, cy, [&](int32_t col, int32_t row) {
        const MapVertex& v = map.at(col, row);
        if (v.objectInfo != HEADQUARTERS) return;
        ++found;
        fn(col, row, int(v.objectType));
    });
    return found;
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
    MapData& m = *map;
    // The headquarters bookkeeping follows the vertices coming back: those standing in the
    // block are forgotten and those it restores recorded, so an undone placement leaves no
    // ghost position and an undone removal is known again (moved, not doubled, when that
    // player is placed elsewhere).
    const int leaving = forEachBlockHeadquarters(m, node->x, node->y, [&](int32_t col, int32_t row, int p) {
        if (p < PLAYER_NUMBERS && hqX[p] == col && hqY[p] == row) hqX[p] = hqY[p] = NO_POSITION;
        if (p < MAP_PLAYER_SLOTS && m.headquarterX[p] == col && m.headquarterY[p] == row)
            m.headquarterX[p] = m.headquarterY[p] = NO_POSITION;
    });
    forEachBlockVertex(m, node->x, node->y, [node](int k, MapVertex& v) { v = node->block[k]; });
    const int arriving = forEachBlockHeadquarters(m, node->x, node->y, [&](int32_t col, int32_t row, int p) {
        if (p < PLAYER_NUMBERS) {
            hqX[p] = uint16_t(col);
            hqY[p] = uint16_t(row);
        }
        if (p < MAP_PLAYER_SLOTS) {
            m.headquarterX[p] = uint16_t(col);
            m.headquarterY[p] = uint16_t(row);
        }
    });
    m.playerCount = uint8_t(std::clamp(m.playerCount + arriving - leaving, 0, 255));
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
