// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse and keyboard on the map: scrolling, picking the vertex under the pointer, the shape
// of the editing cursor, the icon bars and the key bindings.
#include <cstdint>
#include <cstdlib>

#include "editor/EditorHost.h"
#include "editor/Minimap.h"
#include "editor/RegionWindow.h"
#include "editor/ResizeWindow.h"
#include "editor/ToolWindows.h"
#include "editor/Undo.h"
#include "editor/WorldCreation.h"
#include "editor/MapEditorView.h"
#include "map/MapGrid.h"
#include "render/Seam.h"
#include "render/VertexGeometry.h"
#include "ui/UiCallback.h"
#include "ui/WaitWindow.h"

namespace {

const char QUICKSAVE_PATH[] = "WORLDS/quicksave.swd";

constexpr int CURSOR_REACH = 10;  // cursor rows and cells reach this far from the cursor vertex
constexpr int MAX_CURSOR_SIZE = 10;
constexpr uint8_t HEIGHT_CEILING = 60;
constexpr int ARROW_SCROLL = 100;

// Every icon is 37 pixels wide; both ends of a hit range belong to it.
constexpr int ICON_SPAN = 37;
// Left edge of each bottom-bar icon relative to the middle of the view, in hit-test order.
constexpr int BAR_ICON_LEFT[] = {-236, -199, -162, -125, -88, -51, -14, 96, 131, 166, 203};
enum BarIcon { BarHeight, BarTerrain, BarTrees, BarResources, BarLandscape, BarAnimals, BarPlayers,
               BarBuildHelp, BarOverview, BarWorld, BarMainMenu };
// Top edge of the right-hand column's icons relative to the middle of the view.
constexpr int QUICK_LOAD_TOP = 162;
constexpr int QUICK_SAVE_TOP = 200;
constexpr int CURSOR_WINDOW_TOP = -239;

// Modes a held modifier turns into another while it is down; other modes stay as they are.
struct ModeOverride {
    SDLKey key;
    int32_t base, held;
};
constexpr ModeOverride MODE_OVERRIDES[] = {
    {SDLK_LSHIFT, ModeRaise, ModeLower},
    {SDLK_LSHIFT, ModeSetPlayer, ModeRemovePlayer},
    {SDLK_LSHIFT, ModeRaiseResource, ModeLowerResource},
    {SDLK_LALT, ModeRaise, ModePlane},
};

// Pressing the modifier turns `base` into `held`, releasing it turns `held` back.
int32_t overriddenMode(SDLKey key, int32_t mode, bool pressed) {
    for (const ModeOverride& o : MODE_OVERRIDES) {
        if (o.key != key) continue;
        if (pressed && mode == o.base) return o.held;
        if (!pressed && mode == o.held) return o.base;
    }
    return mode;
}

bool within(int value, int low, int high) { return value >= low && value <= high; }

// Calls fn(cell, dy, j) for every cursor cell in storage order.
template <typename Fn>
void forEachCell(CursorEntry* cells, Fn fn) {
    int index = 0;
    for (int dy = -CURSOR_REACH; dy <= CURSOR_REACH; ++dy) {
        int last = (dy % 2 == 0) ? CURSOR_REACH : CURSOR_REACH - 1;
        for (int j = -CURSOR_REACH; j <= last; ++j) fn(cells[index++], dy, j);
    }
}

// The scroll position wraps as soon as the view has moved a whole map past either edge.
void wrapScroll(int32_t& scroll, int32_t mapPixels, int32_t viewPixels) {
    if (scroll >= mapPixels)
        scroll = 0;
    else if (scroll <= -viewPixels)
        scroll = mapPixels - viewPixels;
}

}  // namespace

void MapEditorView::handleKey(const SDL_Event& event) {
    onKey(event.key.keysym.sym, event.type == SDL_KEYDOWN);
}

void MapEditorView::handleMouseMotion(const SDL_Event& event) {
    onMouseMotion(event.motion.x, event.motion.y, event.motion.xrel, event.motion.yrel);
}

void MapEditorView::handleMouseButton(const SDL_Event& event) {
    onMouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y);
}

