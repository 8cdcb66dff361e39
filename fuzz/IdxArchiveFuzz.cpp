// SPDX-License-Identifier: GPL-3.0-or-later
// IDX/DAT archive pairs through the loader entry. Input: one option byte, a little-endian
// 16-bit length n, then n bytes of IDX and the rest as its DAT.
//   bit 0: palette-only pass; bits 1-2: store start (as for LST); bit 3: no DAT file.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzSupport.h"
#include "data/GameFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t options = data[0];
    size_t idxSize = size_t(data[1] | data[2] << 8);
    data += 3;
    size -= 3;
    if (idxSize > size) idxSize = size;
    fuzz::writeScratchFile("DATA/ARCHIVE.IDX", data, idxSize);
    if (options & 8)
        std::remove("DATA/ARCHIVE.DAT");
    else
        fuzz::writeScratchFile("DATA/ARCHIVE.DAT", data + idxSize, size - idxSize);
    fuzz::prepareStores(fuzz::StoreStart((options >> 1) & 3));
    const PictureEntry* picturesBefore = nextPicture;
    const intptr_t result = loadGameFile("./DATA/ARCHIVE.IDX", FILE_IDX, options & 1);
    fuzz::require(result == 0 || result == -1, "result is -1 or 0");
    if (options & 8) fuzz::require(result == 0, "an archive without its DAT fails");
    fuzz::checkStores();
    if (options & 1) fuzz::require(nextPicture == picturesBefore, "palette-only pass");
    fuzz::drawLoadedPictures();
    resetStores();
    return 0;
}
