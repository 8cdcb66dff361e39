// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A map file seen in small before it is opened: the minimap's picture of it, drawn from the
// file as the open map would draw it.
#include <SDL.h>

#include <string>

// The scale a `width` x `height` map is previewed at: the minimap's own, or coarser where that
// would make the picture wider or higher than `maxSide` pixels.
int previewScale(int width, int height, int maxSide);

// The picture of the map file at `path`, at most `maxSide` pixels a side, in the toolkit's
// surface format; null when the file is not a readable map or memory ran out. The caller
// frees it.
SDL_Surface* makeMapPreview(const std::string& path, int maxSide);
// The same, enlarged by the largest whole factor that keeps it within `maxSide`, each vertex a
// square of that side: a stamp of a few vertices is seen at all.
SDL_Surface* makeEnlargedPreview(const std::string& path, int maxSide);
