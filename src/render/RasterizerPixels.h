// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pixel rules of the rasterizer (internal to Rasterizer.cpp): what a span does with each
// source pixel, and the loops that run a rule along a span. Each rule names the light it
// needs, so that rules which ignore the light do not interpolate one. With SSE2 every span of
// four pixels or more takes its texel offsets four at a time, and the rules for 32-bit
// destinations with byte-sized channels also light and store four pixels at once (eight with
// AVX2, in RasterizerAvx2.h).
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "data/ShadingTable.h"
#include "render/RasterizerFixed.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define RASTERIZER_SSE2 1
#else
#define RASTERIZER_SSE2 0
#endif

namespace rasterizer {

template <int B>
[[gnu::always_inline]] inline Uint32 readPixel(const Uint8* p) {
    if constexpr (B == 1) {
        return *p;
    } else if constexpr (B == 2) {
        Uint16 v;
        std::memcpy(&v, p, 2);
        return v;
    } else if constexpr (B == 3) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16;
#else
        return Uint32(p[0]) << 16 | Uint32(p[1]) << 8 | Uint32(p[2]);
#endif
    } else {
        Uint32 v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

template <int B>
[[gnu::always_inline]] inline void writePixel(Uint8* p, Uint32 v) {
    if constexpr (B == 1) {
        *p = Uint8(v);
    } else if constexpr (B == 2) {
        const Uint16 w = Uint16(v);
        std::memcpy(p, &w, 2);
    } else if constexpr (B == 3) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        p[0] = Uint8(v);
        p[1] = Uint8(v >> 8);
        p[2] = Uint8(v >> 16);
#else
        p[0] = Uint8(v >> 16);
        p[1] = Uint8(v >> 8);
        p[2] = Uint8(v);
#endif
    } else {
        std::memcpy(p, &v, 4);
    }
}

// ---- Four pixels at once

#if RASTERIZER_SSE2

// A 32-bit accumulator at each of the next four pixels: v + (0, 1, 2, 3) * step.
[[gnu::always_inline]] inline __m128i fourSteps(Uint32 v, Uint32 step) {
    return _mm_setr_epi32(int(v), int(v + step), int(v + 2 * step), int(v + 3 * step));
}

// k steps of a 32-bit accumulator in every lane (k may be negative: it wraps).
[[gnu::always_inline]] inline __m128i stepsOf(Uint32 step, int k) {
    return _mm_set1_epi32(int(step * Uint32(k)));
}

// Texture positions of the next four pixels. Every position read lies inside the source and
// between corners given in 16 bits, so its integer parts fit signed 16-bit lanes: y is the high
// half of its accumulator, and one multiply-add turns it into y * rowStride, to which x is
// added for each pixel's offset in pixels.
struct PositionsOfFour {
    __m128i sx, sy, stepX, stepY, weights;
    PositionsOfFour(Fixed x, Fixed y, Fixed dx, Fixed dy, int rowStride)
        : sx(fourSteps(x, dx)), sy(fourSteps(y, dy)), stepX(_mm_set1_epi32(int(4 * dx))),
          stepY(_mm_set1_epi32(int(4 * dy))), weights(_mm_set1_epi32(rowStride << 16)) {}
    [[gnu::always_inline]] __m128i offsets() const {
        return _mm_add_epi32(_mm_madd_epi16(sy, weights), _mm_srli_epi32(sx, 16));
    }
    [[gnu::always_inline]] void advance() {
        sx = _mm_add_epi32(sx, stepX);
        sy = _mm_add_epi32(sy, stepY);
    }
    [[gnu::always_inline]] void advance(int pixels, Fixed dx, Fixed dy) {
        sx = _mm_add_epi32(sx, stepsOf(dx, pixels));
        sy = _mm_add_epi32(sy, stepsOf(dy, pixels));
    }
};

// The 32-bit texels of four pixels as two pairs, each in the low half of a register.
struct TexelsOfFour {
    __m128i pair01, pair23;
    [[gnu::always_inline]] __m128i packed() const { return _mm_unpacklo_epi64(pair01, pair23); }
    // Every byte widened to a 16-bit lane, two pixels per register.
    [[gnu::always_inline]] __m128i bytes01() const {
        return _mm_unpacklo_epi8(pair01, _mm_setzero_si128());
    }
    [[gnu::always_inline]] __m128i bytes23() const {
        return _mm_unpacklo_epi8(pair23, _mm_setzero_si128());
    }
};

// The four offsets of a register, in a form that indexes memory.
struct OffsetsOfFour {
    uint64_t at01, at23;
    explicit OffsetsOfFour(__m128i offsets)
        : at01(uint64_t(_mm_cvtsi128_si64(offsets))),
          at23(uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(offsets, offsets)))) {}
    ptrdiff_t at0() const { return ptrdiff_t(uint32_t(at01)); }
    ptrdiff_t at1() const { return ptrdiff_t(at01 >> 32); }
    ptrdiff_t at2() const { return ptrdiff_t(uint32_t(at23)); }
    ptrdiff_t at3() const { return ptrdiff_t(at23 >> 32); }
};

