// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ShadingTable.h"

// Defines the shared shading tables and their count, all starting at zero.
ShadingTable shadingTables[SHADING_TABLE_CAPACITY];
int shadingTableCount = 0;
