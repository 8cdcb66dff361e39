// SPDX-License-Identifier: GPL-3.0-or-later
// The region tool on the map view: the selection dragged over the map (across its seams),
// copy, cut and paste of it through the clipboard (editor/RegionEdit.h does the edits on the
// document), the paste's ghost at the pointer and the tool's status line. The input handlers
// (editor/MapInput.cpp) and the "Auswahl" window (editor/RegionWindow.cpp) call it.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include "editor/MapEditorView.h"
#include "data/Translation.h"
#include "editor/RegionEdit.h"
#include "map/MapGrid.h"
#include "render/BlockOutline.h"

namespace {

constexpr uint8_t HEIGHT_CEILING = 60;  // the editor's height range, which relative heights keep to

// Pictures drawn over a ghost vertex reach about this far beyond it (a tree's top).
constexpr int32_t GHOST_MARGIN = 80;

// The step from `from` to `to` on a ring of `size` positions, the shorter way round.
int32_t ringStep(int32_t from, int32_t to, int32_t size) {
    const int32_t d = wrapIndex(to - from, size);
    return d > size / 2 ? d - size : d;
}

Uint32 outlineColour(SDL_Surface* s, Uint8 r, Uint8 g, Uint8 b) { return SDL_MapRGB(s->format, r, g, b); }

}  // namespace

void MapEditorView::regionPress() {
    if (!map || map->vertices.empty()) return;
    if (mode == ModePaste) {
        pasteAtCursor();
        return;
    }
    Selection& s = selection;
    // Shift goes on from the anchor of the selection there is; otherwise a new one begins.
    if (!(leftShiftHeld && s.shown)) {
        s.anchorColumn = s.endColumn = cursorVertexX;
        s.anchorRow = s.endRow = cursorVertexY;
    }
    s.shown = s.dragging = true;
    regionPointerMoved();
}

void MapEditorView::regionRelease() { selection.dragging = false; }

void MapEditorView::regionPointerMoved() {
    Selection& s = selection;
    if (!s.dragging || !map || map->vertices.empty()) return;
    const int32_t w = map->width, h = map->height;
    // Each move is the short way from the last end, so a drag over a seam keeps growing.
    s.endColumn += ringStep(wrapIndex(s.endColumn, w), cursorVertexX, w);
    s.endRow += ringStep(wrapIndex(s.endRow, h), cursorVertexY, h);
    const int32_t left = std::min(s.anchorColumn, s.endColumn), right = std::max(s.anchorColumn, s.endColumn);
    int32_t top = std::min(s.anchorRow, s.endRow);
    const int32_t bottom = std::max(s.anchorRow, s.endRow);
    if (wrapIndex(top, h) % 2 != 0) --top;  // a block begins at an even row
    s.column = wrapIndex(left, w);
    s.row = wrapIndex(top, h);
    s.width = std::min(right - left + 1, w);
    s.height = std::min(bottom - top + 1, h);
}

void MapEditorView::clearSelection() {
    selection.shown = selection.dragging = false;
}

// Copy and cut act only where the selection is drawn: in another tool (or behind the paste's
// ghost) Ctrl+X would otherwise cut a block the map maker cannot see.
bool MapEditorView::copySelection() {
    if (mode != ModeSelect || !selection.shown || !map) return false;
    try {
        Region copied = copyRegion(*map, selection.column, selection.row, selection.width, selection.height);
        if (copied.empty()) return false;
        clipboard = std::move(copied);
    } catch (const std::bad_alloc&) {
        showNotice(_("Zu wenig Speicher zum Kopieren"));
        return false;
    }
    showNotice(_("Auswahl kopiert"));
    return true;
}

bool MapEditorView::cutSelection() {
    if (mode != ModeSelect || !selection.shown || !map) return false;
    const RegionEditResult r = cutFromMap(document, selection.column, selection.row, selection.width, selection.height,
                                          regionLayers & ~unsigned(LAYER_RELATIVE_HEIGHTS), clipboard);
    if (r.outOfMemory) showNotice(_("Zu wenig Speicher zum Ausschneiden"));
    if (!r.done) return false;
    showNotice(_("Auswahl ausgeschnitten"));
    return true;
}

