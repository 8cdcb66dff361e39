// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manifest as the generator uses it: every row also says how its pictures are stored
// and which painter makes them.
#include <vector>

#include "datakit/Artwork.h"
#include "datakit/Manifest.h"

namespace datakit {

enum class Kind : uint8_t {
    Keyed,    // RLE picture (type 2): transparent where the painting is
    Opaque,   // raw picture (type 14)
    Lbm,      // IFF picture with its own palette
    Font,     // one font item: 115 glyphs in 7 colours; width/height = glyph height
    Texture,  // texture LBM: the 8-bit entry and its 32-bit copy
    Filler,   // a harmless 1 x 1 transparent picture
    Repeat,   // the last item of an IDX archive, stored a second time
};

struct TableRow {
    int first;
    int last;
    Source source;
    Kind kind;
    const char* role;
    uint16_t width;
    uint16_t height;
    ArtPainter paint;
};

const std::vector<TableRow>& startupTable();
const std::vector<TableRow>& landscapeTable();

// The LBM file names of the rows 0..25 in load order, and the one fallback-only file.
extern const char* const SETUP_FILES[24];
constexpr const char* FALLBACK_SPLASH_FILE = "SETUP998";

}  // namespace datakit
