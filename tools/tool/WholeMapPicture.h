// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole map as one picture, drawn by the editor's terrain renderer tile by tile and
// written as an RGB PNG: what `tervala-tool render` makes, in the pieces its benchmark times.
#include <SDL.h>

#include <functional>
#include <string>

#include "data/FileAccess.h"
#include "map/MapData.h"
#include "render/MapView.h"

// The renderer draws into surfaces of at most this size, each a view of its part of the map.
constexpr int PICTURE_TILE = 512;

// Sets the zoom (1 to 10, 5 the editor's starting one) and the vertices' positions with it.
void setPictureZoom(MapData& map, int level);

// Writes a w × h picture to `path`, band by band of tiles: `tile(x, y)` gives the surface that
// holds the tile whose top-left corner is (x, y), every one of the same format, its pixels
// valid until the next call. The target is held to the save-target rules: on failure
// `refusal` says why it was refused, or stays None, and the old picture stays as it was.
bool writeTiledPicture(const std::string& path, int w, int h, const std::function<SDL_Surface*(int x, int y)>& tile,
                       WriteError& refusal);

// The whole of `map` at its zoom, drawn as `view` draws (its colour depth, build help and
// borders), written to `path` as above, in one animation frame (the one the seam's clock gives
// when it starts). The tiles of each band are drawn on up to `threads` threads of the worker
// pool (0: as many as it has), the same pixels and bytes on any number.
bool writeWholeMap(const MapData& map, MapView& view, const std::string& path, WriteError& refusal, int threads = 0);
