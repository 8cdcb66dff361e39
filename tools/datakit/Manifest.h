// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture manifest of the stand-in game folder: what stands at every PictureStore index
// after start-up (0..2697) and after a landscape has been loaded (2698..3503), its size and
// the file it comes from. The archives are laid out from these tables, and the tests check
// the loaded stores against the pictures built from them.
#include <cstdint>
#include <vector>

#include "data/PictureIndex.h"
#include "formats/GameFormats.h"

namespace datakit {

// The file a picture is loaded from; it decides the colours the picture is shown with.
enum class Source : uint8_t {
    Lbm,        // GFX/PICS/*.LBM: carries its own palette
    Editres,    // DATA/EDITRES.IDX/.DAT: interface palette
    Editio,     // DATA/IO/EDITIO.IDX/.DAT: interface palette
    Editbob,    // DATA/EDITBOB.LST: interface palette
    Texture,    // GFX/TEXTURES/TEX5..7.LBM: landscape palette, 8-bit entry then its 32-bit copy
    Mission,    // DATA/MIS0BOBS..MIS5BOBS.LST: interface palette
    Landscape,  // DATA/MAP00..MAP02.LST: palette of the landscape type
};

struct ManifestRow {
    int first;  // inclusive PictureStore range
    int last;
    Source source;
    const char* role;
    uint16_t width;  // 0 where the entries of the range differ in size (glyphs)
    uint16_t height;
};

// Rows in index order, covering 0..2697 (start-up) and 2698..3503 (every landscape type)
// without gaps or overlaps.
const std::vector<ManifestRow>& startupManifest();
const std::vector<ManifestRow>& landscapeManifest();

// A picture as the loaders leave it in the PictureStore.
struct StoredPicture {
    int index = 0;
    const char* role = "";
    formats::Picture picture;                  // pixels as stored; transparent ones hold index 0
    const formats::Palette* palette = nullptr;  // the colours of the picture's surface
    bool trueColourCopy = false;               // 32-bit copy of a texture: size fields stay 0
};

// Every entry 0..2697 after start-up, in index order.
const std::vector<StoredPicture>& expectedStartupPictures();
// Every entry 2698..3503 after the graphics of landscape `type` (0..2) were loaded.
const std::vector<StoredPicture>& expectedLandscapePictures(int type);

// The palette of the interface archives, and the palette of each landscape type (its
// texture, its BBM file, its MAP0x.LST archive and its shading table are made from it).
const formats::Palette& interfacePalette();
const formats::Palette& landscapePalette(int type);

// PaletteStore cursors after start-up with this folder: the interface palette fills slots
// 0..2, so currentPalette is slot 2 and nextPalette slot 3; loading a landscape then puts
// its palette into slot 3, the slot the 8-bit map view is drawn with.
constexpr int STARTUP_CURRENT_PALETTE = 2;
constexpr int STARTUP_NEXT_PALETTE = 3;
constexpr int LANDSCAPE_VIEW_PALETTE = PALETTE_LANDSCAPE_VIEW;

}  // namespace datakit
