// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/RasterizerReference.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace ref {
namespace {

// Draws textured spans, triangles and four-cornered strips one pixel at a time, and supplies the
// surfaces, textures and comparison used to check against them. A triangle or strip sorts its
// corners by row and follows two edges downwards; each row becomes a span, which walks source
// position and light across it. The span turns each texel into a pixel by the equal-depth rules or
// by colour conversion. Walks are worked out from their start for each pixel, so nothing carries
// over from pixel to pixel.
int64_t wrap32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
int64_t wrap16(int64_t v) { return int64_t(uint64_t(v) & 0xFFFF); }

bool usesTable(Span k) {
    return k == Span::Table || k == Span::TableSourceKey || k == Span::TableKeyList;
}

// A value that starts at `start` and moves by `step` per pixel or row, wrapped like the
// register it is held in (16 bits for table lights, 32 otherwise).
struct Walk {
    int64_t start, step;
    bool sixteenBits;
    // Wrapping once after the multiplication gives the same result as wrapping after each
    // addition. A falling 16-bit value relies on this: a step of -100 is held as 65436, and 1000 +
    // 65436 wraps to 900.
    int64_t at(int64_t k) const {
        return sixteenBits ? wrap16(start + k * step) : wrap32(start + k * step);
    }
};

// Positions are 16.16 fixed point. The distance is divided by n, not n - 1, so k = n - 1 is still
// one step short of `to`: from 0 to 8 with n = 4 the positions are 0, 2, 4, 6. n must not be zero.
Walk coordinateWalk(int from, int to, int n) {
    return {wrap32(int64_t(from) * 65536), wrap32(int64_t(to - from) * 65536 / n), false};
}

// Division truncates towards zero: light 0 to 65536 over 3 pixels steps by 21845. `from` is left
// unwrapped here because `at` wraps the sum.
Walk lightWalk(Span kind, int64_t from, int64_t to, int n) {
    if (usesTable(kind)) return {from, wrap16((to - from) / n), true};
    return {from, wrap32((to - from) / n), false};
}

// C++ division truncates towards zero, so negative values need the bias to round down: -1 gives
// -1, not 0.
int64_t floorDiv65536(int64_t p) { return p >= 0 ? p / 65536 : -((-p + 65535) / 65536); }

// Light 65536 is a factor of one. At 98304 a channel of 200 gives 300 and is held at 255, while
// 127 gives 190.5 and becomes 190. Bits outside the three colour masks are dropped.
Uint32 scale32(const SDL_PixelFormat* f, Uint32 v, int64_t light) {
    auto channel = [&](Uint32 mask, int shift) {
        int64_t c = floorDiv65536(int64_t((v & mask) >> shift) * light);
        return Uint32(std::clamp<int64_t>(c, 0, 255)) << shift;
    };
    return channel(f->Rmask, f->Rshift) | channel(f->Gmask, f->Gshift) |
           channel(f->Bmask, f->Bshift);
}

bool inKeyList(const Shade& shade, Uint32 v) {
    return std::find(shade.keys.begin(), shade.keys.end(), v) != shade.keys.end();
}

bool inKeyListLowByte(const Shade& shade, Uint32 index) {
    for (Uint32 k : shade.keys)
        if ((k & 0xFF) == index) return true;
    return false;
}

// One pixel by the rules for surfaces of equal depth; false = leave the destination alone.
bool sameDepthPixel(Span kind, const Shade& shade, const SDL_Surface* dest,
                    const SDL_Surface* source, Uint32 v, int64_t light, Uint32& out) {
    // The key is read straight from the format, so it counts whether or not the surface has its
    // colour-key flag set.
    const Uint32 key = source->format->colorkey;
    const int bytes = dest->format->BytesPerPixel;
    const int row = int((light >> 8) & 0xFF);
    out = v;
    // At 16 and 24 bits every kind is a plain copy: light, table, source key and key list have no
    // effect.
    if (bytes == 2 || bytes == 3) return true;
    if (bytes == 1) {
        switch (kind) {
            case Span::Textured: return v != key;
            // At 8 bits the faded kinds copy the index and ignore both light and keys.
            case Span::Faded:
            case Span::FadedSourceKey:
            case Span::FadedKeyList: return true;
            case Span::Table: break;
            case Span::TableSourceKey:
                if (v == key) return false;
                break;
            case Span::TableKeyList:
                if (inKeyListLowByte(shade, v)) return false;
                break;
        }
        // Bits 8 to 15 of the light choose the row, so light 16384 reads row 64. The table must be
        // set for the three table kinds at 8 bits; nothing else reads it.
        out = shade.table->rows[row][v];
        return true;
    }
    switch (kind) {
        case Span::Textured: return v != key;
        case Span::Faded: break;
        case Span::FadedSourceKey:
            if (v == key) return false;
            break;
        case Span::FadedKeyList:
            if (inKeyList(shade, v)) return false;
            break;
        // At 32 bits the table kinds scale by the light like Faded and ignore their keys.
        case Span::Table:
        case Span::TableSourceKey:
        case Span::TableKeyList: break;
    }
    out = scale32(dest->format, v, light);
    return true;
}

Uint32 convertedPixel(const SDL_Surface* dest, const SDL_Surface* source, Uint32 v) {
    Uint8 r, g, b;
    SDL_GetRGB(v, source->format, &r, &g, &b);
    const SDL_PixelFormat* f = dest->format;
    if (f->BytesPerPixel == 1) return SDL_MapRGB(f, r, g, b);
    // Unlike SDL_MapRGB, this packing leaves the alpha bits zero in formats that have them.
    return Uint32(r >> f->Rloss) << f->Rshift | Uint32(g >> f->Gloss) << f->Gshift |
           Uint32(b >> f->Bloss) << f->Bshift;
}

// The shift rounds down, so a position of -0.5 becomes -1 and counts as outside the source;
// truncation would read texel 0.
int fixedInt(int64_t v) { return int(v >> 16); }

}  // namespace

