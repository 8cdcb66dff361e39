// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapFileImage.h"

#include <atomic>
#include <new>

#include "map/MapData.h"
#include "map/MapFile.h"

bool MapFileImage::rebuild(const MapData& map) {
    // An image no autosave holds any more is encoded again in its own buffer: making a new one
    // first would leave the heap holding two file images' worth after every whole-map key.
    if (image && image.use_count() == 1 && image->size() == mapFileSize(map.width, map.height)) {
        std::atomic_thread_fence(std::memory_order_acquire);
        encodeMapInto(map, image->data());
        stale = false;
        return true;
    }
    try {
        image = std::make_shared<std::vector<uint8_t>>(encodeMap(map));
    } catch (const std::bad_alloc&) {
        image.reset();
        stale = true;
        return false;
    }
    stale = false;
    return true;
}

bool MapFileImage::own() {
    if (!image) return false;
    if (image.use_count() == 1) {
        // The autosave thread that held the image last let go of it after reading it; the
        // fence orders those reads before the writes that follow here.
        std::atomic_thread_fence(std::memory_order_acquire);
        return true;
    }
    try {
        // Other holders keep the old buffer unchanged; only this object moves to the copy.
        image = std::make_shared<std::vector<uint8_t>>(*image);
    } catch (const std::bad_alloc&) {
        image.reset();
        stale = true;
        return false;
    }
    return true;
}

void MapFileImage::update(const MapData& map, const std::vector<uint32_t>& vertices) {
    const size_t count = map.vertices.size();
    if (vertices.empty() || stale) return;
    // Block offsets depend on the vertex count, so a buffer of another size cannot be patched.
    if (!image || image->size() != mapFileSize(map.width, map.height)) {
        stale = true;
        return;
    }
    if (!own()) return;
    for (uint32_t index : vertices)
        if (index < count) encodeMapVertex(image->data(), count, index, map.vertices[index]);
}

std::shared_ptr<const std::vector<uint8_t>> MapFileImage::bytes(const MapData& map) {
    if (stale || !image || image->size() != mapFileSize(map.width, map.height)) {
        if (!rebuild(map)) return nullptr;
    } else if (!own()) {
        return nullptr;
    }
    // update() writes vertex bytes only, so a changed name would otherwise be lost.
    encodeMapHeader(map, image->data());
    return image;
}