void MapEditorView::onMouseMotion(int x, int y, int xrel, int yrel) {
    if (!map || map->vertices.empty()) return;
    if (seam::mouseState(nullptr, nullptr) & SDL_BUTTON_RMASK) {
        if (!lockHorizontal) scrollX += xrel;
        if (!lockVertical) scrollY += yrel;
        // Putting the pointer back must not produce a motion event of its own.
        SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
        int backX = x - xrel, backY = y - yrel;
        seam::warpMouse(uint16_t(backX < 0 ? 0 : backX), uint16_t(backY < 0 ? 0 : backY));
        SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
        wrapScroll(scrollX, int32_t(map->width) * triangleWidth, viewWidth);
        wrapScroll(scrollY, int32_t(map->height) * triangleHeight, viewHeight);
    }
    pickVertex(x, y);
    regionPointerMoved();
}

void MapEditorView::onMouseButton(int button, bool pressed, int x, int y) {
    if (button != SDL_BUTTON_LEFT) return;
    if (!pressed) {
        toolHeld = false;
        // A click too short for the tool to run edited nothing; a pending press would only
        // keep Q from working until the next one.
        undoSnapshotPending = false;
        endStroke();
        regionRelease();
        return;
    }
    const int midX = viewWidth / 2, midY = viewHeight / 2;
    if (within(y, viewHeight - 35, viewHeight - 3)) {
        for (int icon = 0; icon < int(sizeof BAR_ICON_LEFT / sizeof BAR_ICON_LEFT[0]); ++icon) {
            int left = midX + BAR_ICON_LEFT[icon];
            if (!within(x, left, left + ICON_SPAN)) continue;
            switch (icon) {
            case BarHeight: mode = ModeRaise; break;
            case BarTerrain: mode = ModeTexture; terrainWindow(Open); break;
            case BarTrees: mode = ModeTrees; treesWindow(Open); break;
            case BarResources: mode = ModeRaiseResource; resourcesWindow(Open); break;
            case BarLandscape: mode = ModeLandscape; landscapeWindow(Open); break;
            case BarAnimals: mode = ModeAnimals; animalsWindow(Open); break;
            case BarPlayers:
                mode = ModeSetPlayer;
                cursorSize = 0;
                shapeCursor();
                playersWindow(Open);
                break;
            case BarBuildHelp: buildHelpVisible = !buildHelpVisible; break;
            case BarOverview: minimap(Open); break;
            case BarWorld: worldCreation(Open); break;
            case BarMainMenu:
                if (editorHost) editorHost->openEditorMenu();
                break;
            }
            return;
        }
    }
    if (within(x, viewWidth - 37, viewWidth)) {
        if (within(y, midY + QUICK_LOAD_TOP, midY + QUICK_LOAD_TOP + ICON_SPAN)) {
            MapEditorView* view = this;  // asked first when unsaved changes would be lost
            if (editorHost) editorHost->askBeforeDiscarding([view] {
                if (editorHost && editorHost->mapView == view) view->quickLoad();
            });
            return;
        }
        if (within(y, midY + QUICK_SAVE_TOP, midY + QUICK_SAVE_TOP + ICON_SPAN)) {
            quickSave();
            return;
        }
        if (within(y, midY + CURSOR_WINDOW_TOP, midY + CURSOR_WINDOW_TOP + ICON_SPAN)) {
            cursorWindow(Open);
            return;
        }
    }
    if (regionMode(mode)) {
        regionPress();
        return;
    }
    toolHeld = true;
    undoSnapshotPending = true;
}

