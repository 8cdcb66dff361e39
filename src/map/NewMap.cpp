#include "map/NewMap.h"

#include "map/MapData.h"

// Placeholder until new maps are built.
MapData* createNewMap(int, int, int, int, int, int) { return nullptr; }
