// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Region.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "data/GameFile.h"
#include "map/MapFile.h"
#include "map/MapGrid.h"
#include "map/RowBands.h"
#include "render/VertexGeometry.h"

namespace {

// Where each field lies among a vertex's stored bytes.
#define STORED_BYTE(field) (offsetof(MapVertex, field) - offsetof(MapVertex, h))
constexpr size_t HEIGHT = STORED_BYTE(h);
constexpr size_t RSU = STORED_BYTE(rsuTexture);
constexpr size_t USD = STORED_BYTE(usdTexture);
constexpr size_t OBJECT_TYPE = STORED_BYTE(objectType);
constexpr size_t OBJECT_INFO = STORED_BYTE(objectInfo);
constexpr size_t ANIMAL = STORED_BYTE(animal);
constexpr size_t RESOURCE = STORED_BYTE(resource);
#undef STORED_BYTE

constexpr uint8_t HEADQUARTERS = 0x80;

// `v` grown to `n` values; an empty one takes fresh memory first touched on the worker pool's
// threads, which for a block of a large map costs less than the page faults one by one.
template <typename T>
void resizeFresh(std::vector<T>& v, size_t n) {
    if (v.empty() && n > v.capacity()) {
        v.reserve(n);
        touchFreshMemory(v.data(), n * sizeof(T));
    }
    v.resize(n);
}

bool usable(const MapData& map) {
    return map.width > 0 && map.height > 0 && map.vertices.size() == size_t(map.width) * size_t(map.height);
}

// Calls fn(i, j, vertex, index) for the rows firstRow..endRow-1 of the block of w vertices a
// row from (c0, r0) on, wrapped; each map vertex comes at most once as long as the block is
// within the map's size. Each row is walked in at most two runs, so no vertex costs a division.
template <typename Map, typename Fn>
void forEachBlockVertex(Map& map, int c0, int r0, int w, int firstRow, int endRow, Fn fn) {
    const int mw = map.width, mh = map.height;
    const int firstRun = std::min(w, mw - c0);
    for (int j = firstRow, row = (r0 + firstRow) % mh; j < endRow; ++j, row = row + 1 == mh ? 0 : row + 1) {
        auto* line = &map.at(0, row);
        const uint32_t rowStart = uint32_t(row) * uint32_t(mw);
        for (int i = 0; i < firstRun; ++i) fn(i, j, line[c0 + i], rowStart + uint32_t(c0 + i));
        for (int i = firstRun; i < w; ++i) fn(i, j, line[i - firstRun], rowStart + uint32_t(i - firstRun));
    }
}

// Runs pass(first, end, changed) over bands of the block's rows, twice: first to count the
// vertices each band changes (`changed` null), then to list them (`changed` the band's slice
// of `out`, from its count's offset on), so the list takes exactly its memory and in map order
// of the block, and nothing is written before that memory is there; grown(size) is called
// between the passes. A large block is done on the worker pool.
template <typename Pass, typename Grown = void (*)(size_t)>
void countThenList(int rows, size_t vertices, std::vector<uint32_t>& out, Pass pass, Grown grown = [](size_t) {}) {
    const unsigned bands = bandCount(vertices, rows, PassCost::Encode);
    size_t offsets[MAX_BANDS + 1] = {};
    forEachBand(rows, bands, [&](int first, int end) {
        offsets[bandStartingAt(first, rows, bands) + 1] = pass(first, end, static_cast<uint32_t*>(nullptr));
    });
    offsets[0] = out.size();
    for (unsigned k = 1; k <= bands; ++k) offsets[k] += offsets[k - 1];
    resizeFresh(out, offsets[bands]);
    grown(out.size());
    forEachBand(rows, bands, [&](int first, int end) {
        pass(first, end, out.data() + offsets[bandStartingAt(first, rows, bands)]);
    });
}

// Writes into the block what `make(i, j, bytes)` makes of each vertex's stored bytes, leaving
// headquarters vertices alone, and lists the vertices it changed.
template <typename Make>
void writeBlock(MapData& map, int c0, int r0, int w, int h, std::vector<uint32_t>& changed, Make make) {
    countThenList(h, size_t(w) * size_t(h), changed, [&](int first, int end, uint32_t* list) {
        size_t count = 0;
        forEachBlockVertex(map, c0, r0, w, first, end, [&](int i, int j, MapVertex& v, uint32_t index) {
            if (v.objectInfo == HEADQUARTERS) return;
            uint8_t b[MAP_VERTEX_FILE_BYTES];
            std::memcpy(b, fileBytesOf(v), sizeof b);
            make(i, j, b);
            if (std::memcmp(b, fileBytesOf(v), sizeof b) == 0) return;
            ++count;
            if (!list) return;
            *list++ = index;
            std::memcpy(fileBytesOf(v), b, sizeof b);
        });
        return count;
    });
}

}  // namespace

