// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>

class MapEditorView;

// The "Welt erschaffen" window.
int32_t worldCreation(int32_t code);

// The name the editor gives landscape `type` (Latin-1); unknown types are drawn as greenland.
const char* landscapeName(int type);

// Replaces the map view's map by what `replace` puts there, as creating a world does: after the
// unsaved-changes question, inside the wait window, the tool windows and the minimap closed.
void replaceWorld(std::function<void(MapEditorView&)> replace);
