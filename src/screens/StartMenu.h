// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>

class MapEditorView;

// The start menu shown after the splash.
int32_t startMenu(int32_t code);

// Leaves the start menu for the editor on the map `open` puts into a new view (a new map, or
// a restored recovery copy). False, with the start menu left as it was, when it could not.
bool enterEditor(const std::function<bool(MapEditorView&)>& open);
