#include "data/ShadingTable.h"

#include "data/GameFileReaders.h"

ShadingTable shadingTables[SHADING_TABLE_CAPACITY];
int shadingTableCount = 0;

bool readShadingTable(ByteReader& in) {
    if (shadingTableCount >= SHADING_TABLE_CAPACITY) return false;
    // A short file still counts; the rest of its table keeps its previous bytes.
    in.read(shadingTables[shadingTableCount].rows, sizeof(ShadingTable));
    ++shadingTableCount;
    return true;
}
