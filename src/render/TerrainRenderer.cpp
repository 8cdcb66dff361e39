// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/TerrainRenderer.h"

#include <algorithm>

#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "data/ShadingTable.h"
#include "map/MapData.h"
#include "map/MapGrid.h"
#include "render/MapView.h"
#include "render/Rasterizer.h"
#include "render/Seam.h"
#include "render/VertexGeometry.h"

TerrainAnimation terrainAnimation;
TerrainPass terrainPass = PASS_TEXTURES;

namespace {
// A counter steps once more than this many milliseconds have passed since its last step.
constexpr uint32_t TERRAIN_STEP_MS = 170;
constexpr uint32_t OBJECT_STEP_MS = 30;
}  // namespace

void TerrainAnimation::advance(uint32_t now) {
    if (!started) {
        started = true;
        terrainClock = now;
        objectClock = now;
        return;
    }
    if (now - terrainClock > TERRAIN_STEP_MS) {
        terrainFrame = terrainFrame >= 14 ? 0 : terrainFrame + 1;
        terrainClock = now;
    }
    if (now - objectClock > OBJECT_STEP_MS) {
        objectFrame = objectFrame >= 7 ? 0 : objectFrame + 1;
        objectClock = now;
    }
}

uint32_t TerrainAnimation::nextStep() const {
    const uint32_t terrain = terrainClock + TERRAIN_STEP_MS + 1, object = objectClock + OBJECT_STEP_MS + 1;
    return int32_t(terrain - object) < 0 ? terrain : object;
}

bool TerrainAnimation::nextShownStep(uint32_t& at) const {
    if (!shown.water && !shown.trees) return false;
    const uint32_t terrain = terrainClock + TERRAIN_STEP_MS + 1, object = objectClock + OBJECT_STEP_MS + 1;
    at = !shown.trees || (shown.water && int32_t(terrain - object) < 0) ? terrain : object;
    return true;
}

SDL_Surface* createTerrainSurface(int width, int height, int depth) {
    SDL_Surface* surface = SDL_CreateRGBSurface(0, width, height, depth, 0, 0, 0, 0);
    if (surface && depth == 8)
        SDL_SetPalette(surface, SDL_LOGPAL, PaletteStore[PALETTE_LANDSCAPE_VIEW].colors, 0, 256);
    return surface;
}

