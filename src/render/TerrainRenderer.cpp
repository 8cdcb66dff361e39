#include "render/TerrainRenderer.h"

#include "map/MapData.h"
#include "map/MapEditorView.h"

TerrainAnimation terrainAnimation;

void TerrainAnimation::advance(uint32_t) {}

SweepPlan planSweeps(const MapData&, int, int, int, int) { return SweepPlan{}; }

void drawTerrain(SDL_Surface*, const MapData&, int, int, int, int, MapEditorView&) {}
