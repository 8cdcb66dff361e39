// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Rasterizer.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "render/RasterizerAvx2.h"
#include "render/RasterizerFixed.h"
#include "render/RasterizerPixels.h"

namespace rasterizer {

namespace {
bool wideBlocksOn = wideBlocksAvailable();
}

bool wideBlocksAvailable() {
#if RASTERIZER_AVX2
    // Also called during static initialisation, maybe before the run-time library has read
    // the processor's features.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool setWideBlocks(bool on) {
    const bool was = wideBlocksOn;
    wideBlocksOn = on && wideBlocksAvailable();
    return was;
}

bool wideBlocks() { return wideBlocksOn; }

}  // namespace rasterizer

namespace {

using namespace rasterizer;

// ---- Spans

#if RASTERIZER_AVX2
// A rule that draws eight pixels at a time.
template <class Rule>
struct Wide : Rule {};

template <class Rule>
[[gnu::target("avx2")]] inline void runSpan(const Wide<Rule>& rule,
                                            const Span<typename Rule::Light>& span,
                                            const Uint8* src, ptrdiff_t pitch, int rowStride) {
    runWideSpan(static_cast<const Rule&>(rule), span, src, pitch, rowStride);
}
#endif

// Calls f with the rule, or with its eight-pixel form where there is one and the processor
// can run it.
template <class Rule, class F>
void withWidest(const Rule& rule, F&& f) {
#if RASTERIZER_AVX2
    if constexpr (Rule::fourAtOnce) {
        if (wideBlocks()) {
            f(Wide<Rule>{rule});
            return;
        }
    }
#endif
    f(rule);
}

struct Target {
    Uint8* dst;
    int dstPitch;
    const Uint8* src;
    int srcPitch;
    // The source pitch in pixels when it is a whole number of pixels below 32768, else 0.
    int srcRowStride;
    int srcW, srcH;
    int left, right, top, bottom;  // clip rectangle, inclusive
    // Every texture position of a shape lies between its corners' positions, so when all the
    // corners are inside the source no span needs checking.
    bool cornersInSource;

    bool inSource(int x, int y) const { return x >= 0 && x < srcW && y >= 0 && y < srcH; }
    bool inSource(Fixed sx, Fixed sy) const { return inSource(fixedToInt(sx), fixedToInt(sy)); }
};

struct Corner {
    int x, y, sx, sy;
    int32_t light;
};

// One edge of a shape, walked one destination row at a time; a single corner is an edge that
// stays where it is.
template <class Light>
struct Edge {
    using Value = typename Light::Value;
    Fixed x, sx, sy;
    Value l;
    Fixed dx = 0, dsx = 0, dsy = 0;
    Value dl = 0;

