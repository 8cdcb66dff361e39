// SPDX-License-Identifier: GPL-3.0-or-later
// Raising, lowering and planing terrain, and flattening ground for castles and harbours.
#include <vector>

#include "editor/BuildHelp.h"
#include "editor/MapEditorView.h"
#include "map/MapGrid.h"
#include "map/TextureGroups.h"
#include "render/VertexGeometry.h"

namespace {

constexpr int HEIGHT_CEILING = 60;
constexpr int MAX_SLOPE = 5;  // adjacent vertices may differ by this many units
// The harbour mark sits only on ground that can carry it.
bool harbourMarked(uint8_t texture) { return (texture & HARBOUR_MARK_BIT) && isHarbourCapableTexture(texture); }
bool harbourCapable(uint8_t texture) { return !(texture & HARBOUR_MARK_BIT) && isHarbourCapableTexture(texture); }

// Build help and table shading of the 19 vertices within two steps of (x, y).
void recomputeAround(MapData& map, int x, int y) {
    GridPos around[NEIGHBOURHOOD_RADIUS2];
    neighbourhoodPositions(map.width, map.height, x, y, 2, around);
    for (const GridPos& p : around) {
        computeBuildValue(map, p.x, p.y);
        computeShading(map, p.x, p.y);
    }
}

// One height unit up (direction +1) or down (-1) at (x, y), with the slope rule: a neighbour
// left more than five units behind follows by one unit, and so on outwards. That rule is
// recursive; the explicit stack below visits the vertices in exactly the order nested calls
// would (each neighbour test made when its turn comes, after the earlier neighbours' whole
// cascades), but its depth costs heap instead of call stack.
void stepHeight(MapData& map, int x, int y, int direction, uint8_t maxHeight, uint8_t minHeight) {
    struct Pending {
        int32_t x, y;
        int nextNeighbour;  // NB_UL..NB_LR, then past NB_LR: all neighbours tested
    };
    const int32_t step = heightStep;
    const int32_t ceilingZ = step * ((maxHeight < HEIGHT_CEILING ? maxHeight : HEIGHT_CEILING) - NORMAL_NULL);
    const int32_t floorZ = step * (minHeight - NORMAL_NULL);
    const int32_t slopeZ = MAX_SLOPE * step;
    std::vector<Pending> pending;

    auto move = [&](int32_t cx, int32_t cy) {
        MapVertex& v = map.at(cx, cy);
        if (direction > 0 ? v.z >= ceilingZ : v.z <= floorZ) return;
        v.h = uint8_t(v.h + direction);
        v.z += direction * step;
        v.y -= direction * step;
        updateVertexVectorsAround(map, cx, cy);
        pending.push_back({cx, cy, NB_UL});
    };

    move(x, y);
    while (!pending.empty()) {
        Pending& top = pending.back();
        if (top.nextNeighbour <= NB_LR) {
            const GridPos n = neighbourAt(map.width, map.height, top.x, top.y, top.nextNeighbour++);
            const int32_t z = map.at(top.x, top.y).z;
            const int32_t nz = map.at(n.x, n.y).z;
            if (direction > 0 ? nz < z - slopeZ : nz > z + slopeZ) move(n.x, n.y);  // `top` is stale now
            continue;
        }
        const int32_t doneX = top.x, doneY = top.y;
        pending.pop_back();
        recomputeAround(map, doneX, doneY);
    }
}

}  // namespace

void MapEditorView::raiseVertex(int x, int y) {
    if (!map || map->vertices.empty()) return;
    stepHeight(*map, wrapIndex(x, map->width), wrapIndex(y, map->height), +1, maxHeight, minHeight);
}

void MapEditorView::lowerVertex(int x, int y) {
    if (!map || map->vertices.empty()) return;
    stepHeight(*map, wrapIndex(x, map->width), wrapIndex(y, map->height), -1, maxHeight, minHeight);
}

void MapEditorView::plane() {
    if (!map || map->vertices.empty() || !cursor) return;
    int sum = 0, count = 0;
    for (int k = 0; k < CURSOR_CELLS; ++k) {
        if (!cursor[k].vertexActive) continue;
        sum += map->at(cursor[k].x, cursor[k].y).h;
        ++count;
    }
    if (count == 0) return;
    const uint8_t average = uint8_t(sum / count);
    for (int k = 0; k < CURSOR_CELLS; ++k) {
        const CursorEntry& cell = cursor[k];
        if (!cell.vertexActive) continue;
        if (map->at(cell.x, cell.y).h < average) raiseVertex(cell.x, cell.y);
        if (map->at(cell.x, cell.y).h > average) lowerVertex(cell.x, cell.y);
    }
}

void MapEditorView::flattenForCastle(int x, int y) {
    if (!map || map->vertices.empty()) return;
    x = wrapIndex(x, map->width);
    y = wrapIndex(y, map->height);
    const int base = map->at(x, y).h;
    GridPos around[NEIGHBOURHOOD_RADIUS2];
    neighbourhoodPositions(map->width, map->height, x, y, 2, around);

    // Each loop also ends when a limit keeps the height where it was.
    auto bringWithin = [&](const GridPos& p, int below, int above) {
        for (int h = map->at(p.x, p.y).h; base - h >= below; h = map->at(p.x, p.y).h) {
            raiseVertex(p.x, p.y);
            if (map->at(p.x, p.y).h == h) break;
        }
        for (int h = map->at(p.x, p.y).h; h - base >= above; h = map->at(p.x, p.y).h) {
            lowerVertex(p.x, p.y);
            if (map->at(p.x, p.y).h == h) break;
        }
    };
    for (int k = NB_SELF; k < NB_LR; ++k) bringWithin(around[k], 4, 4);
    // A large building leans on its lower-right neighbour: that one may be at most one unit higher.
    bringWithin(around[NB_LR], 4, 2);
    for (int k = NEIGHBOURHOOD_RADIUS1; k < NEIGHBOURHOOD_RADIUS2; ++k) bringWithin(around[k], 3, 3);

    MapVertex& v = map->at(x, y);
    if (harbourMarked(v.rsuTexture)) v.rsuTexture = uint8_t(v.rsuTexture - HARBOUR_MARK_BIT);
}

void MapEditorView::flattenForHarbour(int x, int y) {
    if (!map || map->vertices.empty()) return;
    flattenForCastle(x, y);
    MapVertex& v = map->at(wrapIndex(x, map->width), wrapIndex(y, map->height));
    if (harbourCapable(v.rsuTexture)) v.rsuTexture = uint8_t(v.rsuTexture + HARBOUR_MARK_BIT);
}
