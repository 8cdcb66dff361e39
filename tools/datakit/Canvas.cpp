// SPDX-License-Identifier: GPL-3.0-or-later
#include "datakit/Canvas.h"

#include <algorithm>
#include <cmath>

namespace datakit {

namespace {

// Only scaled() uses this; mix() and blend() leave their results unclamped.
float clampChannel(float v) { return std::min(255.0f, std::max(0.0f, v)); }

// Even-odd test: a ray runs from the point towards larger x, and each edge it crosses flips the
// answer, so a region enclosed twice counts as outside. The pair (i, j) starts with the closing
// edge from the last point to the first, so callers don't repeat the first point.
bool insidePolygon(const std::vector<Point>& p, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // The first comparison must stay first: it lets through only edges whose ends lie on
        // different sides of y, so the division never meets a horizontal edge with equal y values.
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    }
    return in;
}

// Starts from an inverted box, so the first point sets all four limits.
void bounds(const std::vector<Point>& p, float& x0, float& y0, float& x1, float& y1) {
    x0 = y0 = 1e9f;
    x1 = y1 = -1e9f;
    for (const Point& q : p) {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
}

}  // namespace

// t is not clamped here; values outside 0..1 extrapolate past the two colours.
Rgba mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba scaled(Rgba c, float f) { return {clampChannel(c.r * f), clampChannel(c.g * f), clampChannel(c.b * f), c.a}; }

Rgba withAlpha(Rgba c, float a) {
    c.a = a;
    return c;
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

// Source-over for straight alpha. Dividing by the resulting alpha keeps the colour at full
// strength: opaque red at coverage 0.5 on a transparent pixel stores pure red with alpha 0.5, not
// dark red. Pixels off the canvas are ignored, which lets draw() place a picture partly outside.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (!contains(x, y)) return;
    const float a = c.a * coverage;
    if (a <= 0) return;
    Rgba& d = at(x, y);
    const float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    const float keep = d.a * (1 - a);
    d.r = (c.r * a + d.r * keep) / outA;
    d.g = (c.g * a + d.g * keep) / outA;
    d.b = (c.b * a + d.b * keep) / outA;
    d.a = outA;
}

// The box must enclose the shape, since nothing beyond it is sampled. It is widened to whole
// pixels and clipped to the canvas first, so shapes may overhang the edges.
void Canvas::fill(float x0, float y0, float x1, float y1, const Inside& inside, const Paint& paint) {
    const int px0 = std::max(0, int(std::floor(x0)));
    const int py0 = std::max(0, int(std::floor(y0)));
    const int px1 = std::min(width_, int(std::ceil(x1)));
    const int py1 = std::min(height_, int(std::ceil(y1)));
    for (int y = py0; y < py1; ++y) {
        for (int x = px0; x < px1; ++x) {
            // The samples sit at 0.125, 0.375, 0.625 and 0.875 in each direction; 8 hits of 16
            // give coverage 0.5. The paint is asked once, at the pixel centre, even when that
            // centre lies outside the shape, so a paint must cope with points just beyond the rim.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
            if (hits) blend(x, y, paint(x + 0.5f, y + 0.5f), hits / 16.0f);
        }
    }
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba c) {
    paintRect(x, y, w, h, [c](float, float) { return c; });
}

void Canvas::paintRect(int x, int y, int w, int h, const Paint& paint) {
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) blend(xx, yy, paint(xx + 0.5f, yy + 0.5f));
}

void Canvas::fillPolygon(const std::vector<Point>& points, Rgba c) {
    paintPolygon(points, [c](float, float) { return c; });
}

void Canvas::paintPolygon(const std::vector<Point>& points, const Paint& paint) {
    if (points.size() < 3) return;
    float x0, y0, x1, y1;
    bounds(points, x0, y0, x1, y1);
    fill(x0, y0, x1, y1, [&points](float x, float y) { return insidePolygon(points, x, y); }, paint);
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    paintEllipse(cx, cy, rx, ry, [c](float, float) { return c; });
}

