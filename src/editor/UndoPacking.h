#pragma once
// The packed form of the map before a mirror or the half turn, which the undo history keeps
// for those steps (editor/Undo.cpp is the one caller). Before the action the bytes a recompute
// cannot give back are copied out of the vertices; after it, each is XORed with the byte the
// map then holds at the same place (for the half turn: at the place the vertex returns to when
// turned back), which leaves zeros wherever the action kept the byte, and deflated. The work is
// split into bands of rows, one thread each on large maps.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "editor/Undo.h"
#include "map/MapData.h"

// Bytes needed for the length of one action, in pages mapped for them alone, which go back to
// the system when freed. From the heap, the megabytes each action copies would stay with the
// process between actions, held by the allocator around the steps kept meanwhile.
class Scratch {
public:
    Scratch() = default;
    explicit Scratch(size_t size);  // data() is null without the memory
    ~Scratch();
    Scratch(Scratch&& o) noexcept : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)) {}
    Scratch& operator=(Scratch&& o) noexcept;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// The map's bytes between their copy before the action and their packing after it.
struct WholeMapCapture {
    std::vector<PackedBand> bands;  // first and count of each band
    std::vector<Scratch> bytes;     // per band, field after field
};

// False without memory for the copy.
bool captureWholeMap(const MapData& map, WholeMapCapture& capture);

// Packs the capture against the map after the action into `packed` and frees the capture;
// `changed` tells whether any byte differs from the one at its own place before. False without
// memory.
bool packWholeMap(const MapData& map, bool halfTurn, WholeMapCapture& capture, std::vector<PackedBand>& packed,
                  bool& changed);

// The bytes the map held before the action, written back (the half turn's vertex array turned
// back first). Everything derived is left to a recompute. False, with the map untouched,
// without memory to unpack.
bool unpackWholeMap(MapData& map, bool halfTurn, const std::vector<PackedBand>& packed);
