#pragma once
// Groups of texture bytes that the tools and the build help treat alike. Bit 0x40 of a
// texture byte is the harbour mark.
#include <cstdint>

constexpr uint8_t HARBOUR_MARK_BIT = 0x40;
constexpr uint8_t TEXTURE_WATER = 0x05;

// Compared as whole bytes: a harbour-marked texture is in none of these groups.
inline bool isMiningTexture(uint8_t t) { return t == 0x01 || t == 0x0B || t == 0x0C || t == 0x0D; }
inline bool isUnbuildableTexture(uint8_t t) { return t == 0x02 || t == 0x10; }
inline bool isWaterLikeTexture(uint8_t t) { return t == 0x03 || t == 0x05; }

// Ground that may carry the harbour mark; counts with or without it.
inline bool isHarbourCapableTexture(uint8_t t) {
    switch (t & ~HARBOUR_MARK_BIT & 0xFF) {
    case 0x00: case 0x08: case 0x09: case 0x0A: case 0x0E: case 0x0F: case 0x12: return true;
    default: return false;
    }
}
