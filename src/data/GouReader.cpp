// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/GameFileReaders.h"
#include "data/ShadingTable.h"

bool readShadingTable(ByteReader& in) {
    if (shadingTableCount >= SHADING_TABLE_CAPACITY) return false;
    // A short file still counts; the rest of its table keeps its previous bytes.
    in.read(shadingTables[shadingTableCount].rows, sizeof(ShadingTable));
    ++shadingTableCount;
    return true;
}
