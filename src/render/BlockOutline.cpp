// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/BlockOutline.h"

#include <algorithm>
#include <cstdlib>

#include "map/MapData.h"
#include "map/MapGrid.h"

namespace {

// Side of the square dot that drawSegment stamps at each step; its left and top clipping margin
// uses the same value.
constexpr int LINE_WIDTH = 2;

struct Point {
    int32_t x, y;
};

// A line of LINE_WIDTH pixels; a segment wholly outside the surface costs nothing.
void drawSegment(SDL_Surface* s, Point a, Point b, Uint32 colour) {
    if (std::max(a.x, b.x) < 0 || std::min(a.x, b.x) >= s->w || std::max(a.y, b.y) < 0 || std::min(a.y, b.y) >= s->h)
        return;
    const int32_t dx = b.x - a.x, dy = b.y - a.y;
    // One step per pixel along the longer axis leaves no gaps: dx 10 and dy 5 give 10 steps, with
    // y moving on every second one.
    const int32_t steps = std::max(std::abs(dx), std::abs(dy));
    for (int32_t k = 0; k <= steps; ++k) {
        // Equal ends give zero steps, so the division is skipped and one dot is drawn.
        const int32_t x = steps ? a.x + dx * k / steps : a.x, y = steps ? a.y + dy * k / steps : a.y;
        // Must come before the casts below, since a far-off position cut to 16 bits could land
        // back inside the surface.
        if (x < -LINE_WIDTH || y < -LINE_WIDTH || x >= s->w || y >= s->h) continue;
        SDL_Rect dot{int16_t(x), int16_t(y), LINE_WIDTH, LINE_WIDTH};
        SDL_FillRect(s, &dot, colour);
    }
}

}  // namespace

BlockOnScreen::BlockOnScreen(const MapData& map, int32_t column, int32_t row, int32_t width, int32_t height,
                             int32_t scrollX, int32_t scrollY, int32_t viewWidth, int32_t viewHeight)
    : map_(map) {
    if (map.width == 0 || map.height == 0 || map.vertices.empty()) return;
    // position() adds these offsets, so they have to be zero while the block's middle is measured
    // in plain map pixels.
    offsetX_ = offsetY_ = 0;
    int32_t x = 0, y = 0;
    position(column + width / 2, row + height / 2, x, y);
    // With a map 1000 wide, the middle at 50, scroll 900 and a view of 400, the distance is 1050,
    // the nearest copy 1000 and the offset 100: the middle shows at 150.
    offsetX_ = nearestCopy(scrollX + viewWidth / 2 - x, int32_t(map.pixelWidth)) - scrollX;
    offsetY_ = nearestCopy(scrollY + viewHeight / 2 - y, int32_t(map.pixelHeight)) - scrollY;
}

void BlockOnScreen::position(int32_t column, int32_t row, int32_t& x, int32_t& y) const {
    // Column -1 on a map 64 wide reads vertex 63 and is then moved one map width left, so
    // neighbours stay adjacent across the seam.
    const MapVertex& v = map_.at(wrapIndex(column, map_.width), wrapIndex(row, map_.height));
    x = v.x + floorDiv(column, map_.width) * int32_t(map_.pixelWidth) + offsetX_;
    y = v.y + floorDiv(row, map_.height) * int32_t(map_.pixelHeight) + offsetY_;
}

void drawBlockOutline(SDL_Surface* surface, const MapData& map, int32_t column, int32_t row, int32_t width,
                      int32_t height, int32_t scrollX, int32_t scrollY, Uint32 colour) {
    if (!surface || map.width == 0 || map.height == 0 || map.vertices.empty() || width <= 0 || height <= 0) return;
    const BlockOnScreen block(map, column, row, width, height, scrollX, scrollY, surface->w, surface->h);
    Point last{};
    block.position(column, row, last.x, last.y);
    auto lineTo = [&](int32_t c, int32_t r) {
        Point next{};
        block.position(c, r, next.x, next.y);
        drawSegment(surface, last, next, colour);
        last = next;
    };
    const int32_t right = column + width - 1, bottom = row + height - 1;
    lineTo(column, row);  // a block of one vertex is a dot
    // Each side starts one vertex past the corner just reached, and the last loop runs back to the
    // first vertex to close the outline. With height 1 the third loop retraces the top row and the
    // fourth does nothing.
    for (int32_t c = column + 1; c <= right; ++c) lineTo(c, row);
    for (int32_t r = row + 1; r <= bottom; ++r) lineTo(right, r);
    for (int32_t c = right - 1; c >= column; --c) lineTo(c, bottom);
    for (int32_t r = bottom - 1; r >= row; --r) lineTo(column, r);
}
