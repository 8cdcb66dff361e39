// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/MapPreview.h"

#include <algorithm>
#include <memory>
#include <new>

#include "data/GameFile.h"
#include "editor/Minimap.h"
#include "map/MapData.h"
#include "editor/MapEditorView.h"
#include "map/MapFile.h"
#include "render/VertexGeometry.h"
#include "ui/UiDraw.h"

// Builds a small picture of a map file without opening it in the editor. makeMapPreview loads the
// map, computes its light and has the minimap's drawing code fill a new surface, which
// makeEnlargedPreview may then stretch. previewScale chooses the sampling step: it starts at the
// minimap's own and grows until both sides fit, so 300 x 200 with maxSide 100 goes from 1 to 3.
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
        // The unique_ptr owns the loaded map, so each return below releases it.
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

SDL_Surface* makeEnlargedPreview(const std::string& path, int maxSide) {
    SDL_Surface* small = makeMapPreview(path, maxSide);
    if (!small) return nullptr;
    // Rounded down: a 30 x 20 picture with maxSide 100 gets factor 3 and becomes 90 x 60.
    const int factor = maxSide / std::max(small->w, small->h);
    if (factor <= 1) return small;
    SDL_Surface* large = createUiSurface(small->w * factor, small->h * factor);
    if (!large) return small;
    // Same format, whole factors: the stretch copies every pixel into its square.
    if (SDL_SoftStretch(small, nullptr, large, nullptr) != 0) {
        SDL_FreeSurface(large);
        return small;
    }
    SDL_FreeSurface(small);
    return large;
}
