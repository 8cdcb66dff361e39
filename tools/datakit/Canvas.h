// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small true-colour drawing surface for the data kit's artwork: every picture is painted
// here with antialiased shapes, gradients and noise, then reduced to a palette (Quantize.h).
#include <cstdint>
#include <functional>
#include <vector>

namespace datakit {

// Colour channels 0..255, alpha 0..1 (straight, not premultiplied).
struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

constexpr Rgba rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
Rgba mix(Rgba x, Rgba y, float t);       // t = 0 gives x, 1 gives y (alpha mixed too)
Rgba scaled(Rgba c, float factor);       // brightness factor, clamped to 0..255
Rgba withAlpha(Rgba c, float a);

struct Point {
    float x = 0;
    float y = 0;
};

using Inside = std::function<bool(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba& at(int x, int y) { return pixels_[size_t(y) * width_ + x]; }
    const Rgba& at(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Composites `c` over the pixel with the given coverage (0..1).
    void blend(int x, int y, Rgba c, float coverage = 1);
    void set(int x, int y, Rgba c) {
        if (contains(x, y)) at(x, y) = c;
    }

    // The general shape filler: every pixel of the box [x0, x1) x [y0, y1) is covered by
    // the fraction of its 4 x 4 sample points for which `inside` holds, with `paint` there.
    void fill(float x0, float y0, float x1, float y1, const Inside& inside, const Paint& paint);

    void fillRect(int x, int y, int w, int h, Rgba c);                    // hard edges
    void paintRect(int x, int y, int w, int h, const Paint& paint);      // per pixel, hard edges
    void fillPolygon(const std::vector<Point>& points, Rgba c);
    void paintPolygon(const std::vector<Point>& points, const Paint& paint);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void paintEllipse(float cx, float cy, float rx, float ry, const Paint& paint);
    void fillRoundRect(float x, float y, float w, float h, float radius, Rgba c);
    void paintRoundRect(float x, float y, float w, float h, float radius, const Paint& paint);
    void line(Point a, Point b, float width, Rgba c);
    void ring(float cx, float cy, float radius, float width, Rgba c);

    // Composites `other` with its top-left corner at (x, y).
    void draw(const Canvas& other, int x, int y);
    // A one-pixel outline on the transparent pixels next to opaque ones (8 neighbours).
    void outline(Rgba c);
    // A soft shadow of the opaque shape, offset by (dx, dy), under what is there.
    void dropShadow(int dx, int dy, Rgba c);
    // Every pixel's colour (not alpha) through `f`.
    void recolour(const std::function<Rgba(Rgba, int x, int y)>& f);
    Canvas mirroredX() const;
    // Bilinear resampling to another size (colours weighted by their alpha).
    Canvas resized(int width, int height) const;
    Canvas mirroredY() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};

// Deterministic noise: a hash of integer coordinates and a seed, smooth value noise, and a
// sum of octaves. All values 0..1.
float hashNoise(int x, int y, uint32_t seed);
float valueNoise(float x, float y, uint32_t seed);
float fractalNoise(float x, float y, uint32_t seed, int octaves = 4);
// Value noise that repeats every `period` units in x and y (for tiles).
float tiledNoise(float x, float y, int period, uint32_t seed, int octaves = 3);

}  // namespace datakit
