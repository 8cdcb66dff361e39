// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The "Auswahl" window of the region tool: copy, cut and paste, the layers a paste or a cut
// takes, and the clipboard's two mirrors and half turn. One screen callback; the view's S key
// opens it (editor/MapInput.cpp), closeToolWindows closes it with the others.
int32_t regionWindow(int32_t code);

// The window's buttons, the parameters its callback takes.
enum RegionWindowButton : int32_t {
    RegionClose = 0,
    RegionCopy,
    RegionCut,
    RegionPaste,
    RegionHeights,  // steps through absolute, relative and no heights
    RegionTextures,
    RegionObjects,
    RegionResources,
    RegionMirrorLeftRight,
    RegionMirrorTopBottom,
    RegionTurnHalf,
};
