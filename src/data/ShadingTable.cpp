#include "data/ShadingTable.h"

ShadingTable shadingTables[SHADING_TABLE_CAPACITY];
int shadingTableCount = 0;
