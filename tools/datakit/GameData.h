// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the stand-in game folder holds, built in memory once: the pictures in palette
// form, the palettes and the shading tables. The folder writer and the manifest's expected
// store contents both come from here.
#include <array>
#include <cstdint>
#include <vector>

#include "datakit/ManifestTable.h"
#include "formats/GameFormats.h"

namespace datakit {

struct BuiltPicture {
    int index = 0;
    const TableRow* row = nullptr;
    formats::Picture picture;               // for Font rows: empty
    const formats::Palette* palette = nullptr;
};

struct GameData {
    formats::Palette interfacePalette{};
    std::array<formats::Palette, 3> landscapePalettes{};
    std::vector<formats::Palette> lbmPalettes;  // one per LBM row index 0..25
    formats::Palette fallbackSplashPalette{};
    formats::Picture fallbackSplash;
    std::array<std::vector<formats::Picture>, 3> fonts;  // glyphs of sizes 11, 9, 14 (load order)
    std::vector<BuiltPicture> startup;                   // indices 0..2697, fonts as placeholders
    std::array<std::vector<BuiltPicture>, 3> landscape;  // indices 2698..3503
    std::array<std::vector<uint8_t>, 3> shadingTables;   // 65536 bytes each
    bool fontsFound = false;
};

// Built on first use.
const GameData& gameData();

// The font sizes in the order of their items in the interface archive.
constexpr int FONT_SIZES_IN_ORDER[3] = {11, 9, 14};

// Mission archives: the first index of MIS0BOBS .. MIS5BOBS.
constexpr int MISSION_FILE_FIRST[6] = {2675, 2679, 2683, 2687, 2691, 2695};

// Shading table of a palette: row 64 is the identity, lower rows darker, higher brighter.
std::vector<uint8_t> makeShadingTable(const formats::Palette& palette);

}  // namespace datakit
