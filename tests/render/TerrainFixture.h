// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stand-in textures, shading tables and small maps for the terrain and map view tests.
//
// The texture pictures (8- and 32-bit for every landscape type) are made of solid areas whose
// palette index names them, so a probed pixel tells which part of the texture was drawn:
//   - each regular 48 x 48 cell (column cx, row cy): CELL_BASE + cx + 6 * cy;
//   - the sliding water region: WATER_BASE + (x - y) mod 40, so each frame samples differently;
//   - the id-16 region below it: REGION16_BASE + (x - y) mod 40;
//   - the five border rectangles: BORDER_BASE + 0..4 (y = 176, 192, 208, 224, 240);
//   - in the id-2 cell the pixels with x + y even are the ice key colour ICE_KEY_INDEX.
// The 32-bit pictures hold the palette colours of the same indices. Row L of the shading table
// of landscape type t maps index k to (k + (2 + t) * (L - 64)) mod 256, so row 64 leaves
// indices unchanged.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "map/MapData.h"
#include "editor/MapEditorView.h"
#include "support/PngFiles.h"
#include "support/SurfacePixels.h"

namespace terraintest {

constexpr int CELL_BASE = 20;
constexpr int WATER_BASE = 60;
constexpr int REGION16_BASE = 140;
constexpr int BORDER_BASE = 200;
constexpr int ICE_KEY_INDEX = 0x6F;  // low byte of the ice key 0x376F
constexpr int TEXTURE_SIZE = 256;
constexpr int FLAT_LIGHT = 65536;

int cellIndex(int cx, int cy);
// Palette colour of index k as 0xRRGGBB: red = k, so shading by a light factor shows in red.
uint32_t paletteColour(int k);
// The index whose palette colour is `rgb`, or -1.
int indexOfColour(uint32_t rgb);

// Fills the texture pictures, palette slots 0 and 3 and the shading tables; the destructor
// empties the stores again.
class TerrainPictures {
public:
    TerrainPictures();
    ~TerrainPictures();
    TerrainPictures(const TerrainPictures&) = delete;
    TerrainPictures& operator=(const TerrainPictures&) = delete;
};

// Sets store entry `index` to a solid w x h picture of colour 0xRRGGBB with hotspot (nx, ny).
void setSolidPicture(int index, int w, int h, uint32_t rgb, int nx = 0, int ny = 0);

// A flat map (height 10, both texture bytes `texture`), positions from the current zoom,
// every light factor FLAT_LIGHT and every shading byte 64.
std::unique_ptr<MapData> makeMap(int width, int height, uint8_t texture = 8, uint8_t type = 0);
// Sets a height and the vertex position; lights stay as they are.
void setHeight(MapData& map, int col, int row, int h);

// A software surface of `depth` bits (8: with palette slot 3), filled with 0.
SDL_Surface* makeSurface(int width, int height, int depth);
// Palette index of a pixel: the value itself at 8 bits, the index of its colour at 32.
int indexAt(SDL_Surface* s, int x, int y);

// Views made here are never opened, so closing does not free their drawing surfaces; the
// deleter does.
struct ViewDeleter {
    void operator()(MapEditorView* view) const;
};
using ViewPtr = std::unique_ptr<MapEditorView, ViewDeleter>;

// A view without the application object, on `map` (or none), of the given size.
ViewPtr makeView(std::unique_ptr<MapData> map, int viewWidth, int viewHeight, int colourDepth = 32);

// Writes 0xRRGGBB into pixel (x, y) of a 32-bit surface with default masks.
void putRgb(SDL_Surface* s, int x, int y, uint32_t rgb);

// First pixel where two surfaces of equal size differ, as text; empty when they are equal.
std::string firstDifference(SDL_Surface* expected, SDL_Surface* got);

}  // namespace terraintest