[[gnu::always_inline]] inline TexelsOfFour gatherFour(const Uint8* src, __m128i offsets) {
    const OffsetsOfFour at(offsets);
    const __m128i t0 = _mm_loadu_si32(src + at.at0() * 4);
    const __m128i t1 = _mm_loadu_si32(src + at.at1() * 4);
    const __m128i t2 = _mm_loadu_si32(src + at.at2() * 4);
    const __m128i t3 = _mm_loadu_si32(src + at.at3() * 4);
    return {_mm_unpacklo_epi32(t0, t1), _mm_unpacklo_epi32(t2, t3)};
}

[[gnu::always_inline]] inline __m128i loadFour(const Uint8* d) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
}
[[gnu::always_inline]] inline void storeFour(Uint8* d, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
}
// Where `skip` is set the destination keeps its pixel.
[[gnu::always_inline]] inline void storeFourUnless(Uint8* d, __m128i v, __m128i skip) {
    storeFour(d, _mm_or_si128(_mm_and_si128(skip, loadFour(d)), _mm_andnot_si128(skip, v)));
}

// Products of every byte of four pixels as 16-bit lanes, two pixels per register.
struct ProductsOfFour {
    __m128i pixels01, pixels23;
};

// Each byte times its pixel's 16.16 light (0 .. 255 * 65536), / 65536 rounded down. With
// light = high * 65536 + low (both 16 bits) that is byte * high + (byte * low) >> 16.
[[gnu::always_inline]] inline ProductsOfFour scaleByLights(const TexelsOfFour& t,
                                                           __m128i lights) {
    // Per pixel pair, each light's low and high half repeated over the pixel's four bytes.
    const __m128i pair01 = _mm_unpacklo_epi16(lights, lights);
    const __m128i pair23 = _mm_unpackhi_epi16(lights, lights);
    const __m128i low01 = _mm_shuffle_epi32(pair01, _MM_SHUFFLE(2, 2, 0, 0));
    const __m128i high01 = _mm_shuffle_epi32(pair01, _MM_SHUFFLE(3, 3, 1, 1));
    const __m128i low23 = _mm_shuffle_epi32(pair23, _MM_SHUFFLE(2, 2, 0, 0));
    const __m128i high23 = _mm_shuffle_epi32(pair23, _MM_SHUFFLE(3, 3, 1, 1));
    const __m128i bytes01 = t.bytes01(), bytes23 = t.bytes23();
    return {_mm_add_epi16(_mm_mullo_epi16(bytes01, high01), _mm_mulhi_epu16(bytes01, low01)),
            _mm_add_epi16(_mm_mullo_epi16(bytes23, high23), _mm_mulhi_epu16(bytes23, low23))};
}

// Lights of the next four pixels, applied to their texels by scale().
template <class Light>
struct LightsOfFour;

template <>
struct LightsOfFour<NoLight> {
    LightsOfFour(int, int) {}
    [[gnu::always_inline]] __m128i scale(const TexelsOfFour& t) const { return t.packed(); }
    void advance() {}
    void advance(int, int) {}
};

