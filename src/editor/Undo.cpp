// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Undo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "editor/BuildHelp.h"
#include "editor/EditorMode.h"
#include "editor/MapDocument.h"
#include "map/MapFile.h"
#include "map/MapGrid.h"
#include "render/VertexGeometry.h"

namespace {

int allocationFailures = 0;

// How far one tool application can change vertices beyond the cells it is applied to: a raise
// or lower moves a neighbour while it lies more than five units behind, which over the height
// byte's range is at most 51 vertices in a row, and the values computed around each moved
// vertex reach two further.
constexpr int EDIT_REACH = 64;
// The cursor's cells lie at most this many columns from the cursor vertex.
constexpr int CURSOR_CELL_REACH = 11;

// Above this share of the map, a step is undone and redone by recomputing the whole map, which
// is cheaper than recomputing around every changed vertex.
constexpr size_t WHOLE_MAP_SHARE = 8;

HeadquartersRecords recordsOf(const MapDocument& document) {
    HeadquartersRecords r{};
    std::memcpy(r.viewX, document.hqX, sizeof r.viewX);
    std::memcpy(r.viewY, document.hqY, sizeof r.viewY);
    std::memcpy(r.headerX, document.map->headquarterX, sizeof r.headerX);
    std::memcpy(r.headerY, document.map->headquarterY, sizeof r.headerY);
    r.playerCount = document.map->playerCount;
    return r;
}

void restoreRecords(MapDocument& document, const HeadquartersRecords& r) {
    std::memcpy(document.hqX, r.viewX, sizeof r.viewX);
    std::memcpy(document.hqY, r.viewY, sizeof r.viewY);
    std::memcpy(document.map->headquarterX, r.headerX, sizeof r.headerX);
    std::memcpy(document.map->headquarterY, r.headerY, sizeof r.headerY);
    document.map->playerCount = r.playerCount;
}

// The document's hooks, or what a document without them does.
void whileWaiting(MapDocument& document, const std::function<void()>& work) {
    if (document.hooks)
        document.hooks->whileWaiting(work);
    else
        work();
}

bool usable(const MapData* map) {
    return map && map->width > 0 && map->height > 0 && map->vertices.size() == size_t(map->width) * map->height;
}

// Calls fn(first, count) for the runs of indices 0..size-1 that `count` values from `start`
// (any integer) cover when wrapped; all of them when count reaches size.
template <typename Fn>
void forEachWrappedRun(int32_t start, int32_t count, int32_t size, Fn fn) {
    if (count >= size) return fn(0, size);
    int32_t first = wrapIndex(start, size);
    while (count > 0) {
        const int32_t run = std::min(count, size - first);
        fn(first, run);
        count -= run;
        first = 0;
    }
}

// Calls fn(key, tx, ty) for every tile of UNDO_TILE x UNDO_TILE vertices within `reach` of
// the vertex (cx, cy), wrapped; a tile may come more than once.
template <typename Fn>
void forEachTileAround(const MapData& m, int32_t cx, int32_t cy, int32_t reach, Fn fn) {
    const int32_t tilesWide = (m.width + UNDO_TILE - 1) / UNDO_TILE;
    forEachWrappedRun(cy - reach, 2 * reach + 1, m.height, [&](int32_t firstRow, int32_t rows) {
        for (int32_t ty = firstRow / UNDO_TILE; ty <= (firstRow + rows - 1) / UNDO_TILE; ++ty)
            forEachWrappedRun(cx - reach, 2 * reach + 1, m.width, [&](int32_t firstColumn, int32_t columns) {
                for (int32_t tx = firstColumn / UNDO_TILE; tx <= (firstColumn + columns - 1) / UNDO_TILE; ++tx)
                    fn(uint32_t(ty) * uint32_t(tilesWide) + uint32_t(tx), tx, ty);
            });
    });
}

// Calls fn(column, row) for the vertices of tile (tx, ty) in the order its bytes are kept.
template <typename Fn>
void forEachTileVertex(const MapData& m, int32_t tx, int32_t ty, Fn fn) {
    for (int32_t r = ty * UNDO_TILE; r < std::min<int32_t>((ty + 1) * UNDO_TILE, m.height); ++r)
        for (int32_t c = tx * UNDO_TILE; c < std::min<int32_t>((tx + 1) * UNDO_TILE, m.width); ++c) fn(c, r);
}

// The bytes of `vertices`, or of every vertex in map order when the list is empty.
void writeBytes(MapData& map, const std::vector<uint32_t>& vertices, const std::vector<VertexBytes>& bytes) {
    if (vertices.empty()) {
        for (size_t k = 0; k < bytes.size() && k < map.vertices.size(); ++k) setFileBytes(map.vertices[k], bytes[k]);
        return;
    }
    for (size_t k = 0; k < vertices.size(); ++k) setFileBytes(map.vertices[vertices[k]], bytes[k]);
}

// Compared in place: a copy of the vertex's bytes on the stack first would stall every load.
bool sameBytes(const MapVertex& v, const VertexBytes& b) {
    return std::memcmp(fileBytesOf(v), b.bytes, sizeof b.bytes) == 0;
}

// Pushes the document's new step; the first time the history lets old steps go for it, the
// hooks hear of it (the view tells the user on the map) and the log says why.
void keepStep(MapDocument& document, UndoStep&& step) {
    UndoHistory& h = *document.history;
    const size_t dropped = h.oldestDropped;
    h.push(std::move(step));
    if (h.oldestDropped == dropped || h.dropReported) return;
    h.dropReported = true;
    if (document.hooks) document.hooks->oldestStepsDropped();
    std::printf("\nUndo history full: oldest steps dropped");
    std::fflush(stdout);
}

}  // namespace

