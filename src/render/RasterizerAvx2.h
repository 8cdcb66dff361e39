// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Eight pixels at a time with AVX2 (internal to Rasterizer.cpp), for the rules that draw four
// at once with SSE2. Only these functions and the row walk that inlines them are compiled for
// AVX2, so the build runs on any x86-64; the rasterizer takes them where the processor has
// AVX2. The arithmetic is that of the four-pixel forms, lane for lane.
#include "render/RasterizerPixels.h"

#if RASTERIZER_SSE2 && defined(__GNUC__)
#include <immintrin.h>
#define RASTERIZER_AVX2 1
#else
#define RASTERIZER_AVX2 0
#endif

namespace rasterizer {

// Whether the rasterizer draws eight pixels at a time: on where the processor has AVX2.
// Tests switch it off to compare the four-pixel path with the model too; it cannot be
// switched on without AVX2. Returns the previous setting.
bool wideBlocksAvailable();
bool setWideBlocks(bool on);
bool wideBlocks();

// Calls f(wide) once per way of drawing this processor can run, eight pixels at a time where
// it has AVX2 and four at a time, then restores the setting.
template <class F>
void forEachBlockWidth(F&& f) {
    const bool was = wideBlocks();
    for (bool wide : {true, false}) {
        if (wide && !wideBlocksAvailable()) continue;
        setWideBlocks(wide);
        f(wide);
    }
    setWideBlocks(was);
}

#if RASTERIZER_AVX2

#define RASTERIZER_WIDE [[gnu::always_inline, gnu::target("avx2")]] inline

// A 32-bit accumulator at each of the next eight pixels: v + (0 .. 7) * step.
RASTERIZER_WIDE __m256i eightSteps(Uint32 v, Uint32 step) {
    return _mm256_add_epi32(_mm256_set1_epi32(int(v)),
                            _mm256_mullo_epi32(_mm256_set1_epi32(int(step)),
                                               _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
}

// k steps of a 32-bit accumulator in every lane (k may be negative: it wraps).
RASTERIZER_WIDE __m256i stepsOfEight(Uint32 step, int k) {
    return _mm256_set1_epi32(int(step * Uint32(k)));
}

// As PositionsOfFour.
struct PositionsOfEight {
    __m256i sx, sy, stepX, stepY, weights;
    RASTERIZER_WIDE PositionsOfEight(Fixed x, Fixed y, Fixed dx, Fixed dy, int rowStride)
        : sx(eightSteps(x, dx)), sy(eightSteps(y, dy)), stepX(_mm256_set1_epi32(int(8 * dx))),
          stepY(_mm256_set1_epi32(int(8 * dy))), weights(_mm256_set1_epi32(rowStride << 16)) {}
    RASTERIZER_WIDE __m256i offsets() const {
        return _mm256_add_epi32(_mm256_madd_epi16(sy, weights), _mm256_srli_epi32(sx, 16));
    }
    RASTERIZER_WIDE void advance() {
        sx = _mm256_add_epi32(sx, stepX);
        sy = _mm256_add_epi32(sy, stepY);
    }
    RASTERIZER_WIDE void advance(int pixels, Fixed dx, Fixed dy) {
        sx = _mm256_add_epi32(sx, stepsOfEight(dx, pixels));
        sy = _mm256_add_epi32(sy, stepsOfEight(dy, pixels));
    }
};

// The 32-bit texels of eight pixels in order. 256-bit unpacks and packs work within each
// 128-bit half, so "low" pixels are 0, 1, 4, 5 and "high" ones 2, 3, 6, 7, and packing the
// two back gives 0 .. 7 in order again.
struct TexelsOfEight {
    __m256i texels;
    RASTERIZER_WIDE __m256i bytesLow() const {
        return _mm256_unpacklo_epi8(texels, _mm256_setzero_si256());
    }
    RASTERIZER_WIDE __m256i bytesHigh() const {
        return _mm256_unpackhi_epi8(texels, _mm256_setzero_si256());
    }
};

// Eight scalar loads: on the Zen 3 measured they beat AVX2's hardware gather by a tenth, and
// beat extracting the offsets one by one.
RASTERIZER_WIDE TexelsOfEight gatherEight(const Uint8* src, __m256i offsets) {
    const OffsetsOfFour low(_mm256_castsi256_si128(offsets));
    const OffsetsOfFour high(_mm256_extracti128_si256(offsets, 1));
    const auto texel = [src](ptrdiff_t at) { return int(readPixel<4>(src + at * 4)); };
    __m128i t0 = _mm_cvtsi32_si128(texel(low.at0()));
    __m128i t4 = _mm_cvtsi32_si128(texel(high.at0()));
    t0 = _mm_insert_epi32(t0, texel(low.at1()), 1);
    t4 = _mm_insert_epi32(t4, texel(high.at1()), 1);
    t0 = _mm_insert_epi32(t0, texel(low.at2()), 2);
    t4 = _mm_insert_epi32(t4, texel(high.at2()), 2);
    t0 = _mm_insert_epi32(t0, texel(low.at3()), 3);
    t4 = _mm_insert_epi32(t4, texel(high.at3()), 3);
    return {_mm256_inserti128_si256(_mm256_castsi128_si256(t0), t4, 1)};
}

RASTERIZER_WIDE __m256i loadEight(const Uint8* d) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
}
RASTERIZER_WIDE void storeEight(Uint8* d, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), v);
}
RASTERIZER_WIDE void storeEightUnless(Uint8* d, __m256i v, __m256i skip) {
    storeEight(d, _mm256_blendv_epi8(v, loadEight(d), skip));
}