// Factor lights in four 32-bit lanes, wrapping like the scalar accumulator.
struct FactorsOfFour {
    // Lights known to stay below this along the span give results below 32768, which the
    // saturating pack limits to 255.
    static constexpr int32_t LIMIT = 128 << 16;
    __m128i lights, step4;
    FactorsOfFour(Uint32 l, Uint32 step)
        : lights(fourSteps(l, step)), step4(_mm_set1_epi32(int(4 * step))) {}
    [[gnu::always_inline]] __m128i scale(const TexelsOfFour& t) const {
        const ProductsOfFour r = scaleByLights(t, lights);
        return _mm_packus_epi16(r.pixels01, r.pixels23);
    }
    [[gnu::always_inline]] void advance() { lights = _mm_add_epi32(lights, step4); }
    [[gnu::always_inline]] void advance(int pixels, Uint32 step) {
        lights = _mm_add_epi32(lights, stepsOf(step, pixels));
    }
};

// Any factor lights: limited to 0 .. 255 * 65536 first, which leaves every result unchanged
// once that is kept within 0 .. 255.
struct ClampedFactorsOfFour : FactorsOfFour {
    using FactorsOfFour::FactorsOfFour;
    [[gnu::always_inline]] __m128i scale(const TexelsOfFour& t) const {
        const __m128i top = _mm_set1_epi32(255 << 16);
        const __m128i max = _mm_set1_epi16(255);
        const __m128i v =
            _mm_andnot_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), lights), lights);
        const __m128i above = _mm_cmpgt_epi32(v, top);
        const ProductsOfFour r = scaleByLights(
            t, _mm_or_si128(_mm_and_si128(above, top), _mm_andnot_si128(above, v)));
        return _mm_packus_epi16(_mm_sub_epi16(r.pixels01, _mm_subs_epu16(r.pixels01, max)),
                                _mm_sub_epi16(r.pixels23, _mm_subs_epu16(r.pixels23, max)));
    }
};

// Sixteen-bit light fractions, each repeated over its pixel's four 16-bit lanes, two pixels
// per register, wrapping modulo 65536 like the scalar accumulator.
struct FractionsOfFour {
    __m128i fractions01, fractions23, step4;
    FractionsOfFour(Uint16 l, Uint16 step) {
        const __m128i one = _mm_set1_epi16(short(step)), two = _mm_add_epi16(one, one);
        fractions01 = _mm_add_epi16(_mm_set1_epi16(short(l)), _mm_slli_si128(one, 8));
        fractions23 = _mm_add_epi16(fractions01, two);
        step4 = _mm_add_epi16(two, two);
    }
    // Each byte times its pixel's fraction / 65536, rounded down.
    [[gnu::always_inline]] ProductsOfFour scaleByFractions(const TexelsOfFour& t) const {
        return {_mm_mulhi_epu16(t.bytes01(), fractions01),
                _mm_mulhi_epu16(t.bytes23(), fractions23)};
    }
    [[gnu::always_inline]] void advance() {
        fractions01 = _mm_add_epi16(fractions01, step4);
        fractions23 = _mm_add_epi16(fractions23, step4);
    }
    [[gnu::always_inline]] void advance(int pixels, Uint32 step) {
        const __m128i k = _mm_set1_epi16(short(Uint16(step * Uint32(pixels))));
        fractions01 = _mm_add_epi16(fractions01, k);
        fractions23 = _mm_add_epi16(fractions23, k);
    }
};

// The 16-bit table light read as a 0.16 fraction.
template <>
struct LightsOfFour<TableLight> : FractionsOfFour {
    using FractionsOfFour::FractionsOfFour;
    [[gnu::always_inline]] __m128i scale(const TexelsOfFour& t) const {
        const ProductsOfFour r = scaleByFractions(t);
        return _mm_packus_epi16(r.pixels01, r.pixels23);
    }
};

// Factor lights below 2 * 65536 whose high half, 0 or 1, stays the same all along the span,
// as on gently lit ground. Each low half then moves without carrying into the high half,
// and byte * high + (byte * low) >> 16 is one multiply, plus the byte itself above 1.0.
template <bool AboveOne>
struct SameHighFactorsOfFour : FractionsOfFour {
    SameHighFactorsOfFour(Uint32 l, Uint32 step) : FractionsOfFour(Uint16(l), Uint16(step)) {}
    [[gnu::always_inline]] __m128i scale(const TexelsOfFour& t) const {
        ProductsOfFour r = scaleByFractions(t);
        if constexpr (AboveOne) {
            r.pixels01 = _mm_add_epi16(r.pixels01, t.bytes01());
            r.pixels23 = _mm_add_epi16(r.pixels23, t.bytes23());
        }
        return _mm_packus_epi16(r.pixels01, r.pixels23);
    }
};

