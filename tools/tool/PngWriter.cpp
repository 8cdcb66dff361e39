// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int LEVEL = 2;
// The zlib header: deflate with a 32 KB window, FLEVEL 1 (a fast level), and the check bits
// that make it a multiple of 31.
constexpr uint8_t ZLIB_HEADER[2] = {0x78, 0x5E};
constexpr size_t SLICE_BYTES = size_t(1) << 20;
// What one deflate call takes and one chunk holds, with room to spare.
constexpr size_t MAX_SLICE_BYTES = size_t(1) << 30;
constexpr int MAX_THREADS = 256;
constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t FILTER_NONE = 0;

void putBigEndian(uint8_t* out, uint32_t v) {
    out[0] = uint8_t(v >> 24), out[1] = uint8_t(v >> 16), out[2] = uint8_t(v >> 8), out[3] = uint8_t(v);
}

unsigned long chunkCrc(const char type[4], const uint8_t* data, size_t size) {
    const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    // No data at all: crc32 given a null pointer answers its starting value, not `crc`.
    return size ? crc32_z(crc, data, size) : crc;
}

}  // namespace

PngWriter::PngWriter(const std::string& path, int width, int height, bool alpha, Options options) {
    file_.emplace(path.c_str());
    target_ = file_->target();
    // A failure without a name of its own is no refusal of the target.
    if (file_->error() != WriteError::Failed) refusal_ = file_->error();
    noteFileFailure();
    if (!file_->ok() || width <= 0 || height <= 0) return;
    height_ = height;
    rowBytes_ = 1 + size_t(width) * (alpha ? 4 : 3);
    if (rowBytes_ > MAX_SLICE_BYTES) return;
    const int fit = int(MAX_SLICE_BYTES / rowBytes_);
    sliceRows_ = std::min(fit, options.sliceRows > 0 ? options.sliceRows : int(std::max<size_t>(1, SLICE_BYTES / rowBytes_)));
    threads_ = std::min(MAX_THREADS, options.threads > 0 ? options.threads : int(WorkerPool::machineThreads()));
    threads_ = std::max(1, threads_);
    const int bandRows = int(std::min<long long>(height, (long long)sliceRows_ * threads_));
    filling_.resize(size_t(bandRows) * rowBytes_);
    ok_ = true;
    writeBytes(SIGNATURE, sizeof SIGNATURE);
    uint8_t header[13];
    putBigEndian(header, uint32_t(width));
    putBigEndian(header + 4, uint32_t(height));
    header[8] = 8;                // bits per channel
    header[9] = alpha ? 6 : 2;    // RGBA or RGB
    header[10] = header[11] = 0;  // deflate, adaptive filtering
    header[12] = 0;               // not interlaced
    writeChunk("IHDR", header, sizeof header, chunkCrc("IHDR", header, sizeof header));
}

PngWriter::~PngWriter() { deflation_.wait(); }

bool PngWriter::writeRows(const uint8_t* rows, int count, size_t stride) {
    if (count < 0 || count > height_ - rowsGiven_) ok_ = false;
    if (!ok_) return false;
    for (int k = 0; k < count; ++k) {
        uint8_t* row = filling_.data() + size_t(rowsFilled_) * rowBytes_;
        row[0] = FILTER_NONE;
        std::memcpy(row + 1, rows + size_t(k) * stride, rowBytes_ - 1);
        ++rowsGiven_;
        if (++rowsFilled_ * rowBytes_ == filling_.size() || rowsGiven_ == height_) startBand();
        if (!ok_) return false;  // the band was not taken: no room for another row
    }
    return true;
}

bool PngWriter::finish() {
    if (!file_) return false;  // finished before
    if (rowsGiven_ != height_) ok_ = false;
    finishBand();
    if (ok_) writeChunk("IEND", nullptr, 0, chunkCrc("IEND", nullptr, 0));
    if (ok_ && !file_->commit()) ok_ = false;
    if (!ok_) noteFileFailure();
    file_.reset();
    return ok_;
}

