// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text dump of what one loadGameFile call put into the stores (`tervala-tool dump`).
#include <SDL.h>

#include <cstdint>
#include <string>

namespace formats {

// zlib CRC-32 over a surface's pixel rows as they lie in memory: width × bytes per pixel
// per row, top row first, without the pitch padding. 0 for no surface.
uint32_t surfaceCrc(SDL_Surface* surface);

// The loader type a file name stands for, case-insensitive: .LST 0, .IDX 2, .BBM 3, .LBM 4,
// .SWD/.WLD 5, GOU*.DAT 7; -1 when the name says nothing.
int fileTypeForName(const std::string& path);

// One line per picture, shadow, palette and shading table in the stores, then "result R".
std::string describeStores(intptr_t result);

// `dump [--palette-only] [--type N] FILE` with argv[0] the first argument after "dump".
// Runs one loadGameFile on empty stores and appends the lines to `out`, a failure or usage
// line to `err`; map files (types 5 and 6) go to `dumpMap` instead. Returns the exit status:
// 0 loaded, 1 not loaded, 2 usage error.
using MapDump = int (*)(const char* path);
int runDump(int argc, char** argv, std::string& out, std::string& err, MapDump dumpMap);

constexpr const char* DUMP_USAGE = "dump [--palette-only] [--type N] FILE";

}  // namespace formats
