// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cursor over a whole file held in memory, with the end-of-file behaviour of C streams:
// a read that runs out of data copies what is left, sets the end state and fails; every
// repositioning clears the end state (and may go past the end, where reads then fail).
// Beyond that, any failed read is remembered (`failed`) so a reader can check a whole
// record at once.
#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t size() const { return size_; }
    uint64_t tell() const { return pos_; }
    bool atEnd() const { return eof_; }
    bool failed() const { return failed_; }
    // Bytes between the position and the end of the file (0 past the end).
    uint64_t remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }

    void seek(uint64_t position) {
        pos_ = position;
        eof_ = false;
    }
    // A move before the start of the file is refused and leaves the position alone.
    bool skip(int64_t count) {
        if (count < 0 && uint64_t(-count) > pos_) return false;
        seek(pos_ + uint64_t(count));
        return true;
    }

    // Copies min(n, remaining) bytes to `out`; true only when all n were there.
    bool read(void* out, size_t n) {
        const uint64_t available = remaining();
        const size_t got = available < n ? size_t(available) : n;
        if (got) std::memcpy(out, data_ + pos_, got);
        pos_ += got;
        if (got < n) {
            eof_ = true;
            failed_ = true;
            return false;
        }
        return true;
    }

    bool u8(uint8_t& v) { return read(&v, 1); }
    bool s8(int8_t& v) { return read(&v, 1); }
    // Multi-byte reads keep the bytes they could not read, as a C stream read into the
    // little-endian variable would: a short read changes only the low bytes.
    bool le16(uint16_t& v) {
        uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        const bool ok = read(b, 2);
        v = uint16_t(b[0] | b[1] << 8);
        return ok;
    }
    bool le16(int16_t& v) {
        uint16_t u = uint16_t(v);
        const bool ok = le16(u);
        v = int16_t(u);
        return ok;
    }
    bool le32(uint32_t& v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        const bool ok = read(b, 4);
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return ok;
    }
    bool be16(uint16_t& v) {
        uint8_t b[2];
        if (!read(b, 2)) return false;
        v = uint16_t(b[0] << 8 | b[1]);
        return true;
    }
    bool be32(uint32_t& v) {
        uint8_t b[4];
        if (!read(b, 4)) return false;
        v = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    uint64_t pos_ = 0;
    bool eof_ = false;
    bool failed_ = false;
};