bool VertexBytes::operator==(const VertexBytes& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }

VertexBytes fileBytes(const MapVertex& v) {
    VertexBytes b;
    std::memcpy(b.bytes, fileBytesOf(v), sizeof b.bytes);
    return b;
}

void setFileBytes(MapVertex& v, const VertexBytes& b) { std::memcpy(fileBytesOf(v), b.bytes, sizeof b.bytes); }

bool HeadquartersRecords::operator==(const HeadquartersRecords& o) const {
    return std::memcmp(viewX, o.viewX, sizeof viewX) == 0 && std::memcmp(viewY, o.viewY, sizeof viewY) == 0 &&
           std::memcmp(headerX, o.headerX, sizeof headerX) == 0 &&
           std::memcmp(headerY, o.headerY, sizeof headerY) == 0 && playerCount == o.playerCount;
}

size_t UndoStep::memory() const {
    return sizeof(UndoStep) + vertices.capacity() * sizeof(uint32_t) +
           (before.capacity() + after.capacity()) * sizeof(VertexBytes) + packed.memory() +
           (fileBefore ? fileBefore->size() : 0) + (fileAfter ? fileAfter->size() : 0);
}

void UndoHistory::failAllocationsForTest(int count) { allocationFailures = count; }

bool UndoHistory::allocationFails() {
    if (allocationFailures <= 0) return false;
    --allocationFailures;
    return true;
}

bool UndoHistory::push(UndoStep&& step) {
    while (steps.size() > done) {
        memory -= steps.back().memory();
        steps.pop_back();
    }
    const size_t size = step.memory();
    for (;;) {
        if (size > budget) break;
        while (memory + size > budget && !steps.empty()) {
            memory -= steps.front().memory();
            steps.pop_front();
            --done;
            ++oldestDropped;
        }
        try {
            if (allocationFails()) throw std::bad_alloc();
            steps.push_back(std::move(step));
        } catch (const std::bad_alloc&) {
            if (steps.empty()) break;
            memory -= steps.front().memory();  // without memory the oldest steps go first
            steps.pop_front();
            --done;
            ++oldestDropped;
            continue;
        }
        memory += size;
        done = steps.size();
        return true;
    }
    oldestDropped += steps.size();
    clear();
    return false;
}