    explicit Edge(const Corner& a)
        : x(toFixed(a.x)), sx(toFixed(a.sx)), sy(toFixed(a.sy)), l(Light::of(a.light)) {}
    Edge(const Corner& a, const Corner& b) : Edge(a) {
        const Divisor h(b.y - a.y);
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
    void advance(int rows) {
        const Fixed k = Fixed(rows);
        x += dx * k;
        sx += dsx * k;
        sy += dsy * k;
        l = Light::skip(l, dl, rows);
    }
};

// The span on row y from the first end to the second, each end given by where an edge is;
// none (count 0) when it lies outside the clip rectangle or would read outside the source.
template <class Rule, class E>
[[gnu::always_inline]] inline Span<typename Rule::Light> spanAt(const Target& t, const E& first,
                                                               const E& second, int y) {
    using Light = typename Rule::Light;
    int x1 = fixedToInt(first.x), x2 = fixedToInt(second.x);
    int sx1 = fixedToInt(first.sx), sy1 = fixedToInt(first.sy);
    int sx2 = fixedToInt(second.sx), sy2 = fixedToInt(second.sy);
    typename Light::Value l1 = first.l, l2 = second.l;
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(sx1, sx2);
        std::swap(sy1, sy2);
        std::swap(l1, l2);
    }
    Span<Light> s;
    if (x2 < t.left || x1 > t.right) return s;
    const Divisor n(x2 - x1 + 1);
    s.dsx = fixedStep(sx2 - sx1, n);
    s.dsy = fixedStep(sy2 - sy1, n);
    s.dl = Light::step(l1, l2, n);
    s.sx = toFixed(sx1);
    s.sy = toFixed(sy1);
    s.l = l1;
    if (x1 < t.left) {
        const Fixed k = Fixed(t.left - x1);
        s.sx += s.dsx * k;
        s.sy += s.dsy * k;
        s.l = Light::skip(s.l, s.dl, t.left - x1);
        x1 = t.left;
    }
    if (x2 > t.right) x2 = t.right;
    const int count = x2 - x1 + 1;
    // The texture position moves linearly, so its two ends bound every pixel read.
    if (!t.cornersInSource &&
        (!t.inSource(s.sx, s.sy) || !t.inSource(s.sx + s.dsx * Fixed(count - 1),
                                                 s.sy + s.dsy * Fixed(count - 1))))
        return s;
    s.d = t.dst + ptrdiff_t(y) * t.dstPitch + ptrdiff_t(x1) * Rule::dstBytes;
    s.count = count;
    return s;
}

// Rows y .. last, each the span from the first edge to the second, the edges moving one row
// after each; only the rows inside the clip rectangle are drawn. Both edges end where walking
// every row leaves them.
template <class Rule, class E>
void spanRows(const Rule& rule, const Target& t, E& first, E& second, int y, int last) {
    using S = Span<typename Rule::Light>;
    const int from = std::max(y, t.top), to = std::min(last, t.bottom);
    // Local copies: destination stores cannot alias them, so they stay in registers.
    const Rule r = rule;
    E a = first, b = second;
    a.advance(from - y);
    b.advance(from - y);
    S next = from <= to ? spanAt<Rule>(t, a, b, from) : S{};
    for (int row = from; row <= to; ++row) {
        const S span = next;
        a.advance();
        b.advance();
        // The next row's span is worked out before this one is drawn, so that the two overlap.
        if (row < to) next = spanAt<Rule>(t, a, b, row + 1);
        if (span.count > 0) runSpan(r, span, t.src, t.srcPitch, t.srcRowStride);
    }
    first.advance(last + 1 - y);
    second.advance(last + 1 - y);
}

#if RASTERIZER_AVX2
// Eight pixels at a time the span loops are drawn inside the row walk, every call inlined,
// which measured faster than calling them. The explicit arguments name the walk above.
template <class Rule, class E>
[[gnu::target("avx2"), gnu::flatten]] void spanRows(const Wide<Rule>& rule, const Target& t,
                                                    E& first, E& second, int y, int last) {
    spanRows<Wide<Rule>, E>(rule, t, first, second, y, last);
}
#endif

template <class Rule>
void spanBetween(const Rule& rule, const Target& t, const Corner& a, const Corner& b, int y) {
    using E = Edge<typename Rule::Light>;
    E first(a), second(b);
    spanRows(rule, t, first, second, y, y);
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
    spanRows(rule, t, near, far, top.y, next.y);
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
    spanRows(rule, t, far, near, from.y + 1, to.y);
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
    spanRows(rule, t, a, b, c2.y + 1, c3.y);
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

template <class Layout, class F>
void withScaleRule(Behaviour behaviour, const Layout& layout, Uint32 key, const Uint32* keys,
                   int keyCount, F&& f) {
    switch (behaviour) {
        case Behaviour::Textured: break;
        case Behaviour::Faded: withWidest(ScaleRule32<Layout>{layout}, f); break;
        case Behaviour::FadedSourceKey: withWidest(KeyedScaleRule32<Layout>{layout, key}, f); break;
        case Behaviour::FadedKeyList: {
            const KeyList list(keys, keyCount);
            withWidest(KeyListScaleRule32<Layout>{layout, &list}, f);
            break;
        }
        case Behaviour::Table:
        case Behaviour::TableSourceKey:
        case Behaviour::TableKeyList: withWidest(ScaleRule32<Layout, TableLight>{layout}, f); break;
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
        case 4:
            if (behaviour == Behaviour::Textured) {
                withWidest(KeyedCopyRule<4>{key}, f);
            } else if (ByteLayout::matches(df)) {
                withScaleRule(behaviour, ByteLayout(df), key, shading.keys, keyCount, f);
            } else {
                withScaleRule(behaviour, AnyLayout(df), key, shading.keys, keyCount, f);
            }
            return;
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
bool lockedDraw(SDL_Surface* dest, SDL_Surface* source, std::initializer_list<Corner> corners,
                Draw&& draw) {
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
    const int bytes = source->format->BytesPerPixel;
    t.srcRowStride = t.srcPitch % bytes == 0 && t.srcPitch / bytes < 32768 ? t.srcPitch / bytes : 0;
    t.srcW = source->w;
    t.srcH = source->h;
    t.left = std::max<int>(clip.x, 0);
    t.top = std::max<int>(clip.y, 0);
    t.right = std::min<int>(clip.x + clip.w - 1, dest->w - 1);
    t.bottom = std::min<int>(clip.y + clip.h - 1, dest->h - 1);
    t.cornersInSource = std::all_of(corners.begin(), corners.end(),
                                    [&](const Corner& c) { return t.inSource(c.sx, c.sy); });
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
    const bool drawn = lockedDraw(dest, source, {c1, c2, c3}, [&](const Target& t) {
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
    const bool drawn = lockedDraw(dest, source, {c1, c2, c3, c4}, [&](const Target& t) {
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
    const bool drawn = lockedDraw(dest, source, {a, b}, [&](const Target& t) {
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
