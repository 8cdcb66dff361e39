// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of the open map's file, kept in step with the map while it is edited, so that a
// save or an autosave of a large map takes them as they stand instead of encoding the map
// again. Owned by the map's document; the undo history tells it of every vertex a step
// changes, and whatever it was not told of makes it stale, to be encoded afresh when next asked.
#include <cstdint>
#include <memory>
#include <vector>

struct MapData;

class MapFileImage {
public:
    // The file as `map` stands now (the header encoded afresh: names, type, records); null
    // when memory ran out.
    std::shared_ptr<const std::vector<uint8_t>> bytes(const MapData& map);
    // These vertices changed (the header is encoded afresh anyway).
    void update(const MapData& map, const std::vector<uint32_t>& vertices);
    // The whole map changed: encoded afresh at once, while the change's wait window shows.
    bool rebuild(const MapData& map);
    // The map changed in ways nobody told: encoded afresh when next asked.
    void invalidate() { stale = true; }
    bool current() const { return !stale; }

private:
    // Shared with an autosave being written; a change then works on a copy of its own.
    std::shared_ptr<std::vector<uint8_t>> image;
    bool stale = true;

    bool own();  // the image is this object's alone to change
};
