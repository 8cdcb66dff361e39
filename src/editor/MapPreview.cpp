// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/MapPreview.h"

#include <memory>
#include <new>

#include "data/GameFile.h"
#include "editor/Minimap.h"
#include "map/MapData.h"
#include "editor/MapEditorView.h"
#include "map/MapFile.h"
#include "render/VertexGeometry.h"
#include "ui/UiDraw.h"

int previewScale(int width, int height, int maxSide) {
    int s = minimapScale(width, height);
    if (maxSide < 1) return s;
    while (width / s > maxSide || height / s > maxSide) ++s;
    return s;
}

SDL_Surface* makeMapPreview(const std::string& path, int maxSide) {
    installMapFileReader();
    std::unique_ptr<MapData> map;
    try {
        map.reset(reinterpret_cast<MapData*>(loadGameFile(path.c_str(), FILE_MAP, false)));
        if (!map || map->width == 0 || map->height == 0) return nullptr;
        // The light the picture is shaded by, computed as opening the map computes it.
        computeAllVertexVectors(*map);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const int s = previewScale(map->width, map->height, maxSide);
    SDL_Surface* surface = createUiSurface(map->width / s, map->height / s);
    if (!surface) return nullptr;
    uint16_t hqX[PLAYER_NUMBERS], hqY[PLAYER_NUMBERS];
    findHeadquarters(*map, hqX, hqY);
    drawMinimapPicture(surface, *map, hqX, hqY, s, 0, 0);
    return surface;
}