// Hands the filled band to the pool, once the band before is deflated.
void PngWriter::startBand() {
    finishBand();
    if (!ok_) return;
    deflating_.swap(filling_);
    if (filling_.size() != deflating_.size()) filling_.resize(deflating_.size());
    const int rows = rowsFilled_, firstRow = rowsGiven_ - rows;
    rowsFilled_ = 0;
    slices_.clear();
    for (int row = 0; row < rows; row += sliceRows_) {
        Slice slice;
        slice.data = deflating_.data() + size_t(row) * rowBytes_;
        slice.size = size_t(std::min(sliceRows_, rows - row)) * rowBytes_;
        slice.first = firstRow + row == 0;
        slice.last = firstRow + row + sliceRows_ >= height_;
        slices_.push_back(slice);
    }
    deflation_ = WorkerPool::shared().submit(unsigned(slices_.size()), unsigned(threads_),
                                             [this](unsigned k, unsigned) { deflateSlice(slices_[k], LEVEL); });
}

// Waits for the band being deflated and writes its slices in order.
void PngWriter::finishBand() {
    deflation_.wait();
    for (Slice& slice : slices_) {
        if (!ok_ || !slice.ok) {
            ok_ = false;
            break;
        }
        adler_ = adler32_combine(adler_, slice.adler, z_off_t(slice.size));
        if (slice.last) {  // the stream ends with its checksum
            uint8_t trailer[4];
            putBigEndian(trailer, uint32_t(adler_));
            slice.packed.insert(slice.packed.end(), trailer, trailer + 4);
            slice.crc = crc32(slice.crc, trailer, 4);
        }
        writeChunk("IDAT", slice.packed.data(), slice.packed.size(), slice.crc);
    }
    slices_.clear();
}

void PngWriter::deflateSlice(Slice& slice, int level) {
    slice.adler = adler32_z(adler32(0, nullptr, 0), slice.data, slice.size);
    z_stream z{};
    // A raw stream: the one zlib header and checksum are written around all the slices.
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    const size_t header = slice.first ? sizeof ZLIB_HEADER : 0;
    // Terrain packs to about a tenth: start there and grow when deflate asks for more room.
    slice.packed.resize(header + slice.size / 8 + 64);
    if (slice.first) std::memcpy(slice.packed.data(), ZLIB_HEADER, header);
    z.next_in = const_cast<Bytef*>(slice.data);
    z.avail_in = uInt(slice.size);
    const int flush = slice.last ? Z_FINISH : Z_SYNC_FLUSH;
    size_t used = header;
    bool done = false;
    for (;;) {
        z.next_out = slice.packed.data() + used;
        z.avail_out = uInt(slice.packed.size() - used);
        const int result = deflate(&z, flush);
        used = slice.packed.size() - z.avail_out;
        // Finished: the stream's end, or, after a sync flush, all input taken and room left
        // over (Z_BUF_ERROR: the flush had been completed already).
        const bool flushed = (result == Z_OK || result == Z_BUF_ERROR) && z.avail_in == 0;
        done = slice.last ? result == Z_STREAM_END : flushed && z.avail_out > 0;
        // Only a full output buffer is a reason to call again.
        if (done || z.avail_out > 0 || (result != Z_OK && result != Z_BUF_ERROR)) break;
        slice.packed.resize(slice.packed.size() * 2);
    }
    slice.packed.resize(used);
    deflateEnd(&z);
    slice.crc = chunkCrc("IDAT", slice.packed.data(), slice.packed.size());
    slice.ok = done;
}

void PngWriter::writeChunk(const char type[4], const uint8_t* data, size_t size, unsigned long crc) {
    uint8_t bytes[4];
    putBigEndian(bytes, uint32_t(size));
    writeBytes(bytes, 4);
    writeBytes(type, 4);
    if (size) writeBytes(data, size);
    putBigEndian(bytes, uint32_t(crc));
    writeBytes(bytes, 4);
}

void PngWriter::writeBytes(const void* data, size_t size) {
    if (ok_ && !file_->write(data, size)) {
        ok_ = false;
        noteFileFailure();
    }
}

void PngWriter::noteFileFailure() {
    if (failure_ != WriteError::None || !file_ || file_->ok()) return;
    failure_ = file_->error();
    failureErrno_ = file_->systemError();
}