void UndoHistory::clear() {
    steps.clear();
    done = 0;
    memory = 0;
    recording = false;
    strokeLost = false;
    tiles.clear();
}

// --- the document's side ---

void MapDocument::createHistory() {
    history.reset(new (std::nothrow) UndoHistory);
}

void MapDocument::clearHistory() {
    if (history) history->clear();
}

void MapDocument::freeAll() { history.reset(); }

void MapDocument::recordApplication(int32_t cursorX, int32_t cursorY, bool movesHeadquarters) {
    if (!usable(map.get())) return;
    if (!history) return unrecordedChange();
    UndoHistory& h = *history;
    MapData& m = *map;
    if (!h.recording) {
        if (h.strokeLost) return unrecordedChange();
        h.recording = true;
        h.tiles.clear();
        h.strokeRecords = recordsOf(*this);
        h.strokeState = 0;
        h.stateBeforeStroke = mapState;
    }
    // The tiles this application can reach keep their bytes from before the stroke touched
    // them, so the stroke's changes can be told when the button is released.
    auto cover = [&](int32_t cx, int32_t cy, int32_t reach) {
        forEachTileAround(m, cx, cy, reach, [&](uint32_t key, int32_t tx, int32_t ty) {
            if (!h.recording) return;
            if (h.tiles.count(key)) return;
            std::vector<VertexBytes> bytes;
            try {
                if (UndoHistory::allocationFails()) throw std::bad_alloc();
                forEachTileVertex(m, tx, ty, [&](int32_t c, int32_t r) { bytes.push_back(fileBytes(m.at(c, r))); });
                h.tiles.emplace(key, std::move(bytes));
            } catch (const std::bad_alloc&) {
                // The stroke cannot be told apart any more; older steps would no longer fit
                // the map it leaves.
                h.clear();
                h.strokeLost = true;
                unrecordedChange();
            }
        });
    };
    cover(cursorX, cursorY, CURSOR_CELL_REACH + EDIT_REACH);
    if (movesHeadquarters)  // a headquarters moves away from its old place
        for (int p = 0; p < PLAYER_NUMBERS && h.recording; ++p)
            if (hqX[p] < m.width && hqY[p] < m.height) cover(hqX[p], hqY[p], 2);
}

bool MapDocument::strokeInProgress() const { return history && history->recording; }

void MapDocument::noteApplication(int32_t cursorX, int32_t cursorY) {
    if (!history || !history->recording || history->strokeState != 0 || !usable(map.get())) return;
    UndoHistory& h = *history;
    const MapData& m = *map;
    // Until the stroke's first change the map holds the bytes the tiles kept, and this
    // application changed nothing outside the tiles it covered.
    bool changed = !(recordsOf(*this) == h.strokeRecords);
    forEachTileAround(m, cursorX, cursorY, CURSOR_CELL_REACH + EDIT_REACH,
                      [&](uint32_t key, int32_t tx, int32_t ty) {
                          const auto tile = h.tiles.find(key);
                          if (changed || tile == h.tiles.end()) return;
                          const VertexBytes* old = tile->second.data();
                          forEachTileVertex(m, tx, ty,
                                            [&](int32_t c, int32_t r) { changed |= !sameBytes(m.at(c, r), *old++); });
                      });
    if (!changed) return;
    h.strokeState = mapState = newState();
}

