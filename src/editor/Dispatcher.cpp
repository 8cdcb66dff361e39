// SPDX-License-Identifier: GPL-3.0-or-later
// The editing dispatcher: applies the tool of the current mode to the cursor while the left
// button is held, and the vertex neighbourhood every tool works on.
#include "editor/MapEditorView.h"
#include "map/MapGrid.h"
#include "render/Seam.h"

namespace {

constexpr uint32_t TOOL_INTERVAL_MS = 5;

// Calls fn(x, y, cell) for every cursor cell whose vertex is active, in cell order.
template <typename Fn>
void forEachActiveCell(MapEditorView& view, Fn fn) {
    for (int k = 0; k < CURSOR_CELLS; ++k) {
        const CursorEntry& cell = view.cursor[k];
        if (cell.vertexActive) fn(cell);
    }
}

}  // namespace

void MapEditorView::applyTool() {
    // One stamp for the whole program: the tool acts at most every 5 ms, whichever view runs it.
    static bool stamped = false;
    static uint32_t stamp = 0;
    const uint32_t now = seam::ticks();
    if (!stamped) {
        stamped = true;
        stamp = now;
    }
    if (now - stamp < TOOL_INTERVAL_MS) return;
    stamp = now;

    if (!map || map->vertices.empty() || !cursor) return;
    undoSnapshotPending = false;
    recordApplication();

    switch (mode) {
    case ModeCut:
        forEachActiveCell(*this, [this](const CursorEntry& c) {
            placeObject(c.x, c.y);
            placeAnimal(c.x, c.y);
        });
        break;
    case ModeTrees:
    case ModeLandscape: forEachActiveCell(*this, [this](const CursorEntry& c) { placeObject(c.x, c.y); }); break;
    case ModeRaise: forEachActiveCell(*this, [this](const CursorEntry& c) { raiseVertex(c.x, c.y); }); break;
    case ModeLower: forEachActiveCell(*this, [this](const CursorEntry& c) { lowerVertex(c.x, c.y); }); break;
    case ModePlane: plane(); break;
    case ModeCastle: flattenForCastle(cursorVertexX, cursorVertexY); break;
    case ModeTexture:
        forEachActiveCell(*this, [this](const CursorEntry& c) { paintTexture(c.x, c.y, c.rsuActive, c.usdActive); });
        break;
    case ModeHarbour: flattenForHarbour(cursorVertexX, cursorVertexY); break;
    case ModeSetPlayer:
    case ModeRemovePlayer: setPlayer(cursorVertexX, cursorVertexY); break;
    case ModeRaiseResource:
    case ModeLowerResource:
        forEachActiveCell(*this, [this](const CursorEntry& c) { classifyResource(c.x, c.y); });
        break;
    case ModeAnimals: forEachActiveCell(*this, [this](const CursorEntry& c) { placeAnimal(c.x, c.y); }); break;
    default: break;
    }
    noteApplication();
}

int MapEditorView::neighbourhood(int x, int y, int radius, NeighbourEntry out[19]) const {
    const int count = radius >= 2 ? NEIGHBOURHOOD_RADIUS2 : NEIGHBOURHOOD_RADIUS1;
    if (!map || map->vertices.empty()) return 0;
    for (int k = 0; k < count; ++k) {
        GridPos p = neighbourAt(map->width, map->height, x, y, k);
        out[k].x = p.x;
        out[k].y = p.y;
        vertexScreenPosition(p.x, p.y, out[k].screenX, out[k].screenY);
    }
    return count;
}
