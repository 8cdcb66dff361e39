#pragma once
// One undo snapshot: the vertex records of a square block around the cursor vertex.
#include <cstddef>
#include <cstdint>

#include "map/MapData.h"

constexpr int UNDO_BLOCK_RADIUS = 22;
constexpr int UNDO_BLOCK_SIDE = 2 * UNDO_BLOCK_RADIUS + 1;  // 45
constexpr int UNDO_BLOCK_CELLS = UNDO_BLOCK_SIDE * UNDO_BLOCK_SIDE;

struct UndoNode {
    int32_t x = 0, y = 0;  // the block's centre, the cursor vertex at snapshot time
    // Entry (dx, dy) at (dy + 22) * 45 + (dx + 22); positions wrapped into the map.
    MapVertex block[UNDO_BLOCK_CELLS];
    UndoNode* prev = nullptr;
    UndoNode* next = nullptr;
};