void MapDocument::endStroke() {
    if (!history) return;
    history->strokeLost = false;
    if (!history->recording) return;
    UndoHistory& h = *history;
    h.recording = false;
    if (!usable(map.get())) {
        h.tiles.clear();
        return;
    }
    MapData& m = *map;
    const int32_t tilesWide = (m.width + UNDO_TILE - 1) / UNDO_TILE;
    UndoStep step;
    step.kind = UndoKind::Stroke;
    step.recordsBefore = h.strokeRecords;
    step.recordsAfter = recordsOf(*this);
    try {
        if (UndoHistory::allocationFails()) throw std::bad_alloc();
        // Tiles in map order, so the same stroke always gives the same step.
        std::vector<uint32_t> keys;
        keys.reserve(h.tiles.size());
        for (const auto& tile : h.tiles) keys.push_back(tile.first);
        std::sort(keys.begin(), keys.end());
        for (uint32_t key : keys) {
            const std::vector<VertexBytes>& old = h.tiles[key];
            const int32_t tx = int32_t(key % uint32_t(tilesWide)), ty = int32_t(key / uint32_t(tilesWide));
            size_t k = 0;
            forEachTileVertex(m, tx, ty, [&](int32_t c, int32_t r) {
                const VertexBytes now = fileBytes(m.at(c, r));
                if (now != old[k]) {
                    step.vertices.push_back(uint32_t(r) * m.width + uint32_t(c));
                    step.before.push_back(old[k]);
                    step.after.push_back(now);
                }
                ++k;
            });
        }
    } catch (const std::bad_alloc&) {
        h.clear();
        unrecordedChange();
        return;
    }
    h.tiles.clear();
    // The name the stroke gave the map stands for its content only while nothing renamed it since.
    const uint64_t before = h.strokeState != 0 && mapState == h.strokeState ? h.stateBeforeStroke : mapState;
    if (step.vertices.empty() && step.recordsBefore == step.recordsAfter) {  // the press changed nothing
        mapState = before;
        return;
    }
    fileImage.update(m, step.vertices);
    step.stateBefore = before;
    step.stateAfter = mapState = newState();
    keepStep(*this, std::move(step));
}

void MapDocument::recordEdit(std::vector<uint32_t>&& vertices, std::vector<VertexBytes>&& before,
                             std::vector<VertexBytes>&& after) {
    if ((vertices.empty() && before.empty()) || !usable(map.get())) return;
    UndoStep step;
    step.kind = UndoKind::Stroke;  // undone and redone as a stroke is: bytes written back, then recomputed
    step.vertices = std::move(vertices);
    step.before = std::move(before);
    step.after = std::move(after);
    step.recordsBefore = step.recordsAfter = recordsOf(*this);
    updateImage(step);
    step.stateBefore = mapState;
    step.stateAfter = mapState = newState();
    if (history) keepStep(*this, std::move(step));
}

void MapDocument::unrecordedChange() {
    mapState = newState();
    fileImage.invalidate();
}

void MapDocument::recomputeChanged(const std::vector<uint32_t>& vertices) {
    MapData& m = *map;
    if (vertices.empty() || vertices.size() * WHOLE_MAP_SHARE > m.vertices.size()) {
        recomputeAll();
        return;
    }
    const int32_t w = m.width, h = m.height;
    for (uint32_t index : vertices) vertexPosition(m, int(index % uint32_t(w)), int(index / uint32_t(w)));
    for (uint32_t index : vertices) updateVertexVectorsAround(m, int(index % uint32_t(w)), int(index / uint32_t(w)));
    // Build help, shading and resources read the bytes within two steps of a vertex.
    std::vector<uint32_t> around;
    around.reserve(vertices.size() * NEIGHBOURHOOD_RADIUS2);
    for (uint32_t index : vertices) {
        const int32_t x = int32_t(index % uint32_t(w)), y = int32_t(index / uint32_t(w));
        if (h % 2 != 0) {
            // Across the seam of an odd number of rows the neighbourhoods are not mutual: every
            // vertex within two rows and three columns.
            for (int32_t r = y - 2; r <= y + 2; ++r)
                for (int32_t c = x - 3; c <= x + 3; ++c)
                    around.push_back(uint32_t(wrapIndex(r, h)) * uint32_t(w) + uint32_t(wrapIndex(c, w)));
            continue;
        }
        GridPos p[NEIGHBOURHOOD_RADIUS2];
        neighbourhoodPositions(w, h, x, y, 2, p);
        for (const GridPos& q : p) around.push_back(uint32_t(q.y) * uint32_t(w) + uint32_t(q.x));
    }
    std::sort(around.begin(), around.end());
    around.erase(std::unique(around.begin(), around.end()), around.end());
    for (uint32_t index : around) {
        const int col = int(index % uint32_t(w)), row = int(index / uint32_t(w));
        computeBuildValue(m, col, row);
        computeShading(m, col, row);
        // Classified as outside the resource tools: a deposit is kept, not changed.
        classifyResource(col, row, ModeRaise, 0);
    }
}

