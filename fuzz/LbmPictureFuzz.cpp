// SPDX-License-Identifier: GPL-3.0-or-later
// IFF LBM pictures through the loader entry. Input: one option byte, then the file.
//   bit 0: loaded under a texture path (8-bit entry plus 32-bit copy); bit 1: the picture
//   store has a single entry left.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "data/GameFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t options = data[0];
    const char* path = (options & 1) ? "./GFX/TEXTURES/TEX5.LBM" : "./GFX/PICS/PICTURE.LBM";
    fuzz::writeScratchFile(path, data + 1, size - 1);
    fuzz::prepareStores(fuzz::StoreStart::Empty);
    if (options & 2) nextPicture = PictureStore + PICTURE_CAPACITY - 1;
    const PictureEntry* before = nextPicture;
    const intptr_t result = loadGameFile(path, FILE_LBM, false);
    fuzz::require(result == 0 || result == -1, "result is -1 or 0");
    const long added = nextPicture - before;
    fuzz::require(result ? (added == 1 || ((options & 1) && added == 2)) : added == 0, "entries added");
    fuzz::checkStores();
    fuzz::drawLoadedPictures();
    resetStores();
    return 0;
}
