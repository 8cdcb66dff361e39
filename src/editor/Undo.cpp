#include "editor/Undo.h"

#include "map/MapEditorView.h"

void MapEditorView::takeSnapshot() {}
void MapEditorView::undo() {}
void MapEditorView::clearHistory() {}
void MapEditorView::freeAll() {}
void MapEditorView::createHistory() {}