#endif  // RASTERIZER_SSE2

// ---- Same depth: copies and 8-bit shading

template <int B>
struct CopyRule {
    using Light = NoLight;
    static constexpr int srcBytes = B, dstBytes = B;
    static constexpr bool fourAtOnce = false;
    void put(Uint8* d, const Uint8* s, int) const { std::memcpy(d, s, B); }
};

template <int B>
struct KeyedCopyRule {
    using Light = NoLight;
    static constexpr int srcBytes = B, dstBytes = B;
    static constexpr bool fourAtOnce = B == 4;
    Uint32 key;
    void put(Uint8* d, const Uint8* s, int) const {
        const Uint32 v = readPixel<B>(s);
        if (v != key) writePixel<B>(d, v);
    }
#if RASTERIZER_SSE2
    template <class Lights>
    void put4(Uint8* d, const TexelsOfFour& t, const Lights&) const {
        const __m128i texels = t.packed();
        storeFourUnless(d, texels, _mm_cmpeq_epi32(texels, _mm_set1_epi32(int(key))));
    }
#endif
};

struct ShadeRule8 {
    using Light = TableLight;
    static constexpr int srcBytes = 1, dstBytes = 1;
    static constexpr bool fourAtOnce = false;
    const ShadingTable* table;
    void put(Uint8* d, const Uint8* s, Uint16 l) const { *d = table->rows[l >> 8][*s]; }
};

struct KeyedShadeRule8 {
    using Light = TableLight;
    static constexpr int srcBytes = 1, dstBytes = 1;
    static constexpr bool fourAtOnce = false;
    const ShadingTable* table;
    Uint32 key;
    void put(Uint8* d, const Uint8* s, Uint16 l) const {
        if (*s != key) *d = table->rows[l >> 8][*s];
    }
};

// Keys compare by their low byte with the palette index, precomputed as one flag per index.
struct KeyListShadeRule8 {
    using Light = TableLight;
    static constexpr int srcBytes = 1, dstBytes = 1;
    static constexpr bool fourAtOnce = false;
    const ShadingTable* table;
    const bool* skipIndex;
    void put(Uint8* d, const Uint8* s, Uint16 l) const {
        if (!skipIndex[*s]) *d = table->rows[l >> 8][*s];
    }
};

// ---- Same depth, 32 bits, scaled by a light