bool regionRowAllowed(int row, int mapHeight) { return mapHeight > 0 && wrapIndex(row, mapHeight) % 2 == 0; }

Region copyRegion(const MapData& map, int column, int row, int width, int height) {
    Region region;
    if (!usable(map) || !regionRowAllowed(row, map.height)) return region;
    const int w = std::min(width, int(map.width)), h = std::min(height, int(map.height));
    if (w <= 0 || h <= 0) return region;
    resizeFresh(region.bytes, size_t(w) * size_t(h));
    region.width = w;
    region.height = h;
    region.type = map.type;
    const int c0 = wrapIndex(column, map.width), r0 = wrapIndex(row, map.height);
    forEachBand(h, bandCount(region.bytes.size(), h, PassCost::Encode), [&](int first, int end) {
        VertexBytes* out = region.bytes.data() + size_t(first) * size_t(w);
        forEachBlockVertex(map, c0, r0, w, first, end, [&](int, int, const MapVertex& v, uint32_t) {
            std::memcpy(out->bytes, fileBytesOf(v), sizeof out->bytes);
            if (v.objectInfo == HEADQUARTERS) out->bytes[OBJECT_TYPE] = out->bytes[OBJECT_INFO] = 0;
            ++out;
        });
    });
    return region;
}

int pastedWidth(const MapData& map, const Region& region) { return std::min(region.width, int(map.width)); }
int pastedHeight(const MapData& map, const Region& region) { return std::min(region.height, int(map.height)); }

bool pasteRegion(MapData& map, const Region& region, int column, int row, unsigned layers, uint8_t minHeight,
                 uint8_t maxHeight, std::vector<uint32_t>& changed) {
    if (!usable(map) || region.empty() || !regionRowAllowed(row, map.height)) return false;
    const int c0 = wrapIndex(column, map.width), r0 = wrapIndex(row, map.height);
    const bool relative = (layers & LAYER_RELATIVE_HEIGHTS) != 0;
    const int lift = int(map.at(c0, r0).h) - int(region.at(0, 0).bytes[HEIGHT]);
    writeBlock(map, c0, r0, pastedWidth(map, region), pastedHeight(map, region), changed,
               [&](int i, int j, uint8_t* b) {
                   const uint8_t* from = region.at(i, j).bytes;
                   if (layers & LAYER_HEIGHTS) {
                       const int lifted = std::min(std::max(from[HEIGHT] + lift, int(minHeight)), int(maxHeight));
                       b[HEIGHT] = relative ? uint8_t(lifted) : from[HEIGHT];
                   }
                   if (layers & LAYER_TEXTURES) {
                       b[RSU] = from[RSU];
                       b[USD] = from[USD];
                   }
                   if (layers & LAYER_OBJECTS) {
                       b[OBJECT_TYPE] = from[OBJECT_TYPE];
                       b[OBJECT_INFO] = from[OBJECT_INFO];
                       b[ANIMAL] = from[ANIMAL];
                   }
                   if (layers & LAYER_RESOURCES) b[RESOURCE] = from[RESOURCE];
               });
    return true;
}

bool clearRegion(MapData& map, int column, int row, int width, int height, unsigned layers,
                 std::vector<uint32_t>& changed) {
    if (!usable(map) || !regionRowAllowed(row, map.height)) return false;
    const int w = std::min(width, int(map.width)), h = std::min(height, int(map.height));
    if (w <= 0 || h <= 0) return false;
    writeBlock(map, wrapIndex(column, map.width), wrapIndex(row, map.height), w, h, changed,
               [&](int, int, uint8_t* b) {
                   if (layers & LAYER_HEIGHTS) b[HEIGHT] = CLEARED_HEIGHT;
                   if (layers & LAYER_TEXTURES) b[RSU] = b[USD] = CLEARED_TEXTURE;
                   if (layers & LAYER_OBJECTS) b[OBJECT_TYPE] = b[OBJECT_INFO] = b[ANIMAL] = 0;
                   if (layers & LAYER_RESOURCES) b[RESOURCE] = 0;
               });
    return true;
}