Uint32 getPixel(const SDL_Surface* s, int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch +
                     x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
        case 1: return p[0];
        case 2: return Uint32(p[0]) | Uint32(p[1]) << 8;
        case 3: return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16;
        default: return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
    }
}

void putPixel(SDL_Surface* s, int x, int y, Uint32 v) {
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    for (int i = 0; i < s->format->BytesPerPixel; ++i) p[i] = Uint8(v >> (8 * i));
}

void span(SDL_Surface* dest, SDL_Surface* source, Span kind, const Shade& shade, Point a,
          Point b) {
    if (b.x < a.x) std::swap(a, b);
    const int y = a.y;
    const int n = b.x - a.x + 1;
    const Walk sx = coordinateWalk(a.sx, b.sx, n);
    const Walk sy = coordinateWalk(a.sy, b.sy, n);
    const Walk light = lightWalk(kind, a.light, b.light, n);

    const SDL_Rect& c = dest->clip_rect;
    // Clipping narrows the range of x while k still counts from a.x, so a clipped span shows the
    // texels it would show unclipped.
    const int first = std::max<int>(a.x, c.x);
    const int last = std::min<int>(b.x, c.x + c.w - 1);
    if (y < c.y || y > c.y + c.h - 1 || first > last) return;

    // A span that would read outside the source is left out as a whole.
    for (int x = first; x <= last; ++x) {
        // Only pixels inside the clip are tested, and this pass ends before anything is written,
        // so a rejected span leaves no partial row.
        const int k = x - a.x;
        const int tx = fixedInt(sx.at(k)), ty = fixedInt(sy.at(k));
        if (tx < 0 || ty < 0 || tx >= source->w || ty >= source->h) return;
    }
    const bool sameDepth = dest->format->BytesPerPixel == source->format->BytesPerPixel;
    for (int x = first; x <= last; ++x) {
        const int k = x - a.x;
        const Uint32 v = getPixel(source, fixedInt(sx.at(k)), fixedInt(sy.at(k)));
        Uint32 out;
        if (!sameDepth)
            putPixel(dest, x, y, convertedPixel(dest, source, v));
        else if (sameDepthPixel(kind, shade, dest, source, v, light.at(k), out))
            putPixel(dest, x, y, out);
    }
}