void Canvas::paintEllipse(float cx, float cy, float rx, float ry, const Paint& paint) {
    // Also keeps the divisions by rx and ry below from meeting zero.
    if (rx <= 0 || ry <= 0) return;
    fill(cx - rx, cy - ry, cx + rx, cy + ry,
         [=](float x, float y) {
             const float dx = (x - cx) / rx, dy = (y - cy) / ry;
             return dx * dx + dy * dy <= 1;
         },
         paint);
}

void Canvas::fillRoundRect(float x, float y, float w, float h, float r, Rgba c) {
    paintRoundRect(x, y, w, h, r, [c](float, float) { return c; });
}

void Canvas::paintRoundRect(float x, float y, float w, float h, float r, const Paint& paint) {
    fill(x, y, x + w, y + h,
         [=](float px, float py) {
             // qx and qy measure how far the point reaches into a corner zone and are 0 along the
             // straight sides. With x = y = 0, size 10 and r = 3, point (1, 1) gives 2 and 2, and
             // 8 <= 9 is inside; (0.5, 0.5) gives 12.5 and is cut off.
             const float qx = std::max({x + r - px, px - (x + w - r), 0.0f});
             const float qy = std::max({y + r - py, py - (y + h - r), 0.0f});
             return px >= x && px <= x + w && py >= y && py <= y + h && qx * qx + qy * qy <= r * r;
         },
         paint);
}

// Covers every point within half the width of the segment, which gives round ends reaching half a
// width past a and b.
void Canvas::line(Point a, Point b, float width, Rgba c) {
    const float half = width / 2;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    fill(std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
         std::max(a.y, b.y) + half,
         [=](float x, float y) {
             // t is the position of the nearest point along the segment, clamped to its ends. When
             // a equals b, t stays 0 and the line becomes a dot.
             float t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
             t = std::min(1.0f, std::max(0.0f, t));
             const float ex = a.x + t * dx - x, ey = a.y + t * dy - y;
             return ex * ex + ey * ey <= half * half;
         },
         [c](float, float) { return c; });
}

// The radius runs to the middle of the stroke: radius 10 with width 4 covers distances 8 to 12.
void Canvas::ring(float cx, float cy, float radius, float width, Rgba c) {
    const float outer = radius + width / 2, inner = radius - width / 2;
    fill(cx - outer, cy - outer, cx + outer, cy + outer,
         [=](float x, float y) {
             const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
             return d2 <= outer * outer && d2 >= inner * inner;
         },
         [c](float, float) { return c; });
}

void Canvas::draw(const Canvas& other, int x, int y) {
    for (int yy = 0; yy < other.height(); ++yy)
        for (int xx = 0; xx < other.width(); ++xx) blend(x + xx, y + yy, other.at(xx, yy));
}

void Canvas::outline(Rgba c) {
    // The solid pixels are recorded before any are changed; testing the live canvas would let
    // fresh outline pixels count as solid and spread the outline further.
    std::vector<uint8_t> solid(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) solid[i] = pixels_[i].a >= 0.5f;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (solid[size_t(y) * width_ + x]) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx)
                    if (contains(x + dx, y + dy) && solid[size_t(y + dy) * width_ + x + dx]) edge = true;
            if (edge) {
                Rgba under = c;
                Rgba& p = at(x, y);
                // The antialiased rim stays visible on top of the outline.
                under.a = 1;
                // The rim pixel's alpha becomes its share in the mix: alpha 0.3 gives 30% of its
                // own colour and 70% outline, then the pixel turns opaque.
                const float a = p.a;
                p = mix(under, withAlpha(p, 1), a);
                p.a = 1;
            }
        }
    }
}

void Canvas::dropShadow(int dx, int dy, Rgba c) {
    // Shadow sources are read from a copy, because the loop overwrites pixels that later positions
    // still look up.
    const Canvas copy = *this;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const int sx = x - dx, sy = y - dy;
            if (!copy.contains(sx, sy) || copy.at(sx, sy).a < 0.5f) continue;
            Rgba& p = at(x, y);
            const Rgba top = p;
            // The shadow replaces the pixel and the old content is blended back on top, so opaque
            // pixels look unchanged and half-transparent rims show shadow through them.
            p = withAlpha(c, c.a * copy.at(sx, sy).a);
            blend(x, y, top);
        }
    }
}

