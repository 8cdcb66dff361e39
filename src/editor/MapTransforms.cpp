#include "map/MapEditorView.h"

// Placeholders until the whole-map operations are built.
void MapEditorView::switchLandscape(int) {}
void MapEditorView::mirrorX() {}
void MapEditorView::mirrorY() {}
bool MapEditorView::rotateHalf() { return false; }
void MapEditorView::recomputeAll() {}