namespace {

// The furthest texels any source triangle or border rectangle reaches: (245, 249).
constexpr int TEXTURE_MIN_WIDTH = 246;
constexpr int TEXTURE_MIN_HEIGHT = 250;

// Ice pixels of these colours let the water underneath show through.
constexpr Uint32 ICE_KEYS[] = {0x376F, 0x3773, 0x336F, 0x3367, 0x2B6F};
constexpr int ICE_KEY_COUNT = int(sizeof ICE_KEYS / sizeof ICE_KEYS[0]);

// Screen positions handed to the rasterizer are 16 bits; a triangle beyond this (possible
// only on huge maps, where a half-wrapped seam triangle can land far off the view) is
// skipped instead of wrapping around into the view.
constexpr int SCREEN_LIMIT = 30000;

struct SourceTriangle {
    Sint16 x1, y1, x2, y2, x3, y3;
};

SourceTriangle cell(int apexX, int apexY) {
    return {Sint16(apexX), Sint16(apexY), Sint16(apexX - 17), Sint16(apexY + 30), Sint16(apexX + 18),
            Sint16(apexY + 30)};
}

// The sliding water region (ids 5, 6, 19); `lower` is the id-16 region 56 pixels further down.
SourceTriangle animatedTriangle(bool rsu, int f, bool lower) {
    int d = lower ? 56 : 0;
    if (rsu)
        return {Sint16(231 - f), Sint16(61 + f + d), Sint16(207 - f), Sint16(62 + f + d), Sint16(223 - f),
                Sint16(78 + f + d)};
    return {Sint16(224 - f), Sint16(79 + f + d), Sint16(232 - f), Sint16(62 + f + d), Sint16(245 - f),
            Sint16(76 + f + d)};
}

// A USD triangle passes its bottom apex first, so the shared cells arrive mirrored upside down.
SourceTriangle sourceTriangle(int id, bool rsu, int frame) {
    switch (id) {
    case 0: return cell(17, 96);
    case 1: return cell(17, 48);
    case 2:
        if (rsu) return cell(17, 0);
        return {17, 28, 0, 0, 37, 0};
    case 3: return cell(113, 0);
    case 4:
    case 7:
    case 0x80:
    case 0x84: return cell(65, 0);
    case 5:
    case 6:
    case 19: return animatedTriangle(rsu, frame, false);
    case 8: return cell(65, 96);
    case 9: return cell(113, 96);
    case 10: return cell(161, 96);
    case 11: return cell(65, 48);
    case 12: return cell(113, 48);
    case 13: return cell(161, 48);
    case 14: return cell(17, 144);
    case 16: return animatedTriangle(rsu, frame, true);
    case 18: return cell(65, 144);
    default: return cell(161, 0);
    }
}

int textureId(uint8_t raw) { return raw >= 0x40 ? raw - 0x40 : raw; }

bool sameTriangle(const SourceTriangle& a, const SourceTriangle& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.x3 == b.x3 && a.y3 == b.y3;
}

// Border groups by raw texture byte: a later group beats an earlier one. 0 = no group.
// Neighbours of the same kind (light ground, or meadow) get no strip between them.
struct BorderGroups {
    uint8_t group[256] = {};
    uint8_t kind[256] = {};
    uint8_t rectY[8] = {0, 240, 224, 192, 208, 208, 192, 176};
    BorderGroups() {
        group[5] = 1;
        for (uint8_t b : {0, 3, 8, 9, 10, 15, 0x40, 0x48, 0x49, 0x4A, 0x4F}) group[b] = 2;
        for (uint8_t b : {1, 11, 12, 13}) group[b] = 3;
        group[14] = group[0x4E] = 4;
        group[4] = 5;
        group[18] = group[0x52] = 6;
        group[2] = 7;
        for (uint8_t b : {8, 9, 10, 0x48, 0x49, 0x4A}) kind[b] = 1;
        for (uint8_t b : {1, 11, 12, 13}) kind[b] = 2;
    }
};
const BorderGroups borderGroups;

enum EdgeKind { EDGE_LEFT, EDGE_MIDDLE, EDGE_TOP };  // X-LL, LR-X, X-R

// Strip corners relative to the edge ends: corners 1 and 3 sit at one end (`firstAtQ` says
// which), corners 2 and 4 at the other.
struct StripShape {
    bool firstAtQ;
    int dx[4], dy[4];
};
// [edge][winner is B]
constexpr StripShape STRIP_SHAPES[3][2] = {
    {{false, {0, 0, 5, 5}, {0, -2, 3, 1}}, {false, {0, 0, -5, -5}, {0, 2, -3, -1}}},
    {{false, {0, 0, 5, 5}, {2, 0, -1, -3}}, {true, {0, 0, -5, -5}, {-2, 0, 1, 3}}},
    {{false, {-2, 2, -2, 2}, {0, 0, 5, 5}}, {false, {-2, 2, -2, 2}, {0, 0, -5, -5}}},
};

// A triangle corner: a vertex of the map placed in the endless plane of repeated maps. (x, y)
// is its map pixel position plus whole map sizes; (column, row) its index in the map.
struct Corner {
    const MapVertex* v;
    int x, y;
    int column, row;
};

struct ScreenCorner {
    int x, y;
};

// How far the second pass may draw outside a triangle: strips up to 5 pixels, overlay
// pictures as far as they reach from their vertex.
struct PassReach {
    int left, right, up, down;
};
constexpr int STRIP_REACH = 5;

// Everything one frame of drawing needs, fixed before the walk starts.
struct TerrainFrame {
    SDL_Surface* surface;
    const MapData& map;
    MapView& view;
    int scrollX, scrollY, viewWidth, viewHeight;
    int tw, th;
    int32_t pixelWidth, pixelHeight;
    SDL_Surface* texture;  // null when missing or too small: triangles and strips are skipped
    const ShadingTable* table;
    bool tableShading;
    bool winter;
    bool borders;
    SDL_Rect clip;
    PassReach reach;
    TerrainPass pass;
    TerrainSources sources;