namespace {

// The point of an edge from corner p to corner q after `k` row steps.
Point along(Span kind, const Point& p, const Point& q, int k, int y) {
    // h divides the steps, so the two corners must lie on different rows. Steps truncate: from x 0
    // to 10 over 3 rows the step is 218453, and k = 3 gives 655359, which is x 9.
    const int h = q.y - p.y;
    const Walk x = coordinateWalk(p.x, q.x, h);
    const Walk sx = coordinateWalk(p.sx, q.sx, h);
    const Walk sy = coordinateWalk(p.sy, q.sy, h);
    const Walk light = lightWalk(kind, p.light, q.light, h);
    return {fixedInt(x.at(k)), y, fixedInt(sx.at(k)), fixedInt(sy.at(k)), light.at(k)};
}

Point onRow(Point p, int y) {
    p.y = y;
    return p;
}

void sortByRow(std::vector<Point*>& corners, const std::vector<std::pair<int, int>>& swaps) {
    // The points are swapped, not the pointers, so the caller's corner variables end up in row
    // order. The strict comparison leaves corners on one row in the order given.
    for (auto [i, j] : swaps)
        if (corners[i]->y > corners[j]->y) std::swap(*corners[i], *corners[j]);
}

// Rows from `top` to `next`, spans from the edge top-next to the edge farFrom-farTo, both
// starting at their first corner; a flat top is one span. Returns the row steps far took.
int upperPart(SDL_Surface* dest, SDL_Surface* source, Span kind, const Shade& shade,
              const Point& top, const Point& next, const Point& farFrom, const Point& farTo) {
    if (top.y == next.y) {
        span(dest, source, kind, shade, top, onRow(next, top.y));
        return 0;
    }
    for (int y = top.y; y <= next.y; ++y) {
        const int k = y - top.y;
        span(dest, source, kind, shade, along(kind, top, next, k, y),
             along(kind, farFrom, farTo, k, y));
    }
    // The loop includes the row of `next`, so rows 1 to 4 return 4, the k with which the far edge
    // goes on in row 5. After a flat top the far edge is still at its first corner on the row
    // below.
    return next.y - top.y + 1;
}

// Rows below `from` to `to`, spans from the edge `far` (after `farDone` row steps on the first
// row) to the edge from-to, which is at `from` on the first row; a flat bottom is one span.
void lowerPart(SDL_Surface* dest, SDL_Surface* source, Span kind, const Shade& shade,
               const Point& farFrom, const Point& farTo, int farDone, const Point& from,
               const Point& to) {
    if (to.y == from.y) {
        span(dest, source, kind, shade, from, onRow(to, from.y));
        return;
    }
    for (int y = from.y + 1; y <= to.y; ++y) {
        const int k = y - from.y - 1;
        span(dest, source, kind, shade, along(kind, farFrom, farTo, farDone + k, y),
             along(kind, from, to, k, y));
    }
}

}  // namespace

void trigon(SDL_Surface* dest, SDL_Surface* source, Span kind, const Shade& shade, Point c1,
            Point c2, Point c3) {
    // The test uses the order as passed, before sorting. Past it the sorted first and last corners
    // differ in row, so the long edge has a height to divide by.
    if (c1.y == c3.y) return;
    std::vector<Point*> c{&c1, &c2, &c3};
    sortByRow(c, {{0, 1}, {1, 2}, {0, 1}});
    const int longDone = upperPart(dest, source, kind, shade, c1, c2, c1, c3);
    lowerPart(dest, source, kind, shade, c1, c3, longDone, c2, c3);
}

