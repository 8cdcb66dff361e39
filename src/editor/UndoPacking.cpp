// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/UndoPacking.h"

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "map/RowBands.h"
#include "map/WorkerPool.h"

namespace {

// A byte's place among a vertex's file bytes.
#define FILE_BYTE(field) uint8_t(offsetof(MapVertex, field) - offsetof(MapVertex, h))

// The bytes an action can change, of those a recompute cannot give back (build help and shading
// are computed from the others). A mirror writes heights, textures, objects and animals and
// copies resources; the recompute after it classifies resources afresh wherever the ground
// changed.
struct Mirrored {
    static constexpr bool HALF_TURN = false;
    static constexpr std::array<uint8_t, 7> KEPT = {FILE_BYTE(h),          FILE_BYTE(rsuTexture),
                                                    FILE_BYTE(usdTexture), FILE_BYTE(objectType),
                                                    FILE_BYTE(objectInfo), FILE_BYTE(animal),
                                                    FILE_BYTE(resource)};
};
// The half turn moves whole records. Turned back, a record differs from what it was only in its
// resource, classified afresh on the turned ground, where a deposit may have lost its mountain.
struct Turned {
    static constexpr bool HALF_TURN = true;
    static constexpr std::array<uint8_t, 1> KEPT = {FILE_BYTE(resource)};
    // The rest of what a recompute cannot give back, which the turn only moves.
    static constexpr std::array<uint8_t, 11> MOVED = {
        FILE_BYTE(h),          FILE_BYTE(rsuTexture), FILE_BYTE(usdTexture), FILE_BYTE(road),
        FILE_BYTE(objectType), FILE_BYTE(objectInfo), FILE_BYTE(animal),     FILE_BYTE(unknown1),
        FILE_BYTE(unknown2),   FILE_BYTE(unknown3),   FILE_BYTE(unknown5)};
};
#undef FILE_BYTE
static_assert(Mirrored::KEPT.size() <= 16, "a band names its stored fields in 16 bits");

// Level 1: the fields are mostly zeros and long runs, which the fastest level already packs to
// a small part of the map; higher levels cost several times the time of the action.
constexpr int DEFLATE_LEVEL = 1;
constexpr int RAW_DEFLATE = -15;  // no header or checksum: the bytes never leave the process

// An action's fields of all vertices, field after field: copied before the action, and
// unpacked for Q.
struct Planes {
    uint8_t* bytes;
    size_t vertices;
    uint8_t* at(size_t field, size_t vertex) const { return bytes + field * vertices + vertex; }
};

// A step's bytes from this size on lie in pages of their own (see ByteBlock); the smaller steps
// of small maps would waste most of a page each.
constexpr size_t PAGED_STEP_BYTES = size_t(64) << 10;

// See differenceOf.
constexpr uint32_t RAW_SHARE = 8;

// A band of about this many vertices, in whole rows: small enough that the bands an action
// changes spread over all threads (a mirror changes one half of the map and keeps the other).
constexpr size_t PACKED_BAND_VERTICES = size_t(1) << 15;

// fn(band) for bands 0 .. bands - 1, each a task of the worker pool on a large map, taken by
// whichever thread is free. Copying or packing a vertex's bytes costs about what encoding them
// into the file does.
template <typename Fn>
void forEachPackedBand(const MapData& map, size_t bands, const Fn& fn) {
    if (bands <= 1 || bandCount(map.vertices.size(), map.height, PassCost::Encode) <= 1) {
        for (size_t b = 0; b < bands; ++b) fn(b);
        return;
    }
    WorkerPool::shared().run(unsigned(bands), POOL_THREADS, [&](unsigned b, unsigned) { fn(size_t(b)); });
}

// The band's fields named in `fields`, one after the other, into one stream. Fields with no
// difference at all are left out: deflating even zeros takes about a millisecond per megabyte.
bool deflateBand(const Planes& planes, size_t fieldCount, const PackedBand& band, ByteBlock& out, size_t& written) {
    written = 0;
    if (band.fields == 0) return true;
    z_stream z{};
    if (deflateInit2(&z, DEFLATE_LEVEL, Z_DEFLATED, RAW_DEFLATE, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out = ByteBlock(deflateBound(&z, uLong(band.count) * fieldCount), 0);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    bool ok = out.data() != nullptr;
    for (size_t f = 0; f < fieldCount && ok; ++f) {
        if (!(band.fields >> f & 1)) continue;
        z.next_in = planes.at(f, band.first);
        z.avail_in = uInt(band.count);
        const bool last = band.fields >> (f + 1) == 0;
        ok = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH) == (last ? Z_STREAM_END : Z_OK) && z.avail_in == 0;
    }
    written = z.total_out;
    deflateEnd(&z);
    return ok;
}

// Into planes that are all zeros: only the band's stored fields are written.
bool inflateBand(const PackedBand& band, const uint8_t* deflated, const Planes& planes, size_t fieldCount) {
    if (band.fields == 0) return true;
    z_stream z{};
    if (inflateInit2(&z, RAW_DEFLATE) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(deflated + band.offset);
    z.avail_in = uInt(band.size);
    bool ok = true;
    for (size_t f = 0; f < fieldCount && ok; ++f) {
        if (!(band.fields >> f & 1)) continue;
        z.next_out = planes.at(f, band.first);
        z.avail_out = uInt(band.count);
        const bool last = band.fields >> (f + 1) == 0;
        ok = inflate(&z, Z_NO_FLUSH) == (last ? Z_STREAM_END : Z_OK) && z.avail_out == 0;
    }
    inflateEnd(&z);
    return ok;
}

template <typename Action>
void captureBand(const MapData& map, const PackedBand& band, const Planes& planes) {
    for (size_t k = band.first; k < size_t(band.first) + band.count; ++k) {
        const uint8_t* from = fileBytesOf(map.vertices[k]);
        for (size_t f = 0; f < Action::KEPT.size(); ++f) *planes.at(f, k) = from[Action::KEPT[f]];
    }
}

// XORs the band's bytes with the map's and sets the band's `fields` and `raw`. A mirror writes
// over one half of the map, and there the bytes as they were deflate smaller and quicker than
// their difference from the bytes written over them: a field that differs in at least one
// vertex in RAW_SHARE of the band is kept as it was. True when a byte differs from the one the
// vertex had before the action.
template <typename Action>
bool differenceOf(const MapData& map, PackedBand& band, const Planes& planes) {
    constexpr size_t FIELDS = Action::KEPT.size();
    const MapVertex* v = map.vertices.data();
    const size_t last = map.vertices.size() - 1, end = size_t(band.first) + band.count;
    uint8_t moved = 0;
    uint32_t differing[FIELDS] = {};
    for (size_t k = band.first; k < end; ++k) {
        const uint8_t* now = fileBytesOf(v[k]);
        const uint8_t* back = Action::HALF_TURN ? fileBytesOf(v[last - k]) : now;
        for (size_t f = 0; f < FIELDS; ++f) {
            uint8_t& b = *planes.at(f, k);
            if constexpr (Action::HALF_TURN) moved |= uint8_t(b ^ now[Action::KEPT[f]]);
            b ^= back[Action::KEPT[f]];
            differing[f] += b != 0;
        }
        if constexpr (Action::HALF_TURN)
            for (uint8_t m : Turned::MOVED) moved |= uint8_t(now[m] ^ back[m]);
    }
    band.fields = band.raw = 0;
    for (size_t f = 0; f < FIELDS; ++f) {
        if (differing[f] == 0) continue;
        band.fields |= uint16_t(1u << f);
        if (!Action::HALF_TURN && differing[f] >= band.count / RAW_SHARE) band.raw |= uint16_t(1u << f);
        if (!Action::HALF_TURN) moved = 1;
    }
    if (band.raw != 0)  // the rows just read are still in the cache
        for (size_t k = band.first; k < end; ++k) {
            const uint8_t* now = fileBytesOf(v[k]);
            for (size_t f = 0; f < FIELDS; ++f)
                if (band.raw >> f & 1) *planes.at(f, k) ^= now[Action::KEPT[f]];
        }
    return moved != 0;
}

// The bytes before the action back into the band's vertices. For the half turn, vertex k's
// record is vertex last - k's turned back, so each pair is swapped at once, by the band of its
// lower vertex; only the file bytes move, as the recompute that follows sets everything else.
template <typename Action>
void restoreBand(MapData& map, const PackedBand& band, const Planes& planes) {
    constexpr size_t FIELDS = Action::KEPT.size();
    MapVertex* v = map.vertices.data();
    const size_t last = map.vertices.size() - 1;
    uint8_t keep[FIELDS];  // what a field keeps of the byte it is restored into
    for (size_t f = 0; f < FIELDS; ++f) keep[f] = band.raw >> f & 1 ? 0x00 : 0xFF;
    for (size_t k = band.first; k < size_t(band.first) + band.count; ++k) {
        uint8_t* to = fileBytesOf(v[k]);
        if constexpr (Action::HALF_TURN) {
            const size_t other = last - k;
            if (other < k) continue;
            uint8_t* from = fileBytesOf(v[other]);
            if (other != k) {  // the middle vertex of an odd count stays in place
                uint8_t bytes[MAP_VERTEX_FILE_BYTES];
                std::memcpy(bytes, to, sizeof bytes);
                std::memcpy(to, from, sizeof bytes);
                std::memcpy(from, bytes, sizeof bytes);
                for (size_t f = 0; f < FIELDS; ++f) from[Action::KEPT[f]] ^= *planes.at(f, other);
            }
            for (size_t f = 0; f < FIELDS; ++f) to[Action::KEPT[f]] ^= *planes.at(f, k);
        } else {
            for (size_t f = 0; f < FIELDS; ++f)
                to[Action::KEPT[f]] = uint8_t((to[Action::KEPT[f]] & keep[f]) ^ *planes.at(f, k));
        }
    }
}

template <typename Action>
bool captureMap(const MapData& map, WholeMapCapture& capture) {
    const size_t vertices = map.vertices.size();
    const size_t bands = std::max<size_t>(1, std::min<size_t>(map.height, vertices / PACKED_BAND_VERTICES));
    try {
        capture.bands.assign(bands, PackedBand());
    } catch (const std::bad_alloc&) {
        capture = WholeMapCapture();
        return false;
    }
    for (size_t b = 0; b < bands; ++b) {
        PackedBand& band = capture.bands[b];
        const size_t firstRow = size_t(map.height) * b / bands, endRow = size_t(map.height) * (b + 1) / bands;
        band.first = uint32_t(firstRow * map.width);
        band.count = uint32_t((endRow - firstRow) * map.width);
    }
    capture.bytes = ByteBlock(vertices * Action::KEPT.size(), 0);
    if (!capture.bytes.data()) {
        capture = WholeMapCapture();
        return false;
    }
    const Planes planes{capture.bytes.data(), vertices};
    forEachPackedBand(map, bands, [&](size_t b) { captureBand<Action>(map, capture.bands[b], planes); });
    return true;
}

template <typename Action>
bool packMap(const MapData& map, WholeMapCapture& capture, PackedMap& packed, bool& changed) {
    const size_t bands = capture.bands.size();
    const Planes planes{capture.bytes.data(), map.vertices.size()};
    std::vector<char> differs, deflated;
    std::vector<ByteBlock> out;
    std::vector<size_t> written;
    try {
        differs.assign(bands, 0);
        deflated.assign(bands, 0);
        out.resize(bands);
        written.assign(bands, 0);
    } catch (const std::bad_alloc&) {
        capture = WholeMapCapture();
        return false;
    }
    forEachPackedBand(map, bands, [&](size_t b) {
        differs[b] = differenceOf<Action>(map, capture.bands[b], planes);
        deflated[b] = deflateBand(planes, Action::KEPT.size(), capture.bands[b], out[b], written[b]);
    });
    capture.bytes = ByteBlock();
    changed = std::find(differs.begin(), differs.end(), 1) != differs.end();
    bool ok = std::find(deflated.begin(), deflated.end(), 0) == deflated.end();
    size_t total = 0;
    for (size_t b = 0; b < bands; ++b) {
        capture.bands[b].offset = total;
        capture.bands[b].size = written[b];
        total += written[b];
    }
    ByteBlock bytes(total, PAGED_STEP_BYTES);
    ok = ok && (total == 0 || bytes.data());
    for (size_t b = 0; b < bands && ok; ++b)
        if (written[b] > 0) std::memcpy(bytes.data() + capture.bands[b].offset, out[b].data(), written[b]);
    if (ok) {
        packed.bands = std::move(capture.bands);
        packed.bytes = std::move(bytes);
    }
    capture = WholeMapCapture();
    return ok;
}

template <typename Action>
bool unpackMap(MapData& map, const PackedMap& packed) {
    size_t covered = 0;
    for (const PackedBand& band : packed.bands) {
        if (band.first != covered || band.offset + band.size > packed.bytes.size()) return false;
        covered += band.count;
    }
    if (covered != map.vertices.size() || covered == 0) return false;  // not this map's step
    // Fresh pages read as zeros, which is what a field left out of a band stands for.
    const ByteBlock bytes(covered * Action::KEPT.size(), 0);
    if (!bytes.data()) return false;
    const Planes planes{bytes.data(), covered};
    const size_t bands = packed.bands.size();
    std::vector<char> inflated;
    try {
        inflated.assign(bands, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    forEachPackedBand(map, bands, [&](size_t b) {
        inflated[b] = inflateBand(packed.bands[b], packed.bytes.data(), planes, Action::KEPT.size());
    });
    if (std::find(inflated.begin(), inflated.end(), 0) != inflated.end()) return false;
    forEachPackedBand(map, bands, [&](size_t b) { restoreBand<Action>(map, packed.bands[b], planes); });
    return true;
}

}  // namespace

ByteBlock::ByteBlock(size_t size, size_t mappedFrom) {
    if (size == 0) return;
    if (size < mappedFrom) {
        data_ = new (std::nothrow) uint8_t[size];
        if (data_) size_ = size;
        return;
    }
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return;
    data_ = static_cast<uint8_t*>(pages);
    size_ = size;
    mapped_ = true;
#ifdef MADV_HUGEPAGE
    // Fresh pages are cleared by the system on their first touch: in huge pages that is a few
    // faults instead of one per 4 KB. Only a hint: where it is refused the ordinary pages serve.
    constexpr uintptr_t HUGE_PAGE = uintptr_t(2) << 20;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(data_) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data_) + size) & ~(HUGE_PAGE - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
}

ByteBlock::~ByteBlock() { release(); }

ByteBlock& ByteBlock::operator=(ByteBlock&& o) noexcept {
    if (this != &o) {
        release();
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
        mapped_ = o.mapped_;
    }
    return *this;
}

size_t ByteBlock::footprint() const {
    if (!mapped_) return size_;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return (size_ + page - 1) / page * page;
}

void ByteBlock::release() {
    if (!data_) return;
    if (mapped_)
        munmap(data_, size_);
    else
        delete[] data_;
    data_ = nullptr;
    size_ = 0;
}

bool captureWholeMap(const MapData& map, bool halfTurn, WholeMapCapture& capture) {
    return halfTurn ? captureMap<Turned>(map, capture) : captureMap<Mirrored>(map, capture);
}

bool packWholeMap(const MapData& map, bool halfTurn, WholeMapCapture& capture, PackedMap& packed, bool& changed) {
    return halfTurn ? packMap<Turned>(map, capture, packed, changed) : packMap<Mirrored>(map, capture, packed, changed);
}

bool unpackWholeMap(MapData& map, bool halfTurn, const PackedMap& packed) {
    return halfTurn ? unpackMap<Turned>(map, packed) : unpackMap<Mirrored>(map, packed);
}
