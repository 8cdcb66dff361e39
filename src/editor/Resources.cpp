#include "map/MapEditorView.h"

// Placeholders until the resource rule and the headquarters scan are built.
void MapEditorView::classifyResource(int, int) {}
void MapEditorView::scanHeadquarters() {}
