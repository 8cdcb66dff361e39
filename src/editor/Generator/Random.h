// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generator's randomness: its own, so that a seed gives the same world everywhere. Each
// stage draws from a stream of its own, derived from the seed and the stage's name, so that a
// change to one stage leaves the draws of the others as they were. Work done per vertex on
// several threads uses the stateless hashes instead, keyed by the vertex.
#include <cstdint>

namespace generator {

inline uint64_t splitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A 32-bit hash with full avalanche (the "lowbias32" finaliser).
constexpr uint32_t mix32(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

constexpr uint32_t hash32(uint32_t a, uint32_t b, uint32_t salt) {
    return mix32(a * 0x9E3779B1u + mix32(b ^ salt * 0x85EBCA77u));
}

// FNV-1a of a stage's name.
constexpr uint64_t nameHash(const char* name) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (; *name; ++name) h = (h ^ uint8_t(*name)) * 0x100000001B3ull;
    return h;
}

class Stream {
public:
    Stream(uint32_t seed, const char* stage) : state_(nameHash(stage)) {
        uint64_t s = seed;
        state_ ^= splitMix64(s);
    }
    uint64_t next64() { return splitMix64(state_); }
    uint32_t next() { return uint32_t(next64() >> 32); }
    // 0..n-1 without division (the multiply-shift of a 32-bit draw).
    uint32_t below(uint32_t n) { return uint32_t((uint64_t(next()) * n) >> 32); }
    // A salt for the stage's per-vertex hashes.
    uint32_t salt() { return next(); }

private:
    uint64_t state_;
};

}  // namespace generator
