// SPDX-License-Identifier: GPL-3.0-or-later
// The fast rasterizer against the slow model, pixel for pixel, over tables of shapes drawn in
// every corner order, at every depth, clipped and unclipped, with every kind of light.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "render/Rasterizer.h"
#include "render/RasterizerAvx2.h"
#include "render/RasterizerReference.h"

namespace {

using ref::Format;
using ref::Point;
using ref::Span;

// The corner tables below are written for these sizes. Source positions run from 0 to 31, so
// SRC_SIZE must stay at least 32 for them to lie inside the texture, and the "beyond" shapes only
// cross an edge because they pass x 0 or 23, or y 0 or 19.
constexpr int DEST_W = 24, DEST_H = 20, SRC_SIZE = 32;

const Format kFormats[] = {Format::Indexed8, Format::Rgb565, Format::Rgb24,
                           Format::Xrgb32,   Format::Bgra32, Format::Shifted32};

// The name only goes into failure messages; the rectangle is set on the surfaces before each draw.
struct Clip {
    const char* name;
    SDL_Rect rect;
};
// The inner clip keeps columns 3 to 19 and rows 2 to 16, which leaves a margin on all four sides.
// Shapes that fit the surface can therefore still be cut, and a pixel written into the margin
// shows up as a difference.
const Clip kClips[] = {{"whole surface", {0, 0, DEST_W, DEST_H}}, {"inner clip", {3, 2, 17, 15}}};

// Destination x, y and source x, y of each corner; lights are added per run. `draws` says
// whether at least one corner order puts pixels on the destination.
struct Shape {
    const char* name;
    std::vector<Point> corners;
    // This counts over all corner orders, lights and clips of one run together, so a shape may
    // draw nothing in some of them and still be true here.
    bool draws = true;
};

// MixedDepthsMatchTheModel picks rows 2 and 4 by index, so new rows belong at the end. The two
// rows marked false have no height: their corners share one y, and no corner order may change a
// pixel.
const Shape kTriangles[] = {
    {"flat bottom", {{10, 2, 16, 0, 0}, {3, 15, 0, 30, 0}, {20, 15, 31, 30, 0}}},
    {"flat top", {{3, 3, 0, 0, 0}, {20, 3, 31, 0, 0}, {12, 16, 16, 31, 0}}},
    {"general", {{5, 1, 2, 3, 0}, {19, 8, 30, 10, 0}, {9, 18, 12, 29, 0}}},
    {"mirrored source", {{11, 16, 17, 2, 0}, {2, 4, 0, 30, 0}, {21, 5, 31, 29, 0}}},
    {"beyond left", {{-8, 2, 0, 0, 0}, {6, 10, 20, 15, 0}, {-3, 17, 5, 31, 0}}},
    {"beyond right", {{18, 1, 1, 1, 0}, {31, 9, 30, 9, 0}, {22, 18, 8, 30, 0}}},
    {"beyond top", {{8, -9, 10, 0, 0}, {1, 6, 0, 25, 0}, {19, 3, 31, 20, 0}}},
    {"beyond bottom", {{6, 12, 3, 2, 0}, {20, 17, 28, 12, 0}, {10, 27, 14, 31, 0}}},
    {"covering all", {{-10, -12, 0, 0, 0}, {40, -5, 31, 4, 0}, {4, 35, 9, 31, 0}}},
    {"first and third on one row", {{2, 5, 0, 0, 0}, {10, 12, 15, 31, 0}, {20, 5, 31, 0, 0}}},
    {"all on one row", {{2, 7, 0, 5, 0}, {9, 7, 12, 9, 0}, {21, 7, 31, 20, 0}}, false},
    {"one point", {{7, 7, 3, 3, 0}, {7, 7, 3, 3, 0}, {7, 7, 3, 3, 0}}, false},
    {"thin sliver", {{5, 2, 4, 0, 0}, {5, 10, 4, 20, 0}, {6, 18, 5, 31, 0}}},
    {"one row high", {{4, 9, 0, 10, 0}, {19, 9, 31, 10, 0}, {12, 10, 16, 11, 0}}},
};

// As listed, corners 1 and 3 form one side and 2 and 4 the other, but the test also permutes them,
// which gives crossed and twisted strips. Row 0 is picked by index in MixedDepthsMatchTheModel.
const Shape kStrips[] = {
    {"whole picture", {{0, 0, 0, 0, 0}, {23, 0, 31, 0, 0}, {0, 19, 0, 31, 0}, {23, 19, 31, 31, 0}}},
    {"enlarged corner", {{0, 0, 0, 0, 0}, {23, 0, 7, 0, 0}, {0, 19, 0, 5, 0}, {23, 19, 7, 5, 0}}},
    {"border along a slope",
     {{4, 3, 0, 10, 0}, {12, 15, 31, 10, 0}, {9, 6, 0, 19, 0}, {17, 18, 31, 19, 0}}},
    {"border along a row",
     {{1, 8, 0, 10, 0}, {22, 8, 31, 10, 0}, {1, 13, 0, 19, 0}, {22, 13, 31, 19, 0}}},
    {"general", {{3, 1, 0, 0, 0}, {20, 5, 31, 2, 0}, {1, 14, 3, 31, 0}, {18, 19, 29, 28, 0}}},
    {"beyond left", {{-9, 2, 0, 0, 0}, {8, 4, 31, 0, 0}, {-6, 15, 0, 31, 0}, {10, 18, 31, 31, 0}}},
    {"beyond right",
     {{14, 1, 0, 0, 0}, {33, 3, 31, 0, 0}, {15, 16, 0, 31, 0}, {30, 19, 31, 31, 0}}},
    {"beyond top", {{3, -7, 0, 0, 0}, {19, -4, 31, 0, 0}, {2, 9, 0, 31, 0}, {21, 11, 31, 31, 0}}},
    {"beyond bottom",
     {{4, 10, 0, 0, 0}, {18, 13, 31, 0, 0}, {2, 26, 0, 31, 0}, {21, 30, 31, 31, 0}}},
    {"one and three on one row",
     {{2, 4, 0, 0, 0}, {20, 9, 31, 0, 0}, {5, 4, 0, 31, 0}, {18, 15, 31, 31, 0}}},
    {"one and four on one row",
     {{2, 4, 0, 0, 0}, {20, 9, 31, 0, 0}, {5, 15, 0, 31, 0}, {18, 4, 31, 31, 0}}},
    {"two and four on one row",
     {{2, 4, 0, 0, 0}, {20, 9, 31, 0, 0}, {5, 15, 0, 31, 0}, {18, 9, 31, 31, 0}}},
};

// One light per corner position. Strips read only the first two, so the third value matters to
// triangles alone.
struct Lights {
    const char* name;
    int64_t l[3];
};

const Lights kNoLight[] = {{"no light", {0, 0, 0}}};
// Factors are 16.16 fixed point: 65536 is 1.0, 32768 is 0.5 and -6554 is about -0.1. Each value
// must fit in Sint32, because drawFast casts to that type; the extreme row sits exactly on its
// limits.
const Lights kFactorLights[] = {
    {"factor 1.0", {65536, 65536, 65536}},
    {"factor 0", {0, 0, 0}},
    {"factor 0.5", {32768, 32768, 32768}},
    {"factor 2.0", {131072, 131072, 131072}},
    {"negative factor", {-6554, -6554, -6554}},
    {"rising factors", {0, 65536, 131072}},
    {"gentle factors below 1.0", {30000, 50000, 62000}},
    {"gentle factors above 1.0", {70000, 100000, 131000}},
    {"factors far above 2.0", {200000, 3000000, 8000000}},
    {"terrain range", {-6554, 137626, 40000}},
    {"extreme factors", {INT32_MIN, INT32_MAX, 0}},
};
// The table row is in the high byte, so 64 * 256 means row 64. Values must stay within 0 to 65535:
// drawFast casts them to Uint16 while the model receives the corner as it is, and a larger value
// would give the two sides different lights.
const Lights kTableLights[] = {
    {"table row 64", {64 * 256, 64 * 256, 64 * 256}},
    {"table spread", {0, 65535, 32768}},
    {"table wrapping", {0xFF00, 0x0100, 0x4000}},
    {"table odd values", {12345, 54321, 777}},
};

// Ties one public drawing function to the model's span kind and the lights to try. The lights
// pointer refers to one of the constant arrays above and carries no length, hence the separate
// count.
struct Kind {
    const char* name;
    Span span;
    const Lights* lights;
    size_t lightCount;
};

// Taking the array by reference lets the compiler deduce N, so the count cannot drift from the
// table when rows are added.
template <size_t N>
Kind kind(const char* name, Span span, const Lights (&lights)[N]) {
    return {name, span, lights, N};
}

// Each span here needs a case in the three-corner switch of drawFast; one without it ends in FAIL.
// The names are only labels and do not select the function.
const Kind kTrigonKinds[] = {
    kind("sge_TexturedTrigon", Span::Textured, kNoLight),
    kind("sge_FadedTexturedTrigon", Span::Faded, kFactorLights),
    kind("sge_FadedTexturedTrigonColorKeys", Span::FadedKeyList, kFactorLights),
    kind("sge_PreCalcFadedTexturedTrigon", Span::Table, kTableLights),
    kind("sge_PreCalcFadedTexturedTrigonColorKeys", Span::TableKeyList, kTableLights),
};

// These spans are handled by the second switch of drawFast, the one for four corners.
const Kind kStripKinds[] = {
    kind("sge_TexturedRect", Span::Textured, kNoLight),
    kind("sge_FadedTexturedRect", Span::FadedSourceKey, kFactorLights),
    kind("sge_PreCalcFadedTexturedRect", Span::TableSourceKey, kTableLights),
};

// The table is built on the first call and lives until the program ends, which matters because
// ModelComparison keeps its address in shade_.
const ShadingTable& testTable() {
    static ShadingTable table = [] {
        ShadingTable t;
        for (int r = 0; r < 256; ++r)
            for (int i = 0; i < 256; ++i) t.rows[r][i] = Uint8(r * 31 + i * 7 + 1);
        return t;
    }();
    return table;
}

// Unpacks the corners into the long argument lists of the public functions. It has to return void
// because FAIL returns from the enclosing function.
void drawFast(SDL_Surface* d, SDL_Surface* s, Span span, const ref::Shade& shade,
              const std::vector<Point>& c) {
    const Uint32* keys = shade.keys.data();
    const int keyCount = int(shade.keys.size());
    // The light argument types differ: factor functions take the signed 32-bit value, table
    // functions the unsigned 16-bit one.
    auto l = [&](int i) { return Sint32(c[i].light); };
    auto u = [&](int i) { return Uint16(c[i].light); };
    if (c.size() == 3) {
        switch (span) {
            case Span::Textured:
                sge_TexturedTrigon(d, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, s, c[0].sx,
                                   c[0].sy, c[1].sx, c[1].sy, c[2].sx, c[2].sy);
                break;
            case Span::Faded:
                sge_FadedTexturedTrigon(d, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, s,
                                        c[0].sx, c[0].sy, c[1].sx, c[1].sy, c[2].sx, c[2].sy, l(0),
                                        l(1), l(2));
                break;
            case Span::FadedKeyList:
                sge_FadedTexturedTrigonColorKeys(d, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x,
                                                 c[2].y, s, c[0].sx, c[0].sy, c[1].sx, c[1].sy,
                                                 c[2].sx, c[2].sy, l(0), l(1), l(2), keys,
                                                 keyCount);
                break;
            case Span::Table:
                sge_PreCalcFadedTexturedTrigon(d, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y,
                                               s, c[0].sx, c[0].sy, c[1].sx, c[1].sy, c[2].sx,
                                               c[2].sy, u(0), u(1), u(2), shade.table);
                break;
            case Span::TableKeyList:
                sge_PreCalcFadedTexturedTrigonColorKeys(
                    d, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, s, c[0].sx, c[0].sy,
                    c[1].sx, c[1].sy, c[2].sx, c[2].sy, u(0), u(1), u(2), shade.table, keys,
                    keyCount);
                break;
            default: FAIL() << "no trigon for this span kind";
        }
        return;
    }
    // Reached for anything but three corners, and reads c[3], so the caller must pass four.
    switch (span) {
        case Span::Textured:
            sge_TexturedRect(d, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y, s,
                             c[0].sx, c[0].sy, c[1].sx, c[1].sy, c[2].sx, c[2].sy, c[3].sx,
                             c[3].sy);
            break;
        case Span::FadedSourceKey:
            // The strip functions take two lights, not four. Passing those of the first two
            // corners is enough only because runOne gives corner 3 the light of corner 1 and
            // corner 4 that of corner 2.
            sge_FadedTexturedRect(d, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x,
                                  c[3].y, s, c[0].sx, c[0].sy, c[1].sx, c[1].sy, c[2].sx, c[2].sy,
                                  c[3].sx, c[3].sy, l(0), l(1));
            break;
        case Span::TableSourceKey:
            sge_PreCalcFadedTexturedRect(d, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y,
                                         c[3].x, c[3].y, s, c[0].sx, c[0].sy, c[1].sx, c[1].sy,
                                         c[2].sx, c[2].sy, c[3].sx, c[3].sy, u(0), u(1),
                                         shade.table);
            break;
        default: FAIL() << "no strip for this span kind";
    }
}

// The model takes whole corners, lights included, so no casts happen on this side.
void drawModel(SDL_Surface* d, SDL_Surface* s, Span span, const ref::Shade& shade,
               const std::vector<Point>& c) {
    if (c.size() == 3)
        ref::trigon(d, s, span, shade, c[0], c[1], c[2]);
    else
        ref::strip(d, s, span, shade, c[0], c[1], c[2], c[3]);
}

// Draws every shape in every corner order with both rasterizers and reports the first few
// differences with the whole case named.
class ModelComparison {
public:
    // The destination format comes first. The three destination surfaces share size and format so
    // that they can be compared pixel for pixel.
    ModelComparison(Format destFormat, Format sourceFormat)
        : dest_(ref::makeSurface(destFormat, DEST_W, DEST_H)),
          model_(ref::makeSurface(destFormat, DEST_W, DEST_H)),
          blank_(ref::makeSurface(destFormat, DEST_W, DEST_H)),
          source_(ref::makeSurface(sourceFormat, SRC_SIZE, SRC_SIZE)) {
        ref::fillTexture(source_.get(), 7);
        const std::vector<Uint32> texels = ref::texelValues(source_.get());
        // The source colour key counts whether or not the key flag is set.
        source_->format->colorkey = texels[2];
        shade_.table = &testTable();
        // 0x12345605 matches palette index 5 by its low byte only.
        shade_.keys = {texels[1], texels[3], 0x12345605};
        const std::vector<Uint32> destTexels = ref::texelValues(dest_.get());
        // A pixel drawn in exactly this value cannot be told from an untouched one, neither in the
        // comparison nor in drew_, so the background has to stand apart from what the shapes draw.
        background_ = dest_->format->BytesPerPixel == 1 ? 200 : destTexels[4] ^ 0x00A5A5A5;
        caseLabel_ = std::string(ref::formatName(sourceFormat)) + " onto " +
                     ref::formatName(destFormat);
    }