    const MapVertex& at(int column, int row) const {
        return map.at(wrapIndex(column, map.width), wrapIndex(row, map.height));
    }
};

bool offClip(const SDL_Rect& clip, int minX, int maxX, int minY, int maxY) {
    return maxX < clip.x || minX > clip.x + clip.w - 1 || maxY < clip.y || minY > clip.y + clip.h - 1;
}

void drawTextures(const TerrainFrame& f, const Corner& c1, const Corner& c2, const Corner& c3,
                  const ScreenCorner* s) {
    if (!f.texture) return;
    int minX = std::min({s[0].x, s[1].x, s[2].x}), maxX = std::max({s[0].x, s[1].x, s[2].x});
    int minY = std::min({s[0].y, s[1].y, s[2].y}), maxY = std::max({s[0].y, s[1].y, s[2].y});
    if (offClip(f.clip, minX, maxX, minY, maxY)) return;

    // Which triangle this is follows from the corner order, not from the call site.
    const bool rsu = c1.y < c2.y;
    const uint8_t raw = rsu ? c1.v->rsuTexture : c2.v->usdTexture;
    const int frame = terrainAnimation.terrainFrame;
    const SourceTriangle t = sourceTriangle(textureId(raw), rsu, frame);
    const bool winterIce = f.winter && (raw == 2 || raw == 3);
    if (f.sources.animate && !terrainAnimation.shown.water &&
        (winterIce || !sameTriangle(t, sourceTriangle(textureId(raw), rsu, frame + 1))))
        terrainAnimation.shown.water = true;
    SDL_Surface* dst = f.surface;
    SDL_Surface* tex = f.texture;
    const Sint16 x1 = Sint16(s[0].x), y1 = Sint16(s[0].y), x2 = Sint16(s[1].x), y2 = Sint16(s[1].y),
                 x3 = Sint16(s[2].x), y3 = Sint16(s[2].y);
    const MapVertex &v1 = *c1.v, &v2 = *c2.v, &v3 = *c3.v;

    if (raw == 5 || raw == 16) {  // plain water and id 16 move and are never shaded
        sge_TexturedTrigon(dst, x1, y1, x2, y2, x3, y3, tex, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3);
        return;
    }
    if (winterIce) {  // ice over moving water
        const SourceTriangle w = animatedTriangle(rsu, frame, false);
        sge_TexturedTrigon(dst, x1, y1, x2, y2, x3, y3, tex, w.x1, w.y1, w.x2, w.y2, w.x3, w.y3);
        if (f.tableShading)
            sge_PreCalcFadedTexturedTrigonColorKeys(dst, x1, y1, x2, y2, x3, y3, tex, t.x1, t.y1, t.x2, t.y2,
                                                    t.x3, t.y3, Uint16(v1.shading << 8), Uint16(v2.shading << 8),
                                                    Uint16(v3.shading << 8), f.table, ICE_KEYS, ICE_KEY_COUNT);
        else
            sge_FadedTexturedTrigonColorKeys(dst, x1, y1, x2, y2, x3, y3, tex, t.x1, t.y1, t.x2, t.y2, t.x3,
                                             t.y3, v1.i, v2.i, v3.i, ICE_KEYS, ICE_KEY_COUNT);
        return;
    }
    if (f.tableShading)
        sge_PreCalcFadedTexturedTrigon(dst, x1, y1, x2, y2, x3, y3, tex, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3,
                                       Uint16(v1.shading << 8), Uint16(v2.shading << 8), Uint16(v3.shading << 8),
                                       f.table);
    else
        sge_FadedTexturedTrigon(dst, x1, y1, x2, y2, x3, y3, tex, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3, v1.i, v2.i,
                                v3.i);
}

// The strip along the edge P-Q between raw texture bytes A and B, drawn into the loser's side.
void drawBorderStrip(const TerrainFrame& f, EdgeKind edge, uint8_t a, uint8_t b, const MapVertex& p,
                     ScreenCorner ps, const MapVertex& q, ScreenCorner qs) {
    if (a == b || (borderGroups.kind[a] != 0 && borderGroups.kind[a] == borderGroups.kind[b])) return;
    const int ga = borderGroups.group[a], gb = borderGroups.group[b];
    if (ga == 0 && gb == 0) return;
    const bool winnerB = gb > ga;  // within one group A is tested first
    const int rx = 210, ry = borderGroups.rectY[winnerB ? gb : ga];

    const StripShape& shape = STRIP_SHAPES[edge][winnerB];
    const ScreenCorner first = shape.firstAtQ ? qs : ps, second = shape.firstAtQ ? ps : qs;
    const MapVertex& firstV = shape.firstAtQ ? q : p;
    const MapVertex& secondV = shape.firstAtQ ? p : q;
    int x[4], y[4];
    for (int k = 0; k < 4; ++k) {
        const ScreenCorner& base = (k % 2 == 0) ? first : second;
        x[k] = base.x + shape.dx[k];
        y[k] = base.y + shape.dy[k];
    }
    if (offClip(f.clip, std::min({x[0], x[1], x[2], x[3]}), std::max({x[0], x[1], x[2], x[3]}),
                std::min({y[0], y[1], y[2], y[3]}), std::max({y[0], y[1], y[2], y[3]})))
        return;
    const Sint16 sx1 = Sint16(rx), sx2 = Sint16(rx + 31), sy1 = Sint16(ry), sy3 = Sint16(ry + 9);
    if (f.tableShading)
        sge_PreCalcFadedTexturedRect(f.surface, Sint16(x[0]), Sint16(y[0]), Sint16(x[1]), Sint16(y[1]),
                                     Sint16(x[2]), Sint16(y[2]), Sint16(x[3]), Sint16(y[3]), f.texture, sx1, sy1,
                                     sx2, sy1, sx1, sy3, sx2, sy3, Uint16(firstV.shading << 8),
                                     Uint16(secondV.shading << 8), f.table);
    else
        sge_FadedTexturedRect(f.surface, Sint16(x[0]), Sint16(y[0]), Sint16(x[1]), Sint16(y[1]), Sint16(x[2]),
                              Sint16(y[2]), Sint16(x[3]), Sint16(y[3]), f.texture, sx1, sy1, sx2, sy1, sx1, sy3,
                              sx2, sy3, firstV.i, secondV.i);
}

void drawBordersAndOverlays(const TerrainFrame& f, const Corner& c1, const Corner& c2, const Corner& c3,
                            const ScreenCorner* s) {
    if (f.borders && f.texture) {
        if (c1.y < c2.y) {  // X = corner 1, LL = corner 2
            const MapVertex& left = f.at(c1.column - 1, c1.row);
            drawBorderStrip(f, EDGE_LEFT, left.usdTexture, c1.v->rsuTexture, *c1.v, s[0], *c2.v, s[1]);
        } else {  // LR = corner 1, X = corner 2, R = corner 3
            drawBorderStrip(f, EDGE_MIDDLE, c2.v->rsuTexture, c2.v->usdTexture, *c1.v, s[0], *c2.v, s[1]);
            const int e = (c2.row % 2 == 0) ? 1 : 0;
            const MapVertex& upperRight = f.at(c2.column - e + 1, c2.row - 1);
            drawBorderStrip(f, EDGE_TOP, upperRight.rsuTexture, c2.v->usdTexture, *c2.v, s[1], *c3.v, s[2]);
        }
    }
    if (c2.y < c1.y) {
        if (f.sources.animate && !terrainAnimation.shown.trees && f.view.overlayMoves(*c2.v))
            terrainAnimation.shown.trees = true;
        f.view.drawVertexOverlays(f.surface, *c2.v, s[1].x, s[1].y, f.sources.pictures);
    }
}

bool onView(const TerrainFrame& f, const Corner& c1, const Corner& c2, const Corner& c3, const PassReach& reach) {
    const int minX = std::min({c1.x, c2.x, c3.x}) - reach.left, maxX = std::max({c1.x, c2.x, c3.x}) + reach.right;
    const int minY = std::min({c1.y, c2.y, c3.y}) - reach.up, maxY = std::max({c1.y, c2.y, c3.y}) + reach.down;
    return maxX >= f.scrollX && minX <= f.scrollX + f.viewWidth && maxY >= f.scrollY &&
           minY <= f.scrollY + f.viewHeight;
}

// One triangle of the current pass, dropped when nothing it draws can reach the view.
void drawFrameTriangle(const TerrainFrame& f, const Corner& c1, const Corner& c2, const Corner& c3) {
    constexpr PassReach ownArea{0, 0, 0, 0};
    if (!onView(f, c1, c2, c3, f.pass == PASS_BORDERS ? f.reach : ownArea)) return;

    if (f.sources.animate) {
        terrainAnimation.advance(seam::ticks());
        terrainAnimation.shown.triangles = true;
    }

    const int sx = f.scrollX, sy = f.scrollY;
    const ScreenCorner s[3] = {{c1.x - sx, c1.y - sy}, {c2.x - sx, c2.y - sy}, {c3.x - sx, c3.y - sy}};
    for (const ScreenCorner& p : s)
        if (p.x < -SCREEN_LIMIT || p.x > SCREEN_LIMIT || p.y < -SCREEN_LIMIT || p.y > SCREEN_LIMIT) return;

    if (f.pass == PASS_TEXTURES)
        drawTextures(f, c1, c2, c3, s);
    else
        drawBordersAndOverlays(f, c1, c2, c3, s);
}

// A triangle whose apex is not strictly above (an RSU triangle) or below (a USD triangle) its
// other two corners: the ground folds over there.
bool foldsOver(bool rsu, const Corner& apex, const Corner& b, const Corner& c) {
    return rsu ? !(apex.y < b.y && apex.y < c.y) : !(apex.y > b.y && apex.y > c.y);
}

// A column of the endless plane: its column in the map and the whole map widths it lies
// away from the map itself.
struct PlaneColumn {
    int column;
    int offsetX;
};

// One row of the endless plane, with the row below it: each vertex's triangles are
// (X, LL, LR) and (LR, X, R).
struct PlaneRow {
    const TerrainFrame& f;
    int row, lowerRow;
    int offsetY, lowerOffsetY;
    bool even;

