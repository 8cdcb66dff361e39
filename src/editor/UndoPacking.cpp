#include "editor/UndoPacking.h"

#include <sys/mman.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <utility>

#include "map/RowBands.h"

namespace {

// Build help and shading are the two file bytes computed from the others alone; the resource
// byte is kept, since on mining ground it holds the deposit.
constexpr size_t BUILD_BYTE = offsetof(MapVertex, build) - offsetof(MapVertex, h);
constexpr size_t SHADING_BYTE = offsetof(MapVertex, shading) - offsetof(MapVertex, h);
constexpr size_t KEPT_FIELDS = MAP_VERTEX_FILE_BYTES - 2;

constexpr std::array<uint8_t, KEPT_FIELDS> keptFields() {
    std::array<uint8_t, KEPT_FIELDS> fields{};
    size_t n = 0;
    for (size_t b = 0; b < MAP_VERTEX_FILE_BYTES; ++b)
        if (b != BUILD_BYTE && b != SHADING_BYTE) fields[n++] = uint8_t(b);
    return fields;
}
constexpr std::array<uint8_t, KEPT_FIELDS> KEPT = keptFields();

// Level 1: the XORed fields are mostly zeros and long runs, which the fastest level already
// packs to a small part of the map; higher levels cost several times the time of the action.
constexpr int DEFLATE_LEVEL = 1;
constexpr int RAW_DEFLATE = -15;  // no header or checksum: the bytes never leave the process

// fn(band) for every band, each band on its own thread on large maps.
template <typename Fn>
void forEachPackedBand(size_t bands, const Fn& fn) {
    forEachBand(int(bands), unsigned(bands), [&](int first, int end) {
        for (int b = first; b < end; ++b) fn(size_t(b));
    });
}

bool deflateBand(const Scratch& in, Scratch& out, size_t& written) {
    z_stream z{};
    if (deflateInit2(&z, DEFLATE_LEVEL, Z_DEFLATED, RAW_DEFLATE, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out = Scratch(deflateBound(&z, uLong(in.size())));
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const bool ok = out.data() && deflate(&z, Z_FINISH) == Z_STREAM_END;
    written = z.total_out;
    deflateEnd(&z);
    return ok;
}

bool inflateBand(const std::vector<uint8_t>& in, Scratch& out) {
    z_stream z{};
    if (inflateInit2(&z, RAW_DEFLATE) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const bool ok = inflate(&z, Z_FINISH) == Z_STREAM_END && z.total_out == out.size();
    inflateEnd(&z);
    return ok;
}

// XORs the band's bytes with the map's; true when a byte differed at its own place.
template <bool HALF_TURN>
bool differenceOf(const MapData& map, const PackedBand& band, Scratch& bytes) {
    const MapVertex* v = map.vertices.data() + band.first;
    const MapVertex* last = map.vertices.data() + map.vertices.size() - 1;
    uint8_t differs = 0;
    for (size_t i = 0; i < band.count; ++i) {
        const uint8_t* now = fileBytesOf(v[i]);
        const uint8_t* back = HALF_TURN ? fileBytesOf(*(last - band.first - i)) : now;
        uint8_t* out = bytes.data() + i;
        for (size_t f = 0; f < KEPT_FIELDS; ++f, out += band.count) {
            differs |= uint8_t(*out ^ now[KEPT[f]]);
            *out ^= back[KEPT[f]];
        }
    }
    return differs != 0;
}

}  // namespace

Scratch::Scratch(size_t size) {
    if (size == 0) return;
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return;
    data_ = static_cast<uint8_t*>(pages);
    size_ = size;
}

Scratch::~Scratch() {
    if (data_) munmap(data_, size_);
}

Scratch& Scratch::operator=(Scratch&& o) noexcept {
    if (this != &o) {
        if (data_) munmap(data_, size_);
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
    }
    return *this;
}

bool captureWholeMap(const MapData& map, WholeMapCapture& capture) {
    const unsigned bands = bandCount(map.vertices.size(), map.height);
    try {
        capture.bands.assign(bands, PackedBand());
        capture.bytes.clear();
        capture.bytes.reserve(bands);
        for (unsigned b = 0; b < bands; ++b) {
            PackedBand& band = capture.bands[b];
            const size_t firstRow = size_t(map.height) * b / bands, endRow = size_t(map.height) * (b + 1) / bands;
            band.first = uint32_t(firstRow * map.width);
            band.count = uint32_t((endRow - firstRow) * map.width);
            capture.bytes.emplace_back(size_t(band.count) * KEPT_FIELDS);
            if (!capture.bytes.back().data()) throw std::bad_alloc();
        }
    } catch (const std::bad_alloc&) {
        capture = WholeMapCapture();
        return false;
    }
    forEachPackedBand(bands, [&](size_t b) {
        const PackedBand& band = capture.bands[b];
        const MapVertex* v = map.vertices.data() + band.first;
        uint8_t* bytes = capture.bytes[b].data();
        for (size_t i = 0; i < band.count; ++i) {
            const uint8_t* from = fileBytesOf(v[i]);
            for (size_t f = 0; f < KEPT_FIELDS; ++f) bytes[f * band.count + i] = from[KEPT[f]];
        }
    });
    return true;
}

bool packWholeMap(const MapData& map, bool halfTurn, WholeMapCapture& capture, std::vector<PackedBand>& packed,
                  bool& changed) {
    const size_t bands = capture.bands.size();
    std::vector<char> differs(bands, 0), deflated(bands, 0);
    std::vector<Scratch> out(bands);
    std::vector<size_t> written(bands, 0);
    forEachPackedBand(bands, [&](size_t b) {
        const PackedBand& band = capture.bands[b];
        differs[b] = halfTurn ? differenceOf<true>(map, band, capture.bytes[b])
                              : differenceOf<false>(map, band, capture.bytes[b]);
        deflated[b] = deflateBand(capture.bytes[b], out[b], written[b]);
        capture.bytes[b] = Scratch();
    });
    changed = std::find(differs.begin(), differs.end(), 1) != differs.end();
    bool ok = std::find(deflated.begin(), deflated.end(), 0) == deflated.end();
    // The lasting copies are made here, of their exact size: from the threads they would be
    // scattered over the allocator's arenas of other threads.
    try {
        for (size_t b = 0; b < bands && ok; ++b) capture.bands[b].deflated.assign(out[b].data(), out[b].data() + written[b]);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (ok) packed = std::move(capture.bands);
    capture = WholeMapCapture();
    return ok;
}

bool unpackWholeMap(MapData& map, bool halfTurn, const std::vector<PackedBand>& packed) {
    size_t covered = 0;
    for (const PackedBand& band : packed) {
        if (band.first != covered) return false;
        covered += band.count;
    }
    if (covered != map.vertices.size()) return false;  // not this map's step
    std::vector<Scratch> bytes;
    try {
        bytes.reserve(packed.size());
        for (const PackedBand& band : packed) {
            bytes.emplace_back(size_t(band.count) * KEPT_FIELDS);
            if (!bytes.back().data()) return false;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::vector<char> inflated(packed.size(), 0);
    forEachPackedBand(packed.size(), [&](size_t b) { inflated[b] = inflateBand(packed[b].deflated, bytes[b]); });
    if (std::find(inflated.begin(), inflated.end(), 0) != inflated.end()) return false;

    if (halfTurn) std::reverse(map.vertices.begin(), map.vertices.end());
    forEachPackedBand(packed.size(), [&](size_t b) {
        const PackedBand& band = packed[b];
        MapVertex* v = map.vertices.data() + band.first;
        const uint8_t* in = bytes[b].data();
        for (size_t i = 0; i < band.count; ++i) {
            uint8_t* to = fileBytesOf(v[i]);
            for (size_t f = 0; f < KEPT_FIELDS; ++f) to[KEPT[f]] ^= in[f * band.count + i];
        }
    });
    return true;
}
