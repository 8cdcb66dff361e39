// SPDX-License-Identifier: GPL-3.0-or-later
// GOU shading tables through the loader entry. Input: one byte giving how many tables are
// loaded already (0 to 3), then the file.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "data/GameFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::writeScratchFile("GOU.DAT", data + 1, size - 1);
    fuzz::prepareStores(fuzz::StoreStart::Empty);
    shadingTableCount = data[0] % (SHADING_TABLE_CAPACITY + 1);
    const int before = shadingTableCount;
    const intptr_t result = loadGameFile("./GOU.DAT", FILE_GOU, false);
    fuzz::require(result == (before < SHADING_TABLE_CAPACITY ? -1 : 0), "a table loads while there is room");
    fuzz::require(shadingTableCount == before + (result ? 1 : 0), "table count");
    fuzz::checkStores();
    resetStores();
    return 0;
}