    // Tries all corner orders with each light and clip. A triangle has 6 orders, so with the 11
    // factor rows and 2 clips one call makes 132 comparisons.
    void run(const Shape& shape, const Kind& kind) {
        std::vector<int> order(shape.corners.size());
        // next_permutation visits every order only when it starts from the sorted one. Permuting
        // indices instead of corners also keeps all 6 orders for a shape whose corners are equal.
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        // Reset for each shape and kind, unlike failures_, which goes on counting for the life of
        // the object.
        drew_ = false;
        do {
            for (size_t li = 0; li < kind.lightCount; ++li)
                for (const Clip& clip : kClips) runOne(shape, kind, kind.lights[li], order, clip);
        } while (std::next_permutation(order.begin(), order.end()));
        EXPECT_EQ(shape.draws, drew_) << kind.name << ", " << caseLabel_ << ", " << shape.name
                                      << (shape.draws ? ": never drawn" : ": drawn");
    }

private:
    void runOne(const Shape& shape, const Kind& kind, const Lights& lights,
                const std::vector<int>& order, const Clip& clip) {
        // Corners in the permuted order; a trigon corner takes the light of its position,
        // a strip's corners 1 and 3 the first light and 2 and 4 the second.
        std::vector<Point> corners;
        for (size_t i = 0; i < order.size(); ++i) {
            Point p = shape.corners[order[i]];
            // The light follows the position, not the corner: with order 2, 0, 1 and the rising
            // factors, shape corner 2 gets 0, corner 0 gets 65536 and corner 1 gets 131072.
            p.light = order.size() == 3 ? lights.l[i] : lights.l[i % 2];
            corners.push_back(p);
        }
        // Every case starts from the same background. blank_ is filled but never drawn on, so it
        // shows what an untouched surface looks like.
        for (SDL_Surface* s : {dest_.get(), model_.get(), blank_.get()}) {
            ref::fillWith(s, background_);
            SDL_Rect r = clip.rect;
            SDL_SetClipRect(s, &r);
        }
        drawFast(dest_.get(), source_.get(), kind.span, shade_, corners);
        drawModel(model_.get(), source_.get(), kind.span, shade_, corners);
        const std::string diff = ref::firstDifference(model_.get(), dest_.get());
        // Judged by the model's surface alone. If only the fast rasterizer draws something, the
        // comparison in the line above reports it.
        if (!ref::firstDifference(model_.get(), blank_.get()).empty()) drew_ = true;
        // Only the first eight differing cases are printed, counted over all shapes and kinds this
        // object runs. Later ones stay silent, but the test has failed by then.
        if (!diff.empty() && failures_++ < 8) {
            std::string orderText;
            // Corners are numbered from one in the message, so order 2, 0, 1 reads 312.
            for (int i : order) orderText += std::to_string(i + 1);
            ADD_FAILURE() << kind.name << ", " << caseLabel_ << ", " << shape.name
                          << ", corner order " << orderText << ", " << lights.name << ", "
                          << clip.name << ": " << diff;
        }
    }

