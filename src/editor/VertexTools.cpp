// SPDX-License-Identifier: GPL-3.0-or-later
// The tools that write texture, object, animal and headquarters bytes of single vertices.
#include <cstdlib>

#include "editor/BuildHelp.h"
#include "editor/MapEditorView.h"
#include "map/MapGrid.h"
#include "map/TextureGroups.h"

namespace {

// Each tool wraps its coordinates onto the map and writes bytes of one vertex, as the view's
// content and, except for textures, its mode select. Texture, object and headquarters changes then
// recompute build values around the vertex, because these depend on the neighbourhood; an animal
// changes nothing else. A headquarters is recorded on its vertex, in the view's hqX and hqY and in
// the map's own slots and player count, so setPlayer changes these together.
constexpr int RANDOM_GROUND = 0xBF;          // one of the three meadow textures
constexpr int RANDOM_HARBOUR_GROUND = 0xFF;  // the same with the harbour mark
constexpr uint8_t HEADQUARTERS = 0x80;
constexpr uint8_t TREE_ANIMATED = 0xC4;
constexpr uint8_t TREE_ALTERNATE = 0xC5;
constexpr uint8_t BLOCKING_OBJECT = 0xCC;
constexpr int ANY_TREE = 0xFF;
constexpr int ANIMAL_KINDS = 6;

// The buffer holds a radius 2 neighbourhood, so radius may be 1 or 2 here. Call it after the
// vertex bytes are written, since the build values are worked out from them.
void recomputeBuildHelp(MapData& map, int x, int y, int radius) {
    GridPos around[NEIGHBOURHOOD_RADIUS2];
    const int count = neighbourhoodPositions(map.width, map.height, x, y, radius, around);
    for (int k = 0; k < count; ++k) computeBuildValue(map, around[k].x, around[k].y);
}

// One coordinate equal to NO_POSITION is enough to count as no headquarters.
bool holdsPosition(uint16_t x, uint16_t y) { return x != NO_POSITION && y != NO_POSITION; }

}  // namespace

void MapEditorView::paintTexture(int x, int y, bool rsu, bool usd) {
    if (!map || map->vertices.empty()) return;
    x = wrapIndex(x, map->width);
    y = wrapIndex(y, map->height);
    uint8_t texture = uint8_t(content);
    // The random choices give 0x08, 0x09 or 0x0A, the harbour one with the mark bit added; other
    // content is written as the texture byte itself.
    if (content == RANDOM_GROUND || content == RANDOM_HARBOUR_GROUND) {
        texture = uint8_t(0x08 + std::rand() % 3);
        if (content == RANDOM_HARBOUR_GROUND) texture |= HARBOUR_MARK_BIT;
    }
    MapVertex& v = map->at(x, y);
    if (rsu) v.rsuTexture = texture;
    if (usd) v.usdTexture = texture;

    // One radius 2 lookup serves both loops: its first NEIGHBOURHOOD_RADIUS1 entries are the inner
    // vertices, whose build values are renewed, while resources are classified over all entries.
    // The second loop reads the whole array, so the radius here must stay 2.
    GridPos around[NEIGHBOURHOOD_RADIUS2];
    neighbourhoodPositions(map->width, map->height, x, y, 2, around);
    for (int k = 0; k < NEIGHBOURHOOD_RADIUS1; ++k) computeBuildValue(*map, around[k].x, around[k].y);
    for (const GridPos& p : around) classifyResource(p.x, p.y);
}