struct ProductsOfEight {
    __m256i low, high;
};

// As scaleByLights: byte * high + (byte * low) >> 16 for light = high * 65536 + low.
RASTERIZER_WIDE ProductsOfEight scaleByEightLights(const TexelsOfEight& t, __m256i lights) {
    const __m256i pairLow = _mm256_unpacklo_epi16(lights, lights);
    const __m256i pairHigh = _mm256_unpackhi_epi16(lights, lights);
    const __m256i fractionsLow = _mm256_shuffle_epi32(pairLow, _MM_SHUFFLE(2, 2, 0, 0));
    const __m256i wholesLow = _mm256_shuffle_epi32(pairLow, _MM_SHUFFLE(3, 3, 1, 1));
    const __m256i fractionsHigh = _mm256_shuffle_epi32(pairHigh, _MM_SHUFFLE(2, 2, 0, 0));
    const __m256i wholesHigh = _mm256_shuffle_epi32(pairHigh, _MM_SHUFFLE(3, 3, 1, 1));
    const __m256i low = t.bytesLow(), high = t.bytesHigh();
    return {_mm256_add_epi16(_mm256_mullo_epi16(low, wholesLow),
                             _mm256_mulhi_epu16(low, fractionsLow)),
            _mm256_add_epi16(_mm256_mullo_epi16(high, wholesHigh),
                             _mm256_mulhi_epu16(high, fractionsHigh))};
}

RASTERIZER_WIDE __m256i packEight(const ProductsOfEight& p) {
    return _mm256_packus_epi16(p.low, p.high);
}

template <class Light>
struct LightsOfEight;

template <>
struct LightsOfEight<NoLight> {
    RASTERIZER_WIDE LightsOfEight(int, int) {}
    RASTERIZER_WIDE __m256i scale(const TexelsOfEight& t) const { return t.texels; }
    RASTERIZER_WIDE void advance() {}
    RASTERIZER_WIDE void advance(int, int) {}
};

// As FactorsOfFour.
struct FactorsOfEight {
    __m256i lights, step8;
    RASTERIZER_WIDE FactorsOfEight(Uint32 l, Uint32 step)
        : lights(eightSteps(l, step)), step8(_mm256_set1_epi32(int(8 * step))) {}
    RASTERIZER_WIDE __m256i scale(const TexelsOfEight& t) const {
        return packEight(scaleByEightLights(t, lights));
    }
    RASTERIZER_WIDE void advance() { lights = _mm256_add_epi32(lights, step8); }
    RASTERIZER_WIDE void advance(int pixels, Uint32 step) {
        lights = _mm256_add_epi32(lights, stepsOfEight(step, pixels));
    }
};