bool MapEditorView::startPasting() {
    if (clipboard.empty() || !map || map->vertices.empty()) return false;
    // Also what a held Ctrl gives back when it is released.
    mode = savedMode = ModePaste;
    return true;
}

int32_t MapEditorView::pasteRow() const {
    if (!map || map->height == 0) return 0;
    return wrapIndex(cursorVertexY - (cursorVertexY % 2 != 0 ? 1 : 0), map->height);
}

void MapEditorView::pasteAtCursor() {
    const RegionEditResult r =
        pasteIntoMap(document, clipboard, cursorVertexX, pasteRow(), regionLayers, 0, HEIGHT_CEILING);
    if (r.outOfMemory) showNotice(_("Zu wenig Speicher zum Einf\xfcgen"));
    else if (r.clipped) showNotice(_("Zwischenablage gr\xf6\xdf" "er als die Karte: der Rest ist verworfen"));
}

bool MapEditorView::loadStamp(const char* path) {
    document.openFailure.clear();
    document.openFailureShown = nullptr;
    // Read as a map is opened, so a damaged stamp is refused as a damaged map is.
    std::unique_ptr<MapData> stamp(document.readMap(path, true));
    if (!stamp) return false;
    try {
        Region read = copyRegion(*stamp, 0, 0, stamp->width, stamp->height);
        if (read.empty()) return false;
        clipboard = std::move(read);
    } catch (const std::bad_alloc&) {
        document.openFailureShown = _("Zu wenig Speicher");
        return false;
    }
    mode = ModePaste;
    return true;
}

void MapEditorView::updateRegionStatus() {
    char text[96];
    if (mode == ModeSelect && selection.shown) {
        std::snprintf(text, sizeof text, _("Auswahl: %d x %d Ecken ab %d, %d (Strg+C, Strg+X, Strg+V, Esc)"),
                      int(selection.width), int(selection.height), int(selection.column), int(selection.row));
    } else if (mode == ModeSelect) {
        std::snprintf(text, sizeof text, "%s", _("Auswahl: ziehen zum Markieren, Umschalt erweitert"));
    } else if (mode == ModePaste && map) {
        std::snprintf(text, sizeof text, _("Einf\xfcgen: %d x %d Ecken bei %d, %d (Klick setzt ein, Esc beendet)"),
                      pastedWidth(*map, clipboard), pastedHeight(*map, clipboard), int(cursorVertexX), int(pasteRow()));
    } else {
        status.clear();
        return;
    }
    status = text;
}

void MapEditorView::drawOverMap(SDL_Surface* surface) {
    if (!map || map->vertices.empty()) return;
    if (mode == ModeSelect && selection.shown) {
        drawBlockOutline(surface, *map, selection.column, selection.row, selection.width, selection.height, scrollX,
                         scrollY, outlineColour(surface, 255, 232, 64));
    }
    if (mode != ModePaste || clipboard.empty()) return;
    // The ghost: what the clipboard would put on the map under the pointer, over its outline.
    const int32_t column = cursorVertexX, row = pasteRow();
    const int32_t width = pastedWidth(*map, clipboard), height = pastedHeight(*map, clipboard);
    drawBlockOutline(surface, *map, column, row, width, height, scrollX, scrollY,
                     outlineColour(surface, 255, 255, 255));
    const BlockOnScreen block(*map, column, row, width, height, scrollX, scrollY, surface->w, surface->h);
    const bool buildHelp = buildHelpVisible;
    buildHelpVisible = false;  // the clipboard's build bytes are the old place's
    for (int32_t j = 0; j < height; ++j) {
        for (int32_t i = 0; i < width; ++i) {
            int32_t x = 0, y = 0;
            block.position(column + i, row + j, x, y);
            if (x < -GHOST_MARGIN || y < -GHOST_MARGIN || x >= surface->w + GHOST_MARGIN ||
                y >= surface->h + GHOST_MARGIN)
                continue;
            const VertexBytes& bytes = clipboard.at(i, j);
            MapVertex v{};
            setFileBytes(v, bytes);
            if (!(regionLayers & LAYER_OBJECTS)) v.objectInfo = v.objectType = v.animal = 0;
            if (!(regionLayers & LAYER_RESOURCES)) v.resource = 0;
            drawVertexOverlays(surface, v, x, y);
        }
    }
    buildHelpVisible = buildHelp;
}