void MapEditorView::placeObject(int x, int y) {
    if (!map || map->vertices.empty()) return;
    x = wrapIndex(x, map->width);
    y = wrapIndex(y, map->height);
    MapVertex& v = map->at(x, y);
    switch (mode) {
    case ModeCut:
        // A headquarters is left standing, because removing it also takes the bookkeeping that
        // setPlayer does.
        if (v.objectInfo != HEADQUARTERS) v.objectType = v.objectInfo = 0;
        break;
    case ModeTrees:
        // An occupied vertex keeps its object, and returning here skips the recompute too.
        if (v.objectInfo != 0) return;
        if (content != ANY_TREE) {
            // The low part is drawn from eight values: content 0x30 gives 0x30 to 0x37.
            v.objectType = uint8_t(content + std::rand() % 8);
            v.objectInfo = uint8_t(content2);
        } else if (content2 == TREE_ANIMATED) {
            static const uint8_t bases[3] = {0x30, 0x70, 0xB0};
            const uint8_t base = bases[std::rand() % 3];
            v.objectType = uint8_t(base + std::rand() % 8);
            v.objectInfo = TREE_ANIMATED;
        } else {
            // One draw decides both bytes, so base 0x30 always goes with TREE_ALTERNATE and 0xF0
            // with TREE_ANIMATED.
            const bool even = std::rand() % 2 == 0;
            const uint8_t base = even ? 0x30 : 0xF0;
            v.objectInfo = even ? TREE_ALTERNATE : TREE_ANIMATED;
            v.objectType = uint8_t(base + std::rand() % 8);
        }
        break;
    case ModeLandscape: {
        if (v.objectInfo != 0) return;
        uint8_t type = 0;
        uint8_t info = uint8_t(content2);
        bool known = true;  // an unknown object writes nothing
        switch (content) {
        case 0x00: {
            static const uint8_t variants[3] = {0x00, 0x01, 0x22};
            type = variants[std::rand() % 3];
            break;
        }
        case 0x01:
            type = uint8_t(0x01 + std::rand() % 6);
            // Replaces the info taken from content2 by 0xCC or 0xCD.
            info = uint8_t(BLOCKING_OBJECT + std::rand() % 2);
            break;
        case 0x02: type = uint8_t(0x02 + std::rand() % 3); break;
        case 0x05:
        case 0x07:
        case 0x0C: type = uint8_t(content + std::rand() % 2); break;
        case 0x09: type = 0x09; break;
        case 0x0E: {
            static const uint8_t variants[4] = {0x0E, 0x0F, 0x13, 0x14};
            type = variants[std::rand() % 4];
            break;
        }
        case 0x10: {
            static const uint8_t variants[4] = {0x10, 0x11, 0x12, 0x0A};
            type = variants[std::rand() % 4];
            break;
        }
        case 0x18: type = uint8_t(0x18 + std::rand() % 7); break;
        case 0x25: type = uint8_t(0x25 + std::rand() % 3); break;
        default: known = false; break;
        }
        // This leaves only the switch, so the build values are still recomputed for the unchanged
        // vertex.
        if (!known) break;
        v.objectType = type;
        v.objectInfo = info;
        // A blocking object: its own vertex first, then again with the neighbours below.
        if (content == 0x01) computeBuildValue(*map, x, y);
        break;
    }
    default: return;
    }
    recomputeBuildHelp(*map, x, y, 1);
}

void MapEditorView::placeAnimal(int x, int y) {
    if (!map || map->vertices.empty()) return;
    MapVertex& v = map->at(wrapIndex(x, map->width), wrapIndex(y, map->height));
    // Cutting clears any animal; placing needs an empty vertex and a kind from 1 to 6.
    if (mode == ModeCut)
        v.animal = 0;
    else if (mode == ModeAnimals && v.animal == 0 && content >= 1 && content <= ANIMAL_KINDS)
        v.animal = uint8_t(content);
}

void MapEditorView::setPlayer(int x, int y) {
    if (!map || map->vertices.empty()) return;
    x = wrapIndex(x, map->width);
    y = wrapIndex(y, map->height);
    MapVertex& v = map->at(x, y);
    bool movedAway = false;
    int32_t oldX = 0, oldY = 0;

    if (mode == ModeSetPlayer) {
        // Player numbers index the bookkeeping: anything outside it is refused.
        if (content < 0 || content >= PLAYER_NUMBERS) return;
        // The low three bits of build hold the building size, so this relies on build values being
        // current. A vertex with a headquarters is refused, even the same player's.
        if ((v.build & 7) != BUILD_LARGE || v.objectInfo == HEADQUARTERS) return;
        const int p = content;
        v.objectType = uint8_t(p);
        v.objectInfo = HEADQUARTERS;
        // Read before the position is overwritten below: a player who moves must not be counted a
        // second time.
        const bool hadOne = holdsPosition(hqX[p], hqY[p]);
        // Only the old headquarters itself goes: a position left stale by a whole-map
        // operation must not wipe whatever object stands there now.
        if (hadOne && hqX[p] < map->width && hqY[p] < map->height) {
            MapVertex& old = map->at(hqX[p], hqY[p]);
            if (old.objectInfo == HEADQUARTERS && old.objectType == p) {
                oldX = hqX[p];
                oldY = hqY[p];
                old.objectType = old.objectInfo = 0;
                movedAway = true;
            }
        }
        hqX[p] = uint16_t(x);
        hqY[p] = uint16_t(y);
        // Numbers from MAP_PLAYER_SLOTS up have no slot in the map and are kept only in hqX, hqY
        // and the vertex.
        if (p < MAP_PLAYER_SLOTS) {
            map->headquarterX[p] = uint16_t(x);
            map->headquarterY[p] = uint16_t(y);
        }
        if (!hadOne) ++map->playerCount;
    } else if (mode == ModeRemovePlayer) {
        if (v.objectInfo != HEADQUARTERS) return;
        // The player comes from the vertex, not from content, and must be read before the bytes
        // are cleared.
        const int p = v.objectType;
        if (p < PLAYER_NUMBERS) hqX[p] = hqY[p] = NO_POSITION;
        if (p < MAP_PLAYER_SLOTS) map->headquarterX[p] = map->headquarterY[p] = NO_POSITION;
        v.objectType = v.objectInfo = 0;
        if (map->playerCount > 0) --map->playerCount;  // a stale count must not wrap to 255
    } else {
        return;
    }
    // Done after all object bytes are written, so that when the old and new surroundings overlap,
    // both see the final state.
    recomputeBuildHelp(*map, x, y, 2);
    if (movedAway) recomputeBuildHelp(*map, oldX, oldY, 2);
}
