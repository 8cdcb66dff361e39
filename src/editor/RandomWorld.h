// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Zufallswelt" window, opened from "Welt erschaffen": the generator's settings, a preview
// of exactly the map "Erschaffen" makes of them in the minimap's colours with the headquarters
// flagged, made anew on every change, and the map check's figures under it. Creating follows
// world creation: the unsaved-changes question, the wait window, the tool windows and the
// minimap closed, the map then a new world like any other.
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "editor/WorldGenerator.h"
#include "map/MapCheck.h"

int32_t randomWorld(int32_t code);

// The world of `params` and its map check; no map when the parameters are not offered or
// memory ran out.
struct WorldPreview {
    GeneratorParams params;
    std::unique_ptr<MapData> map;
    MapCheckReport report;
};
WorldPreview makeWorldPreview(const GeneratorParams& params);

// The preview's side at most, in pixels.
constexpr int WORLD_PREVIEW_SIDE = 256;
// How many pixels a side a vertex of a `width` x `height` map takes in the preview (1 from 128
// vertices a side up, where the minimap's own scale holds), and how many vertices a pixel
// (the minimap's scale, coarser where the picture would be larger than WORLD_PREVIEW_SIDE).
struct PreviewScale {
    int zoom, scale;
    int width, height;  // the picture's pixels
};
PreviewScale worldPreviewScale(int width, int height);
// The preview's picture of its map into a 32-bit surface, its top left at (left, top): the
// minimap's at that scale, each pixel a zoom x zoom square, with the headquarters' numbered
// flags on their vertices.
void drawWorldPreview(SDL_Surface* surface, const WorldPreview& preview, int left, int top);
