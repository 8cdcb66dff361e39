#include "map/MapEditorView.h"

// Placeholders until the lifecycle is built.
MapEditorView::~MapEditorView() {}
bool MapEditorView::openView(const char*, int, int, int, int, int, int) { return false; }
void MapEditorView::closeView() {}
void MapEditorView::loadLandscapeGraphics() {}
void MapEditorView::unloadLandscapeGraphics() {}
void MapEditorView::computeDerivedValues() {}
