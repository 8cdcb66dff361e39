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
static_assert(KEPT_FIELDS <= 16, "a band names its stored fields in 16 bits");

// Level 1: the XORed fields are mostly zeros and long runs, which the fastest level already
// packs to a small part of the map; higher levels cost several times the time of the action.
constexpr int DEFLATE_LEVEL = 1;
constexpr int RAW_DEFLATE = -15;  // no header or checksum: the bytes never leave the process

// The kept fields of all vertices, field after field: copied before the action, and unpacked
// for Q.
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

// fn(band) for bands 0 .. bands - 1, on the threads a whole-map pass over `map` takes; each
// thread takes every so many bands, so that each has some of every part of the map.
template <typename Fn>
void forEachPackedBand(const MapData& map, size_t bands, const Fn& fn) {
    const unsigned threads = std::min<unsigned>(bandCount(map.vertices.size(), map.height), unsigned(bands));
    forEachBand(int(threads), threads, [&](int first, int end) {
        for (int t = first; t < end; ++t)
            for (size_t b = size_t(t); b < bands; b += threads) fn(b);
    });
}

// The kept fields of `fields` of the vertices first .. first + count - 1, one after the other,
// into one stream. Fields with no difference at all are left out: deflating even zeros takes
// about a millisecond per megabyte.
bool deflateBand(const Planes& planes, const PackedBand& band, ByteBlock& out, size_t& written) {
    written = 0;
    if (band.fields == 0) return true;
    z_stream z{};
    if (deflateInit2(&z, DEFLATE_LEVEL, Z_DEFLATED, RAW_DEFLATE, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out = ByteBlock(deflateBound(&z, uLong(band.count) * KEPT_FIELDS), 0);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    bool ok = out.data() != nullptr;
    for (size_t f = 0; f < KEPT_FIELDS && ok; ++f) {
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
bool inflateBand(const PackedBand& band, const uint8_t* deflated, const Planes& planes) {
    if (band.fields == 0) return true;
    z_stream z{};
    if (inflateInit2(&z, RAW_DEFLATE) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(deflated + band.offset);
    z.avail_in = uInt(band.size);
    bool ok = true;
    for (size_t f = 0; f < KEPT_FIELDS && ok; ++f) {
        if (!(band.fields >> f & 1)) continue;
        z.next_out = planes.at(f, band.first);
        z.avail_out = uInt(band.count);
        const bool last = band.fields >> (f + 1) == 0;
        ok = inflate(&z, Z_NO_FLUSH) == (last ? Z_STREAM_END : Z_OK) && z.avail_out == 0;
    }
    inflateEnd(&z);
    return ok;
}

// XORs the band's bytes with the map's and sets the band's `fields` and `raw`. A mirror writes
// over one half of the map, and there the bytes as they were deflate smaller and quicker than
// their difference from the bytes written over them: a field that differs in at least one
// vertex in RAW_SHARE of the band is kept as it was. True when a byte differed from the one at
// its own place.
template <bool HALF_TURN>
bool differenceOf(const MapData& map, PackedBand& band, const Planes& planes) {
    const MapVertex* v = map.vertices.data();
    const size_t last = map.vertices.size() - 1, end = size_t(band.first) + band.count;
    uint8_t differs[KEPT_FIELDS] = {};
    uint32_t differing[KEPT_FIELDS] = {};
    for (size_t k = band.first; k < end; ++k) {
        const uint8_t* now = fileBytesOf(v[k]);
        const uint8_t* back = HALF_TURN ? fileBytesOf(v[last - k]) : now;
        for (size_t f = 0; f < KEPT_FIELDS; ++f) {
            uint8_t& b = *planes.at(f, k);
            if (HALF_TURN) differs[f] |= uint8_t(b ^ now[KEPT[f]]);
            b ^= back[KEPT[f]];
            differing[f] += b != 0;
        }
    }
    band.fields = band.raw = 0;
    bool moved = false;
    for (size_t f = 0; f < KEPT_FIELDS; ++f) {
        if (differing[f] > 0) band.fields |= uint16_t(1u << f);
        if (!HALF_TURN && differing[f] >= band.count / RAW_SHARE) band.raw |= uint16_t(1u << f);
        moved = moved || (HALF_TURN ? differs[f] : differing[f]) != 0;
    }
    band.raw &= band.fields;
    if (band.raw != 0)  // the rows just read are still in the cache
        for (size_t k = band.first; k < end; ++k) {
            const uint8_t* now = fileBytesOf(v[k]);
            for (size_t f = 0; f < KEPT_FIELDS; ++f)
                if (band.raw >> f & 1) *planes.at(f, k) ^= now[KEPT[f]];
        }
    return moved;
}

// The bytes before the action back into the band's vertices. For the half turn vertex k's
// bytes come from vertex last - k turned back, so each pair is done at once, by the band of its
// lower vertex; only the file bytes move, as the recompute that follows sets everything else.
template <bool HALF_TURN>
void restoreBand(MapData& map, const PackedBand& band, const Planes& planes) {
    MapVertex* v = map.vertices.data();
    const size_t last = map.vertices.size() - 1;
    uint8_t keep[KEPT_FIELDS];  // what a field keeps of the byte it is restored into
    for (size_t f = 0; f < KEPT_FIELDS; ++f) keep[f] = band.raw >> f & 1 ? 0x00 : 0xFF;
    for (size_t k = band.first; k < size_t(band.first) + band.count; ++k) {
        uint8_t* to = fileBytesOf(v[k]);
        if (!HALF_TURN) {
            for (size_t f = 0; f < KEPT_FIELDS; ++f) to[KEPT[f]] = uint8_t((to[KEPT[f]] & keep[f]) ^ *planes.at(f, k));
            continue;
        }
        const size_t other = last - k;
        if (other < k) continue;
        uint8_t* from = fileBytesOf(v[other]);
        for (size_t f = 0; f < KEPT_FIELDS; ++f) {
            const uint8_t mine = to[KEPT[f]];
            to[KEPT[f]] = from[KEPT[f]] ^ *planes.at(f, k);
            from[KEPT[f]] = mine ^ *planes.at(f, other);
        }
    }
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

bool captureWholeMap(const MapData& map, WholeMapCapture& capture) {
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
    capture.bytes = ByteBlock(vertices * KEPT_FIELDS, 0);
    if (!capture.bytes.data()) {
        capture = WholeMapCapture();
        return false;
    }
    const Planes planes{capture.bytes.data(), vertices};
    forEachPackedBand(map, bands, [&](size_t b) {
        const PackedBand& band = capture.bands[b];
        for (size_t k = band.first; k < size_t(band.first) + band.count; ++k) {
            const uint8_t* from = fileBytesOf(map.vertices[k]);
            for (size_t f = 0; f < KEPT_FIELDS; ++f) *planes.at(f, k) = from[KEPT[f]];
        }
    });
    return true;
}

bool packWholeMap(const MapData& map, bool halfTurn, WholeMapCapture& capture, PackedMap& packed, bool& changed) {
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
        PackedBand& band = capture.bands[b];
        differs[b] = halfTurn ? differenceOf<true>(map, band, planes) : differenceOf<false>(map, band, planes);
        deflated[b] = deflateBand(planes, band, out[b], written[b]);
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

bool unpackWholeMap(MapData& map, bool halfTurn, const PackedMap& packed) {
    size_t covered = 0;
    for (const PackedBand& band : packed.bands) {
        if (band.first != covered || band.offset + band.size > packed.bytes.size()) return false;
        covered += band.count;
    }
    if (covered != map.vertices.size() || covered == 0) return false;  // not this map's step
    // Fresh pages read as zeros, which is what a field left out of a band stands for.
    const ByteBlock bytes(covered * KEPT_FIELDS, 0);
    if (!bytes.data()) return false;
    const Planes planes{bytes.data(), covered};
    const size_t bands = packed.bands.size();
    std::vector<char> inflated;
    try {
        inflated.assign(bands, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    forEachPackedBand(map, bands, [&](size_t b) { inflated[b] = inflateBand(packed.bands[b], packed.bytes.data(), planes); });
    if (std::find(inflated.begin(), inflated.end(), 0) != inflated.end()) return false;
    forEachPackedBand(map, bands, [&](size_t b) {
        if (halfTurn)
            restoreBand<true>(map, packed.bands[b], planes);
        else
            restoreBand<false>(map, packed.bands[b], planes);
    });
    return true;
}
