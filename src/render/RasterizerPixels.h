#pragma once
// Pixel rules of the rasterizer (internal to Rasterizer.cpp): what a span does with each
// source pixel, and the loop that runs a rule along a span. Each rule names the light it
// needs, so that rules which ignore the light do not interpolate one. Rules for 32-bit
// destinations with byte-sized channels also handle four pixels at once with SSE2.
#include <SDL.h>

#include <cstdint>
#include <cstring>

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

// ---- Four 32-bit pixels at once

#if RASTERIZER_SSE2

// Lights of the next four pixels in the form the rule's put4 takes.
template <class Light>
struct LightsOfFour;

template <>
struct LightsOfFour<NoLight> {
    LightsOfFour(int, int) {}
    __m128i current() const { return _mm_setzero_si128(); }
    void advance() {}
};

// Four 32-bit lanes, wrapping like the scalar accumulator. current() limits them to
// 0..255 * 65536, which leaves every product's result unchanged once it is kept within 0..255.
template <>
struct LightsOfFour<FactorLight> {
    __m128i lights, step4;
    LightsOfFour(Uint32 l, Uint32 step)
        : lights(_mm_setr_epi32(int(l), int(l + step), int(l + 2 * step), int(l + 3 * step))),
          step4(_mm_set1_epi32(int(4 * step))) {}
    __m128i current() const {
        const __m128i top = _mm_set1_epi32(255 << 16);
        const __m128i v =
            _mm_andnot_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), lights), lights);
        const __m128i above = _mm_cmpgt_epi32(v, top);
        return _mm_or_si128(_mm_and_si128(above, top), _mm_andnot_si128(above, v));
    }
    void advance() { lights = _mm_add_epi32(lights, step4); }
};

// Four 16-bit lanes (the low half of the register), wrapping modulo 65536.
template <>
struct LightsOfFour<TableLight> {
    __m128i lights, step4;
    LightsOfFour(Uint16 l, Uint16 step)
        : lights(_mm_setr_epi16(short(l), short(Uint16(l + step)), short(Uint16(l + 2 * step)),
                                short(Uint16(l + 3 * step)), 0, 0, 0, 0)),
          step4(_mm_set1_epi16(short(Uint16(4 * step)))) {}
    __m128i current() const { return lights; }
    void advance() { lights = _mm_add_epi16(lights, step4); }
};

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

// Each byte of four pixels times its pixel's light (0..255 * 65536), / 65536 rounded down,
// at most 255. With light = high * 65536 + low that is byte * high + (byte * low) >> 16.
[[gnu::always_inline]] inline __m128i scaleFour(__m128i pixels, __m128i lights) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i max = _mm_set1_epi16(255);
    // Per pixel pair, each light's low and high half repeated over the pixel's four bytes.
    const __m128i pair01 = _mm_unpacklo_epi16(lights, lights);
    const __m128i pair23 = _mm_unpackhi_epi16(lights, lights);
    const __m128i low01 = _mm_shuffle_epi32(pair01, _MM_SHUFFLE(2, 2, 0, 0));
    const __m128i high01 = _mm_shuffle_epi32(pair01, _MM_SHUFFLE(3, 3, 1, 1));
    const __m128i low23 = _mm_shuffle_epi32(pair23, _MM_SHUFFLE(2, 2, 0, 0));
    const __m128i high23 = _mm_shuffle_epi32(pair23, _MM_SHUFFLE(3, 3, 1, 1));
    const __m128i bytes01 = _mm_unpacklo_epi8(pixels, zero);
    const __m128i bytes23 = _mm_unpackhi_epi8(pixels, zero);
    __m128i r01 = _mm_add_epi16(_mm_mullo_epi16(bytes01, high01), _mm_mulhi_epu16(bytes01, low01));
    __m128i r23 = _mm_add_epi16(_mm_mullo_epi16(bytes23, high23), _mm_mulhi_epu16(bytes23, low23));
    r01 = _mm_sub_epi16(r01, _mm_subs_epu16(r01, max));
    r23 = _mm_sub_epi16(r23, _mm_subs_epu16(r23, max));
    return _mm_packus_epi16(r01, r23);
}

// Each byte of four pixels times its pixel's 16-bit table light / 65536, rounded down.
[[gnu::always_inline]] inline __m128i scaleFourByTable(__m128i pixels, __m128i lights) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i each = _mm_unpacklo_epi16(lights, lights);
    const __m128i light01 = _mm_unpacklo_epi32(each, each);
    const __m128i light23 = _mm_unpackhi_epi32(each, each);
    const __m128i r01 = _mm_mulhi_epu16(_mm_unpacklo_epi8(pixels, zero), light01);
    const __m128i r23 = _mm_mulhi_epu16(_mm_unpackhi_epi8(pixels, zero), light23);
    return _mm_packus_epi16(r01, r23);
}