void MapEditorView::onKey(SDLKey symbol, bool pressed) {
    if (!pressed) {
        switch (symbol) {
        case SDLK_LSHIFT:
            leftShiftHeld = false;
            mode = overriddenMode(symbol, mode, false);
            break;
        case SDLK_LALT: mode = overriddenMode(symbol, mode, false); break;
        case SDLK_LCTRL:
            leftCtrlHeld = false;
            mode = savedMode;
            break;
        case SDLK_b:
        case SDLK_h:
            mode = savedMode;
            cursorSize = savedCursorSize;
            shapeCursor();
            break;
        default: break;
        }
        return;
    }

    // The region tool's clipboard keys take C, X and V while Ctrl is down (X alone mirrors).
    if (leftCtrlHeld && (symbol == SDLK_c || symbol == SDLK_x || symbol == SDLK_v)) {
        if (symbol == SDLK_c) copySelection();
        if (symbol == SDLK_x) cutSelection();
        if (symbol == SDLK_v) startPasting();
        return;
    }
    if (symbol >= SDLK_1 && symbol <= SDLK_9) {
        cursorSize = symbol - SDLK_1;
        shapeCursor();
        return;
    }
    if (symbol >= SDLK_KP1 && symbol <= SDLK_KP9) {
        cursorSize = symbol - SDLK_KP1;
        shapeCursor();
        return;
    }
    // The height limits are only adjustable while a height tool is chosen.
    const bool heightMode = mode == ModeRaise || mode == ModeLower;
    switch (symbol) {
    case SDLK_SPACE: buildHelpVisible = !buildHelpVisible; break;
    case SDLK_KP_PLUS:
        if (cursorSize < MAX_CURSOR_SIZE) ++cursorSize;
        shapeCursor();
        break;
    case SDLK_KP_MINUS:
        if (cursorSize > 0) --cursorSize;
        shapeCursor();
        break;
    case SDLK_LSHIFT:
        leftShiftHeld = true;
        mode = overriddenMode(symbol, mode, true);
        break;
    case SDLK_LALT: mode = overriddenMode(symbol, mode, true); break;
    case SDLK_LCTRL:
        leftCtrlHeld = true;
        savedMode = mode;
        // In the region tool Ctrl only leads the clipboard keys.
        if (!regionMode(mode)) mode = ModeCut;
        break;
    case SDLK_s:
        mode = ModeSelect;
        regionWindow(Open);
        break;
    case SDLK_ESCAPE:
        if (mode == ModePaste)
            mode = ModeSelect;
        else if (mode == ModeSelect)
            clearSelection();
        break;
    case SDLK_b:
    case SDLK_h:
        if (mode == ModeCastle || mode == ModeHarbour) break;
        savedMode = mode;
        savedCursorSize = cursorSize;
        cursorSize = 0;
        shapeCursor();
        mode = symbol == SDLK_b ? ModeCastle : ModeHarbour;
        break;
    case SDLK_INSERT:
        if (heightMode && maxHeight > 0) --maxHeight;
        break;
    case SDLK_HOME:
        if (heightMode) maxHeight = HEIGHT_CEILING;
        break;
    case SDLK_PAGEUP:
        if (heightMode && maxHeight < HEIGHT_CEILING) ++maxHeight;
        break;
    case SDLK_DELETE:
        if (heightMode && minHeight > 0) --minHeight;
        break;
    case SDLK_END:
        if (heightMode) minHeight = 0;
        break;
    case SDLK_PAGEDOWN:
        if (heightMode && minHeight < HEIGHT_CEILING) ++minHeight;
        break;
    case SDLK_q: undo(); break;
    case SDLK_a: redo(); break;
    case SDLK_F1:
        if (editorHost) editorHost->openHelpWindow();
        break;
    case SDLK_g: withWaitWindow([this] { wholeMapAction(UndoKind::Landscape, 0); }); break;
    case SDLK_o: withWaitWindow([this] { wholeMapAction(UndoKind::Landscape, 1); }); break;
    case SDLK_w: withWaitWindow([this] { wholeMapAction(UndoKind::Landscape, 2); }); break;
    case SDLK_p:
        colourDepth = colourDepth == 8 ? 32 : 8;
        surfaceStale = true;
        break;
    case SDLK_F9: lockHorizontal = !lockHorizontal; break;
    case SDLK_F10: lockVertical = !lockVertical; break;
    case SDLK_F11: bordersVisible = !bordersVisible; break;
    case SDLK_x: withWaitWindow([this] { wholeMapAction(UndoKind::MirrorX); }); break;
    case SDLK_y: withWaitWindow([this] { wholeMapAction(UndoKind::MirrorY); }); break;
    case SDLK_r: withWaitWindow([this] { wholeMapAction(UndoKind::HalfTurn); }); break;
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_LEFT:
    case SDLK_RIGHT:
        if (!map) break;
        if (symbol == SDLK_UP) scrollY -= ARROW_SCROLL;
        if (symbol == SDLK_DOWN) scrollY += ARROW_SCROLL;
        if (symbol == SDLK_LEFT) scrollX -= ARROW_SCROLL;
        if (symbol == SDLK_RIGHT) scrollX += ARROW_SCROLL;
        wrapScroll(scrollX, int32_t(map->width) * triangleWidth, viewWidth);
        wrapScroll(scrollY, int32_t(map->height) * triangleHeight, viewHeight);
        break;
    default: break;
    }
}

