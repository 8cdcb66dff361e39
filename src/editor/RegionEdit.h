// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paste and cut on the open map as the editor and the command line do them: the region's
// bytes written (editor/Region.h), what the map derives from them computed again around them
// as opening the saved map would, and the edit kept as one undo step, however large.
#include <cstdint>

#include "editor/Region.h"

class MapDocument;

// What a paste or a cut did.
struct RegionEditResult {
    bool done = false;       // false: an odd row, an empty region, no map, or no memory
    bool outOfMemory = false;
    int width = 0, height = 0;  // the block it covered, at most the map once
    bool clipped = false;       // the region was larger than the map: the rest was dropped
};

// Pastes `region` with its first vertex at (column, row) (wrapped; the row must be even), the
// layers as pasteRegion takes them, relative heights kept within minHeight..maxHeight.
RegionEditResult pasteIntoMap(MapDocument& document, const Region& region, int column, int row, unsigned layers,
                              uint8_t minHeight, uint8_t maxHeight);
// Copies the block into `clipboard`, then clears its `layers` as clearRegion does. The
// clipboard is left as it was when nothing could be cut.
RegionEditResult cutFromMap(MapDocument& document, int column, int row, int width, int height, unsigned layers,
                            Region& clipboard);