    PlaneColumn step(PlaneColumn c, int by) const {
        c.column += by;
        if (c.column < 0) c.column += f.map.width, c.offsetX -= f.pixelWidth;
        else if (c.column >= f.map.width) c.column -= f.map.width, c.offsetX += f.pixelWidth;
        return c;
    }
    Corner upper(PlaneColumn c) const {
        const MapVertex& v = f.map.at(c.column, row);
        return {&v, v.x + c.offsetX, v.y + offsetY, c.column, row};
    }
    Corner lower(PlaneColumn c) const {
        const MapVertex& v = f.map.at(c.column, lowerRow);
        return {&v, v.x + c.offsetX, v.y + lowerOffsetY, c.column, lowerRow};
    }
    // Lower-left and lower-right of X: one column apart, the left one shifted by a column on
    // even rows. visit(rsu, corner1, corner2, corner3).
    template <typename Visit>
    void rsu(PlaneColumn x, Visit& visit) const {
        const PlaneColumn ll = step(x, even ? -1 : 0);
        visit(true, upper(x), lower(ll), lower(step(ll, 1)));
    }
    template <typename Visit>
    void usd(PlaneColumn x, Visit& visit) const {
        visit(false, lower(step(x, even ? 0 : 1)), upper(x), upper(step(x, 1)));
    }