void MapDocument::wholeMapAction(UndoKind kind, int type) {
    endStroke();
    if (!usable(map.get())) return;
    MapData& m = *map;
    UndoStep step;
    step.kind = kind;
    step.recordsBefore = recordsOf(*this);
    step.typeBefore = m.type;
    step.typeAfter = uint8_t(type);

    WholeMapCapture capture;
    const bool keepBytes = history && kind != UndoKind::Landscape;
    if (keepBytes && (UndoHistory::allocationFails() || !captureWholeMap(m, kind == UndoKind::HalfTurn, capture)))
        history->clear();  // the action goes ahead; what came before it can no longer be undone

    bool changed = true;
    switch (kind) {
    case UndoKind::MirrorX: mirrorX(); break;
    case UndoKind::MirrorY: mirrorY(); break;
    case UndoKind::HalfTurn: changed = rotateHalf(); break;
    case UndoKind::Landscape:
        changed = m.type != uint8_t(type);
        switchLandscape(type);
        break;
    case UndoKind::Stroke:
    case UndoKind::Replace: return;
    }
    if (!changed) return;
    bool moved = true;
    const bool recorded =
        history && (!keepBytes || (!capture.bands.empty() && !UndoHistory::allocationFails() &&
                                   packWholeMap(*map, kind == UndoKind::HalfTurn, capture, step.packed, moved)));
    if (!recorded) {
        if (history) history->clear();
        mapState = newState();
        if (kind != UndoKind::Landscape) fileImage.rebuild(*map);
        return;
    }
    if (keepBytes) {
        if (!moved && step.recordsBefore == recordsOf(*this)) return;  // nothing moved
        updateImage(step);
    }
    step.recordsAfter = recordsOf(*this);
    step.stateBefore = mapState;
    step.stateAfter = mapState = newState();
    keepStep(*this, std::move(step));
}

bool MapDocument::replaceMap(std::unique_ptr<MapData> next, int shiftColumns, int shiftRows) {
    endStroke();
    if (!usable(map.get()) || !usable(next.get())) return false;
    UndoStep step;
    step.kind = UndoKind::Replace;
    step.recordsBefore = recordsOf(*this);
    step.shiftColumns = shiftColumns;
    step.shiftRows = shiftRows;
    if (history) {
        try {
            if (!UndoHistory::allocationFails()) step.fileBefore = currentFile();
        } catch (const std::bad_alloc&) {
        }
    }
    const DocumentHooks::Replacement moved{shiftColumns, shiftRows, map->pixelWidth, map->pixelHeight};
    map = std::move(next);
    scanHeadquarters();
    // The new file's image is built while the wait window shows; the step shares it.
    const bool imaged = fileImage.rebuild(*map);
    if (history && imaged && step.fileBefore) {
        try {
            step.fileAfter = fileImage.bytes(*map);
        } catch (const std::bad_alloc&) {
        }
    }
    step.recordsAfter = recordsOf(*this);
    step.stateBefore = mapState;
    step.stateAfter = mapState = newState();
    if (step.fileBefore && step.fileAfter)
        keepStep(*this, std::move(step));
    else if (history)
        history->clear();  // the map is replaced all the same; what came before can no longer be undone
    if (hooks) hooks->replaced(moved);
    return true;
}

