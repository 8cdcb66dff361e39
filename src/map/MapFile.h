// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's map file ("WORLD_V1.0"): header, 250 pass-through records and 14 blocks of
// one byte per vertex.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/FileAccess.h"
#include "map/MapData.h"

constexpr char MAP_MAGIC[] = "WORLD_V1.0";
constexpr size_t MAP_HEADER_SIZE = 2352;
constexpr size_t MAP_BLOCK_HEADER_SIZE = 16;
constexpr int MAP_BLOCK_COUNT = 14;

// The vertex field each of the 14 blocks holds, in file order; reader and writer both walk it.
extern uint8_t MapVertex::*const MAP_BLOCK_FIELDS[MAP_BLOCK_COUNT];

// Bytes a W x H map file takes, with the final 0xFF.
inline size_t mapFileSize(size_t width, size_t height) {
    return MAP_HEADER_SIZE + MAP_BLOCK_COUNT * (MAP_BLOCK_HEADER_SIZE + width * height) + 1;
}

// Parses a whole file. Null when the file is shorter than its header and blocks promise
// (the final 0xFF is not required), when its vertices would take more than LOAD_BUDGET_BYTES,
// or when memory runs out; the last two say so through setLoadError. The caller owns the
// result.
MapData* readMapFile(const uint8_t* data, size_t size);
// Its header alone into `map` (sizes, names, type, headquarters, records; no vertices), with
// the same checks: false where readMapFile finds the file too short.
bool readMapHeader(const uint8_t* data, size_t size, MapData& map);
// The header's fields alone from its MAP_HEADER_SIZE bytes, whatever the rest of the file holds.
void parseMapHeader(const uint8_t* header, MapData& map);
// Whether a file of `size` bytes holds at least one vertex and every block its header's width
// and height promise (the final 0xFF is not required): what the reader asks of a map.
bool mapFileComplete(size_t width, size_t height, uint64_t size);

// Why a map of width x height vertices is too large to load (its vertices would take more
// than LOAD_BUDGET_BYTES); empty when it is not.
std::string overBudget(size_t width, size_t height);

// Where block `block` (0..13) of a file with `count` vertices begins, past its block header.
inline size_t mapBlockOffset(size_t count, int block) {
    return MAP_HEADER_SIZE + size_t(block) * (MAP_BLOCK_HEADER_SIZE + count) + MAP_BLOCK_HEADER_SIZE;
}

// The bytes of the file `map` is saved as.
std::vector<uint8_t> encodeMap(const MapData& map);
// The same into `bytes`, which holds mapFileSize(map.width, map.height) of them.
void encodeMapInto(const MapData& map, uint8_t* bytes);
// The first MAP_HEADER_SIZE bytes of that file: names, size, type, headquarters, records.
void encodeMapHeader(const MapData& map, uint8_t* out);
// The 14 bytes of vertex `index` into the blocks of such a file of `count` vertices.
void encodeMapVertex(uint8_t* file, size_t count, size_t index, const MapVertex& v);

// Hooks readMapFile into loadGameFile for the map types 5 and 6; calling it again is harmless.
void installMapFileReader();

// Saves `map` durably as `path` (the rules, the temporary file and the reasons are
// FileAccess's): on any failure an existing file at `path` is left as it was, and the result is
// false. Format codes 5 and 6 write the same.
bool writeMapFile(const char* path, int formatCode, const MapData* map);

// The same durable write of bytes already encoded.
bool writeMapFileBytes(const char* path, const std::vector<uint8_t>& bytes, SaveMode mode = SaveMode::KeepTarget);

// The log line of a failed save of `path`, with the reason when the target was refused.
void logSaveFailure(const char* path);