// The texels at the next four texture positions of a 32-bit source.
[[gnu::always_inline]] inline __m128i gatherFour(const Uint8* src, ptrdiff_t pitch, Fixed& sx,
                                                 Fixed& sy, Fixed dsx, Fixed dsy) {
    int t[4];
    for (int& texel : t) {
        texel = int(readPixel<4>(src + ptrdiff_t(sy >> 16) * pitch + ptrdiff_t(sx >> 16) * 4));
        sx += dsx;
        sy += dsy;
    }
    return _mm_setr_epi32(t[0], t[1], t[2], t[3]);
}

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
    void put4(Uint8* d, __m128i texels, __m128i) const {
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

template <class Layout>
struct ScaleRule32 {
    using Light = FactorLight;
    static constexpr int srcBytes = 4, dstBytes = 4;
    static constexpr bool fourAtOnce = Layout::byteAligned;
    Layout layout;
    void put(Uint8* d, const Uint8* s, Uint32 l) const {
        writePixel<4>(d, layout.scaled(readPixel<4>(s), int32_t(l)));
    }
#if RASTERIZER_SSE2
    void put4(Uint8* d, __m128i texels, __m128i lights) const {
        const __m128i mask = _mm_set1_epi32(int(layout.channelMask));
        storeFour(d, _mm_and_si128(scaleFour(texels, lights), mask));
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
    void put4(Uint8* d, __m128i texels, __m128i lights) const {
        const __m128i mask = _mm_set1_epi32(int(layout.channelMask));
        storeFourUnless(d, _mm_and_si128(scaleFour(texels, lights), mask),
                        _mm_cmpeq_epi32(texels, _mm_set1_epi32(int(key))));
    }
#endif
};

template <class Layout>
struct KeyListScaleRule32 {
    using Light = FactorLight;
    static constexpr int srcBytes = 4, dstBytes = 4;
    static constexpr bool fourAtOnce = Layout::byteAligned;
    Layout layout;
    const Uint32* keys;
    int keyCount;
    void put(Uint8* d, const Uint8* s, Uint32 l) const {
        const Uint32 v = readPixel<4>(s);
        for (int i = 0; i < keyCount; ++i)
            if (keys[i] == v) return;
        writePixel<4>(d, layout.scaled(v, int32_t(l)));
    }
#if RASTERIZER_SSE2
    void put4(Uint8* d, __m128i texels, __m128i lights) const {
        const __m128i mask = _mm_set1_epi32(int(layout.channelMask));
        __m128i skip = _mm_setzero_si128();
        for (int i = 0; i < keyCount; ++i)
            skip = _mm_or_si128(skip, _mm_cmpeq_epi32(texels, _mm_set1_epi32(int(keys[i]))));
        storeFourUnless(d, _mm_and_si128(scaleFour(texels, lights), mask), skip);
    }
#endif
};

// The 16-bit table light read as a 0.16 fraction.
template <class Layout>
struct TableScaleRule32 {
    using Light = TableLight;
    static constexpr int srcBytes = 4, dstBytes = 4;
    static constexpr bool fourAtOnce = Layout::byteAligned;
    Layout layout;
    void put(Uint8* d, const Uint8* s, Uint16 l) const {
        writePixel<4>(d, layout.scaled(readPixel<4>(s), l));
    }
#if RASTERIZER_SSE2
    void put4(Uint8* d, __m128i texels, __m128i lights) const {
        const __m128i mask = _mm_set1_epi32(int(layout.channelMask));
        storeFour(d, _mm_and_si128(scaleFourByTable(texels, lights), mask));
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
// values. Every texture position read lies inside the source (the caller checked both ends).
template <class Rule>
[[gnu::always_inline]] inline void runSpan(const Rule& rule, Uint8* d, const Uint8* src,
                                           ptrdiff_t pitch, int count, Fixed sx, Fixed sy,
                                           Fixed dsx, Fixed dsy, typename Rule::Light::Value l,
                                           typename Rule::Light::Value dl) {
    using Light = typename Rule::Light;
    // A local copy: destination stores cannot alias it, so its fields stay in registers.
    const Rule r = rule;
#if RASTERIZER_SSE2
    if constexpr (Rule::fourAtOnce) {
        if (count >= 4) {
            LightsOfFour<Light> lights(l, dl);
            const int blocks = count / 4;
            for (int i = 0; i < blocks; ++i) {
                r.put4(d, gatherFour(src, pitch, sx, sy, dsx, dsy), lights.current());
                lights.advance();
                d += 16;
            }
            const int done = blocks * 4;
            l = Light::skip(l, dl, done);
            count -= done;
        }
    }
#endif
    for (; count > 0; --count) {
        r.put(d, src + ptrdiff_t(sy >> 16) * pitch + ptrdiff_t(sx >> 16) * Rule::srcBytes, l);
        d += Rule::dstBytes;
        sx += dsx;
        sy += dsy;
        l = Light::add(l, dl);
    }
}

}  // namespace rasterizer
