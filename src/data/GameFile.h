// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The single entry for reading any game or map file.
#include <cstddef>
#include <cstdint>
#include <string>

struct MapData;

// File type codes.
constexpr int FILE_LST = 0;
constexpr int FILE_IDX = 2;
constexpr int FILE_BBM = 3;
constexpr int FILE_LBM = 4;
constexpr int FILE_MAP = 5;
constexpr int FILE_MAP_QUICK = 6;
constexpr int FILE_GOU = 7;

// -1 on success (for the map types the new MapData*), 0 on failure. The whole file is read
// into memory and every read is bounds-checked: a truncated or damaged file fails (except a
// short GOU table or BBM palette, which load what they hold). A load that would pass a
// store's capacity fails too; entries completed before the failure stay, and the failing
// item leaves no surface behind in its entry.
intptr_t loadGameFile(const char* path, int type, bool paletteOnly);

// The map reader lives with the map model; it hooks itself in here so that this layer
// needs to know nothing about maps. `data`/`size` are the whole file.
using MapFileReader = MapData* (*)(const uint8_t* data, size_t size);
void setMapFileReader(MapFileReader reader);

// The most memory one load may ask for: no larger file is read (a larger one is refused
// before reading), and no map is built whose vertices would take more. The largest map it
// admits is about 4,200 x 4,200 vertices; the game's own maps are far smaller.
constexpr uint64_t LOAD_BUDGET_BYTES = uint64_t(1) << 30;

// Why the last loadGameFile of this thread failed. Damaged covers everything about the
// contents (and a missing file); the others mean the file was never fully looked at.
enum class LoadFailure { None, Damaged, NotAFile, TooLarge, OutOfMemory };
struct LoadError {
    LoadFailure kind = LoadFailure::None;
    std::string message;  // for the log and the tools, e.g. "not a regular file"; may be empty
};
const LoadError& lastLoadError();
void setLoadError(LoadFailure kind, std::string message = std::string());
// "could not read PATH", with ": " and the message when there is one.
std::string couldNotRead(const char* path);
// The message of a file of `type` whose reader refused its bytes ("not a map file, or
// damaged"), or of a type the loader does not know.
std::string notReadableAs(int type);
// Megabytes (of 2^20 bytes), rounded up, for the messages that name a size.
std::string mebibytes(uint64_t bytes);

// Test seam: the `nth` allocation from now on (1: the next) that a load makes for file
// contents or map vertices fails as without memory; 0 disarms it.
void failLoadAllocationForTest(int nth);
// True (and one failure used up) when such a failure is due.
bool loadAllocationFails();
