// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The view of the open map: its drawing (MapView, render/), its document (the map, its file
// and history, editor/MapDocument.h) and the editing. The view's operations live where their
// part of the editor is: construction and landscape graphics in editor/MapEditorView.cpp,
// input in editor/MapInput.cpp, the tools beside it.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/PictureStore.h"
#include "editor/EditorMode.h"
#include "editor/MapDocument.h"
#include "editor/Region.h"
#include "map/MapData.h"
#include "map/MapFileImage.h"
#include "render/MapView.h"

constexpr uint32_t NOTICE_MS = 4000;

struct NeighbourEntry {
    int32_t x = 0, y = 0;
    int32_t screenX = 0, screenY = 0;
};

// The view draws as its MapView part (render/MapView.h) shows and edits the map of its
// document; it keeps the editing state (mode, content, cursor, the held tool) and does what a
// change of the document means on screen (DocumentHooks).
class MapEditorView final : public MapView, private DocumentHooks {
public:
    MapDocument document{this};
    // The document's parts under the names the view's callers have always used.
    std::unique_ptr<MapData>& map = document.map;
    std::string& filePath = document.filePath;
    uint64_t& mapState = document.mapState;
    uint64_t& savedState = document.savedState;
    MapFileImage& fileImage = document.fileImage;
    std::unique_ptr<UndoHistory>& history = document.history;
    uint16_t (&hqX)[PLAYER_NUMBERS] = document.hqX;
    uint16_t (&hqY)[PLAYER_NUMBERS] = document.hqY;
    std::string& openFailure = document.openFailure;
    const char*& openFailureShown = document.openFailureShown;

    // Editing state.
    int32_t cursorScreenX = 0, cursorScreenY = 0;
    int32_t mode = ModeRaise;
    int32_t savedMode = ModeRaise;
    int32_t content = 0;
    int32_t content2 = 0;
    bool toolHeld = false;
    bool undoSnapshotPending = false;
    int32_t cursorSize = 1;
    int32_t savedCursorSize = 1;
    bool hexagonCursor = true;
    bool paintRsu = true, paintUsd = true;
    bool randomTriangles = false;
    bool randomVertices = false;
    bool viewOpen = false;  // openView succeeded and closeView has not run since
    bool leftShiftHeld = false, leftCtrlHeld = false;

    // The region tool (editor/RegionTool.cpp). The selection is a block of vertices from a
    // drag's anchor to its end, unwrapped so a drag across a seam keeps growing; the clipboard
    // and the layers a paste or cut takes stay the same whatever map is opened.
    struct Selection {
        bool shown = false;
        bool dragging = false;
        int32_t anchorColumn = 0, anchorRow = 0;  // where the drag began, wrapped
        int32_t endColumn = 0, endRow = 0;        // where it is now, unwrapped from the anchor
        // The block: top row even, each size at most the map's.
        int32_t column = 0, row = 0, width = 0, height = 0;
    } selection;
    Region clipboard;
    unsigned regionLayers = LAYERS_ALL;

    MapEditorView() = default;
    ~MapEditorView();
    MapEditorView(const MapEditorView&) = delete;
    MapEditorView& operator=(const MapEditorView&) = delete;

    // --- lifecycle (editor/MapEditorView.cpp) ---
    // Opens `path` or, when it is null or unreadable, a new map from the other arguments.
    // False, with the view and its map left as they were, when the file was too large for a
    // load or memory ran out reading it (`openFailure` and the log say why), or when not even
    // the new map could be made.
    bool openView(const char* path, int width, int height, int type, int baseTexture, int borderWidth,
                  int borderTexture);
    // openView falling back on the map the editor starts with: 32 x 32 greenland vertices of
    // texture 8 inside a border 4 vertices wide of texture 5.
    bool openViewOrDefault(const char* path);
    // Opens the map file at `path`; false, with the view and its map left as they were and
    // `openFailure` and the log saying why, when it cannot be read for any reason (missing,
    // unreadable, damaged, too large).
    bool openMapFile(const char* path);
    // The view made afresh around `opened`, read from the file `path` or new (null); the old
    // map is closed first.
    void showMap(MapData* opened, const char* path);
    void closeView();
    void loadLandscapeGraphics();
    void unloadLandscapeGraphics();
    void computeDerivedValues() { document.computeDerivedValues(); }

    // One frame: the held tool applied, then the view drawn (MapView::draw).
    void render();

