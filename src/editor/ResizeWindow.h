// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Größe ändern" window, opened from "Welt erschaffen": the amounts each side of the open
// map grows or shrinks by (rows at the top and bottom in pairs), the ground new vertices get,
// the new size and what a crop removes, shown before it is done; and the map's heights as a
// PNG heightmap, out and in. Resizing and importing are one undo step each on the map's
// document (editor/Resize.h, editor/Heightmap.h do the work).
#include <cstdint>

int32_t resizeWindow(int32_t code);

// The window's buttons, by the number each one sends.
enum ResizeWindowId : int32_t {
    ResizeLeftMinusMany = 0,  // each side: many down, one step down, one step up, many up
    ResizeRightMinusMany = 4,
    ResizeTopMinusMany = 8,
    ResizeBottomMinusMany = 12,
    ResizeTextureDown = 16,
    ResizeTextureUp = 17,
    ResizeApply = 18,
    ResizeClose = 19,
    HeightmapExport = 20,
    HeightmapImport = 21,
    // Sent by the map view: its map was replaced or another one opened, so the amounts start
    // again at nothing and the shown size and removals follow the map.
    ResizeMapChanged = 22,
};
