// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a press on the map does: the mode the editor's tools, tool windows and keys select,
// which the build-help and resource values read too (a resource tool changes a deposit).
#include <cstdint>

enum EditorMode : int32_t {
    ModeCut = 0,
    ModeTrees = 1,
    ModeRaise = 2,
    ModeLower = 3,
    ModePlane = 4,
    ModeCastle = 5,
    ModeTexture = 6,
    ModeHarbour = 7,
    ModeLandscape = 8,
    ModeSetPlayer = 9,
    ModeRemovePlayer = 10,
    ModeRaiseResource = 11,
    ModeLowerResource = 12,
    ModeAnimals = 13,
    // The region tool (editor/RegionTool.cpp): a drag selects a block of vertices, a click
    // pastes the clipboard where its ghost shows it. Numbered apart from the modes above, so
    // the values just past them stay unknown modes, drawn with the raise marker.
    ModeSelect = 20,
    ModePaste = 21,
};

inline bool regionMode(int32_t mode) { return mode == ModeSelect || mode == ModePaste; }