    ref::Surface dest_, model_, blank_, source_;
    ref::Shade shade_;
    Uint32 background_ = 0;
    std::string caseLabel_;
    int failures_ = 0;
    bool drew_ = false;
};

// The same-depth comparisons run on each way of drawing the processor has: eight pixels at a
// time with AVX2, and four at a time.
const char* widthName(bool wide) { return wide ? "eight pixels at a time" : "four at a time"; }

// Compares the choice in force with what the processor offers, so it also holds on a machine
// without the wide path, where both should say no.
TEST(RasterizerModel, EightPixelsAtATimeWhereverTheProcessorCan) {
    EXPECT_EQ(rasterizer::wideBlocksAvailable(), rasterizer::wideBlocks());
}

// Every shape drawn by every kind, in every format, on each way of drawing.
template <size_t S, size_t K>
void matchTheModelAtEveryDepth(const Shape (&shapes)[S], const Kind (&kinds)[K]) {
    rasterizer::forEachBlockWidth([&](bool wide) {
        SCOPED_TRACE(widthName(wide));
        for (Format f : kFormats) {
            // A new object for each width and format starts a new count of reported failures, so
            // one bad format cannot use up the messages of the next.
            ModelComparison compare(f, f);
            for (const Shape& shape : shapes)
                for (const Kind& kind : kinds) compare.run(shape, kind);
        }
    });
}

TEST(RasterizerModel, TrianglesMatchTheModelAtEveryDepth) { matchTheModelAtEveryDepth(kTriangles, kTrigonKinds); }

TEST(RasterizerModel, StripsMatchTheModelAtEveryDepth) { matchTheModelAtEveryDepth(kStrips, kStripKinds); }

// Different depths convert each colour through SDL and ignore light, table and keys.
TEST(RasterizerModel, MixedDepthsMatchTheModel) {
    // Each pair is source first, then destination, the reverse of the constructor's parameters;
    // the call below swaps them.
    const std::pair<Format, Format> pairs[] = {
        {Format::Indexed8, Format::Xrgb32}, {Format::Indexed8, Format::Rgb565},
        {Format::Xrgb32, Format::Indexed8}, {Format::Rgb565, Format::Bgra32},
        {Format::Rgb24, Format::Rgb565},    {Format::Bgra32, Format::Rgb24},
    };
    // By index these are "general", "beyond left" and "whole picture": one triangle inside the
    // surface, one cut by its left edge, and one strip filling it.
    const Shape& triangle = kTriangles[2];
    const Shape& clippedTriangle = kTriangles[4];
    const Shape& strip = kStrips[0];
    for (auto [sourceFormat, destFormat] : pairs) {
        ModelComparison compare(destFormat, sourceFormat);
        // All kinds run with their full light tables although the result should not depend on
        // them, so a kind that still applied its light or keys here would differ from the model.
        for (const Kind& kind : kTrigonKinds) {
            compare.run(triangle, kind);
            compare.run(clippedTriangle, kind);
        }
        for (const Kind& kind : kStripKinds) compare.run(strip, kind);
    }
}

}  // namespace