std::vector<VertexBytes> blockBytes(const MapData& map, int column, int row, int width, int height) {
    std::vector<VertexBytes> bytes;
    if (!usable(map)) return bytes;
    const int w = std::min(width, int(map.width)), h = std::min(height, int(map.height));
    if (w <= 0 || h <= 0) return bytes;
    resizeFresh(bytes, size_t(w) * size_t(h));
    const int c0 = wrapIndex(column, map.width), r0 = wrapIndex(row, map.height);
    forEachBand(h, bandCount(bytes.size(), h, PassCost::Encode), [&](int first, int end) {
        VertexBytes* out = bytes.data() + size_t(first) * size_t(w);
        forEachBlockVertex(map, c0, r0, w, first, end, [&](int, int, const MapVertex& v, uint32_t) {
            std::memcpy((out++)->bytes, fileBytesOf(v), sizeof out->bytes);
        });
    });
    return bytes;
}

void blockChanges(const MapData& map, int column, int row, int width, int height,
                  const std::vector<VertexBytes>& before, std::vector<uint32_t>& vertices,
                  std::vector<VertexBytes>& then, std::vector<VertexBytes>& now) {
    if (!usable(map)) return;
    const int w = std::min(width, int(map.width)), h = std::min(height, int(map.height));
    if (w <= 0 || h <= 0 || before.size() != size_t(w) * size_t(h)) return;
    const int c0 = wrapIndex(column, map.width), r0 = wrapIndex(row, map.height);
    const size_t first = vertices.size(), firstThen = then.size(), firstNow = now.size();
    countThenList(
        h, before.size(), vertices,
        [&](int firstRow, int endRow, uint32_t* list) {
            size_t count = 0;
            const VertexBytes* old = before.data() + size_t(firstRow) * size_t(w);
            forEachBlockVertex(map, c0, r0, w, firstRow, endRow, [&](int, int, const MapVertex& v, uint32_t index) {
                const VertexBytes& was = *old++;
                if (std::memcmp(was.bytes, fileBytesOf(v), sizeof was.bytes) == 0) return;
                ++count;
                if (!list) return;
                const size_t slot = size_t(list - vertices.data()) - first;
                *list++ = index;
                then[firstThen + slot] = was;
                std::memcpy(now[firstNow + slot].bytes, fileBytesOf(v), sizeof was.bytes);
            });
            return count;
        },
        [&](size_t size) {
            resizeFresh(then, firstThen + size - first);
            resizeFresh(now, firstNow + size - first);
        });
}

namespace {

// Where a transformed vertex takes its bytes from: everything but the triangles from one
// vertex, each triangle byte from a vertex and a field of its own.
struct Sources {
    int column, row;
    int rsuColumn, rsuRow;
    size_t rsuField;
    int usdColumn, usdRow;
    size_t usdField;
};

// The region made anew from `sourcesOf(column, row)` of each vertex.
template <typename SourcesOf>
void transform(Region& region, SourcesOf sourcesOf) {
    if (region.empty()) return;
    std::vector<VertexBytes> out(region.bytes.size());
    for (int r = 0; r < region.height; ++r)
        for (int c = 0; c < region.width; ++c) {
            const Sources s = sourcesOf(c, r);
            VertexBytes& b = out[size_t(r) * size_t(region.width) + size_t(c)];
            b = region.at(s.column, s.row);
            b.bytes[RSU] = region.at(s.rsuColumn, s.rsuRow).bytes[s.rsuField];
            b.bytes[USD] = region.at(s.usdColumn, s.usdRow).bytes[s.usdField];
        }
    region.bytes.swap(out);
}

}  // namespace

void mirrorRegionLeftRight(Region& region) {
    const int w = region.width;
    // Column d of an odd row takes column w - 1 - d, and its downward triangle the one left of
    // that; an even row, half a cell further left, takes column w - d with its upward triangle
    // and the downward one of w - 1 - d. Column 0 of even rows, whose mirror image lies half a
    // cell past the last column, keeps its place.
    transform(region, [w](int d, int r) {
        const int k = w - 1 - d;
        if (r % 2 != 0) return Sources{k, r, k, r, RSU, wrapIndex(k - 1, w), r, USD};
        const int s = (k + 1) % w;
        return Sources{s, r, s, r, RSU, k, r, USD};
    });
}

