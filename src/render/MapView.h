// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing half of the map view: its surfaces, where it looks (scroll, size), how it draws
// (colour depth, build help, borders), the cursor cells and texts it shows and the notice over
// the map. It draws a map it is handed and knows nothing of editing: the editor's
// MapEditorView derives from it, and the tools draw with it alone.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/PictureStore.h"
#include "data/RunLengthCache.h"
#include "map/MapData.h"

struct CursorEntry {
    int32_t x = 0, y = 0;              // map vertex, wrapped into the map
    int32_t screenX = 0, screenY = 0;  // its position relative to the view
    bool vertexActive = false;
    bool rsuActive = false;
    bool usdActive = false;
};

// 21 cursor rows (dy -10..10); even rows 21 cells (j -10..10), odd rows 20 (j -10..9).
constexpr int CURSOR_CELLS = 431;
constexpr int CURSOR_ROWS = 21;

// How far the pictures drawn over a vertex reach from its position, in pixels.
struct OverlayReach {
    int left = 0, right = 0, up = 0, down = 0;
};

// The pictures that mark each active cursor cell: one over the cell, a second one beside it
// (-1: none).
struct CursorMarkers {
    int picture = PIC_MARKER_RAISE;
    int second = -1;
};

class MapView {
public:
    // Drawing surfaces.
    SDL_Surface* viewSurface = nullptr;
    SDL_Surface* sideBarSurface = nullptr;
    RunLengthCache frameCache;  // the frame pictures, drawn over the whole view every frame
    bool surfaceStale = true;

    int32_t scrollX = 0, scrollY = 0;
    int32_t viewWidth = 0, viewHeight = 0;
    int32_t cursorVertexX = 10, cursorVertexY = 10;
    bool buildHelpVisible = false;
    bool bordersVisible = true;
    int32_t colourDepth = 32;
    std::unique_ptr<CursorEntry[]> cursor;  // CURSOR_CELLS, allocated when the view is built
    // The height limits and the movement locks, shown in the view's top lines.
    uint8_t maxHeight = 60;
    uint8_t minHeight = 0;
    bool lockHorizontal = false, lockVertical = false;
    // A line shown over the map until the seam's clock passes `noticeUntil`.
    const char* notice = nullptr;
    uint32_t noticeUntil = 0;
    // Shown in place of the height limits when not empty (the selection's size).
    std::string status;

    MapView() = default;
    virtual ~MapView();
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    void freeSurfaces();  // view, side bar and frame copies; made again when next drawn
    // Makes the view surface of viewWidth x viewHeight afresh when it is stale; false when
    // there is none to draw on (no size, or it could not be made: the next frame tries again).
    bool prepareSurface();
    // One frame on the prepared surface: the terrain of `map` (none: only what lies over it),
    // the cursor markers, the status texts, the frame, corner ornaments and the two icon bars.
    void draw(const MapData* map, CursorMarkers markers);
    // The vertex's object, resource markers, animal and build-help symbol at (x, y), each the
    // picture of that index in `pictures` (the store, or copies indexed as it is).
    void drawVertexOverlays(SDL_Surface* surface, const MapVertex& vertex, int x, int y,
                            const PictureEntry* pictures = PictureStore) const;
    // Whether the vertex's overlay changes with the object frame (an animated tree).
    static bool overlayMoves(const MapVertex& vertex);
    // The furthest any picture drawVertexOverlays may draw lies from the vertex.
    OverlayReach overlayReach() const;
    // The store indices drawVertexOverlays may draw, as ranges first..last.
    struct PictureRange {
        int first, last;
    };
    static std::vector<PictureRange> overlayPictures();

protected:
    // What the view draws over the terrain and the cursor markers, under the texts and bars.
    virtual void drawOverMap(SDL_Surface*) {}
};