void MapEditorView::vertexScreenPosition(int column, int row, int32_t& sx, int32_t& sy) const {
    sx = sy = 0;
    if (!map || map->vertices.empty()) return;
    const MapVertex& v = map->at(wrapIndex(column, map->width), wrapIndex(row, map->height));
    // The view shows the map repeated: the copy nearest the view's middle, so a vertex just
    // outside an edge stays just outside it.
    const int32_t pixelWidth = int32_t(map->pixelWidth), pixelHeight = int32_t(map->pixelHeight);
    sx = v.x + nearestCopy(scrollX + viewWidth / 2 - v.x, pixelWidth) - scrollX;
    sy = v.y + nearestCopy(scrollY + viewHeight / 2 - v.y, pixelHeight) - scrollY;
}

namespace {

// distance * to / from, rounded to the nearest pixel, halves away from zero.
int32_t scaled(int32_t distance, int32_t to, int32_t from) {
    const int64_t twice = 2 * int64_t(distance) * to;
    const int64_t magnitude = ((twice < 0 ? -twice : twice) + from) / (2 * int64_t(from));
    return int32_t(twice < 0 ? -magnitude : magnitude);
}

// A scroll moved by whole maps shows the same picture: one outside the range the wrap keeps
// it in comes back into the map.
int32_t intoWrapRange(int32_t scroll, int32_t mapPixels, int32_t viewPixels) {
    return scroll >= mapPixels || scroll <= -viewPixels ? wrapIndex(scroll, mapPixels) : scroll;
}

}  // namespace

// The land under the view's centre stays there: measured in the old map's own copy of the
// repeated map, it moved with its vertices.
void MapEditorView::replaced(const Replacement& r) {
    minimap(Close);  // it showed the old map's size
    resizeWindow(ResizeMapChanged);
    clearSelection();  // its vertices were the old map's
    surfaceStale = true;
    if (!map || map->vertices.empty()) return;
    const int32_t centreX = viewWidth / 2, centreY = viewHeight / 2;
    const int32_t atX = wrapIndex(scrollX + centreX, int32_t(r.oldPixelWidth)) + r.shiftColumns * triangleWidth;
    const int32_t atY = wrapIndex(scrollY + centreY, int32_t(r.oldPixelHeight)) + r.shiftRows * triangleHeight;
    scrollX = intoWrapRange(atX - centreX, int32_t(map->pixelWidth), viewWidth);
    scrollY = intoWrapRange(atY - centreY, int32_t(map->pixelHeight), viewHeight);
    pickVertex(cursorScreenX, cursorScreenY);
    placeCursor();
}

void MapEditorView::zoomAround(void (*zoom)(MapData*), int x, int y) {
    if (!map || map->vertices.empty()) {
        zoom(map.get());
        return;
    }
    pickVertex(x, y);
    const int32_t column = cursorVertexX, row = cursorVertexY;
    const int32_t oldWidth = triangleWidth, oldHeight = triangleHeight;
    // The vertex is measured in the copy of the repeated map the pointer is over, counted in
    // whole maps from the map's own; the copy stays the same at the new size.
    const MapVertex& before = map->at(column, row);
    const int32_t copyX = floorDiv(cursorScreenX + scrollX - before.x, int32_t(map->pixelWidth));
    const int32_t copyY = floorDiv(cursorScreenY + scrollY - before.y, int32_t(map->pixelHeight));
    const int32_t offsetX = x - cursorScreenX, offsetY = y - cursorScreenY;

    zoom(map.get());
    const MapVertex& after = map->at(column, row);
    const int32_t pixelWidth = int32_t(map->pixelWidth), pixelHeight = int32_t(map->pixelHeight);
    const int32_t atX = after.x + copyX * pixelWidth, atY = after.y + copyY * pixelHeight;
    const int32_t newOffsetX = scaled(offsetX, triangleWidth, oldWidth);
    const int32_t newOffsetY = scaled(offsetY, triangleHeight, oldHeight);
    // Widths and heights scale by different factors, so near the edge of the vertex's reach
    // the scaled distance can make a neighbour the nearest: the vertex then comes closer to
    // the pointer, in quarters, until it is the one under it again.
    for (int32_t quarters = 4; quarters >= 0; --quarters) {
        scrollX = intoWrapRange(atX + newOffsetX * quarters / 4 - x, pixelWidth, viewWidth);
        scrollY = intoWrapRange(atY + newOffsetY * quarters / 4 - y, pixelHeight, viewHeight);
        pickVertex(x, y);
        if (cursorVertexX == column && cursorVertexY == row) return;
    }
}

