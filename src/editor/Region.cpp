#include "editor/Region.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "data/GameFile.h"
#include "map/MapFile.h"
#include "map/MapGrid.h"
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

bool usable(const MapData& map) {
    return map.width > 0 && map.height > 0 && map.vertices.size() == size_t(map.width) * size_t(map.height);
}

// Calls fn(i, j, vertex, index) for the block of w x h vertices from (c0, r0) on, wrapped; each
// map vertex comes at most once as long as w and h are within the map's size.
template <typename Fn>
void forEachBlockVertex(MapData& map, int c0, int r0, int w, int h, Fn fn) {
    const int mw = map.width, mh = map.height;
    for (int j = 0; j < h; ++j) {
        const int row = (r0 + j) % mh;
        MapVertex* line = &map.at(0, row);
        for (int i = 0; i < w; ++i) {
            const int col = (c0 + i) % mw;
            fn(i, j, line[col], uint32_t(row) * uint32_t(mw) + uint32_t(col));
        }
    }
}

// Writes into the block what `make(i, j, bytes)` makes of each vertex's stored bytes, leaving
// headquarters vertices alone, and records what changed: counted first, so the change holds
// exactly what it needs.
template <typename Make>
void writeBlock(MapData& map, int c0, int r0, int w, int h, RegionChange& change, Make make) {
    size_t changed = 0;
    forEachBlockVertex(map, c0, r0, w, h, [&](int i, int j, MapVertex& v, uint32_t) {
        if (v.objectInfo == HEADQUARTERS) return;
        VertexBytes b = fileBytes(v);
        make(i, j, b.bytes);
        changed += std::memcmp(b.bytes, fileBytesOf(v), sizeof b.bytes) != 0;
    });
    change.vertices.reserve(change.vertices.size() + changed);
    change.before.reserve(change.before.size() + changed);
    change.after.reserve(change.after.size() + changed);
    forEachBlockVertex(map, c0, r0, w, h, [&](int i, int j, MapVertex& v, uint32_t index) {
        if (v.objectInfo == HEADQUARTERS) return;
        VertexBytes b = fileBytes(v);
        make(i, j, b.bytes);
        if (std::memcmp(b.bytes, fileBytesOf(v), sizeof b.bytes) == 0) return;
        change.vertices.push_back(index);
        change.before.push_back(fileBytes(v));
        change.after.push_back(b);
        setFileBytes(v, b);
    });
}

}  // namespace

bool regionRowAllowed(int row, int mapHeight) { return mapHeight > 0 && wrapIndex(row, mapHeight) % 2 == 0; }

Region copyRegion(const MapData& map, int column, int row, int width, int height) {
    Region region;
    if (!usable(map) || !regionRowAllowed(row, map.height)) return region;
    const int w = std::min(width, int(map.width)), h = std::min(height, int(map.height));
    if (w <= 0 || h <= 0) return region;
    region.bytes.resize(size_t(w) * size_t(h));
    region.width = w;
    region.height = h;
    region.type = map.type;
    const int c0 = wrapIndex(column, map.width), r0 = wrapIndex(row, map.height);
    VertexBytes* out = region.bytes.data();
    for (int j = 0; j < h; ++j) {
        const MapVertex* line = &map.at(0, (r0 + j) % map.height);
        for (int i = 0; i < w; ++i) {
            const MapVertex& v = line[(c0 + i) % map.width];
            std::memcpy(out->bytes, fileBytesOf(v), sizeof out->bytes);
            if (v.objectInfo == HEADQUARTERS) out->bytes[OBJECT_TYPE] = out->bytes[OBJECT_INFO] = 0;
            ++out;
        }
    }
    return region;
}

int pastedWidth(const MapData& map, const Region& region) { return std::min(region.width, int(map.width)); }
int pastedHeight(const MapData& map, const Region& region) { return std::min(region.height, int(map.height)); }

bool pasteRegion(MapData& map, const Region& region, int column, int row, unsigned layers, uint8_t minHeight,
                 uint8_t maxHeight, RegionChange& change) {
    if (!usable(map) || region.empty() || !regionRowAllowed(row, map.height)) return false;
    const int c0 = wrapIndex(column, map.width), r0 = wrapIndex(row, map.height);
    const bool relative = (layers & LAYER_RELATIVE_HEIGHTS) != 0;
    const int lift = int(map.at(c0, r0).h) - int(region.at(0, 0).bytes[HEIGHT]);
    writeBlock(map, c0, r0, pastedWidth(map, region), pastedHeight(map, region), change,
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

bool clearRegion(MapData& map, int column, int row, int width, int height, unsigned layers, RegionChange& change) {
    if (!usable(map) || !regionRowAllowed(row, map.height)) return false;
    const int w = std::min(width, int(map.width)), h = std::min(height, int(map.height));
    if (w <= 0 || h <= 0) return false;
    writeBlock(map, wrapIndex(column, map.width), wrapIndex(row, map.height), w, h, change,
               [&](int, int, uint8_t* b) {
                   if (layers & LAYER_HEIGHTS) b[HEIGHT] = CLEARED_HEIGHT;
                   if (layers & LAYER_TEXTURES) b[RSU] = b[USD] = CLEARED_TEXTURE;
                   if (layers & LAYER_OBJECTS) b[OBJECT_TYPE] = b[OBJECT_INFO] = b[ANIMAL] = 0;
                   if (layers & LAYER_RESOURCES) b[RESOURCE] = 0;
               });
    return true;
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