// channel * light / 65536 rounded down, kept within 0..255.
[[gnu::always_inline]] inline Uint32 scaleChannel(Uint32 channel, int64_t light) {
    const int64_t v = (int64_t(channel) * light) >> 16;
    return Uint32(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Channels are split and rebuilt with the destination's masks and shifts; alpha bits end up 0.
struct AnyLayout {
    static constexpr bool byteAligned = false;
    Uint32 rMask, gMask, bMask;
    int rShift, gShift, bShift;

    explicit AnyLayout(const SDL_PixelFormat* f)
        : rMask(f->Rmask), gMask(f->Gmask), bMask(f->Bmask),
          rShift(f->Rshift), gShift(f->Gshift), bShift(f->Bshift) {}

    [[gnu::always_inline]] Uint32 scaled(Uint32 v, int64_t light) const {
        return scaleChannel((v & rMask) >> rShift, light) << rShift |
               scaleChannel((v & gMask) >> gShift, light) << gShift |
               scaleChannel((v & bMask) >> bShift, light) << bShift;
    }
};

// Every channel is one whole byte of the pixel (0x00RRGGBB and its reorderings), so the
// bytes of four pixels can be scaled side by side and the fourth byte masked off.
struct ByteLayout : AnyLayout {
    static constexpr bool byteAligned = true;
    Uint32 channelMask;

    explicit ByteLayout(const SDL_PixelFormat* f)
        : AnyLayout(f), channelMask(f->Rmask | f->Gmask | f->Bmask) {}

    static bool matches(const SDL_PixelFormat* f) {
        auto wholeByte = [](Uint32 mask, int shift) {
            return shift % 8 == 0 && mask == Uint32(0xFF) << shift;
        };
        return wholeByte(f->Rmask, f->Rshift) && wholeByte(f->Gmask, f->Gshift) &&
               wholeByte(f->Bmask, f->Bshift);
    }
};

// Light is a FactorLight or, read as a 0.16 fraction, a TableLight.
template <class Layout, class L = FactorLight>
struct ScaleRule32 {
    using Light = L;
    static constexpr int srcBytes = 4, dstBytes = 4;
    static constexpr bool fourAtOnce = Layout::byteAligned;
    Layout layout;
    void put(Uint8* d, const Uint8* s, typename Light::Value l) const {
        writePixel<4>(d, layout.scaled(readPixel<4>(s), int32_t(l)));
    }
#if RASTERIZER_SSE2
    template <class Lights>
    void put4(Uint8* d, const TexelsOfFour& t, const Lights& lights) const {
        const __m128i mask = _mm_set1_epi32(int(layout.channelMask));
        storeFour(d, _mm_and_si128(lights.scale(t), mask));
    }
#endif
};

template <class Layout>
struct KeyedScaleRule32 {
    using Light = FactorLight;
    static constexpr int srcBytes = 4, dstBytes = 4;
    static constexpr bool fourAtOnce = Layout::byteAligned;
    Layout layout;
    Uint32 key;
    void put(Uint8* d, const Uint8* s, Uint32 l) const {
        const Uint32 v = readPixel<4>(s);
        if (v != key) writePixel<4>(d, layout.scaled(v, int32_t(l)));
    }
#if RASTERIZER_SSE2
    template <class Lights>
    void put4(Uint8* d, const TexelsOfFour& t, const Lights& lights) const {
        const __m128i mask = _mm_set1_epi32(int(layout.channelMask));
        storeFourUnless(d, _mm_and_si128(lights.scale(t), mask),
                        _mm_cmpeq_epi32(t.packed(), _mm_set1_epi32(int(key))));
    }
#endif
};

// A list of keys to skip, the first of them also repeated over four 32-bit lanes once per
// operation, for four pixels at a time.
class KeyList {
public:
    KeyList(const Uint32* keys, int count) : keys_(keys), count_(count) {
#if RASTERIZER_SSE2
        for (int i = 0; i < std::min(count, LANES); ++i) lanes_[i] = _mm_set1_epi32(int(keys[i]));
#endif
    }
    int count() const { return count_; }
    Uint32 key(int i) const { return keys_[i]; }
    bool has(Uint32 v) const {
        for (int i = 0; i < count_; ++i)
            if (keys_[i] == v) return true;
        return false;
    }
#if RASTERIZER_SSE2
    // All ones in each lane whose texel is a key.
    __m128i matches(__m128i texels) const {
        __m128i found = _mm_setzero_si128();
        for (int i = 0; i < std::min(count_, LANES); ++i)
            found = _mm_or_si128(found, _mm_cmpeq_epi32(texels, lanes_[i]));
        for (int i = LANES; i < count_; ++i)
            found = _mm_or_si128(found, _mm_cmpeq_epi32(texels, _mm_set1_epi32(int(keys_[i]))));
        return found;
    }
#endif

private:
    const Uint32* keys_;
    int count_;
#if RASTERIZER_SSE2
    static constexpr int LANES = 8;
    __m128i lanes_[LANES];
#endif
};

template <class Layout>
struct KeyListScaleRule32 {
    using Light = FactorLight;
    static constexpr int srcBytes = 4, dstBytes = 4;
    static constexpr bool fourAtOnce = Layout::byteAligned;
    Layout layout;
    const KeyList* keys;
    void put(Uint8* d, const Uint8* s, Uint32 l) const {
        const Uint32 v = readPixel<4>(s);
        if (!keys->has(v)) writePixel<4>(d, layout.scaled(v, int32_t(l)));
    }
#if RASTERIZER_SSE2
    template <class Lights>
    void put4(Uint8* d, const TexelsOfFour& t, const Lights& lights) const {
        const __m128i mask = _mm_set1_epi32(int(layout.channelMask));
        storeFourUnless(d, _mm_and_si128(lights.scale(t), mask), keys->matches(t.packed()));
    }
#endif
};

// ---- Different depths: colours go through SDL's own conversion, without light or keys.

inline Uint32 packWithLosses(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b) {
    return Uint32(r >> f->Rloss) << f->Rshift | Uint32(g >> f->Gloss) << f->Gshift |
           Uint32(b >> f->Bloss) << f->Bshift;
}

template <int SB, int DB>
struct ConvertRule {
    using Light = NoLight;
    static constexpr int srcBytes = SB, dstBytes = DB;
    static constexpr bool fourAtOnce = false;
    const SDL_PixelFormat* srcFormat;
    const SDL_PixelFormat* dstFormat;
    void put(Uint8* d, const Uint8* s, int) const {
        Uint8 r, g, b;
        SDL_GetRGB(readPixel<SB>(s), const_cast<SDL_PixelFormat*>(srcFormat), &r, &g, &b);
        if constexpr (DB == 1)
            *d = Uint8(SDL_MapRGB(const_cast<SDL_PixelFormat*>(dstFormat), r, g, b));
        else
            writePixel<DB>(d, packWithLosses(dstFormat, r, g, b));
    }
};

// An 8-bit source has only 256 colours: each is converted once per operation.
template <int DB>
struct PaletteConvertRule {
    using Light = NoLight;
    static constexpr int srcBytes = 1, dstBytes = DB;
    static constexpr bool fourAtOnce = false;
    const Uint32* converted;
    void put(Uint8* d, const Uint8* s, int) const { writePixel<DB>(d, converted[*s]); }
};


// Runs a rule over `count` pixels from d, the texture position and light starting at the given
// values, one pixel at a time.
template <class Rule>
[[gnu::always_inline]] inline void runPixels(const Rule& r, Uint8* d, const Uint8* src,
                                             ptrdiff_t pitch, int count, Fixed sx, Fixed sy,
                                             Fixed dsx, Fixed dsy, typename Rule::Light::Value l,
                                             typename Rule::Light::Value dl) {
    using Light = typename Rule::Light;
    for (; count > 0; --count) {
        r.put(d, src + ptrdiff_t(sy >> 16) * pitch + ptrdiff_t(sx >> 16) * Rule::srcBytes, l);
        d += Rule::dstBytes;
        sx += dsx;
        sy += dsy;
        l = Light::add(l, dl);
    }
}

#if RASTERIZER_SSE2
// The same for count >= 4, four pixels at a time. The last four pixels of the span make the
// last block, overlapping the one before when count is not a multiple of four: every pixel's
// value depends only on its place in the span, so pixels drawn twice come out the same.
template <class Rule, class Lights>
[[gnu::always_inline]] inline void runBlocks(const Rule& r, Uint8* d, const Uint8* src,
                                             int rowStride, int count, Fixed sx, Fixed sy,
                                             Fixed dsx, Fixed dsy, typename Rule::Light::Value l,
                                             typename Rule::Light::Value dl) {
    PositionsOfFour positions(sx, sy, dsx, dsy, rowStride);
    Lights lights(l, dl);
    Uint8* const lastBlock = d + 4 * (count - 4);
    for (; d < lastBlock; d += 16) {
        r.put4(d, gatherFour(src, positions.offsets()), lights);
        positions.advance();
        lights.advance();
    }
    // Back by 0 to 3 pixels.
    const int back = int(lastBlock - d) / 4;
    positions.advance(back, dsx, dsy);
    lights.advance(back, dl);
    r.put4(lastBlock, gatherFour(src, positions.offsets()), lights);
}

// Rules without a four-pixel form still take their texel offsets four at a time, in the same
// blocks with the same overlapping last block: their pixels too depend only on their place.
template <class Rule>
[[gnu::always_inline]] inline void runOffsetBlocks(const Rule& r, Uint8* d, const Uint8* src,
                                                   int rowStride, int count, Fixed sx, Fixed sy,
                                                   Fixed dsx, Fixed dsy,
                                                   typename Rule::Light::Value l,
                                                   typename Rule::Light::Value dl) {
    using Light = typename Rule::Light;
    constexpr int SB = Rule::srcBytes, DB = Rule::dstBytes;
    PositionsOfFour positions(sx, sy, dsx, dsy, rowStride);
    auto putFour = [&](Uint8* to, typename Light::Value light) {
        const OffsetsOfFour at(positions.offsets());
        r.put(to, src + at.at0() * SB, light);
        light = Light::add(light, dl);
        r.put(to + DB, src + at.at1() * SB, light);
        light = Light::add(light, dl);
        r.put(to + 2 * DB, src + at.at2() * SB, light);
        light = Light::add(light, dl);
        r.put(to + 3 * DB, src + at.at3() * SB, light);
    };
    const int last = count - 4;
    int i = 0;
    for (; i < last; i += 4) {
        putFour(d + i * DB, Light::skip(l, dl, i));
        positions.advance();
    }
    positions.advance(last - i, dsx, dsy);
    putFour(d + last * DB, Light::skip(l, dl, last));
}
#endif

// Which four-pixel form a span of factor lights can take. The light moves linearly along a
// span, so its two ends bound it.
enum class FactorRange { SameHighBelowOne, SameHighAboveOne, Unclamped, Clamped };

inline FactorRange factorsAlong(Uint32 l, Uint32 dl, int count) {
    const int32_t first = int32_t(l), final = int32_t(FactorLight::skip(l, dl, count - 1));
    const int32_t low = std::min(first, final), high = std::max(first, final);
    if (low >= 0 && high < 2 << 16 && first >> 16 == final >> 16)
        return first >> 16 ? FactorRange::SameHighAboveOne : FactorRange::SameHighBelowOne;
#if RASTERIZER_SSE2
    if (low >= 0 && high < FactorsOfFour::LIMIT) return FactorRange::Unclamped;
#endif
    return FactorRange::Clamped;
}

// One span ready to be drawn: `count` pixels from d, with the texture position and light at
// its first pixel and their steps per pixel.
template <class Light>
struct Span {
    Uint8* d = nullptr;
    int count = 0;
    Fixed sx = 0, sy = 0, dsx = 0, dsy = 0;
    typename Light::Value l = 0, dl = 0;
};

// Runs a rule along a span. Every texture position read lies inside the source (the caller
// checked both ends). rowStride is the source pitch in pixels when spans may take their texel
// offsets four at a time from 16-bit lanes, else 0. Kept out of line so that the span loops
// keep their registers to themselves.
template <class Rule>
[[gnu::noinline]] void runSpan(const Rule& rule, const Span<typename Rule::Light>& span,
                               const Uint8* src, ptrdiff_t pitch, [[maybe_unused]] int rowStride) {
    // A local copy: destination stores cannot alias it, so its fields stay in registers.
    const Rule r = rule;
    const auto [d, count, sx, sy, dsx, dsy, l, dl] = span;
#if RASTERIZER_SSE2
    if (count >= 4 && rowStride > 0) {
        using Light = typename Rule::Light;
        if constexpr (!Rule::fourAtOnce) {
            runOffsetBlocks(r, d, src, rowStride, count, sx, sy, dsx, dsy, l, dl);
        } else if constexpr (std::is_same_v<Light, FactorLight>) {
            switch (factorsAlong(l, dl, count)) {
                case FactorRange::SameHighBelowOne:
                    runBlocks<Rule, SameHighFactorsOfFour<false>>(r, d, src, rowStride, count,
                                                                  sx, sy, dsx, dsy, l, dl);
                    break;
                case FactorRange::SameHighAboveOne:
                    runBlocks<Rule, SameHighFactorsOfFour<true>>(r, d, src, rowStride, count, sx,
                                                                 sy, dsx, dsy, l, dl);
                    break;
                case FactorRange::Unclamped:
                    runBlocks<Rule, FactorsOfFour>(r, d, src, rowStride, count, sx, sy, dsx, dsy,
                                                   l, dl);
                    break;
                case FactorRange::Clamped:
                    runBlocks<Rule, ClampedFactorsOfFour>(r, d, src, rowStride, count, sx, sy,
                                                          dsx, dsy, l, dl);
                    break;
            }
        } else {
            runBlocks<Rule, LightsOfFour<Light>>(r, d, src, rowStride, count, sx, sy, dsx, dsy, l,
                                                 dl);
        }
        return;
    }
#endif
    runPixels(r, d, src, pitch, count, sx, sy, dsx, dsy, l, dl);
}

}  // namespace rasterizer