void MapEditorView::pickVertex(int mouseX, int mouseY) {
    if (!map || map->vertices.empty()) return;
    const MapData& m = *map;
    const int32_t w = triangleWidth, h = triangleHeight;
    const int32_t mapWidth = m.width, mapHeight = m.height;
    const int32_t pixelWidth = int32_t(m.pixelWidth), pixelHeight = int32_t(m.pixelHeight);
    // The pointer's tip in the map's own copy of the torus. Candidates are named by unwrapped
    // column and row, so a vertex is measured in whichever copy lies nearest the tip.
    const int32_t px = wrapIndex(mouseX + scrollX, pixelWidth), py = wrapIndex(mouseY + scrollY, pixelHeight);

    struct Nearest {
        int64_t distance = INT64_MAX;  // squared, in pixels
        int32_t x = 0, y = 0;          // where it is drawn
        int32_t unwrappedRow = 0;
        int32_t column = 0, row = 0;
        // Equally near: the upper, then the left one; two drawn on the same point: the one of
        // the lower row, drawn over the other. So the order the rows are read in does not matter.
        bool nearerThan(const Nearest& o) const {
            if (distance != o.distance) return distance < o.distance;
            if (y != o.y) return y < o.y;
            if (x != o.x) return x < o.x;
            return unwrappedRow > o.unwrappedRow;
        }
    } best;
    auto consider = [&](int32_t column, int32_t row) {
        const int32_t c = wrapIndex(column, mapWidth), r = wrapIndex(row, mapHeight);
        const MapVertex& v = m.at(c, r);
        const int32_t x = v.x + (column - c) / mapWidth * pixelWidth;
        const int32_t y = v.y + (row - r) / mapHeight * pixelHeight;
        const int64_t dx = x - px, dy = y - py;
        const Nearest candidate{dx * dx + dy * dy, x, y, row, c, r};
        if (candidate.nearerThan(best)) best = candidate;
    };
    // Heights do not move a vertex sideways: the column nearest the tip is found from the row's
    // first vertex, and neighbours are read while they could still be nearer than the best.
    auto scanRow = [&](int32_t row, int64_t rowGap) {
        const int32_t nearest = floorDiv(px - m.at(0, wrapIndex(row, mapHeight)).x + w / 2, w);
        consider(nearest, row);
        for (int32_t k = 1;; ++k) {
            const int64_t columnGap = int64_t(k - 1) * w;  // the nearest column is less than w away
            if (columnGap * columnGap + rowGap * rowGap > best.distance) break;
            consider(nearest - k, row);
            consider(nearest + k, row);
        }
    };

    // Row r is drawn between r * h - highest and r * h - lowest; every row whose span holds the
    // tip is read (about 46 at normal zoom, as a file may hold any height byte), then the rows
    // beyond as long as their span is nearer than the best vertex found.
    const int32_t lowest = (0 - NORMAL_NULL) * heightStep, highest = (UINT8_MAX - NORMAL_NULL) * heightStep;
    const int32_t first = -floorDiv(-(py + lowest), h), last = floorDiv(py + highest, h);
    for (int32_t r = first; r <= last; ++r) scanRow(r, 0);
    for (int32_t r = first - 1;; --r) {
        const int64_t gap = py - (int64_t(r) * h - lowest);
        if (gap * gap > best.distance) break;
        scanRow(r, gap);
    }
    for (int32_t r = last + 1;; ++r) {
        const int64_t gap = int64_t(r) * h - highest - py;
        if (gap * gap > best.distance) break;
        scanRow(r, gap);
    }

    cursorVertexX = best.column;
    cursorVertexY = best.row;
    cursorScreenX = mouseX + best.x - px;  // in the copy the pointer is over
    cursorScreenY = mouseY + best.y - py;
    placeCursor();
}

