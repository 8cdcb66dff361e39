// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// Row = light level (64 leaves a colour unchanged), column = palette index, entry = result index.
struct ShadingTable {
    uint8_t rows[256][256];
};

constexpr int SHADING_TABLE_CAPACITY = 3;
extern ShadingTable shadingTables[SHADING_TABLE_CAPACITY];
extern int shadingTableCount;
