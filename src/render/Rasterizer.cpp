#include "render/Rasterizer.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "render/RasterizerFixed.h"
#include "render/RasterizerPixels.h"

namespace {

using namespace rasterizer;

// ---- Spans

struct Target {
    Uint8* dst;
    int dstPitch;
    const Uint8* src;
    int srcPitch;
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
    const Divisor n(x2 - x1 + 1);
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
    if (!t.cornersInSource &&
        (!t.inSource(sx, sy) ||
         !t.inSource(sx + dsx * Fixed(count - 1), sy + dsy * Fixed(count - 1))))
        return;

    runSpan(rule, t.dst + ptrdiff_t(y) * t.dstPitch + ptrdiff_t(x1) * Rule::dstBytes, t.src,
            t.srcPitch, count, sx, sy, dsx, dsy, l, dl);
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
};

template <class Rule>
inline void spanBetween(const Rule& rule, const Target& t, const Corner& a, const Corner& b,
                        int y) {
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

template <class Layout, class F>
void withScaleRule(Behaviour behaviour, const Layout& layout, Uint32 key, const Uint32* keys,
                   int keyCount, F&& f) {
    switch (behaviour) {
        case Behaviour::Textured: break;
        case Behaviour::Faded: f(ScaleRule32<Layout>{layout}); break;
        case Behaviour::FadedSourceKey: f(KeyedScaleRule32<Layout>{layout, key}); break;
        case Behaviour::FadedKeyList: f(KeyListScaleRule32<Layout>{layout, keys, keyCount}); break;
        case Behaviour::Table:
        case Behaviour::TableSourceKey:
        case Behaviour::TableKeyList: f(TableScaleRule32<Layout>{layout}); break;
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
                f(KeyedCopyRule<4>{key});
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
