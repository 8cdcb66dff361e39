/*
 * Gives two MapEditorView methods empty bodies, so calling them draws nothing.
 */
#include "map/MapEditorView.h"
#include "render/TerrainRenderer.h"

void MapEditorView::render() {}

void MapEditorView::drawVertexOverlays(SDL_Surface*, const MapVertex&, int, int) {}
