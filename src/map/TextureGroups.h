// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Groups of texture bytes that the tools and the build help treat alike. Bit 0x40 of a
// texture byte is the harbour mark.
#include <cstdint>

constexpr uint8_t HARBOUR_MARK_BIT = 0x40;
constexpr uint8_t TEXTURE_WATER = 0x05;

// Compared as whole bytes: a harbour-marked texture is in none of these groups.
constexpr bool isMiningTexture(uint8_t t) { return t == 0x01 || t == 0x0B || t == 0x0C || t == 0x0D; }
constexpr bool isUnbuildableTexture(uint8_t t) { return t == 0x02 || t == 0x10; }
constexpr bool isWaterLikeTexture(uint8_t t) { return t == 0x03 || t == 0x05; }

// Ground that may carry the harbour mark; counts with or without it.
constexpr bool isHarbourCapableTexture(uint8_t t) {
    switch (t & ~HARBOUR_MARK_BIT & 0xFF) {
    case 0x00: case 0x08: case 0x09: case 0x0A: case 0x0E: case 0x0F: case 0x12: return true;
    default: return false;
    }
}

// The groups above as bits of one table entry per texture byte, for the whole-map passes
// that test six textures of every vertex at once.
enum TextureClass : uint8_t {
    TEXTURE_MINING = 1,
    TEXTURE_UNBUILDABLE = 2,
    TEXTURE_WATER_LIKE = 4,
    TEXTURE_HARBOUR_CAPABLE = 8,
    TEXTURE_IS_WATER = 16,  // exactly TEXTURE_WATER
    TEXTURE_IS_4 = 32,      // exactly texture 0x04, which leaves room for a flag only
};

struct TextureClassTable {
    uint8_t bits[256] = {};
    constexpr TextureClassTable() {
        for (int t = 0; t < 256; ++t) {
            const uint8_t b = uint8_t(t);
            bits[t] = uint8_t((isMiningTexture(b) ? TEXTURE_MINING : 0) | (isUnbuildableTexture(b) ? TEXTURE_UNBUILDABLE : 0) |
                              (isWaterLikeTexture(b) ? TEXTURE_WATER_LIKE : 0) |
                              (isHarbourCapableTexture(b) ? TEXTURE_HARBOUR_CAPABLE : 0) |
                              (b == TEXTURE_WATER ? TEXTURE_IS_WATER : 0) | (b == 0x04 ? TEXTURE_IS_4 : 0));
        }
    }
};
constexpr TextureClassTable TEXTURE_CLASSES{};
inline uint8_t textureClass(uint8_t t) { return TEXTURE_CLASSES.bits[t]; }