bool MapDocument::takeFile(const std::vector<uint8_t>& file, int shiftColumns, int shiftRows) {
    std::unique_ptr<MapData> read(readMapFile(file.data(), file.size()));
    if (!usable(read.get())) return false;
    const DocumentHooks::Replacement moved{shiftColumns, shiftRows, map->pixelWidth, map->pixelHeight};
    map = std::move(read);
    computeDerivedValues();
    fileImage.rebuild(*map);
    if (hooks) hooks->replaced(moved);
    return true;
}

void MapDocument::updateImage(const UndoStep& step) {
    if (step.kind == UndoKind::Landscape) return;  // the header alone, encoded whenever asked for
    if (step.kind == UndoKind::Replace) return;     // takeFile rebuilt it
    // A whole-map step, or a paste over a large share of the map (every vertex's bytes when
    // its list is empty): encoding the map afresh (in bands of rows) is quicker than placing
    // the bytes of a large share of its vertices one by one.
    if (step.vertices.empty() ? step.kind != UndoKind::Stroke || !step.before.empty()
                              : step.vertices.size() * 8 > map->vertices.size())
        fileImage.rebuild(*map);
    else
        fileImage.update(*map, step.vertices);
}

void MapDocument::undo() {
    if (!history || !usable(map.get())) return;
    endStroke();
    UndoHistory& h = *history;
    if (!h.canUndo()) return;
    const UndoStep& step = h.steps[h.done - 1];
    switch (step.kind) {
    case UndoKind::Stroke:
        writeBytes(*map, step.vertices, step.before);
        recomputeChanged(step.vertices);
        break;
    case UndoKind::MirrorX:
    case UndoKind::MirrorY:
    case UndoKind::HalfTurn: {
        bool unpacked = false;
        whileWaiting(*this, [&] {
            unpacked = unpackWholeMap(*map, step.kind == UndoKind::HalfTurn, step.packed);
            if (unpacked) recomputeAll();
        });
        if (!unpacked) return;  // without memory to unpack, the step stays for a later Q
        break;
    }
    case UndoKind::Landscape: whileWaiting(*this, [&] { switchLandscape(step.typeBefore); }); break;
    case UndoKind::Replace: {
        bool read = false;
        whileWaiting(*this, [&] { read = takeFile(*step.fileBefore, -step.shiftColumns, -step.shiftRows); });
        if (!read) return;
        break;
    }
    }
    restoreRecords(*this, step.recordsBefore);
    updateImage(step);
    mapState = step.stateBefore;
    --h.done;
}

void MapDocument::redo() {
    if (!history || !usable(map.get())) return;
    endStroke();
    UndoHistory& h = *history;
    if (!h.canRedo()) return;
    const UndoStep& step = h.steps[h.done];
    switch (step.kind) {
    case UndoKind::Stroke:
        writeBytes(*map, step.vertices, step.after);
        recomputeChanged(step.vertices);
        break;
    case UndoKind::MirrorX: whileWaiting(*this, [&] { mirrorX(); }); break;
    case UndoKind::MirrorY: whileWaiting(*this, [&] { mirrorY(); }); break;
    case UndoKind::HalfTurn: {
        bool turned = false;
        whileWaiting(*this, [&] { turned = rotateHalf(); });
        if (!turned) return;
        break;
    }
    case UndoKind::Landscape: whileWaiting(*this, [&] { switchLandscape(step.typeAfter); }); break;
    case UndoKind::Replace: {
        bool read = false;
        whileWaiting(*this, [&] { read = takeFile(*step.fileAfter, step.shiftColumns, step.shiftRows); });
        if (!read) return;
        break;
    }
    }
    restoreRecords(*this, step.recordsAfter);
    updateImage(step);
    mapState = step.stateAfter;
    ++h.done;
}
