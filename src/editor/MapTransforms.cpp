// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-map operations started by keys: switching the landscape type, mirroring one half of
// the map onto the other, and turning it by half a turn; and what they mean for the map view.
#include <algorithm>
#include <vector>

#include "editor/BuildHelp.h"
#include "editor/MapDocument.h"
#include "editor/MapEditorView.h"
#include "editor/Minimap.h"
#include "editor/ToolWindows.h"
#include "editor/WholeMapPass.h"
#include "map/MapGrid.h"
#include "render/VertexGeometry.h"
#include "ui/UiCallback.h"
#include "ui/WaitWindow.h"

namespace {

// The cursor vertex a turned map starts with.
constexpr int32_t TURNED_CURSOR = 12;

// A map whose vertex array matches its size; anything else is left alone.
bool usable(const MapData* map) {
    return map && map->width > 0 && map->height > 0 &&
           map->vertices.size() == size_t(map->width) * map->height;
}

// What the mirrors copy besides the triangles.
void copyVertexData(MapVertex& to, const MapVertex& from) {
    to.objectType = from.objectType;
    to.objectInfo = from.objectInfo;
    to.animal = from.animal;
    to.resource = from.resource;
    to.h = from.h;
}

// A headquarters position after a quarter turn of a map `height` rows high. Pairs that
// name no vertex of the map (none, or stale values from a file) stay as they are.
void turnPosition(uint16_t& x, uint16_t& y, int width, int height) {
    if (x == NO_POSITION || y == NO_POSITION || x >= width || y >= height) return;
    const uint16_t oldX = x;
    x = uint16_t(height - 1 - y);
    y = oldX;
}

// A mirror copies headquarters to the other half and writes over those standing there, so
// the records are found again the way opening the map finds them; a player left without a
// headquarters loses the map's record too, which a file read at opening would keep.
void rebuildHeadquarters(MapDocument& document) {
    MapData& m = *document.map;
    for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) m.headquarterX[p] = m.headquarterY[p] = NO_POSITION;
    document.scanHeadquarters();
}

}  // namespace

void MapDocument::switchLandscape(int type) {
    if (hooks) hooks->landscapeChanging();
    if (!map) return;
    map->type = uint8_t(type);
    if (hooks) hooks->landscapeChanged();
}

void MapDocument::mirrorX() {
    if (!usable(map.get())) return;
    MapData& m = *map;
    const int w = m.width, h = m.height, half = h / 2;
    // Rows above the middle are read, rows below it written, so no read sees a write.
    for (int a = 0; a < half; ++a) {
        const int source = half - a;
        const int triangleRow = half + a + 1;
        const int vertexRow = half + a + 2;  // vertex data lands one row below its triangles
        for (int i = 2; i <= w - 2; ++i) {
            if (triangleRow < h) {
                MapVertex& t = m.at(i, triangleRow);
                if (a % 2 != 0) {
                    t.rsuTexture = m.at(i - 1, source).usdTexture;
                    t.usdTexture = m.at(i, source).rsuTexture;
                } else {
                    t.rsuTexture = m.at(i, source).usdTexture;
                    t.usdTexture = m.at(i + 1, source).rsuTexture;
                }
            }
            if (vertexRow < h) copyVertexData(m.at(i, vertexRow), m.at(i, source));
        }
    }
    recomputeAll();
    rebuildHeadquarters(*this);
}

void MapDocument::mirrorY() {
    if (!usable(map.get())) return;
    MapData& m = *map;
    const int w = m.width, h = m.height;
    // In place and in this order: the right half is written first and then read back when
    // the left half is reached, which is what keeps the left half as it was.
    for (int j = 1; j < h; ++j) {
        const bool odd = j % 2 != 0;
        for (int k = 1; k < w; ++k) {
            MapVertex& target = m.at(w - 1 - k, j);
            const int s = odd ? k : (k + 1) % w;
            target.rsuTexture = m.at(s, j).rsuTexture;
            target.usdTexture = m.at(odd ? k - 1 : k, j).usdTexture;
            copyVertexData(target, m.at(s, j));
        }
    }
    recomputeAll();
    rebuildHeadquarters(*this);
}

bool MapDocument::rotateHalf() {
    if (!usable(map.get())) return false;
    MapData& m = *map;
    // Two quarter turns take vertex (x, y) to (w - 1 - x, h - 1 - y): the vertex array read
    // backwards. The headquarters records follow each quarter turn, since a pair naming no
    // vertex of the map may name one of the map turned by a quarter.
    std::reverse(m.vertices.begin(), m.vertices.end());
    for (int turn = 0; turn < 2; ++turn) {
        const int w = turn == 0 ? m.width : m.height, h = turn == 0 ? m.height : m.width;
        for (int p = 0; p < PLAYER_NUMBERS; ++p) turnPosition(hqX[p], hqY[p], w, h);
        for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) turnPosition(m.headquarterX[p], m.headquarterY[p], w, h);
    }
    // What the recompute after the first quarter turn leaves is its resource classification
    // alone; everything else the second recompute overwrites.
    computeWholeMap(m, WholeMapPositions::Computed, true);
    if (hooks) hooks->turned();
    return true;
}

void MapDocument::recomputeAll() {
    if (usable(map.get())) computeWholeMap(*map, WholeMapPositions::Computed);
}

// --- what the whole-map work means for the view ---

void MapEditorView::whileWaiting(const std::function<void()>& work) { withWaitWindow(work); }

void MapEditorView::landscapeChanging() {
    closeToolWindows();
    minimap(Close);
}

void MapEditorView::landscapeChanged() {
    // Only an opened view has landscape graphics to exchange (a view tools or tests never
    // opened has none).
    if (viewOpen) {
        unloadLandscapeGraphics();
        loadLandscapeGraphics();
    }
}

void MapEditorView::turned() {
    // The scroll goes first so that the cursor's screen position is measured from it.
    scrollX = scrollY = 0;
    cursorVertexX = wrapIndex(TURNED_CURSOR, map->width);
    cursorVertexY = wrapIndex(TURNED_CURSOR, map->height);
    vertexScreenPosition(cursorVertexX, cursorVertexY, cursorScreenX, cursorScreenY);
    placeCursor();
}
