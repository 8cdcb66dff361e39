// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes given to the heightmap import are either refused or give a picture whose pixels
// match its size, which then imports onto a small map and into a new one without reading
// outside a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "data/GreyPng.h"
#include "editor/Heightmap.h"
#include "map/NewMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GreyPicture picture;
    // Sides beyond a few hundred pixels only make runs slow; the limit itself is tested.
    const PictureDecode decoded = decodeGreyPng(data, size, picture, 512);
    if (!decoded.ok()) {
        if (picture.pixels || decoded.message.empty()) std::abort();
        return 0;
    }
    if (!picture.pixels || picture.width == 0 || picture.height == 0 || picture.width > 512 || picture.height > 512)
        std::abort();
    for (size_t k = 0; k < size_t(picture.width) * picture.height; ++k)
        if (picture.pixels[k] > picture.white) std::abort();
    std::unique_ptr<MapData> map(createNewMap(32, 34, 0, 0x08, 0, 0x08));
    HeightmapOptions options;
    options.stretch = size % 2 == 1;
    options.blur = int(size % 3);
    if (!importHeightmap(*map, picture, options)) std::abort();
    for (const MapVertex& v : map->vertices)
        if (v.h > HEIGHTMAP_HIGHEST) std::abort();
    std::unique_ptr<MapData> fresh = mapFromHeightmap(picture.width % 2 ? 33 : 32, 32, int(size % 3), picture, options);
    if (!fresh) std::abort();
    return 0;
}
