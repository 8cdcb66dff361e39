// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heights of a map as a grey picture, out and in: exported as a 16-bit grey PNG of one
// pixel per vertex, imported from any picture libpng reads (data/GreyPng.h), resampled to the
// map's size, onto an open map or into a new one. `tervala-tool heightmap` and the editor's
// heightmap window (editor/ResizeWindow.cpp) call it.
//
// Pixel (c, r) stands for vertex (c, r): the half cell odd rows sit to the right is not drawn.
// A picture of the map's own size is taken the same way, so an export imports back to the same
// heights. Any other size is resampled bilinearly at the vertices' true places, odd rows half a
// cell to the right, so that round land stays round on the skewed grid.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/GreyPng.h"
#include "map/MapData.h"

// The heights the editor keeps a map within; export maps 0 to black and the top to white.
constexpr int HEIGHTMAP_LOWEST = 0;
constexpr int HEIGHTMAP_HIGHEST = 0x3C;
constexpr int HEIGHTMAP_MAX_BLUR = 64;

// The 16-bit grey value of height `h`: h x 65535 / 0x3C, rounded, so that the import's own
// rounding gives h back; heights above 0x3C are white.
uint16_t heightmapValue(uint8_t h);
// The export's pixels, row by row.
std::vector<uint16_t> heightmapPixels(const MapData& map);
// The map's heights written durably as a 16-bit grey PNG at `path`; false on any failure, with
// lastWriteError() saying why.
bool writeHeightmap(const char* path, const MapData& map);

struct HeightmapOptions {
    int low = HEIGHTMAP_LOWEST;    // the height black becomes
    int high = HEIGHTMAP_HIGHEST;  // the height full white becomes
    // Black and white are the darkest and the brightest pixels of the picture instead.
    bool stretch = false;
    int blur = 0;  // radius of the box blur over the resampled heights, in vertices; 0 none
};
// What is wrong with the options, in words for the tool ("--low 70: must be 0..60"); empty
// when nothing is.
std::string heightmapOptionsProblem(const HeightmapOptions& options);

// The heights of a width x height map from `picture`, row by row.
std::vector<uint8_t> heightsFromPicture(const GreyPicture& picture, int width, int height,
                                        const HeightmapOptions& options);
// The picture's heights onto `map`; textures, objects and every other stored byte stay, and
// the derived values are computed as when a map is opened. False when memory ran out, with
// the map as it was.
bool importHeightmap(MapData& map, const GreyPicture& picture, const HeightmapOptions& options);

// The ground a new map from a heightmap gets, by the height of each triangle's three corners
// within the options' range: water below a sixth of it, meadow to two thirds, mountain (mining
// ground) to five sixths, and above that the landscape's top: snow on greenland, ice in winter,
// lava on wasteland.
struct HeightmapGround {
    uint8_t water, meadow, mountain, top;
};
const HeightmapGround& heightmapGround(int type);
// A new map of width x height vertices of landscape `type` (0..2) with the picture's heights
// and ground chosen by them, otherwise as a new world; null without memory. The size must be
// one mapSizeProblem (editor/Resize.h) accepts.
std::unique_ptr<MapData> mapFromHeightmap(int width, int height, int type, const GreyPicture& picture,
                                          const HeightmapOptions& options);