void Canvas::recolour(const std::function<Rgba(Rgba, int, int)>& f) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Rgba& p = at(x, y);
            // Whatever alpha `f` returns is discarded.
            const float a = p.a;
            p = f(p, x, y);
            p.a = a;
        }
}

Canvas Canvas::mirroredX() const {
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.at(width_ - 1 - x, y) = at(x, y);
    return out;
}

Canvas Canvas::resized(int width, int height) const {
    Canvas out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Maps pixel centre to pixel centre. Going from width 4 to 2, x = 0 gives sx = 0.5, an
            // equal blend of source pixels 0 and 1.
            const float sx = (x + 0.5f) * width_ / width - 0.5f, sy = (y + 0.5f) * height_ / height - 0.5f;
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const float fx = sx - x0, fy = sy - y0;
            float r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 4; ++k) {
                // Bit 0 of k picks the left or right neighbour, bit 1 the upper or lower. Clamping
                // repeats the border pixel when enlarging, where sx can be -0.25 and x0 therefore
                // -1.
                const int px = std::min(width_ - 1, std::max(0, x0 + (k & 1))), py = std::min(height_ - 1, std::max(0, y0 + (k >> 1)));
                const float w = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                const Rgba& p = at(px, py);
                // Weighting by alpha keeps the colour stored in transparent pixels from bleeding
                // into the edges; the sum is divided by alpha again below, and a fully transparent
                // result keeps the default pixel.
                r += p.r * p.a * w, g += p.g * p.a * w, b += p.b * p.a * w, a += p.a * w;
            }
            if (a > 0) out.at(x, y) = {r / a, g / a, b / a, a};
        }
    return out;
}

Canvas Canvas::mirroredY() const {
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.at(x, height_ - 1 - y) = at(x, y);
    return out;
}

// Unsigned arithmetic makes overflow wrap in a defined way, negative coordinates included, so
// equal inputs give equal values. Only 24 bits are kept, which a float holds exactly, so the
// result reaches 1 but never passes it.
float hashNoise(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / float(0xFFFFFF);
}

namespace {

// Flat at both 0 and 1, which hides the lattice lines where neighbouring cells meet.
float smooth(float t) { return t * t * (3 - 2 * t); }

// Blends the hashes of the four lattice corners around the point; a period of 0 means no
// repetition.
float latticeNoise(float x, float y, uint32_t seed, int period) {
    const float fx = std::floor(x), fy = std::floor(y);
    int x0 = int(fx), y0 = int(fy), x1 = x0 + 1, y1 = y0 + 1;
    if (period > 0) {
        // The second modulo handles negatives: with period 4, -1 becomes 3. At x = 3.5 the right
        // corner 4 wraps to 0, so the tile's last cell leads into its first.
        auto wrap = [period](int v) { return ((v % period) + period) % period; };
        x0 = wrap(x0), x1 = wrap(x1), y0 = wrap(y0), y1 = wrap(y1);
    }
    // Uses the unwrapped floor, since the wrapped corner would no longer be the one next to x.
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float a = hashNoise(x0, y0, seed), b = hashNoise(x1, y0, seed);
    const float c = hashNoise(x0, y1, seed), d = hashNoise(x1, y1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

}  // namespace

float valueNoise(float x, float y, uint32_t seed) { return latticeNoise(x, y, seed, 0); }

// Each octave doubles the frequency and halves the weight, with its own seed so the layers differ.
// Four octaves weigh 1, 0.5, 0.25 and 0.125, and dividing by their sum 1.875 returns to 0..1. At
// least one octave is required, or that sum is 0.
float fractalNoise(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amplitude = 1, total = 0, f = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x * f, y * f, seed + uint32_t(i) * 101u) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        f *= 2;
    }
    return sum / total;
}

float tiledNoise(float x, float y, int period, uint32_t seed, int octaves) {
    float sum = 0, amplitude = 1, total = 0;
    int p = period;
    float f = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += latticeNoise(x * f, y * f, seed + uint32_t(i) * 101u, p) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        f *= 2;
        // The period must double with the frequency: with period 8 the second octave spans 16
        // lattice cells over the same distance, so all octaves repeat together.
        p *= 2;
    }
    return sum / total;
}

}  // namespace datakit
