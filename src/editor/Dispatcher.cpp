#include "map/MapEditorView.h"

void MapEditorView::applyTool() {}
int MapEditorView::neighbourhood(int, int, int radius, NeighbourEntry[19]) const { return radius == 1 ? 7 : 19; }
