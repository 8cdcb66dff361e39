#include "render/Rasterizer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

// The arithmetic below is fixed: the terrain depends on every rounding. All 16.16 values live
// in uint32_t so that they wrap modulo 2^32 like 32-bit registers instead of overflowing.

namespace {

using Fixed = uint32_t;

inline Fixed toFixed(int v) { return Fixed(v) << 16; }
inline int fixedToInt(Fixed f) { return int32_t(f) >> 16; }
// ((d << 16) / n), truncating toward zero; the product is formed in 64 bits because a 16-bit
// difference shifted by 16 does not always fit 32.
inline Fixed fixedStep(int d, int n) { return Fixed(int64_t(d) * 65536 / n); }

// What a corner's light is and how it is interpolated.
struct NoLight {
    using Value = int;
    static Value of(int32_t) { return 0; }
    static Value step(Value, Value, int) { return 0; }
    static Value add(Value, Value) { return 0; }
    static Value skip(Value, Value, int) { return 0; }
};

// 16.16 light factor, 65536 = unchanged.
struct FactorLight {
    using Value = uint32_t;
    static Value of(int32_t v) { return Value(v); }
    static Value step(Value from, Value to, int n) {
        return Value((int64_t(int32_t(to)) - int32_t(from)) / n);
    }
    static Value add(Value l, Value s) { return l + s; }
    static Value skip(Value l, Value s, int k) { return l + s * Value(k); }
};

// 8.8 table light; steps and sums are held in 16 bits and wrap, only the high byte matters.
struct TableLight {
    using Value = uint16_t;
    static Value of(int32_t v) { return Value(v); }
    static Value step(Value from, Value to, int n) { return Value((int(to) - int(from)) / n); }
    static Value add(Value l, Value s) { return Value(l + s); }
    static Value skip(Value l, Value s, int k) { return Value(uint32_t(l) + uint32_t(s) * uint32_t(k)); }
};

template <int B>
inline Uint32 readPixel(const Uint8* p) {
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
inline void writePixel(Uint8* p, Uint32 v) {
    if constexpr (B == 1) {
        *p = Uint8(v);
    } else if constexpr (B == 2) {
        Uint16 w = Uint16(v);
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

// ---- Pixel rules: what a span does with one source pixel. Each names the light it needs,
// so that rules which ignore the light do not interpolate one.

template <int B>
struct CopyRule {
    using Light = NoLight;
    static constexpr int srcBytes = B, dstBytes = B;
    void put(Uint8* d, const Uint8* s, int) const { std::memcpy(d, s, B); }
};

template <int B>
struct KeyedCopyRule {
    using Light = NoLight;
    static constexpr int srcBytes = B, dstBytes = B;
    Uint32 key;
    void put(Uint8* d, const Uint8* s, int) const {
        Uint32 v = readPixel<B>(s);
        if (v != key) writePixel<B>(d, v);
    }
};

struct ShadeRule8 {
    using Light = TableLight;
    static constexpr int srcBytes = 1, dstBytes = 1;
    const ShadingTable* table;
    void put(Uint8* d, const Uint8* s, Uint16 l) const { *d = table->rows[l >> 8][*s]; }
};

struct KeyedShadeRule8 {
    using Light = TableLight;
    static constexpr int srcBytes = 1, dstBytes = 1;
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
    const ShadingTable* table;
    const bool* skipIndex;
    void put(Uint8* d, const Uint8* s, Uint16 l) const {
        if (!skipIndex[*s]) *d = table->rows[l >> 8][*s];
    }
};

// Channel split and rebuild with the destination's masks and shifts; alpha bits end up 0.
struct ChannelLayout {
    Uint32 rMask, gMask, bMask;
    int rShift, gShift, bShift;

    static ChannelLayout of(const SDL_PixelFormat* f) {
        return {f->Rmask, f->Gmask, f->Bmask, f->Rshift, f->Gshift, f->Bshift};
    }
    // channel * light / 65536 rounded down, kept within 0..255.
    static Uint32 scale(Uint32 channel, int64_t light) {
        int64_t v = (int64_t(channel) * light) >> 16;
        return Uint32(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    Uint32 scaled(Uint32 v, int64_t light) const {
        return scale((v & rMask) >> rShift, light) << rShift |
               scale((v & gMask) >> gShift, light) << gShift |
               scale((v & bMask) >> bShift, light) << bShift;
    }
};

struct ScaleRule32 {
    using Light = FactorLight;
    static constexpr int srcBytes = 4, dstBytes = 4;
    ChannelLayout layout;
    void put(Uint8* d, const Uint8* s, Uint32 l) const {
        writePixel<4>(d, layout.scaled(readPixel<4>(s), int32_t(l)));
    }
};

struct KeyedScaleRule32 {
    using Light = FactorLight;
    static constexpr int srcBytes = 4, dstBytes = 4;
    ChannelLayout layout;
    Uint32 key;
    void put(Uint8* d, const Uint8* s, Uint32 l) const {
        Uint32 v = readPixel<4>(s);
        if (v != key) writePixel<4>(d, layout.scaled(v, int32_t(l)));
    }
};

struct KeyListScaleRule32 {
    using Light = FactorLight;
    static constexpr int srcBytes = 4, dstBytes = 4;
    ChannelLayout layout;
    const Uint32* keys;
    int keyCount;
    void put(Uint8* d, const Uint8* s, Uint32 l) const {
        Uint32 v = readPixel<4>(s);
        for (int i = 0; i < keyCount; ++i)
            if (keys[i] == v) return;
        writePixel<4>(d, layout.scaled(v, int32_t(l)));
    }
};

// The 16-bit table light read as a 0.16 fraction.
struct TableScaleRule32 {
    using Light = TableLight;
    static constexpr int srcBytes = 4, dstBytes = 4;
    ChannelLayout layout;
    void put(Uint8* d, const Uint8* s, Uint16 l) const {
        writePixel<4>(d, layout.scaled(readPixel<4>(s), l));
    }
};

// Source and destination of different depths: colours go through SDL's own conversion.
inline Uint32 packWithLosses(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b) {
    return Uint32(r >> f->Rloss) << f->Rshift | Uint32(g >> f->Gloss) << f->Gshift |
           Uint32(b >> f->Bloss) << f->Bshift;
}

template <int SB, int DB>
struct ConvertRule {
    using Light = NoLight;
    static constexpr int srcBytes = SB, dstBytes = DB;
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

// An 8-bit source has only 256 colours: convert each once per operation.
template <int DB>
struct PaletteConvertRule {
    using Light = NoLight;
    static constexpr int srcBytes = 1, dstBytes = DB;
    const Uint32* converted;
    void put(Uint8* d, const Uint8* s, int) const { writePixel<DB>(d, converted[*s]); }
};

// ---- Spans

struct Target {
    Uint8* dst;
    int dstPitch;
    const Uint8* src;
    int srcPitch;
    int srcW, srcH;
    int left, right, top, bottom;  // clip rectangle, inclusive

    bool inSource(Fixed sx, Fixed sy) const {
        int x = fixedToInt(sx), y = fixedToInt(sy);
        return x >= 0 && x < srcW && y >= 0 && y < srcH;
    }
};

struct Corner {
    int x, y, sx, sy;
    int32_t light;
};

template <class Rule>
inline void drawSpan(const Rule& rule, const Target& t, int x1, int x2, int y, int sx1, int sy1,
                     int sx2, int sy2, typename Rule::Light::Value l1,
                     typename Rule::Light::Value l2) {
    using Light = typename Rule::Light;
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(sx1, sx2);
        std::swap(sy1, sy2);
        std::swap(l1, l2);
    }
    if (x2 < t.left || x1 > t.right || y < t.top || y > t.bottom) return;
    const int n = x2 - x1 + 1;
    const Fixed dsx = fixedStep(sx2 - sx1, n);
    const Fixed dsy = fixedStep(sy2 - sy1, n);
    const typename Light::Value dl = Light::step(l1, l2, n);
    Fixed sx = toFixed(sx1), sy = toFixed(sy1);
    typename Light::Value l = l1;
    if (x1 < t.left) {
        const Fixed k = Fixed(t.left - x1);
        sx += dsx * k;
        sy += dsy * k;
        l = Light::skip(l, dl, t.left - x1);
        x1 = t.left;
    }
    if (x2 > t.right) x2 = t.right;
    const int count = x2 - x1 + 1;
    // The texture position moves linearly, so its two ends bound every pixel read.
    if (!t.inSource(sx, sy) ||
        !t.inSource(sx + dsx * Fixed(count - 1), sy + dsy * Fixed(count - 1)))
        return;

    Uint8* d = t.dst + ptrdiff_t(y) * t.dstPitch + ptrdiff_t(x1) * Rule::dstBytes;
    const Uint8* src = t.src;
    const ptrdiff_t pitch = t.srcPitch;
    for (int i = 0; i < count; ++i) {
        rule.put(d, src + ptrdiff_t(sy >> 16) * pitch + ptrdiff_t(sx >> 16) * Rule::srcBytes, l);
        d += Rule::dstBytes;
        sx += dsx;
        sy += dsy;
        l = Light::add(l, dl);
    }
}

// One edge of a shape, walked one destination row at a time.
template <class Light>
struct Edge {
    using Value = typename Light::Value;
    Fixed x, sx, sy;
    Value l;
    Fixed dx, dsx, dsy;
    Value dl;

    Edge(const Corner& a, const Corner& b)
        : x(toFixed(a.x)), sx(toFixed(a.sx)), sy(toFixed(a.sy)), l(Light::of(a.light)) {
        const int h = b.y - a.y;
        dx = fixedStep(b.x - a.x, h);
        dsx = fixedStep(b.sx - a.sx, h);
        dsy = fixedStep(b.sy - a.sy, h);
        dl = Light::step(l, Light::of(b.light), h);
    }
    void advance() {
        x += dx;
        sx += dsx;
        sy += dsy;
        l = Light::add(l, dl);
    }
};

template <class Rule>
inline void spanBetween(const Rule& rule, const Target& t, const Corner& a, const Corner& b, int y) {
    using Light = typename Rule::Light;
    drawSpan(rule, t, a.x, b.x, y, a.sx, a.sy, b.sx, b.sy, Light::of(a.light), Light::of(b.light));
}

template <class Rule, class E>
inline void spanBetween(const Rule& rule, const Target& t, const E& a, const E& b, int y) {
    drawSpan(rule, t, fixedToInt(a.x), fixedToInt(b.x), y, fixedToInt(a.sx), fixedToInt(a.sy),
             fixedToInt(b.sx), fixedToInt(b.sy), a.l, b.l);
}

inline void compareSwap(Corner& a, Corner& b) {
    if (a.y > b.y) std::swap(a, b);
}

// From the upper corner down to the next one, spans running from the edge between them to
// the `far` edge; a flat top is one span and leaves `far` where it was.
template <class Rule, class E>
void upperPart(const Rule& rule, const Target& t, const Corner& top, const Corner& next, E& far) {
    if (top.y == next.y) {
        spanBetween(rule, t, top, next, top.y);
        return;
    }
    E near(top, next);
    for (int y = top.y; y <= next.y; ++y) {
        spanBetween(rule, t, near, far, y);
        near.advance();
        far.advance();
    }
}

// The rows below `from` down to `to`, spans running from the `far` edge to the edge between
// the two corners, which starts at `from` itself on the first row; a flat bottom is one span.
template <class Rule, class E>
void lowerPart(const Rule& rule, const Target& t, E& far, const Corner& from, const Corner& to) {
    if (to.y == from.y) {
        spanBetween(rule, t, from, to, from.y);
        return;
    }
    E near(from, to);
    for (int y = from.y + 1; y <= to.y; ++y) {
        spanBetween(rule, t, far, near, y);
        far.advance();
        near.advance();
    }
}

template <class Rule>
void walkTrigon(const Rule& rule, const Target& t, const Corner& c1, const Corner& c2,
                const Corner& c3) {
    Edge<typename Rule::Light> longEdge(c1, c3);
    upperPart(rule, t, c1, c2, longEdge);
    lowerPart(rule, t, longEdge, c2, c3);
}

// Edges: a from corner 1 to 3, b from 2 to 4.
template <class Rule>
void walkStrip(const Rule& rule, const Target& t, const Corner& c1, const Corner& c2,
               const Corner& c3, const Corner& c4) {
    using E = Edge<typename Rule::Light>;
    E a(c1, c3);
    upperPart(rule, t, c1, c2, a);
    E b(c2, c4);
    for (int y = c2.y + 1; y <= c3.y; ++y) {
        spanBetween(rule, t, a, b, y);
        a.advance();
        b.advance();
    }
    lowerPart(rule, t, b, c3, c4);
}

// ---- Choosing the rule once per operation

enum class Behaviour {
    Textured,
    Faded,
    FadedSourceKey,
    FadedKeyList,
    Table,
    TableSourceKey,
    TableKeyList,
};

struct Shading {
    const ShadingTable* table = nullptr;
    const Uint32* keys = nullptr;
    int keyCount = 0;
};

template <int SB, class F>
void withConvertRule(int dstBytes, const SDL_PixelFormat* sf, const SDL_PixelFormat* df, F&& f) {
    switch (dstBytes) {
        case 1: f(ConvertRule<SB, 1>{sf, df}); break;
        case 2: f(ConvertRule<SB, 2>{sf, df}); break;
        case 3: f(ConvertRule<SB, 3>{sf, df}); break;
        case 4: f(ConvertRule<SB, 4>{sf, df}); break;
    }
}

// Calls f with the pixel rule for this behaviour at the two surfaces' depths. Returns nothing
// drawn (f not called) when a table is needed and missing.
template <class F>
void withRule(Behaviour behaviour, SDL_Surface* dest, SDL_Surface* source, const Shading& shading,
              F&& f) {
    const SDL_PixelFormat* df = dest->format;
    const SDL_PixelFormat* sf = source->format;
    const int db = df->BytesPerPixel, sb = sf->BytesPerPixel;
    const Uint32 key = sf->colorkey;
    const int keyCount = shading.keys ? std::max(shading.keyCount, 0) : 0;

    if (sb != db) {
        if (sb == 1 && sf->palette) {
            Uint32 converted[256];
            for (int i = 0; i < 256; ++i) {
                Uint8 r, g, b;
                SDL_GetRGB(Uint32(i), const_cast<SDL_PixelFormat*>(sf), &r, &g, &b);
                converted[i] = packWithLosses(df, r, g, b);
            }
            switch (db) {
                case 2: f(PaletteConvertRule<2>{converted}); break;
                case 3: f(PaletteConvertRule<3>{converted}); break;
                case 4: f(PaletteConvertRule<4>{converted}); break;
            }
            return;
        }
        switch (sb) {
            case 2: withConvertRule<2>(db, sf, df, f); break;
            case 3: withConvertRule<3>(db, sf, df, f); break;
            case 4: withConvertRule<4>(db, sf, df, f); break;
        }
        return;
    }

    switch (db) {
        case 1: {
            switch (behaviour) {
                case Behaviour::Textured: f(KeyedCopyRule<1>{key}); return;
                case Behaviour::Faded:
                case Behaviour::FadedSourceKey:
                case Behaviour::FadedKeyList: f(CopyRule<1>{}); return;
                default: break;
            }
            if (!shading.table) return;
            if (behaviour == Behaviour::Table) {
                f(ShadeRule8{shading.table});
            } else if (behaviour == Behaviour::TableSourceKey) {
                f(KeyedShadeRule8{shading.table, key});
            } else {
                bool skipIndex[256] = {};
                for (int i = 0; i < keyCount; ++i) skipIndex[shading.keys[i] & 0xFF] = true;
                f(KeyListShadeRule8{shading.table, skipIndex});
            }
            return;
        }
        case 2: f(CopyRule<2>{}); return;
        case 3: f(CopyRule<3>{}); return;
        case 4: {
            const ChannelLayout layout = ChannelLayout::of(df);
            switch (behaviour) {
                case Behaviour::Textured: f(KeyedCopyRule<4>{key}); return;
                case Behaviour::Faded: f(ScaleRule32{layout}); return;
                case Behaviour::FadedSourceKey: f(KeyedScaleRule32{layout, key}); return;
                case Behaviour::FadedKeyList:
                    f(KeyListScaleRule32{layout, shading.keys, keyCount});
                    return;
                case Behaviour::Table:
                case Behaviour::TableSourceKey:
                case Behaviour::TableKeyList: f(TableScaleRule32{layout}); return;
            }
        }
    }
}

// ---- Locking and the per-operation frame

bool lockIfNeeded(SDL_Surface* s) { return !SDL_MUSTLOCK(s) || SDL_LockSurface(s) == 0; }
void unlockIfNeeded(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// Locks both surfaces (only where SDL requires it), builds the target and draws; a failed lock
// draws nothing and releases what was taken. Returns whether anything could be attempted.
template <class Draw>
bool lockedDraw(SDL_Surface* dest, SDL_Surface* source, Draw&& draw) {
    if (!lockIfNeeded(dest)) return false;
    if (!lockIfNeeded(source)) {
        unlockIfNeeded(dest);
        return false;
    }
    const SDL_Rect& clip = dest->clip_rect;
    Target t;
    t.dst = static_cast<Uint8*>(dest->pixels);
    t.dstPitch = dest->pitch;
    t.src = static_cast<const Uint8*>(source->pixels);
    t.srcPitch = source->pitch;
    t.srcW = source->w;
    t.srcH = source->h;
    t.left = std::max<int>(clip.x, 0);
    t.top = std::max<int>(clip.y, 0);
    t.right = std::min<int>(clip.x + clip.w - 1, dest->w - 1);
    t.bottom = std::min<int>(clip.y + clip.h - 1, dest->h - 1);
    if (t.dst && t.src && t.left <= t.right && t.top <= t.bottom) draw(t);
    unlockIfNeeded(source);
    unlockIfNeeded(dest);
    return true;
}

void trigon(SDL_Surface* dest, SDL_Surface* source, Behaviour behaviour, Corner c1, Corner c2,
            Corner c3, const Shading& shading) {
    if (!dest || !source || c1.y == c3.y) return;
    compareSwap(c1, c2);
    compareSwap(c2, c3);
    compareSwap(c1, c2);
    const bool drawn = lockedDraw(dest, source, [&](const Target& t) {
        withRule(behaviour, dest, source, shading,
                 [&](const auto& rule) { walkTrigon(rule, t, c1, c2, c3); });
    });
    if (!drawn) return;
    const int left = std::min({c1.x, c2.x, c3.x});
    const int right = std::max({c1.x, c2.x, c3.x});
    sge_UpdateRect(dest, Sint16(left), Sint16(c1.y), Uint16(right - left + 1),
                   Uint16(c3.y - c1.y + 1));
}

void strip(SDL_Surface* dest, SDL_Surface* source, Behaviour behaviour, Corner c1, Corner c2,
           Corner c3, Corner c4, const Shading& shading) {
    if (!dest || !source || c1.y == c3.y || c1.y == c4.y || c2.y == c4.y) return;
    compareSwap(c1, c2);
    compareSwap(c2, c3);
    compareSwap(c1, c2);
    compareSwap(c3, c4);
    compareSwap(c2, c3);
    compareSwap(c1, c2);
    const bool drawn = lockedDraw(dest, source, [&](const Target& t) {
        withRule(behaviour, dest, source, shading,
                 [&](const auto& rule) { walkStrip(rule, t, c1, c2, c3, c4); });
    });
    if (!drawn) return;
    const int left = std::min({c1.x, c2.x, c3.x, c4.x});
    const int right = std::max({c1.x, c2.x, c3.x, c4.x});
    sge_UpdateRect(dest, Sint16(left), Sint16(c1.y), Uint16(right - left + 1),
                   Uint16(c4.y - c1.y + 1));
}

void line(SDL_Surface* dest, SDL_Surface* source, Behaviour behaviour, const Corner& a,
          const Corner& b) {
    if (!dest || !source) return;
    const bool drawn = lockedDraw(dest, source, [&](const Target& t) {
        withRule(behaviour, dest, source, Shading{},
                 [&](const auto& rule) { spanBetween(rule, t, a, b, a.y); });
    });
    if (!drawn) return;
    sge_UpdateRect(dest, Sint16(std::min(a.x, b.x)), Sint16(a.y),
                   Uint16(std::max(a.x, b.x) - std::min(a.x, b.x) + 1), 1);
}

}  // namespace

void sge_TexturedTrigon(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3,
                        Sint16 y3, SDL_Surface* source, Sint16 sx1, Sint16 sy1, Sint16 sx2,
                        Sint16 sy2, Sint16 sx3, Sint16 sy3) {
    trigon(dest, source, Behaviour::Textured, {x1, y1, sx1, sy1, 0}, {x2, y2, sx2, sy2, 0},
           {x3, y3, sx3, sy3, 0}, Shading{});
}

void sge_FadedTexturedTrigon(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2,
                             Sint16 x3, Sint16 y3, SDL_Surface* source, Sint16 sx1, Sint16 sy1,
                             Sint16 sx2, Sint16 sy2, Sint16 sx3, Sint16 sy3, Sint32 I1, Sint32 I2,
                             Sint32 I3) {
    trigon(dest, source, Behaviour::Faded, {x1, y1, sx1, sy1, I1}, {x2, y2, sx2, sy2, I2},
           {x3, y3, sx3, sy3, I3}, Shading{});
}

void sge_PreCalcFadedTexturedTrigon(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2,
                                    Sint16 x3, Sint16 y3, SDL_Surface* source, Sint16 sx1,
                                    Sint16 sy1, Sint16 sx2, Sint16 sy2, Sint16 sx3, Sint16 sy3,
                                    Uint16 I1, Uint16 I2, Uint16 I3, const ShadingTable* table) {
    trigon(dest, source, Behaviour::Table, {x1, y1, sx1, sy1, I1}, {x2, y2, sx2, sy2, I2},
           {x3, y3, sx3, sy3, I3}, Shading{table, nullptr, 0});
}

void sge_FadedTexturedTrigonColorKeys(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2,
                                      Sint16 y2, Sint16 x3, Sint16 y3, SDL_Surface* source,
                                      Sint16 sx1, Sint16 sy1, Sint16 sx2, Sint16 sy2, Sint16 sx3,
                                      Sint16 sy3, Sint32 I1, Sint32 I2, Sint32 I3,
                                      const Uint32* keys, int keyCount) {
    trigon(dest, source, Behaviour::FadedKeyList, {x1, y1, sx1, sy1, I1}, {x2, y2, sx2, sy2, I2},
           {x3, y3, sx3, sy3, I3}, Shading{nullptr, keys, keyCount});
}

void sge_PreCalcFadedTexturedTrigonColorKeys(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2,
                                             Sint16 y2, Sint16 x3, Sint16 y3, SDL_Surface* source,
                                             Sint16 sx1, Sint16 sy1, Sint16 sx2, Sint16 sy2,
                                             Sint16 sx3, Sint16 sy3, Uint16 I1, Uint16 I2,
                                             Uint16 I3, const ShadingTable* table,
                                             const Uint32* keys, int keyCount) {
    trigon(dest, source, Behaviour::TableKeyList, {x1, y1, sx1, sy1, I1}, {x2, y2, sx2, sy2, I2},
           {x3, y3, sx3, sy3, I3}, Shading{table, keys, keyCount});
}

void sge_TexturedRect(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3,
                      Sint16 y3, Sint16 x4, Sint16 y4, SDL_Surface* source, Sint16 sx1,
                      Sint16 sy1, Sint16 sx2, Sint16 sy2, Sint16 sx3, Sint16 sy3, Sint16 sx4,
                      Sint16 sy4) {
    strip(dest, source, Behaviour::Textured, {x1, y1, sx1, sy1, 0}, {x2, y2, sx2, sy2, 0},
          {x3, y3, sx3, sy3, 0}, {x4, y4, sx4, sy4, 0}, Shading{});
}

void sge_FadedTexturedRect(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2,
                           Sint16 x3, Sint16 y3, Sint16 x4, Sint16 y4, SDL_Surface* source,
                           Sint16 sx1, Sint16 sy1, Sint16 sx2, Sint16 sy2, Sint16 sx3, Sint16 sy3,
                           Sint16 sx4, Sint16 sy4, Sint32 I1, Sint32 I2) {
    strip(dest, source, Behaviour::FadedSourceKey, {x1, y1, sx1, sy1, I1}, {x2, y2, sx2, sy2, I2},
          {x3, y3, sx3, sy3, I1}, {x4, y4, sx4, sy4, I2}, Shading{});
}

void sge_PreCalcFadedTexturedRect(SDL_Surface* dest, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2,
                                  Sint16 x3, Sint16 y3, Sint16 x4, Sint16 y4, SDL_Surface* source,
                                  Sint16 sx1, Sint16 sy1, Sint16 sx2, Sint16 sy2, Sint16 sx3,
                                  Sint16 sy3, Sint16 sx4, Sint16 sy4, Uint16 I1, Uint16 I2,
                                  const ShadingTable* table) {
    strip(dest, source, Behaviour::TableSourceKey, {x1, y1, sx1, sy1, I1}, {x2, y2, sx2, sy2, I2},
          {x3, y3, sx3, sy3, I1}, {x4, y4, sx4, sy4, I2}, Shading{table, nullptr, 0});
}

void sge_TexturedLine(SDL_Surface* dest, Sint16 x1, Sint16 x2, Sint16 y, SDL_Surface* source,
                      Sint16 sx1, Sint16 sy1, Sint16 sx2, Sint16 sy2) {
    line(dest, source, Behaviour::Textured, {x1, y, sx1, sy1, 0}, {x2, y, sx2, sy2, 0});
}

void sge_FadedTexturedLine(SDL_Surface* dest, Sint16 x1, Sint16 x2, Sint16 y, SDL_Surface* source,
                           Sint16 sx1, Sint16 sy1, Sint16 sx2, Sint16 sy2, Sint32 I1, Sint32 I2) {
    line(dest, source, Behaviour::Faded, {x1, y, sx1, sy1, I1}, {x2, y, sx2, sy2, I2});
}

bool cutUpdateArea(int displayWidth, int displayHeight, Sint16 x, Sint16 y, Uint16 w, Uint16 h,
                   SDL_Rect& area) {
    if (x >= displayWidth || y >= displayHeight) return false;
    int left = std::max<int>(x, 0), top = std::max<int>(y, 0);
    int width = std::min<int>(w, displayWidth - left);
    int height = std::min<int>(h, displayHeight - top);
    area.x = Sint16(left);
    area.y = Sint16(top);
    area.w = Uint16(width);
    area.h = Uint16(height);
    return true;
}

void sge_UpdateRect(SDL_Surface* screen, Sint16 x, Sint16 y, Uint16 w, Uint16 h) {
    if (!screen || screen != SDL_GetVideoSurface()) return;
    SDL_Rect area;
    if (!cutUpdateArea(screen->w, screen->h, x, y, w, h, area)) return;
    SDL_UpdateRect(screen, area.x, area.y, area.w, area.h);
}