    // Heights of the vertices the row's triangles use between the two columns, so a row
    // whose ground lies far from the view is passed over without drawing anything.
    void heightRange(PlaneColumn first, int count, int& lowest, int& highest) const {
        lowest = 255, highest = 0;
        for (int k = 0; k < count; ++k, first = step(first, 1))
            for (int r : {row, lowerRow}) {
                const int h = f.map.at(first.column, r).h;
                lowest = std::min(lowest, h), highest = std::max(highest, h);
            }
    }
};

// Rows and columns of the endless plane that can reach the view: a vertex may be lifted by
// up to 245 height steps above its row or lie 10 below it, and in the second pass strips and
// overlay pictures reach further.
SweepRange visibleRange(int scrollX, int scrollY, int viewWidth, int viewHeight, const PassReach& reach) {
    const int tw = triangleWidth, th = triangleHeight, hs = heightStep;
    const int highestLift = (255 - NORMAL_NULL) * hs, deepestDrop = NORMAL_NULL * hs;
    SweepRange range;
    range.firstRow = floorDiv(scrollY - reach.down - deepestDrop, th) - 1;
    range.lastRow = floorDiv(scrollY + viewHeight + reach.up + highestLift, th);
    range.firstColumn = floorDiv(scrollX - reach.right, tw) - 2;
    range.lastColumn = floorDiv(scrollX + viewWidth + reach.left, tw);
    return range;
}

PassReach passReach(const MapView& view) {
    const OverlayReach overlays = view.overlayReach();
    return PassReach{std::max(STRIP_REACH, overlays.left), std::max(STRIP_REACH, overlays.right),
                     std::max(STRIP_REACH, overlays.up), std::max(STRIP_REACH, overlays.down)};
}

// Calls visit(rsu, corner1, corner2, corner3) for the triangles of one row of the plane, in
// drawing order; a row whose ground lies far from the view has none.
template <typename Visit>
void walkRow(const TerrainFrame& f, int planeRow, const SweepRange& range, Visit visit) {
    const int w = f.map.width, h = f.map.height;
    const int row = wrapIndex(planeRow, h), lower = wrapIndex(planeRow + 1, h);
    const PlaneRow pr{f, row, lower, floorDiv(planeRow, h) * f.pixelHeight,
                      floorDiv(planeRow + 1, h) * f.pixelHeight, row % 2 == 0};
    const PlaneColumn first{wrapIndex(range.firstColumn, w), floorDiv(range.firstColumn, w) * f.pixelWidth};
    const int columns = range.lastColumn - range.firstColumn + 1;

    int lowest, highest;
    pr.heightRange(pr.step(first, -1), std::min(columns + 3, 2 * w + 2), lowest, highest);
    const int hs = heightStep;
    const int top = std::min(pr.offsetY + row * f.th, pr.lowerOffsetY + lower * f.th) - (highest - NORMAL_NULL) * hs;
    const int bottom = std::max(pr.offsetY + row * f.th, pr.lowerOffsetY + lower * f.th) + (NORMAL_NULL - lowest) * hs;
    const PassReach& reach = f.reach;
    if (top - reach.up > f.scrollY + f.viewHeight || bottom + reach.down < f.scrollY) return;

    // The order within a row is the one the triangles overlap in: on even rows each USD
    // triangle follows the RSU triangle to its right.
    PlaneColumn x = first;
    if (pr.even) {
        pr.rsu(x, visit);
        for (int k = 1; k < columns; ++k) {
            const PlaneColumn next = pr.step(x, 1);
            pr.rsu(next, visit);
            pr.usd(x, visit);
            x = next;
        }
        pr.usd(x, visit);
    } else {
        for (int k = 0; k < columns; ++k, x = pr.step(x, 1)) {
            pr.rsu(x, visit);
            pr.usd(x, visit);
        }
    }
}

bool drawable(const MapData& map) {
    return map.width > 0 && map.height > 0 && map.vertices.size() == size_t(map.width) * map.height &&
           triangleWidth > 0 && triangleHeight > 0;
}

// What the editor's own drawing uses.
constexpr TerrainSources EDITOR_SOURCES{PictureStore, true};

TerrainFrame makeFrame(SDL_Surface* surface, const MapData& map, int scrollX, int scrollY, int viewWidth,
                       int viewHeight, MapView& view, TerrainPass pass, const TerrainSources& sources) {
    const int type = map.type <= 2 ? map.type : 0;
    const bool tableShading = view.colourDepth == 8;
    SDL_Surface* texture = PictureStore[PIC_TEX_GREENLAND + 2 * type + (tableShading ? 0 : 1)].surface;
    if (texture && (texture->w < TEXTURE_MIN_WIDTH || texture->h < TEXTURE_MIN_HEIGHT)) texture = nullptr;
    return TerrainFrame{surface, map, view, scrollX, scrollY, viewWidth, viewHeight,
                        triangleWidth, triangleHeight, int32_t(map.pixelWidth), int32_t(map.pixelHeight), texture,
                        &shadingTables[type], tableShading, type == 2, view.bordersVisible, surface->clip_rect,
                        passReach(view), pass, sources};
}

}  // namespace

