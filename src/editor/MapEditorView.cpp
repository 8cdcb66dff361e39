// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/MapEditorView.h"

#include "data/LoadOrder.h"
#include "data/PictureIndex.h"
#include "editor/EditorHost.h"
#include "editor/ResizeWindow.h"
#include "map/NewMap.h"
#include "ui/UiHost.h"

namespace {

// The marker of each active cursor cell shows what a press does.
int cursorMarker(int mode) {
    switch (mode) {
    case ModeCut: return PIC_MARKER_CUT;
    case ModeTrees: return PIC_MARKER_TREES;
    case ModeLower: return PIC_MARKER_LOWER;
    case ModeCastle: return PIC_MARKER_CASTLE;
    case ModeTexture: return PIC_MARKER_TEXTURE;
    case ModeHarbour: return PIC_MARKER_HARBOUR;
    case ModeLandscape: return PIC_MARKER_LANDSCAPE;
    case ModeSetPlayer:
    case ModeRemovePlayer: return PIC_MARKER_PLAYER;
    case ModeRaiseResource: return PIC_MARKER_RAISE_RESOURCE;
    case ModeLowerResource: return PIC_MARKER_LOWER_RESOURCE;
    case ModeAnimals: return PIC_MARKER_ANIMALS;
    case ModeSelect:
    case ModePaste: return -1;  // the selection's outline and the ghost show the place
    default: return PIC_MARKER_RAISE;  // raise, plane (with a second marker) and unknown modes
    }
}

}  // namespace

// A view can be drawn without ever being opened (tools, tests); its surfaces go with its
// MapView part.
MapEditorView::~MapEditorView() {
    if (viewOpen) closeView();
}

bool MapEditorView::openView(const char* path, int width, int height, int type, int baseTexture, int borderWidth,
                             int borderTexture) {
    // The new map is made before anything of the view is touched, so a failure leaves the
    // view as it was.
    openFailure.clear();
    openFailureShown = nullptr;
    MapData* opened = path ? document.readMap(path, false) : nullptr;
    if (!openFailure.empty()) return false;
    const bool fileWasRead = opened != nullptr;
    if (!opened) opened = createNewMap(width, height, type, baseTexture, borderWidth, borderTexture);
    if (!opened) return false;
    showMap(opened, fileWasRead ? path : nullptr);
    return true;
}

bool MapEditorView::openMapFile(const char* path) {
    openFailure.clear();
    openFailureShown = nullptr;
    MapData* opened = document.readMap(path, true);
    if (!opened) return false;
    showMap(opened, path);
    return true;
}

void MapEditorView::showMap(MapData* opened, const char* path) {
    if (viewOpen) closeView();

    freeSurfaces();
    document.adopt(opened, path);
    resizeWindow(ResizeMapChanged);
    scrollX = scrollY = 0;
    if (uiHost) {
        viewWidth = uiHost->screenWidth;
        viewHeight = uiHost->screenHeight;
    }

    loadLandscapeGraphics();
    if (!cursor) cursor.reset(new CursorEntry[CURSOR_CELLS]);
    resetEditingState();  // also places and shapes the cursor cells
    lockHorizontal = lockVertical = false;
    viewOpen = true;
}

void MapEditorView::render() {
    if (uiHost && (viewWidth != uiHost->screenWidth || viewHeight != uiHost->screenHeight)) {
        viewWidth = uiHost->screenWidth;
        viewHeight = uiHost->screenHeight;
        surfaceStale = true;
    }
    if (!prepareSurface()) return;
    if (toolHeld) applyTool();
    updateRegionStatus();
    // Planing marks each cell with both the raise and the lower marker.
    draw(map.get(), {cursorMarker(mode), mode == ModePlane ? PIC_MARKER_LOWER : -1});
}

bool MapEditorView::openViewOrDefault(const char* path) { return openView(path, 32, 32, 0, 8, 4, 5); }

void MapEditorView::saved(SaveKind kind) {
    if (editorHost) editorHost->mapSaved(*this, kind);
}

void MapEditorView::oldestStepsDropped() { showNotice("\xc4lteste R\xfc" "ckg\xe4ngig-Schritte verworfen"); }

void MapEditorView::closeView() {
    unloadLandscapeGraphics();
    document.close();
    freeSurfaces();
    cursor.reset();
    viewOpen = false;
}

void MapEditorView::loadLandscapeGraphics() {
    loadLandscapeFiles(drawnLandscape(map ? map->type : 0));
    // An 8-bit view surface carries the landscape's palette: a switched landscape needs a new one.
    surfaceStale = true;
}

void MapEditorView::unloadLandscapeGraphics() { unloadLandscapeFiles(); }