    // --- input (editor/MapInput.cpp) ---
    void handleKey(const SDL_Event& event);          // key press and release
    void handleMouseMotion(const SDL_Event& event);
    void handleMouseButton(const SDL_Event& event);  // press and release
    void onMouseMotion(int x, int y, int xrel, int yrel);
    void onMouseButton(int button, bool pressed, int x, int y);
    void onKey(SDLKey symbol, bool pressed);
    void pickVertex(int x, int y);
    void placeCursor();
    void shapeCursor();
    void resetEditingState();  // the defaults of a freshly opened map
    // Screen position of a vertex relative to the view, wrapped as the cursor cells are.
    void vertexScreenPosition(int column, int row, int32_t& sx, int32_t& sy) const;
    // Zooms with `zoom` (zoomIn, zoomOut) and scrolls so the vertex under (x, y) stays under
    // the pointer, its distance from the pointer scaled as the triangles are.
    void zoomAround(void (*zoom)(MapData*), int x, int y);
    void quickLoad();
    // A snapshot in the quick-save file, which the game reads: the map's own file, its unsaved
    // changes and their recovery copies stay as they were. A failure is logged and shown as a
    // notice.
    void quickSave();
    void showNotice(const char* text);  // for NOTICE_MS; `text` must outlive it

    // --- the region tool (editor/RegionTool.cpp) ---
    // A left press in a region mode: the selection's drag begins (with Shift held it goes on
    // from the selection's anchor), or the clipboard is pasted at its ghost.
    void regionPress();
    void regionRelease();
    void regionPointerMoved();  // after pickVertex, while a drag goes on
    void clearSelection();
    // Ctrl+C, Ctrl+X, Ctrl+V; false when there was nothing to do.
    bool copySelection();
    bool cutSelection();
    bool startPasting();
    // Where a paste at the cursor vertex puts the clipboard's first vertex: the row even.
    int32_t pasteRow() const;
    void pasteAtCursor();
    // The stamp at `path` into the clipboard, ready to paste; false, with the clipboard kept
    // and `openFailureShown` saying why, for a file that would not open as a map.
    bool loadStamp(const char* path);
    // The selection or the paste in the status line (MapView::status), empty in other modes.
    void updateRegionStatus();

    // --- tools (editor/) ---
    void applyTool();
    int neighbourhood(int x, int y, int radius, NeighbourEntry out[19]) const;  // returns 7 or 19
    void raiseVertex(int x, int y);
    void lowerVertex(int x, int y);
    void plane();
    void flattenForCastle(int x, int y);
    void flattenForHarbour(int x, int y);
    void paintTexture(int x, int y, bool rsu, bool usd);
    void placeObject(int x, int y);
    void placeAnimal(int x, int y);
    // With the view's mode and content.
    void classifyResource(int x, int y) { document.classifyResource(x, y, mode, content); }
    void setPlayer(int x, int y);
    void scanHeadquarters() { document.scanHeadquarters(); }

    bool modified() const { return document.modified(); }
    std::string displayName() const { return document.displayName(); }
    void markSaved() { document.markSaved(); }
    static uint64_t newState() { return MapDocument::newState(); }

    // --- undo and the whole-map operations: the document's, at the view's cursor and mode ---
    void recordApplication() {
        document.recordApplication(cursorVertexX, cursorVertexY, mode == ModeSetPlayer || mode == ModeRemovePlayer);
    }
    void noteApplication() { document.noteApplication(cursorVertexX, cursorVertexY); }
    void endStroke() { document.endStroke(); }
    // Q and A; while a press waits for its first application there is nothing of it to undo yet.
    void undo() {
        if (!undoSnapshotPending) document.undo();
    }
    void redo() {
        if (!undoSnapshotPending) document.redo();
    }
    // X, Y, R, G/O/W: the operation as an undo step (`type` for the landscape switch).
    void wholeMapAction(UndoKind kind, int type = 0) { document.wholeMapAction(kind, type); }
    void recomputeChanged(const std::vector<uint32_t>& vertices) { document.recomputeChanged(vertices); }
    void unrecordedChange() { document.unrecordedChange(); }
    void clearHistory() { document.clearHistory(); }
    void freeAll() { document.freeAll(); }
    void switchLandscape(int type) { document.switchLandscape(type); }
    void mirrorX() { document.mirrorX(); }
    void mirrorY() { document.mirrorY(); }
    bool rotateHalf() { return document.rotateHalf(); }

protected:
    void drawOverMap(SDL_Surface* surface) override;  // the selection's outline, the paste's ghost

private:
    // What the document's whole-map work means for the view (editor/MapTransforms.cpp), a
    // save (the application forgets the map's recovery copies) and the history letting its
    // oldest steps go (a notice on the map; both editor/MapEditorView.cpp).
    void whileWaiting(const std::function<void()>& work) override;
    void landscapeChanging() override;
    void landscapeChanged() override;
    void turned() override;
    void saved(SaveKind kind) override;
    void oldestStepsDropped() override;
    void replaced(const Replacement& replacement) override;
};
