// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "data/GameFile.h"
#include "map/GridGeometry.h"
#include "map/MapData.h"
#include "map/RowBands.h"

// Converts a map between its form in memory, one record per vertex, and its file, where each
// vertex's 14 bytes lie in 14 separate blocks. Loading checks the file's length, then the memory
// budget, and only then allocates and fills the vertices. Saving encodes everything into one
// buffer and passes it to the durable write. Callers get just null or false on failure; reasons
// travel through the load and write error state. This table orders the blocks when a single vertex
// is encoded, while whole-map passes use fileBytesOf, so the two orders have to agree.
uint8_t MapVertex::*const MAP_BLOCK_FIELDS[MAP_BLOCK_COUNT] = {
    &MapVertex::h,          &MapVertex::rsuTexture, &MapVertex::usdTexture, &MapVertex::road,
    &MapVertex::objectType, &MapVertex::objectInfo, &MapVertex::animal,     &MapVertex::unknown1,
    &MapVertex::build,      &MapVertex::unknown2,   &MapVertex::unknown3,   &MapVertex::resource,
    &MapVertex::shading,    &MapVertex::unknown5,
};

// The whole-map passes index fileBytesOf by block number, so a block count that drifted from the
// vertex's file bytes must stop the build.
static_assert(MAP_BLOCK_COUNT == int(MAP_VERTEX_FILE_BYTES), "one block per file byte of a vertex");

namespace {

constexpr size_t OFFSET_NAME = 10;
// The record area and the size fields are tied together: 92 + 250 records of 9 bytes = 2342, and
// six more bytes lead to 2348.
constexpr size_t OFFSET_RECORDS = 92;
constexpr size_t OFFSET_SIZE = 2348;
constexpr size_t TEXT_SIZE = 20;
constexpr uint16_t BLOCK_MARK = 10000;
constexpr uint8_t END_MARK = 0xFF;

// Little-endian reads over bytes whose length was checked once, up front.
struct ByteCursor {
    const uint8_t* data;
    size_t pos;

    // Built byte by byte, so the host's byte order does not matter: 0x10 then 0x27 gives 0x2710,
    // which is 10000. There is no bounds check; the caller must have made sure the bytes exist.
    template <typename T>
    T le() {
        T v = 0;
        for (size_t k = 0; k < sizeof(T); ++k) v = T(v | T(data[pos + k]) << (8 * k));
        pos += sizeof(T);
        return v;
    }
    void bytes(void* out, size_t n) {
        std::memcpy(out, data + pos, n);
        pos += n;
    }
};

struct ByteSink {
    std::vector<uint8_t> bytes;

