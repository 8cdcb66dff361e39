// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The packed form of the map before a mirror or the half turn, which the undo history keeps
// for those steps (editor/Undo.cpp is the one caller). Before the action the bytes it can
// change, of those a recompute cannot give back, are copied out of the vertices: for a mirror
// heights, textures, objects, animals and resources, for the half turn, which moves whole
// records, the resources. After it each is XORed with the byte the map then holds at the same
// place (for the half turn: at the place the vertex returns to when turned back), which leaves
// zeros wherever the action kept the byte, or, where a mirror wrote over many of them, kept as
// it was; then deflated. The work is split into bands of rows, taken by the worker pool's
// threads on large maps.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "map/MapData.h"

// Bytes of one owner. From `mappedFrom` bytes on they lie in pages mapped for them alone, which
// go back to the system when freed, and read as zeros when fresh; below, on the heap. The
// copies of a whole-map action and the larger steps go to pages of their own: on the heap,
// where the file image is encoded afresh after every such action, they would split the room the
// freed images leave, and that room would stay with the process.
class ByteBlock {
public:
    ByteBlock() = default;
    ByteBlock(size_t size, size_t mappedFrom);  // data() is null without the memory
    ~ByteBlock();
    ByteBlock(ByteBlock&& o) noexcept
        : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)), mapped_(o.mapped_) {}
    ByteBlock& operator=(ByteBlock&& o) noexcept;
    ByteBlock(const ByteBlock&) = delete;
    ByteBlock& operator=(const ByteBlock&) = delete;

    uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    size_t footprint() const;  // whole pages when mapped

private:
    void release();
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
};

// One band of a packed map: of the vertices first .. first + count - 1, the bytes the action
// can change, one field after the other, as a raw deflate stream of `size` bytes at `offset` in
// the packed bytes. Bit k of `fields` is set when the action's k-th field is in: one that did
// not change in the band is left out. Where bit k of `raw` is set the field is the bytes as they
// were, else each XOR the byte the map holds after the action at the vertex's place (after the
// half turn: at the vertex's place once turned back).
struct PackedBand {
    uint32_t first = 0, count = 0;
    uint16_t fields = 0, raw = 0;
    size_t offset = 0, size = 0;
};

// A whole-map step's map before its action: the bands and their streams in one block.
struct PackedMap {
    std::vector<PackedBand> bands;
    ByteBlock bytes;
    size_t memory() const { return bands.capacity() * sizeof(PackedBand) + bytes.footprint(); }
};

// The map's bytes between their copy before the action and their packing after it.
struct WholeMapCapture {
    std::vector<PackedBand> bands;  // first and count of each band
    ByteBlock bytes;                // the action's fields of all vertices, field after field
};

// Before a mirror, or the half turn with `halfTurn`. False without memory for the copy.
bool captureWholeMap(const MapData& map, bool halfTurn, WholeMapCapture& capture);

// Packs the capture against the map after the action into `packed` and frees the capture;
// `changed` tells whether any byte differs from the one at its own place before. False without
// memory.
bool packWholeMap(const MapData& map, bool halfTurn, WholeMapCapture& capture, PackedMap& packed, bool& changed);

// The bytes the map held before the action, written back (for the half turn, each vertex's from
// the vertex it was turned to). Everything else a vertex holds is left to a recompute, which
// must follow. False, with the map untouched, without memory to unpack.
bool unpackWholeMap(MapData& map, bool halfTurn, const PackedMap& packed);
