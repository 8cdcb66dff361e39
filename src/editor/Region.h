// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A block of vertices lifted out of a map: its size and the 14 stored bytes of each vertex, row
// by row. The editor's clipboard, its stamps (map files of the block's own size) and the
// command line's crop and paste are the functions below on it and on a map; the document's
// side (an undo step and the recompute around it) is editor/RegionEdit.cpp.
//
// A block always begins at an even row. Odd rows of the triangle grid sit half a cell right of
// even rows, so a block that began at an odd row would land sheared by half a cell wherever it
// went down at an even one; with even top rows its shape is the same at every place it goes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/Undo.h"
#include "map/MapData.h"

struct Region {
    int width = 0, height = 0;
    std::vector<VertexBytes> bytes;  // row-major: (c, r) is element r * width + c
    uint8_t type = 0;                // the landscape of the map it came from, which a stamp keeps

    bool empty() const { return width <= 0 || height <= 0 || bytes.size() != size_t(width) * size_t(height); }
    VertexBytes& at(int column, int row) { return bytes[size_t(row) * size_t(width) + size_t(column)]; }
    const VertexBytes& at(int column, int row) const { return bytes[size_t(row) * size_t(width) + size_t(column)]; }
};

// What a paste writes, or a cut clears, of each vertex; the bytes no layer names (road and the
// four unknown bytes) stay as the map has them.
enum RegionLayer : unsigned {
    LAYER_HEIGHTS = 1u << 0,
    LAYER_TEXTURES = 1u << 1,   // both triangles of the vertex
    LAYER_OBJECTS = 1u << 2,    // objects and animals
    LAYER_RESOURCES = 1u << 3,
    // With LAYER_HEIGHTS: each height moved by the difference between the map's height under
    // the paste point and the region's first vertex, instead of taken as stored.
    LAYER_RELATIVE_HEIGHTS = 1u << 4,
    LAYERS_ALL = LAYER_HEIGHTS | LAYER_TEXTURES | LAYER_OBJECTS | LAYER_RESOURCES,
};

// What a cut leaves where it cleared: ground level, meadow, nothing on it.
constexpr uint8_t CLEARED_HEIGHT = 10;
constexpr uint8_t CLEARED_TEXTURE = 0x08;

// Whether a block may begin at `row` of a map `mapHeight` rows high, once wrapped.
bool regionRowAllowed(int row, int mapHeight);

// The width x height vertices from (column, row) on, wrapped around the map's edges, each size
// limited to the map's. A headquarters is left out: its vertex comes with no object. Empty
// when the map has no vertices or the wrapped row is odd. May throw std::bad_alloc.
Region copyRegion(const MapData& map, int column, int row, int width, int height);

// The part of `region` a paste covers: at most the map once, the rest dropped.
int pastedWidth(const MapData& map, const Region& region);
int pastedHeight(const MapData& map, const Region& region);

// Writes the layers of `region` into the map with its first vertex at (column, row), wrapped;
// relative heights are limited to minHeight..maxHeight. A layer overwrites: an empty region
// vertex clears the objects under it. No layer writes into a headquarters vertex of the map.
// Derived bytes and positions are left for the recompute (editor/RegionEdit.h); `changed`
// gets the vertices whose stored bytes changed, each once. False, with the map untouched, for
// an odd wrapped row, an empty region or a map without vertices. May throw std::bad_alloc
// before anything is written.
bool pasteRegion(MapData& map, const Region& region, int column, int row, unsigned layers, uint8_t minHeight,
                 uint8_t maxHeight, std::vector<uint32_t>& changed);
// Sets the layers of the block to what a cut leaves (CLEARED_HEIGHT, CLEARED_TEXTURE, no
// objects, animals or resources), headquarters vertices left alone; false as pasteRegion.
bool clearRegion(MapData& map, int column, int row, int width, int height, unsigned layers,
                 std::vector<uint32_t>& changed);

// For an edit's undo step: the stored bytes of the width x height vertices from (column, row)
// on (wrapped, any row, sizes limited to the map's), every byte as it is; and, after the edit,
// the vertices of that block whose bytes differ from those, appended to `vertices` in the
// block's order, with their bytes then and now appended to `then` and `now`.
std::vector<VertexBytes> blockBytes(const MapData& map, int column, int row, int width, int height);
void blockChanges(const MapData& map, int column, int row, int width, int height,
                  const std::vector<VertexBytes>& before, std::vector<uint32_t>& vertices,
                  std::vector<VertexBytes>& then, std::vector<VertexBytes>& now);

// The region mirrored left to right, top to bottom, and turned by half a turn, with the
// triangle rules of the whole-map mirrors and turn (editor/MapTransforms.cpp) on a map of the
// region's size: the left-right mirror is the whole-map Y mirror's, every column taken from
// its mirror image; the top-bottom mirror turns upward triangles into downward ones with the
// whole-map X mirror's column shifts, its first row kept where the mirror image would put it
// one row past the last; the half turn moves whole records. Each done twice gives the region
// back.
void mirrorRegionLeftRight(Region& region);
void mirrorRegionTopBottom(Region& region);
void turnRegionHalf(Region& region);

// The region as a map of its own size: every stored byte as the region holds it, positions as
// the map reader computes them, no headquarters; names, landscape and pass-through records from `header` when given, else
// empty names and the region's landscape. Null without the memory.
std::unique_ptr<MapData> mapOfRegion(const Region& region, const MapData* header);

// A stamp is the region saved as a map file (WORLD_V1.0) of the region's size, named `name`.
// Written durably by the map writer: false with lastWriteError() saying why.
bool writeStamp(const char* path, const Region& region, const std::string& name, const std::string& author);
// The map file at `path` as a region, headquarters left out; false for a file that does not
// read as a map (lastLoadError() says why), `out` then untouched.
bool readStamp(const char* path, Region& out);