    // Callers name T explicitly because it fixes how many bytes go into the file, whatever the
    // type of the member passed in.
    template <typename T>
    void le(T v) {
        for (size_t k = 0; k < sizeof(T); ++k) bytes.push_back(uint8_t(v >> (8 * k)));
    }
    void raw(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
};

}  // namespace

void encodeMapHeader(const MapData& map, uint8_t* out) {
    ByteSink sink;
    sink.bytes.reserve(MAP_HEADER_SIZE);
    // Ten characters only: the string's terminating zero is not part of the file.
    sink.raw(MAP_MAGIC, 10);
    sink.raw(map.name, TEXT_SIZE);
    // These two sizes are stored apart from the width and height that end the header; the blocks
    // are laid out by the latter pair.
    sink.le<uint16_t>(map.headerWidth);
    sink.le<uint16_t>(map.headerHeight);
    sink.le<uint8_t>(map.type);
    sink.le<uint8_t>(map.playerCount);
    sink.raw(map.author, TEXT_SIZE);
    for (uint16_t x : map.headquarterX) sink.le<uint16_t>(x);
    for (uint16_t y : map.headquarterY) sink.le<uint16_t>(y);
    sink.zeros(8);
    for (const PassThroughRecord& r : map.passThroughRecords) {
        sink.le<uint8_t>(r.a);
        sink.le<uint16_t>(r.b);
        sink.le<uint16_t>(r.c);
        sink.le<uint32_t>(r.d);
    }
    sink.le<uint8_t>(0x11);
    sink.le<uint8_t>(0x27);
    sink.zeros(4);
    sink.le<uint16_t>(map.width);
    sink.le<uint16_t>(map.height);
    // The copy takes exactly 2352 bytes, so the fields written above must add up to that; adding
    // or dropping one shifts everything after it.
    std::memcpy(out, sink.bytes.data(), MAP_HEADER_SIZE);
}

// Writes every byte of the buffer, which may arrive uninitialised. A 32 x 32 map has 1024
// vertices: block 0's data starts at 2368, block 1's at 3408, and the file takes 16913 bytes.
void encodeMapInto(const MapData& map, uint8_t* bytes) {
    const size_t count = size_t(map.width) * map.height;
    encodeMapHeader(map, bytes);
    for (int block = 0; block < MAP_BLOCK_COUNT; ++block) {
        // mapBlockOffset points past the block header, so stepping back 16 bytes finds where that
        // header starts.
        uint8_t* p = bytes + mapBlockOffset(count, block) - MAP_BLOCK_HEADER_SIZE;
        ByteSink head;
        head.le<uint16_t>(BLOCK_MARK);
        head.le<uint32_t>(0);
        head.le<uint16_t>(map.width);
        head.le<uint16_t>(map.height);
        head.le<uint16_t>(1);
        head.le<uint32_t>(uint32_t(count));
        std::memcpy(p, head.bytes.data(), MAP_BLOCK_HEADER_SIZE);
    }
    // A run of vertices at a time, small enough to stay in the cache while each of its 14
    // bytes goes to its block.
    constexpr size_t RUN = 2048;
    // Bands cover separate rows and so write separate ranges of each block; they share no output
    // byte and need no lock.
    forEachBand(map.height, bandCount(count, map.height, PassCost::Encode), [&](int firstRow, int endRow) {
        const size_t end = size_t(endRow) * map.width;
        for (size_t first = size_t(firstRow) * map.width; first < end; first += RUN) {
            // The last run of a band may be shorter: 5000 vertices in one band go as 2048, 2048
            // and 904.
            const size_t n = std::min(RUN, end - first);
            const MapVertex* v = map.vertices.data() + first;
            for (int block = 0; block < MAP_BLOCK_COUNT; ++block) {
                uint8_t* out = bytes + mapBlockOffset(count, block) + first;
                for (size_t k = 0; k < n; ++k) out[k] = fileBytesOf(v[k])[block];
            }
        }
    });
    bytes[mapFileSize(map.width, map.height) - 1] = END_MARK;
}

std::vector<uint8_t> encodeMap(const MapData& map) {
    std::vector<uint8_t> bytes(mapFileSize(map.width, map.height));
    encodeMapInto(map, bytes.data());
    return bytes;
}

// Patches one vertex in an already encoded file without touching the headers. `count` must be the
// count the file was laid out with, or the bytes land in the wrong places. In a 32 x 32 file,
// vertex 33 has its first byte at 2401 and its second at 3441.
void encodeMapVertex(uint8_t* file, size_t count, size_t index, const MapVertex& v) {
    for (int block = 0; block < MAP_BLOCK_COUNT; ++block)
        file[mapBlockOffset(count, block) + index] = v.*MAP_BLOCK_FIELDS[block];
}

std::string overBudget(size_t width, size_t height) {
    // Measured by the size of a vertex in memory, not its 14 file bytes, and in 64 bits so the
    // product of two 16-bit sizes cannot wrap.
    const uint64_t model = uint64_t(width) * height * sizeof(MapVertex);
    if (model <= LOAD_BUDGET_BYTES) return "";
    return "a map of " + std::to_string(width) + " x " + std::to_string(height) + " vertices needs " + mebibytes(model) +
           ", more than the " + mebibytes(LOAD_BUDGET_BYTES) + " a load may take";
}

bool mapFileComplete(size_t width, size_t height, uint64_t size) {
    // A map without vertices cannot be shown or edited, and the blocks must all be there
    // before anything is allocated for them.
    return width * height != 0 && size + 1 >= mapFileSize(width, height);
}

void parseMapHeader(const uint8_t* header, MapData& map) {
    ByteCursor in{header, OFFSET_NAME};
    in.bytes(map.name, TEXT_SIZE);
    map.headerWidth = in.le<uint16_t>();
    map.headerHeight = in.le<uint16_t>();
    map.type = in.le<uint8_t>();
    map.playerCount = in.le<uint8_t>();
    in.bytes(map.author, TEXT_SIZE);
    for (uint16_t& x : map.headquarterX) x = in.le<uint16_t>();
    for (uint16_t& y : map.headquarterY) y = in.le<uint16_t>();
    // Jumps over the eight bytes after the headquarters; they are not kept, and the encoder writes
    // zeros there.
    in.pos = OFFSET_RECORDS;
    for (PassThroughRecord& r : map.passThroughRecords) {
        r.a = in.le<uint8_t>();
        r.b = in.le<uint16_t>();
        r.c = in.le<uint16_t>();
        r.d = in.le<uint32_t>();
    }
    in.pos = OFFSET_SIZE;
    map.width = in.le<uint16_t>();
    map.height = in.le<uint16_t>();
    // Has to come last, once width and height hold the file's values.
    updatePixelSize(map);
}

bool readMapHeader(const uint8_t* data, size_t size, MapData& map) {
    if (!data || size < MAP_HEADER_SIZE) return false;
    // The sizes are read ahead of the rest so that a file too short for them is turned down before
    // `map` is changed.
    ByteCursor in{data, OFFSET_SIZE};
    const uint16_t width = in.le<uint16_t>();
    const uint16_t height = in.le<uint16_t>();
    if (!mapFileComplete(width, height, size)) return false;
    parseMapHeader(data, map);
    return true;
}

MapData* readMapFile(const uint8_t* data, size_t size) {
    std::unique_ptr<MapData> map(new (std::nothrow) MapData());
    if (!map) {
        setLoadError(LoadFailure::OutOfMemory, "out of memory");
        return nullptr;
    }
    // Too short a file returns null without setting a load error here, unlike the budget and
    // memory failures below.
    if (!readMapHeader(data, size, *map)) return nullptr;
    const int width = map->width, height = map->height;
    const size_t count = size_t(width) * height;
    std::string tooLarge = overBudget(width, height);
    if (!tooLarge.empty()) {
        setLoadError(LoadFailure::TooLarge, std::move(tooLarge));
        return nullptr;
    }
    bool allocated = false;
    try {
        // Reserving comes first so that a refusal shows up as false; an exception from either step
        // is turned into the same out-of-memory result.
        allocated = !loadAllocationFails() && reserveVertices(map->vertices, count);
        if (allocated) map->vertices.resize(count);
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (!allocated) {
        setLoadError(LoadFailure::OutOfMemory, "out of memory for a map of " + std::to_string(width) + " x " +
                                                   std::to_string(height) + " vertices");
        return nullptr;
    }

    // Each vertex gathered from the 14 blocks and placed, in bands of rows on a large map.
    const uint8_t* blocks[MAP_BLOCK_COUNT];
    for (int block = 0; block < MAP_BLOCK_COUNT; ++block) blocks[block] = data + mapBlockOffset(count, block);
    forEachBand(height, bandCount(count, height, PassCost::Placing), [&](int firstRow, int endRow) {
        // Each band works out its own starting index from its first row, so it depends on no other
        // band.
        size_t k = size_t(firstRow) * width;
        for (int row = firstRow; row < endRow; ++row) {
            for (int col = 0; col < width; ++col, ++k) {
                MapVertex& v = map->vertices[k];
                uint8_t bytes[MAP_BLOCK_COUNT];
                for (int block = 0; block < MAP_BLOCK_COUNT; ++block) bytes[block] = blocks[block][k];
                std::memcpy(fileBytesOf(v), bytes, sizeof bytes);
                // Placed after the copy, when the vertex already holds its file bytes.
                placeVertex(v, col, row);
            }
        }
    });
    // Until here the unique_ptr frees the map on every early return; now the caller owns it.
    return map.release();
}

void installMapFileReader() { setMapFileReader(readMapFile); }

void logSaveFailure(const char* path) {
    // Reads the last write's error, so it must run before another save replaces it. Failed and
    // None carry no reason worth adding to the line.
    const WriteError error = lastWriteError();
    if (error == WriteError::Failed || error == WriteError::None)
        std::printf("\nSaving map file: %s...failure", path);
    else
        std::printf("\nSaving map file: %s...failure: %s", path, writeErrorText(error));
    std::fflush(stdout);
}

bool writeMapFile(const char* path, int formatCode, const MapData* map) {
    // Recorded up front so that the early returns below report a plain failure and not the outcome
    // of an earlier save.
    noteFailedWrite(WriteError::Failed, 0);
    if (!path || !*path || !map) return false;
    if (formatCode != FILE_MAP && formatCode != FILE_MAP_QUICK) return false;
    // The encoder reads width x height vertices without checking, so a vector of another length
    // must not reach it.
    if (map->vertices.size() != size_t(map->width) * map->height) return false;

    // Left uninitialised: the encoding writes every byte, and the pages are first touched by
    // the threads that encode them.
    const size_t size = mapFileSize(map->width, map->height);
    const std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
    if (!bytes) {
        noteFailedWrite(WriteError::Failed, ENOMEM);
        return false;
    }
    encodeMapInto(*map, bytes.get());
    return writeFileDurably(path, bytes.get(), size);
}

bool writeMapFileBytes(const char* path, const std::vector<uint8_t>& bytes, SaveMode mode) {
    return writeFileDurably(path, bytes.data(), bytes.size(), mode);
}
