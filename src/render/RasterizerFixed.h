// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed-point arithmetic of the rasterizer (internal to Rasterizer.cpp). The arithmetic is
// fixed: the terrain depends on every rounding. All 16.16 values live in uint32_t so that they
// wrap modulo 2^32 like 32-bit registers instead of overflowing.
#include <cstdint>

namespace rasterizer {

using Fixed = uint32_t;

inline Fixed toFixed(int v) { return Fixed(v) << 16; }
inline int fixedToInt(Fixed f) { return int32_t(f) >> 16; }

constexpr uint64_t reciprocal48(int n) { return (uint64_t(1) << 48) / uint64_t(n) + 1; }

struct ReciprocalTable {
    static constexpr int SIZE = 2048;
    uint64_t r[SIZE] = {};
    constexpr ReciprocalTable() {
        for (int n = 1; n < SIZE; ++n) r[n] = reciprocal48(n);
    }
};
inline constexpr ReciprocalTable RECIPROCALS{};

// Division truncating toward zero by n in 1..65536 of numerators below 2^32 in magnitude,
// which covers every step here. Multiplying by r = floor(2^48 / n) + 1 overshoots a / n by
// less than 2^-16 <= 1/n, so the floor is exactly that of the division, at a fraction of its
// cost; small divisors, the usual case, take r from a table.
class Divisor {
public:
    explicit Divisor(int n)
        : r_(n < ReciprocalTable::SIZE ? RECIPROCALS.r[n] : reciprocal48(n)) {}

    // (d << 16) / n wrapped to 32 bits, for |d| < 65536: |d| * r stays below 2^64, so no
    // wider product is needed.
    uint32_t divideShifted(int d) const {
        const uint32_t sign = uint32_t(d >> 31);
        const uint64_t magnitude = (uint32_t(d) ^ sign) - sign;
        const auto q = uint32_t((magnitude * r_) >> 32);
        return (q ^ sign) - sign;
    }

    int64_t divide(int64_t a) const {
        const int64_t sign = a >> 63;
        const uint64_t magnitude = uint64_t((a ^ sign) - sign);
        const auto q = int64_t((static_cast<unsigned __int128>(magnitude) * r_) >> 48);
        return (q ^ sign) - sign;
    }

private:
    uint64_t r_;
};

// ((d << 16) / n) for a difference d of two 16-bit values, wrapped to 32 bits.
inline Fixed fixedStep(int d, const Divisor& n) { return Fixed(n.divideShifted(d)); }

// What a corner's light is and how it is interpolated.
struct NoLight {
    using Value = int;
    static Value of(int32_t) { return 0; }
    static Value step(Value, Value, const Divisor&) { return 0; }
    static Value add(Value, Value) { return 0; }
    static Value skip(Value, Value, int) { return 0; }
};

// 16.16 light factor, 65536 = unchanged.
struct FactorLight {
    using Value = uint32_t;
    static Value of(int32_t v) { return Value(v); }
    static Value step(Value from, Value to, const Divisor& n) {
        return Value(n.divide(int64_t(int32_t(to)) - int32_t(from)));
    }
    static Value add(Value l, Value s) { return l + s; }
    static Value skip(Value l, Value s, int k) { return l + s * Value(k); }
};

// 8.8 table light; steps and sums are held in 16 bits and wrap, only the high byte matters.
struct TableLight {
    using Value = uint16_t;
    static Value of(int32_t v) { return Value(v); }
    static Value step(Value from, Value to, const Divisor& n) {
        return Value(n.divide(int(to) - int(from)));
    }
    static Value add(Value l, Value s) { return Value(l + s); }
    static Value skip(Value l, Value s, int k) {
        return Value(uint32_t(l) + uint32_t(s) * uint32_t(k));
    }
};

}  // namespace rasterizer
