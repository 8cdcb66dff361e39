// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes given to the map reader are either refused or give a map whose vertex array
// matches its size, and on which everything opening a map computes stays inside the map.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "map/MapData.h"
#include "editor/MapEditorView.h"
#include "map/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<MapData> map(readMapFile(data, size));
    if (!map) return 0;
    if (map->vertices.size() != size_t(map->width) * map->height || map->vertices.empty()) std::abort();
    if (size < mapFileSize(map->width, map->height) - 1) std::abort();
    if (map->vertices.size() > 4096) return 0;  // keep each run quick
    MapEditorView view;
    view.map = std::move(map);
    view.computeDerivedValues();
    view.scanHeadquarters();
    return 0;
}