void strip(SDL_Surface* dest, SDL_Surface* source, Span kind, const Shade& shade, Point c1,
           Point c2, Point c3, Point c4) {
    // Tested in the order as passed. Together the three comparisons rule out three corners on one
    // row, so after sorting both edge 1-3 and edge 2-4 have a height to divide by.
    if (c1.y == c3.y || c1.y == c4.y || c2.y == c4.y) return;
    std::vector<Point*> c{&c1, &c2, &c3, &c4};
    sortByRow(c, {{0, 1}, {1, 2}, {0, 1}, {2, 3}, {1, 2}, {0, 1}});
    // Edges: A 1-3, B 2-4.
    const int aDone = upperPart(dest, source, kind, shade, c1, c2, c1, c3);
    for (int y = c2.y + 1; y <= c3.y; ++y) {
        const int k = y - c2.y - 1;
        span(dest, source, kind, shade, along(kind, c1, c3, aDone + k, y),
             along(kind, c2, c4, k, y));
    }
    // B has taken c3.y - c2.y steps in the middle rows and continues from there, while the edge
    // 3-4 starts at its first corner.
    lowerPart(dest, source, kind, shade, c2, c4, std::max(c3.y - c2.y, 0), c3, c4);
}

}  // namespace ref

namespace ref {

const char* formatName(Format f) {
    switch (f) {
        case Format::Indexed8: return "8-bit";
        case Format::Rgb565: return "16-bit";
        case Format::Rgb24: return "24-bit";
        case Format::Xrgb32: return "32-bit";
        case Format::Bgra32: return "32-bit BGRA";
        case Format::Shifted32: return "32-bit shifted channels";
    }
    return "?";
}

Surface makeSurface(Format f, int w, int h) {
    SDL_Surface* s = nullptr;
    switch (f) {
        case Format::Indexed8: s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0); break;
        case Format::Rgb565:
            s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
            break;
        case Format::Rgb24:
            s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0xFF00, 0xFF, 0);
            break;
        case Format::Xrgb32:
            s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
            break;
        case Format::Bgra32:
            s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF00, 0xFF0000, 0xFF000000, 0xFF);
            break;
        case Format::Shifted32:
            s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x0FF00000, 0x000FF000, 0x00000FF0,
                                     0);
            break;
    }
    if (s && f == Format::Indexed8) {
        // Conversion to and from 8 bits depends on these entries. Green alone, 255 - i, already
        // differs for every index.
        SDL_Color colors[256];
        for (int i = 0; i < 256; ++i)
            colors[i] = {Uint8(i * 37), Uint8(255 - i), Uint8(i * 11 + 5), 0};
        SDL_SetColors(s, colors, 0, 256);
    }
    return Surface(s);
}

std::vector<Uint32> texelValues(const SDL_Surface* s) {
    if (s->format->BytesPerPixel == 1) return {0, 1, 2, 3, 4, 5, 6, 7};
    // At 5-6-5 bits black and {1, 2, 3} both map to 0, so there the eight values are not all
    // different.
    static const Uint8 rgb[8][3] = {{0, 0, 0},     {255, 255, 255}, {200, 127, 3}, {12, 99, 250},
                                    {128, 64, 32}, {1, 2, 3},       {90, 200, 140}, {255, 0, 128}};
    std::vector<Uint32> v;
    for (const auto& c : rgb) v.push_back(SDL_MapRGB(s->format, c[0], c[1], c[2]));
    return v;
}

void fillTexture(SDL_Surface* s, unsigned seed) {
    const std::vector<Uint32> values = texelValues(s);
    unsigned state = seed * 2654435761u + 1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Unsigned arithmetic wraps by definition, so a seed repeats its sequence exactly.
            // Bits from 16 up are used because the low bits of such a generator repeat quickly.
            state = state * 1103515245u + 12345u;
            putPixel(s, x, y, values[(state >> 16) % values.size()]);
        }
}

void fillWith(SDL_Surface* s, Uint32 v) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) putPixel(s, x, y, v);
}

std::string firstDifference(const SDL_Surface* want, const SDL_Surface* got) {
    std::string first;
    int count = 0;
    for (int y = 0; y < want->h; ++y)
        for (int x = 0; x < want->w; ++x) {
            const Uint32 a = getPixel(want, x, y), b = getPixel(got, x, y);
            if (a == b) continue;
            if (count++ == 0) {
                char text[120];
                snprintf(text, sizeof text, "pixel (%d, %d): expected 0x%X, got 0x%X", x, y, a, b);
                first = text;
            }
        }
    if (count > 1) first += " (" + std::to_string(count) + " pixels differ)";
    return first;
}

}  // namespace ref
