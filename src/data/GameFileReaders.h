// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readers behind loadGameFile. Each reads from the current position of `in` (the
// whole file in memory) into the stores and returns success.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "data/ByteReader.h"
#include "data/PictureStore.h"

constexpr int PLAYER_COLOUR_OFFSET = 128;

// LST/DAT item records.
bool readRlePicture(ByteReader& in, bool paletteOnly);
bool readFont(ByteReader& in, bool paletteOnly);
bool readPlayerPicture(ByteReader& in, int offset, bool paletteOnly);
bool readPalette(ByteReader& in);
bool readShadowPicture(ByteReader& in, bool paletteOnly);
bool readRawPicture(ByteReader& in, bool paletteOnly);
// Runs the item reader for `type`; types without a reader consume nothing and succeed.
bool readItem(ByteReader& in, uint16_t type, bool paletteOnly);

bool readLstArchive(ByteReader& in, bool paletteOnly);
bool readIdxArchive(const char* path, ByteReader& idx, bool paletteOnly);
bool readLbm(const char* path, ByteReader& in);
bool readBbm(ByteReader& in);
bool readShadingTable(ByteReader& in);

// Shared by the readers: the whole regular file within LOAD_BUDGET_BYTES (readRegularFile),
// with why it could not be read as this thread's load error.
bool readWholeFile(const char* path, std::vector<uint8_t>& bytes);
// An 8-bit software surface with `colours` as its logical palette; none when the size is
// beyond what the loaders accept or SDL cannot make it.
SDL_Surface* createPictureSurface(int width, int height, const SDL_Color* colours);
// A 32-bit software surface (SDL's default masks), with the same limits.
SDL_Surface* createTrueColourSurface(int width, int height);
// The palette new LST/DAT pictures get; none when the cursor stands outside the store.
const SDL_Color* currentPictureColours();
// Frees the surface a failing item had already put into its entry.
void dropSurface(PictureEntry& entry);
