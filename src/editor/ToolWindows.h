// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The seven tool windows; each is one screen callback.
int32_t terrainWindow(int32_t code);
int32_t treesWindow(int32_t code);
int32_t resourcesWindow(int32_t code);
int32_t landscapeWindow(int32_t code);
int32_t animalsWindow(int32_t code);
int32_t playersWindow(int32_t code);
int32_t cursorWindow(int32_t code);

class MapEditorView;
// Scrolls the view so that the vertex (column, row) is in the middle of it, as the players
// window's "Gehe zu" does for a headquarters.
void centreViewOn(MapEditorView& view, int column, int row);

// Closes all seven and the region tool's window as their own Close does (positions kept,
// players selection back to 1).
void closeToolWindows();

// The texture numbers behind the terrain buttons, in button order: picture
// terrainButtonPicture(type, k) shows texture TERRAIN_BUTTON_TEXTURES[k]. The last one, 0xBF,
// paints a random meadow and has no button on wasteland maps; world creation offers the
// first TERRAIN_BASE_TEXTURES.
constexpr int TERRAIN_BUTTON_COUNT = 17;
constexpr int TERRAIN_BASE_TEXTURES = 16;
extern const uint8_t TERRAIN_BUTTON_TEXTURES[TERRAIN_BUTTON_COUNT];
// Unknown landscape types show the greenland pictures, as their graphics do.
int32_t terrainButtonPicture(int type, int k);
