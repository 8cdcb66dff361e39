// SPDX-License-Identifier: GPL-3.0-or-later
// LST archives through the loader entry. Input: one option byte, then the file.
//   bit 0: palette-only pass; bits 1-2: store start (empty, pictures, shadows or palettes
//   nearly full).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "data/GameFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t options = data[0];
    fuzz::writeScratchFile("ARCHIVE.LST", data + 1, size - 1);
    fuzz::prepareStores(fuzz::StoreStart((options >> 1) & 3));
    const PictureEntry* picturesBefore = nextPicture;
    const PictureEntry* shadowsBefore = nextShadow;
    const intptr_t result = loadGameFile("./ARCHIVE.LST", FILE_LST, options & 1);
    fuzz::require(result == 0 || result == -1, "result is -1 or 0");
    fuzz::checkStores();
    if (options & 1) fuzz::require(nextPicture == picturesBefore && nextShadow == shadowsBefore, "palette-only pass");
    fuzz::drawLoadedPictures();
    resetStores();
    return 0;
}
