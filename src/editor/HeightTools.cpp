#include "map/MapEditorView.h"

void MapEditorView::raiseVertex(int, int) {}
void MapEditorView::lowerVertex(int, int) {}
void MapEditorView::plane() {}
void MapEditorView::flattenForCastle(int, int) {}
void MapEditorView::flattenForHarbour(int, int) {}