SweepRange terrainRange(const MapData& map, int scrollX, int scrollY, int viewWidth, int viewHeight,
                        const MapView& view) {
    if (!drawable(map)) return {};
    return visibleRange(scrollX, scrollY, viewWidth, viewHeight, passReach(view));
}

void drawTerrain(SDL_Surface* surface, const MapData& map, int scrollX, int scrollY, int viewWidth,
                 int viewHeight, MapView& view) {
    drawTerrain(surface, map, scrollX, scrollY, viewWidth, viewHeight, view, EDITOR_SOURCES);
}

void drawTerrain(SDL_Surface* surface, const MapData& map, int scrollX, int scrollY, int viewWidth,
                 int viewHeight, MapView& view, const TerrainSources& sources) {
    if (!surface || !drawable(map)) return;

    TerrainFrame frame =
        makeFrame(surface, map, scrollX, scrollY, viewWidth, viewHeight, view, PASS_TEXTURES, sources);
    const SweepRange range = visibleRange(scrollX, scrollY, viewWidth, viewHeight, frame.reach);

    // The triangles cover every pixel of the view, except where ground folds over: there the
    // rasterizer leaves single pixels between neighbouring triangles. Then, and without a
    // texture, the view is cleared first, so no pixel keeps what the surface held before.
    bool uncovered = !frame.texture;
    constexpr PassReach ownArea{0, 0, 0, 0};
    for (int r = range.firstRow; r <= range.lastRow && !uncovered; ++r)
        walkRow(frame, r, range, [&](bool rsu, const Corner& c1, const Corner& c2, const Corner& c3) {
            uncovered = uncovered || (foldsOver(rsu, c1, c2, c3) && onView(frame, c1, c2, c3, ownArea));
        });
    if (uncovered) {
        SDL_Rect clip = frame.clip;
        SDL_FillRect(surface, &clip, 0);
    }

    auto draw = [&frame](bool, const Corner& c1, const Corner& c2, const Corner& c3) {
        drawFrameTriangle(frame, c1, c2, c3);
    };
    for (TerrainPass pass : {PASS_TEXTURES, PASS_BORDERS}) {
        frame.pass = pass;
        for (int r = range.firstRow; r <= range.lastRow; ++r) walkRow(frame, r, range, draw);
    }
}

void drawTriangle(SDL_Surface* surface, const MapData& map, MapView& view, int scrollX, int scrollY,
                  int viewWidth, int viewHeight, MapVertex corner1, MapVertex corner2, MapVertex corner3) {
    if (!surface || !drawable(map)) return;
    auto corner = [](const MapVertex& v) { return Corner{&v, int(v.x), int(v.y), int(v.column), int(v.row)}; };
    drawFrameTriangle(
        makeFrame(surface, map, scrollX, scrollY, viewWidth, viewHeight, view, terrainPass, EDITOR_SOURCES),
        corner(corner1), corner(corner2), corner(corner3));
}
