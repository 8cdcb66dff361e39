#include "map/MapEditorView.h"

void MapEditorView::paintTexture(int, int, bool, bool) {}
void MapEditorView::placeObject(int, int) {}
void MapEditorView::placeAnimal(int, int) {}
void MapEditorView::setPlayer(int, int) {}
