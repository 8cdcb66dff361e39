#include "map/MapEditorView.h"

void MapEditorView::handleKey(const SDL_Event&) {}
void MapEditorView::handleMouseMotion(const SDL_Event&) {}
void MapEditorView::handleMouseButton(const SDL_Event&) {}
void MapEditorView::onMouseMotion(int, int, int, int) {}
void MapEditorView::onMouseButton(int, bool, int, int) {}
void MapEditorView::onKey(SDLKey, bool) {}
void MapEditorView::pickVertex(int, int) {}
void MapEditorView::placeCursor() {}
void MapEditorView::shapeCursor() {}
void MapEditorView::resetEditingState() {}
void MapEditorView::vertexScreenPosition(int, int, int32_t& sx, int32_t& sy) const { sx = sy = 0; }
void MapEditorView::quickLoad() {}
void MapEditorView::quickSave() {}