void MapEditorView::placeCursor() {
    if (!cursor || !map || map->vertices.empty()) return;
    const int32_t width = map->width, height = map->height;
    const int32_t pixelWidth = int32_t(map->pixelWidth), pixelHeight = int32_t(map->pixelHeight);
    // The cells lie around the copy of the repeated map the cursor vertex is shown in.
    const MapVertex& centre = map->at(wrapIndex(cursorVertexX, width), wrapIndex(cursorVertexY, height));
    const int32_t copyX = nearestCopy(cursorScreenX + scrollX - centre.x, pixelWidth);
    const int32_t copyY = nearestCopy(cursorScreenY + scrollY - centre.y, pixelHeight);
    const int32_t oddShift = cursorVertexY % 2 != 0 ? 1 : 0;
    forEachCell(cursor.get(), [&](CursorEntry& cell, int dy, int j) {
        const int32_t shift = dy % 2 != 0 ? oddShift : 0;
        const int32_t column = cursorVertexX + j + shift, row = cursorVertexY + dy;
        cell.x = wrapIndex(column, width);
        cell.y = wrapIndex(row, height);
        const MapVertex& v = map->at(cell.x, cell.y);
        cell.screenX = v.x + copyX + floorDiv(column, width) * pixelWidth - scrollX;
        cell.screenY = v.y + copyY + floorDiv(row, height) * pixelHeight - scrollY;
    });
    if (randomVertices || randomTriangles) shapeCursor();
}

void MapEditorView::shapeCursor() {
    if (!cursor) return;
    const int n = cursorSize;
    forEachCell(cursor.get(), [&](CursorEntry& cell, int dy, int j) {
        const int ady = dy < 0 ? -dy : dy;
        const bool oddRow = dy % 2 != 0;
        const int m = n - (hexagonCursor ? ady / 2 : 0);  // half-width of this row
        const int last = oddRow ? m - 1 : m;               // odd-row cells sit half a column right
        if (ady > n || j < -m || j > last) {
            cell.vertexActive = cell.rsuActive = cell.usdActive = false;
            return;
        }
        // The generator is called in this order per cell: vertex, RSU, USD.
        cell.vertexActive = randomVertices ? (std::rand() & 1) != 0 : true;
        cell.rsuActive = paintRsu ? true : (randomTriangles ? (std::rand() & 1) != 0 : false);
        cell.usdActive = paintUsd ? true : (randomTriangles ? (std::rand() & 1) != 0 : false);
        if (n == 0) return;

        // Triangles with a corner outside the cursor are left out.
        if (dy == n) {
            cell.rsuActive = cell.usdActive = false;
        } else if (hexagonCursor) {
            if (dy < 0) {
                if (j == last) cell.usdActive = false;
            } else {
                if (j == -m) cell.rsuActive = false;
                if (j == last) cell.rsuActive = cell.usdActive = false;
            }
        } else if (!oddRow) {
            if (j == -n) cell.rsuActive = false;
            if (j == n) cell.rsuActive = cell.usdActive = false;
        } else if (j == n - 1) {
            cell.usdActive = false;
        }
    });
}

void MapEditorView::resetEditingState() {
    scrollX = scrollY = 0;
    if (editorHost) {
        viewWidth = editorHost->screenWidth;
        viewHeight = editorHost->screenHeight;
    }
    buildHelpVisible = false;
    bordersVisible = true;
    if (colourDepth != 32) surfaceStale = true;
    colourDepth = 32;
    mode = savedMode = ModeRaise;
    content = content2 = 0;
    toolHeld = false;
    undoSnapshotPending = false;
    cursorSize = savedCursorSize = 1;
    hexagonCursor = true;
    paintRsu = paintUsd = true;
    randomTriangles = randomVertices = false;
    maxHeight = HEIGHT_CEILING;
    minHeight = 0;
    lockHorizontal = lockVertical = false;
    selection = Selection();  // the clipboard stays for the next map

    if (!cursor) cursor.reset(new CursorEntry[CURSOR_CELLS]);
    if (map && !map->vertices.empty()) {
        cursorVertexX = wrapIndex(10, map->width);
        cursorVertexY = wrapIndex(10, map->height);
    } else {
        cursorVertexX = cursorVertexY = 10;
    }
    vertexScreenPosition(cursorVertexX, cursorVertexY, cursorScreenX, cursorScreenY);
    placeCursor();
    shapeCursor();
}

void MapEditorView::quickLoad() {
    withWaitWindow([this] {
        closeToolWindows();
        minimap(Close);
        // openView closes the old map itself once the new one is ready, so a failure keeps it.
        if (!openViewOrDefault(QUICKSAVE_PATH)) showNotice("Karte nicht lesbar");
    });
}

void MapEditorView::showNotice(const char* text) {
    notice = text;
    noticeUntil = seam::ticks() + NOTICE_MS;
}

void MapEditorView::quickSave() {
    if (!map) return;
    bool saved = false;
    withWaitWindow([&] { saved = document.save(QUICKSAVE_PATH, SaveKind::Snapshot); });
    if (!saved) showNotice("Schnellspeichern fehlgeschlagen");
}