// As ClampedFactorsOfFour.
struct ClampedFactorsOfEight : FactorsOfEight {
    RASTERIZER_WIDE ClampedFactorsOfEight(Uint32 l, Uint32 step) : FactorsOfEight(l, step) {}
    RASTERIZER_WIDE __m256i scale(const TexelsOfEight& t) const {
        const __m256i v = _mm256_min_epi32(_mm256_max_epi32(lights, _mm256_setzero_si256()),
                                           _mm256_set1_epi32(255 << 16));
        const ProductsOfEight p = scaleByEightLights(t, v);
        const __m256i max = _mm256_set1_epi16(255);
        return _mm256_packus_epi16(_mm256_min_epu16(p.low, max), _mm256_min_epu16(p.high, max));
    }
};

// As FractionsOfFour: each pixel's 16-bit fraction over its four 16-bit lanes, the low
// register holding pixels 0, 1, 4, 5 and the high one 2, 3, 6, 7.
struct FractionsOfEight {
    __m256i fractionsLow, fractionsHigh, step8;
    RASTERIZER_WIDE FractionsOfEight(Uint16 l, Uint16 step) {
        const __m256i one = _mm256_set1_epi16(short(step));
        const __m256i places = _mm256_setr_epi16(0, 0, 0, 0, 1, 1, 1, 1, 4, 4, 4, 4, 5, 5, 5, 5);
        fractionsLow = _mm256_add_epi16(_mm256_set1_epi16(short(l)),
                                        _mm256_mullo_epi16(one, places));
        fractionsHigh = _mm256_add_epi16(fractionsLow, _mm256_slli_epi16(one, 1));
        step8 = _mm256_slli_epi16(one, 3);
    }
    RASTERIZER_WIDE ProductsOfEight scaleByFractions(const TexelsOfEight& t) const {
        return {_mm256_mulhi_epu16(t.bytesLow(), fractionsLow),
                _mm256_mulhi_epu16(t.bytesHigh(), fractionsHigh)};
    }
    RASTERIZER_WIDE void advance() {
        fractionsLow = _mm256_add_epi16(fractionsLow, step8);
        fractionsHigh = _mm256_add_epi16(fractionsHigh, step8);
    }
    RASTERIZER_WIDE void advance(int pixels, Uint32 step) {
        const __m256i k = _mm256_set1_epi16(short(Uint16(step * Uint32(pixels))));
        fractionsLow = _mm256_add_epi16(fractionsLow, k);
        fractionsHigh = _mm256_add_epi16(fractionsHigh, k);
    }
};

template <>
struct LightsOfEight<TableLight> : FractionsOfEight {
    RASTERIZER_WIDE LightsOfEight(Uint16 l, Uint16 step) : FractionsOfEight(l, step) {}
    RASTERIZER_WIDE __m256i scale(const TexelsOfEight& t) const {
        return packEight(scaleByFractions(t));
    }
};

// As SameHighFactorsOfFour.
template <bool AboveOne>
struct SameHighFactorsOfEight : FractionsOfEight {
    RASTERIZER_WIDE SameHighFactorsOfEight(Uint32 l, Uint32 step)
        : FractionsOfEight(Uint16(l), Uint16(step)) {}
    RASTERIZER_WIDE __m256i scale(const TexelsOfEight& t) const {
        ProductsOfEight p = scaleByFractions(t);
        if constexpr (AboveOne) {
            p.low = _mm256_add_epi16(p.low, t.bytesLow());
            p.high = _mm256_add_epi16(p.high, t.bytesHigh());
        }
        return packEight(p);
    }
};

// The eight-pixel forms of the rules' put4.
template <int B>
RASTERIZER_WIDE void putEight(const KeyedCopyRule<B>& r, Uint8* d, const TexelsOfEight& t,
                              const LightsOfEight<NoLight>&) {
    storeEightUnless(d, t.texels, _mm256_cmpeq_epi32(t.texels, _mm256_set1_epi32(int(r.key))));
}

template <class Layout, class L, class Lights>
RASTERIZER_WIDE void putEight(const ScaleRule32<Layout, L>& r, Uint8* d, const TexelsOfEight& t,
                              const Lights& lights) {
    const __m256i mask = _mm256_set1_epi32(int(r.layout.channelMask));
    storeEight(d, _mm256_and_si256(lights.scale(t), mask));
}

template <class Layout, class Lights>
RASTERIZER_WIDE void putEight(const KeyedScaleRule32<Layout>& r, Uint8* d,
                              const TexelsOfEight& t, const Lights& lights) {
    const __m256i mask = _mm256_set1_epi32(int(r.layout.channelMask));
    storeEightUnless(d, _mm256_and_si256(lights.scale(t), mask),
                     _mm256_cmpeq_epi32(t.texels, _mm256_set1_epi32(int(r.key))));
}

