// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Appends numbers in an explicit byte order; shared by the format writers.
#include <cstdint>
#include <cstring>
#include <vector>

namespace formats {

// Collects bytes in a growing vector, with multi-byte numbers split into single bytes so that the
// result does not depend on the host's byte order. The patch methods overwrite bytes instead of
// appending, for counts and sizes known only later, so their place must already have been written.
struct ByteWriter {
    std::vector<uint8_t> bytes;

    void u8(uint8_t v) { bytes.push_back(v); }
    void le16(uint16_t v) {
        u8(uint8_t(v));
        u8(uint8_t(v >> 8));
    }
    void le32(uint32_t v) {
        le16(uint16_t(v));
        le16(uint16_t(v >> 16));
    }
    void be16(uint16_t v) {
        u8(uint8_t(v >> 8));
        u8(uint8_t(v));
    }
    void be32(uint32_t v) {
        be16(uint16_t(v >> 16));
        be16(uint16_t(v));
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    void append(const std::vector<uint8_t>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
    // The terminating zero of the string is not written.
    void text(const char* id) { bytes.insert(bytes.end(), id, id + std::strlen(id)); }
    size_t size() const { return bytes.size(); }
    void patchLe16(size_t at, uint16_t v) {
        bytes[at] = uint8_t(v);
        bytes[at + 1] = uint8_t(v >> 8);
    }
    void patchBe32(size_t at, uint32_t v) {
        // The shift runs 24, 16, 8, 0, so 0x01020304 is stored as 01 02 03 04.
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (24 - 8 * i));
    }
};

}  // namespace formats