void mirrorRegionTopBottom(Region& region) {
    const int w = region.width, h = region.height;
    // Vertex row u takes row `axis` - u, which keeps the rows' parity. With an even height the
    // triangles between rows r and r + 1 go between the mirrored rows, (axis - 1 - r), so every
    // triangle row stays within the region and row 0 (axis - 0 wraps to it) stays the top; with
    // an odd height the vertex rows turn over exactly and the last triangle row keeps its place.
    const int axis = h - h % 2;
    transform(region, [w, h, axis](int c, int t) {
        const int row = wrapIndex(axis - t, h);
        const int source = axis - 1 - t;
        if (source < 0)  // the odd height's last row of triangles: upward and downward swapped
            return Sources{c, row, c, t, USD, c, t, RSU};
        // An upward triangle of row `source` becomes a downward one and the reverse, shifted by
        // the half cell of that row's parity.
        const int e = source % 2 == 0 ? 1 : 0;
        return Sources{c, row, wrapIndex(c + e - 1, w), source, USD, wrapIndex(c + e, w), source, RSU};
    });
}

void turnRegionHalf(Region& region) {
    const int w = region.width, h = region.height;
    if (h % 2 == 0) {
        // The whole-map turn: the records read backwards. Every row changes its parity, which
        // is what a half turn does to the half-cell shift.
        std::reverse(region.bytes.begin(), region.bytes.end());
        return;
    }
    // With an odd height each row keeps its parity, so odd rows take the column one further
    // left for their half cell, wrapped.
    transform(region, [w, h](int c, int r) {
        const int row = h - 1 - r;
        const int column = r % 2 == 0 ? w - 1 - c : wrapIndex(w - 2 - c, w);
        return Sources{column, row, column, row, RSU, column, row, USD};
    });
}

std::unique_ptr<MapData> mapOfRegion(const Region& region, const MapData* header) {
    if (region.empty() || region.width > 0xFFFF || region.height > 0xFFFF) return nullptr;
    std::unique_ptr<MapData> map(new (std::nothrow) MapData);
    if (!map) return nullptr;
    if (header) {
        std::memcpy(map->name, header->name, sizeof map->name);
        std::memcpy(map->author, header->author, sizeof map->author);
        std::memcpy(map->passThroughRecords, header->passThroughRecords, sizeof map->passThroughRecords);
        map->type = header->type;
    } else {
        map->type = region.type;
    }
    map->width = map->headerWidth = uint16_t(region.width);
    map->height = map->headerHeight = uint16_t(region.height);
    map->playerCount = 0;
    for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) map->headquarterX[p] = map->headquarterY[p] = NO_POSITION;
    if (!reserveVertices(map->vertices, region.bytes.size())) return nullptr;
    map->vertices.resize(region.bytes.size());
    for (int r = 0; r < region.height; ++r)
        for (int c = 0; c < region.width; ++c) {
            MapVertex& v = map->at(c, r);
            v.column = uint16_t(c);
            v.row = uint16_t(r);
            setFileBytes(v, region.at(c, r));
        }
    computeAllPositions(*map);  // as the map reader leaves a map
    return map;
}

namespace {

void copyName(char (&field)[20], const std::string& text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

}  // namespace

bool writeStamp(const char* path, const Region& region, const std::string& name, const std::string& author) {
    std::unique_ptr<MapData> map = mapOfRegion(region, nullptr);
    if (!map) return false;
    copyName(map->name, name);
    copyName(map->author, author);
    return writeMapFile(path, FILE_MAP, map.get());
}

bool readStamp(const char* path, Region& out) {
    installMapFileReader();
    std::unique_ptr<MapData> map(reinterpret_cast<MapData*>(loadGameFile(path, FILE_MAP, false)));
    if (!map) return false;
    try {
        out = copyRegion(*map, 0, 0, map->width, map->height);
    } catch (const std::bad_alloc&) {
        setLoadError(LoadFailure::OutOfMemory, "out of memory");
        return false;
    }
    return true;
}
