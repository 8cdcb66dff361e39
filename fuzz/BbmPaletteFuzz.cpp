// SPDX-License-Identifier: GPL-3.0-or-later
// IFF BBM palettes through the loader entry. Input: one option byte, then the file.
//   bit 0: the palette store is full.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "data/GameFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool full = data[0] & 1;
    fuzz::writeScratchFile("PALETTE.BBM", data + 1, size - 1);
    fuzz::prepareStores(fuzz::StoreStart::Empty);
    if (full) nextPalette = PaletteStore + PALETTE_CAPACITY;
    const PaletteSlot* before = nextPalette;
    const intptr_t result = loadGameFile("./PALETTE.BBM", FILE_BBM, false);
    fuzz::require(result == 0 || result == -1, "result is -1 or 0");
    fuzz::require(nextPalette == before + (result ? 1 : 0), "one slot per palette loaded");
    if (full) fuzz::require(result == 0, "a full palette store refuses the palette");
    fuzz::checkStores();
    resetStores();
    return 0;
}
