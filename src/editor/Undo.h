// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The undo history of the open map. It owns one step per action: a press on the map until its
// release (a stroke), a mirror, the half turn or a landscape switch, and it lets Q step back
// through them, newest first, and A step forward again. The map's document owns it
// (MapDocument::history); the editing dispatcher, the key handlers and the whole-map
// operations reach it through the document's undo functions (editor/Undo.cpp).
//
// A stroke keeps the bytes a map file stores of every vertex it changed (the 14 blocks), before
// and after, and the headquarters bookkeeping. A mirror or the half turn keeps the bytes it can
// change as they were, packed against the map after it (editor/UndoPacking.h); it is redone by
// doing the action again.
// Everything else a vertex holds (positions, vectors, light, build help, shading, resources) is
// derived and computed again when a step is undone or redone, at the zoom then in use.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "editor/UndoPacking.h"
#include "map/MapData.h"
#include "map/MapFile.h"

// The history holds steps up to this many bytes; the oldest steps go first.
constexpr size_t UNDO_MEMORY_BUDGET = size_t(256) << 20;

// The file-level bytes of one vertex, in the file's block order.
struct VertexBytes {
    uint8_t bytes[MAP_BLOCK_COUNT];
    bool operator==(const VertexBytes& o) const;
    bool operator!=(const VertexBytes& o) const { return !(*this == o); }
};
VertexBytes fileBytes(const MapVertex& v);
void setFileBytes(MapVertex& v, const VertexBytes& b);

// The records that name headquarters positions: the document's per player number and the map
// header's, with the header's player count.
struct HeadquartersRecords {
    uint16_t viewX[PLAYER_NUMBERS], viewY[PLAYER_NUMBERS];
    uint16_t headerX[MAP_PLAYER_SLOTS], headerY[MAP_PLAYER_SLOTS];
    uint8_t playerCount;
    bool operator==(const HeadquartersRecords& o) const;
};

enum class UndoKind : uint8_t {
    Stroke,     // vertices changed by the tools: before and after bytes
    MirrorX,    // whole-map steps: the packed map before; redone by doing the action again
    MirrorY,
    // Not its own inverse: it classifies resources afresh on the turned ground, where a deposit
    // may not lie on mining ground, so turning back would lose it. Its packed bytes are the
    // difference from the map turned back, which is little more than those deposits.
    HalfTurn,
    Landscape,  // the map type before and after
    // The map replaced by another, perhaps of another size (a resize, a heightmap import):
    // the files of both, undone and redone by reading the one or the other.
    Replace,
};

struct UndoStep {
    UndoKind kind = UndoKind::Stroke;
    // A stroke's changed vertices, with their bytes.
    std::vector<uint32_t> vertices;
    std::vector<VertexBytes> before, after;
    PackedMap packed;  // a mirror's or the half turn's map before it
    HeadquartersRecords recordsBefore{}, recordsAfter{};
    uint64_t stateBefore = 0, stateAfter = 0;  // the map's content names (MapDocument::mapState)
    uint8_t typeBefore = 0, typeAfter = 0;
    // A replacement's files (shared with the file image they were taken from) and how far the
    // old vertices moved right and down in the new map.
    std::shared_ptr<const std::vector<uint8_t>> fileBefore, fileAfter;
    int32_t shiftColumns = 0, shiftRows = 0;

    size_t memory() const;
};

class UndoHistory {
public:
    std::deque<UndoStep> steps;
    size_t done = 0;  // steps[0, done) can be undone, steps[done, end) redone
    size_t memory = 0;
    size_t budget = UNDO_MEMORY_BUDGET;

    // The stroke being recorded: the before bytes of every 16 x 16 tile of vertices it may
    // have touched, taken before the first application that could reach the tile.
    bool recording = false;
    // An allocation failed while recording the stroke: the rest of it goes unrecorded too, or
    // its step would undo to a map half-way through the stroke.
    bool strokeLost = false;
    std::unordered_map<uint32_t, std::vector<VertexBytes>> tiles;
    HeadquartersRecords strokeRecords{};
    // The content name the stroke gave the map at its first change, 0 before one, so the
    // title and a copy written on a signal see the stroke before its release; and the name
    // the map had before the stroke, for its step or for a stroke that changed nothing after all.
    uint64_t strokeState = 0, stateBeforeStroke = 0;

    // Oldest steps `push` let go of since the history was made; clear() keeps the count, so the
    // view can tell the user once per map.
    size_t oldestDropped = 0;
    bool dropReported = false;

    // A new step: drops what could have been redone, then the oldest steps while the history
    // is over its budget (or an allocation fails). False when the step could not be kept; the
    // history is then empty, since older steps no longer fit the map.
    bool push(UndoStep&& step);
    void clear();
    bool canUndo() const { return done > 0; }
    bool canRedo() const { return done < steps.size(); }

    // Test seam: the next `count` allocations of the history fail as without memory.
    static void failAllocationsForTest(int count);
    static bool allocationFails();
};

constexpr int UNDO_TILE = 16;
