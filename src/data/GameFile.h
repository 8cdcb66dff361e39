#pragma once
// The single entry for reading any game or map file.
#include <cstddef>
#include <cstdint>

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
