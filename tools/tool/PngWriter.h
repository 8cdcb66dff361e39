// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An 8-bit RGB or RGBA PNG file written row by row, fast enough for whole-map pictures of a
// hundred million pixels. The rows gather into bands; a full band is deflated as a queued job of
// the worker pool (map/WorkerPool.h) while the caller makes the next one, in slices of a fixed
// number of rows. Each slice
// is a deflate stream of its own that ends on a byte boundary (a sync flush) without the final
// bit, so the slices follow one another as the one zlib stream of a standard PNG, each in an
// IDAT chunk of its own; the stream's checksum is combined from the slices' (adler32_combine).
// The rows go in unfiltered at a low compression level: the terrain's repeated textures give
// deflate long matches, and here that packs as well and faster than Sub, Up or Paeth filtering.
// The bytes written depend on the image and the slice size alone, never on the thread count.
// The file is written durably as maps are (DurableFile), into a temporary file that takes the
// target's place only once the image is complete: a failed write leaves the old picture.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/FileAccess.h"
#include "map/WorkerPool.h"

class PngWriter {
public:
    struct Options {
        int threads = 0;    // slices in a band, deflated at once; 0: one per processor
        int sliceRows = 0;  // rows per deflate stream; 0: about a megabyte of rows
    };

    // Starts the file for `path` and writes the image header; ok() tells whether that worked.
    // The target is held to the save-target rules: written through links, refused (and left
    // alone) when it is not a regular file or may not be written; refusal() then says why.
    PngWriter(const std::string& path, int width, int height, bool alpha) : PngWriter(path, width, height, alpha, {}) {}
    PngWriter(const std::string& path, int width, int height, bool alpha, Options options);
    // Waits for the slices still being deflated; an unfinished image never reaches the target.
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    bool ok() const { return ok_; }
    WriteError refusal() const { return refusal_; }
    // Why writing the file failed, and the errno behind it (0: none); None while it has not.
    WriteError failure() const { return failure_; }
    int failureErrno() const { return failureErrno_; }
    // The file written: the end of the path's links.
    const std::string& target() const { return target_; }
    // `count` rows of width × 3 (RGB) or width × 4 (RGBA) bytes, `stride` bytes apart, top row
    // first; they are copied before this returns.
    bool writeRows(const uint8_t* rows, int count, size_t stride);
    bool writeRow(const uint8_t* row) { return writeRows(row, 1, 0); }
    // Ends the image and puts the file in the target's place; true only when every step
    // succeeded and all the image's rows were given.
    bool finish();

private:
    struct Slice {
        const uint8_t* data = nullptr;  // filter bytes and rows, inside the band being deflated
        size_t size = 0;
        bool first = false, last = false;  // of the whole stream: zlib header, final block
        std::vector<uint8_t> packed;
        unsigned long adler = 0, crc = 0;  // of `data`; of the chunk type and `packed`
        bool ok = false;
    };

    static void deflateSlice(Slice& slice, int level);
    void startBand();
    void finishBand();
    void writeChunk(const char type[4], const uint8_t* data, size_t size, unsigned long crc);
    void writeBytes(const void* data, size_t size);

    std::optional<DurableFile> file_;
    bool ok_ = false;
    WriteError refusal_ = WriteError::None;
    WriteError failure_ = WriteError::None;
    int failureErrno_ = 0;
    void noteFileFailure();
    std::string target_;
    int height_ = 0, rowsGiven_ = 0;
    size_t rowBytes_ = 0;  // one row as stored: its filter byte and its pixels
    int sliceRows_ = 1, threads_ = 1;
    std::vector<uint8_t> filling_, deflating_;  // bands of threads × sliceRows rows
    int rowsFilled_ = 0;
    std::vector<Slice> slices_;  // of the band in `deflating_`
    WorkerPool::Ticket deflation_;  // of `slices_`
    unsigned long adler_ = 1;  // of the stream's bytes so far: adler32's starting value
};
