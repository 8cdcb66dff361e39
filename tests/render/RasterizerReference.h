// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A slow, obvious model of the rasterizer: one pixel at a time through plain get/put helpers,
// all arithmetic in 64 bits and wrapped explicitly. The fast code must match it pixel for pixel.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/ShadingTable.h"

namespace ref {

enum class Span {
    Textured,
    Faded,
    FadedSourceKey,
    FadedKeyList,
    Table,
    TableSourceKey,
    TableKeyList,
};

struct Point {
    int x, y;    // destination
    int sx, sy;  // source
    int64_t light;
};

struct Shade {
    const ShadingTable* table = nullptr;
    std::vector<Uint32> keys;
};

Uint32 getPixel(const SDL_Surface* s, int x, int y);
void putPixel(SDL_Surface* s, int x, int y, Uint32 v);

void span(SDL_Surface* dest, SDL_Surface* source, Span kind, const Shade& shade, Point a, Point b);
void trigon(SDL_Surface* dest, SDL_Surface* source, Span kind, const Shade& shade, Point c1,
            Point c2, Point c3);
void strip(SDL_Surface* dest, SDL_Surface* source, Span kind, const Shade& shade, Point c1,
           Point c2, Point c3, Point c4);

}  // namespace ref

// ---- Small test surfaces shared by the rasterizer tests.

namespace ref {

// Shifted32 has byte-sized channels that do not sit on byte boundaries.
enum class Format { Indexed8, Rgb565, Rgb24, Xrgb32, Bgra32, Shifted32 };

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

const char* formatName(Format f);
// 8-bit surfaces get a fixed palette of distinct colours.
Surface makeSurface(Format f, int w, int h);
// The eight pixel values a texture of this format is made of (palette indices 0..7 at 8 bits).
std::vector<Uint32> texelValues(const SDL_Surface* s);
// Fills with texel values chosen by a fixed pseudo-random sequence.
void fillTexture(SDL_Surface* s, unsigned seed);
void fillWith(SDL_Surface* s, Uint32 v);
// Empty when equal, else where and how the two first differ and how many pixels differ.
std::string firstDifference(const SDL_Surface* want, const SDL_Surface* got);

}  // namespace ref