template <class Layout, class Lights>
RASTERIZER_WIDE void putEight(const KeyListScaleRule32<Layout>& r, Uint8* d,
                              const TexelsOfEight& t, const Lights& lights) {
    const __m256i mask = _mm256_set1_epi32(int(r.layout.channelMask));
    __m256i found = _mm256_setzero_si256();
    for (int i = 0; i < r.keys->count(); ++i) {
        const __m256i key = _mm256_set1_epi32(int(r.keys->key(i)));
        found = _mm256_or_si256(found, _mm256_cmpeq_epi32(t.texels, key));
    }
    storeEightUnless(d, _mm256_and_si256(lights.scale(t), mask), found);
}

// As runBlocks, eight pixels at a time, for count >= 8.
template <class Rule, class Lights>
RASTERIZER_WIDE void runEightBlocks(const Rule& r, Uint8* d, const Uint8* src, int rowStride,
                                    int count, Fixed sx, Fixed sy, Fixed dsx, Fixed dsy,
                                    typename Rule::Light::Value l,
                                    typename Rule::Light::Value dl) {
    PositionsOfEight positions(sx, sy, dsx, dsy, rowStride);
    Lights lights(l, dl);
    Uint8* const lastBlock = d + 4 * (count - 8);
    for (; d < lastBlock; d += 32) {
        putEight(r, d, gatherEight(src, positions.offsets()), lights);
        positions.advance();
        lights.advance();
    }
    // Back by 0 to 7 pixels.
    const int back = int(lastBlock - d) / 4;
    positions.advance(back, dsx, dsy);
    lights.advance(back, dl);
    putEight(r, lastBlock, gatherEight(src, positions.offsets()), lights);
}

// Spans of eight pixels or more go eight at a time, shorter ones four at a time.
template <class Rule, class Eight, class Four>
RASTERIZER_WIDE void runEightOrFour(const Rule& r, const Span<typename Rule::Light>& s,
                                    const Uint8* src, int rowStride) {
    if (s.count >= 8)
        runEightBlocks<Rule, Eight>(r, s.d, src, rowStride, s.count, s.sx, s.sy, s.dsx, s.dsy,
                                    s.l, s.dl);
    else
        runBlocks<Rule, Four>(r, s.d, src, rowStride, s.count, s.sx, s.sy, s.dsx, s.dsy, s.l,
                              s.dl);
}

// As runSpan, for the rules that draw four pixels at once; inlined into the row walk.
template <class Rule>
RASTERIZER_WIDE void runWideSpan(const Rule& rule, const Span<typename Rule::Light>& span,
                                 const Uint8* src, ptrdiff_t pitch, int rowStride) {
    using Light = typename Rule::Light;
    const Rule r = rule;
    const Span<Light> s = span;
    if (s.count < 4 || rowStride <= 0) {
        runPixels(r, s.d, src, pitch, s.count, s.sx, s.sy, s.dsx, s.dsy, s.l, s.dl);
    } else if constexpr (std::is_same_v<Light, FactorLight>) {
        switch (factorsAlong(s.l, s.dl, s.count)) {
            case FactorRange::SameHighBelowOne:
                runEightOrFour<Rule, SameHighFactorsOfEight<false>, SameHighFactorsOfFour<false>>(
                    r, s, src, rowStride);
                break;
            case FactorRange::SameHighAboveOne:
                runEightOrFour<Rule, SameHighFactorsOfEight<true>, SameHighFactorsOfFour<true>>(
                    r, s, src, rowStride);
                break;
            case FactorRange::Unclamped:
                runEightOrFour<Rule, FactorsOfEight, FactorsOfFour>(r, s, src, rowStride);
                break;
            case FactorRange::Clamped:
                runEightOrFour<Rule, ClampedFactorsOfEight, ClampedFactorsOfFour>(r, s, src,
                                                                                  rowStride);
                break;
        }
    } else {
        runEightOrFour<Rule, LightsOfEight<Light>, LightsOfFour<Light>>(r, s, src, rowStride);
    }
}

#undef RASTERIZER_WIDE

#endif  // RASTERIZER_AVX2

}  // namespace rasterizer
