// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PNG files of test surfaces (golden frames, screenshots), written and read here so that no
// test needs an outside program.
#include <SDL.h>

#include <memory>
#include <string>

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Writes `surface` as a 24-bit PNG; false on failure.
bool writePng(SDL_Surface* surface, const std::string& path);
// Reads an 8-bit RGB or RGBA, non-interlaced PNG into a 32-bit surface; null on any fault.
SurfacePtr readPng(const std::string& path);
// Writes `surface` as NAME.png into the folder TERVALA_SCREENSHOT_DIR names, when it is set;
// false only when asked and the writing failed.
bool saveScreenshotIfAsked(SDL_Surface* surface, const std::string& name);
