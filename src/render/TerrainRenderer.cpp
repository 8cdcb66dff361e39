#include "render/TerrainRenderer.h"

#include <algorithm>

#include "app/Seam.h"
#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "data/ShadingTable.h"
#include "map/MapData.h"
#include "map/MapEditorView.h"
#include "render/Rasterizer.h"
#include "render/VertexGeometry.h"

TerrainAnimation terrainAnimation;
TerrainPass terrainPass = PASS_TEXTURES;

void TerrainAnimation::advance(uint32_t now) {
    if (!started) {
        started = true;
        terrainClock = now;
        objectClock = now;
        return;
    }
    if (now - terrainClock > 170) {
        terrainFrame = terrainFrame >= 14 ? 0 : terrainFrame + 1;
        terrainClock = now;
    }
    if (now - objectClock > 30) {
        objectFrame = objectFrame >= 7 ? 0 : objectFrame + 1;
        objectClock = now;
    }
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

struct ScreenCorner {
    int x, y;
};

// Everything one frame of drawing needs, fixed before the walk starts.
struct TerrainFrame {
    SDL_Surface* surface;
    const MapData& map;
    MapEditorView& view;
    int scrollX, scrollY, viewWidth, viewHeight;
    int tw, th;
    int32_t pixelWidth, pixelHeight;
    SDL_Surface* texture;  // null when missing or too small: triangles and strips are skipped
    const ShadingTable* table;
    bool tableShading;
    bool winter;
    bool borders;
    SDL_Rect clip;

    const MapVertex& at(int column, int row) const {
        if (column < 0) column += map.width;
        else if (column >= map.width) column -= map.width;
        if (row < 0) row += map.height;
        else if (row >= map.height) row -= map.height;
        return map.at(column, row);
    }
};

bool anyIn(int a, int b, int c, int lo, int hi) {
    return (a >= lo && a <= hi) || (b >= lo && b <= hi) || (c >= lo && c <= hi);
}

void shiftX(MapVertex& a, MapVertex& b, MapVertex& c, int d) { a.x += d, b.x += d, c.x += d; }
void shiftY(MapVertex& a, MapVertex& b, MapVertex& c, int d) { a.y += d, b.y += d, c.y += d; }

// Moves a triangle that lies off the view by one map size towards it; false when no move
// applies (the triangle is then not drawn).
bool wrapIntoView(const TerrainFrame& f, MapVertex& a, MapVertex& b, MapVertex& c) {
    const int pw = f.pixelWidth, ph = f.pixelHeight;
    const int sx = f.scrollX, sy = f.scrollY, ex = f.scrollX + f.viewWidth, ey = f.scrollY + f.viewHeight;
    bool moved = false;
    if (sx <= 0) {
        if (anyIn(a.x - pw, b.x - pw, c.x - pw, sx, 0)) shiftX(a, b, c, -pw), moved = true;
    } else if (sx < f.tw) {
        if (anyIn(a.x - pw, b.x - pw, c.x - pw, sx, sx + f.tw)) shiftX(a, b, c, -pw), moved = true;
    } else if (ex > pw) {
        if (anyIn(a.x + pw, b.x + pw, c.x + pw, pw, ex)) shiftX(a, b, c, pw), moved = true;
    }
    if (sy < 0) {
        if (anyIn(a.y - ph, b.y - ph, c.y - ph, sy, 0)) shiftY(a, b, c, -ph), moved = true;
    } else if (ey > ph) {
        if (anyIn(a.y + ph, b.y + ph, c.y + ph, ph, ey)) shiftY(a, b, c, ph), moved = true;
    }
    if (a.y < 0 || b.y < 0 || c.y < 0) {
        if (anyIn(a.y + ph, b.y + ph, c.y + ph, sy, ey)) shiftY(a, b, c, ph), moved = true;
    }
    if (a.y > ph || b.y > ph || c.y > ph) {
        if (anyIn(a.y - ph, b.y - ph, c.y - ph, sy, ey)) shiftY(a, b, c, -ph), moved = true;
    }
    return moved;
}

bool offClip(const SDL_Rect& clip, int minX, int maxX, int minY, int maxY) {
    return maxX < clip.x || minX > clip.x + clip.w - 1 || maxY < clip.y || minY > clip.y + clip.h - 1;
}

void drawTextures(const TerrainFrame& f, const MapVertex& c1, const MapVertex& c2, const MapVertex& c3,
                  const ScreenCorner* s) {
    if (!f.texture) return;
    int minX = std::min({s[0].x, s[1].x, s[2].x}), maxX = std::max({s[0].x, s[1].x, s[2].x});
    int minY = std::min({s[0].y, s[1].y, s[2].y}), maxY = std::max({s[0].y, s[1].y, s[2].y});
    if (offClip(f.clip, minX, maxX, minY, maxY)) return;

    // Which triangle this is follows from the corner order, not from the call site.
    const bool rsu = c1.y < c2.y;
    const uint8_t raw = rsu ? c1.rsuTexture : c2.usdTexture;
    const int frame = terrainAnimation.terrainFrame;
    const SourceTriangle t = sourceTriangle(textureId(raw), rsu, frame);
    SDL_Surface* dst = f.surface;
    SDL_Surface* tex = f.texture;
    const Sint16 x1 = Sint16(s[0].x), y1 = Sint16(s[0].y), x2 = Sint16(s[1].x), y2 = Sint16(s[1].y),
                 x3 = Sint16(s[2].x), y3 = Sint16(s[2].y);

    if (raw == 5 || raw == 16) {  // plain water and id 16 move and are never shaded
        sge_TexturedTrigon(dst, x1, y1, x2, y2, x3, y3, tex, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3);
        return;
    }
    if (f.winter && (raw == 2 || raw == 3)) {  // ice over moving water
        const SourceTriangle w = animatedTriangle(rsu, frame, false);
        sge_TexturedTrigon(dst, x1, y1, x2, y2, x3, y3, tex, w.x1, w.y1, w.x2, w.y2, w.x3, w.y3);
        if (f.tableShading)
            sge_PreCalcFadedTexturedTrigonColorKeys(dst, x1, y1, x2, y2, x3, y3, tex, t.x1, t.y1, t.x2, t.y2,
                                                    t.x3, t.y3, Uint16(c1.shading << 8), Uint16(c2.shading << 8),
                                                    Uint16(c3.shading << 8), f.table, ICE_KEYS, ICE_KEY_COUNT);
        else
            sge_FadedTexturedTrigonColorKeys(dst, x1, y1, x2, y2, x3, y3, tex, t.x1, t.y1, t.x2, t.y2, t.x3,
                                             t.y3, c1.i, c2.i, c3.i, ICE_KEYS, ICE_KEY_COUNT);
        return;
    }
    if (f.tableShading)
        sge_PreCalcFadedTexturedTrigon(dst, x1, y1, x2, y2, x3, y3, tex, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3,
                                       Uint16(c1.shading << 8), Uint16(c2.shading << 8), Uint16(c3.shading << 8),
                                       f.table);
    else
        sge_FadedTexturedTrigon(dst, x1, y1, x2, y2, x3, y3, tex, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3, c1.i, c2.i,
                                c3.i);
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

void drawBordersAndOverlays(const TerrainFrame& f, const MapVertex& c1, const MapVertex& c2,
                            const MapVertex& c3, const ScreenCorner* s) {
    if (f.borders && f.texture) {
        if (c1.y < c2.y) {  // X = corner 1, LL = corner 2
            const MapVertex& left = f.at(c1.column - 1, c1.row);
            drawBorderStrip(f, EDGE_LEFT, left.usdTexture, c1.rsuTexture, c1, s[0], c2, s[1]);
        } else {  // LR = corner 1, X = corner 2, R = corner 3
            drawBorderStrip(f, EDGE_MIDDLE, c2.rsuTexture, c2.usdTexture, c1, s[0], c2, s[1]);
            const int e = (c2.row % 2 == 0) ? 1 : 0;
            const MapVertex& upperRight = f.at(c2.column - e + 1, c2.row - 1);
            drawBorderStrip(f, EDGE_TOP, upperRight.rsuTexture, c2.usdTexture, c2, s[1], c3, s[2]);
        }
    }
    if (c2.y < c1.y) f.view.drawVertexOverlays(f.surface, c2, s[1].x, s[1].y);
}

// One triangle of the current pass; corners by value so seam triangles can carry virtual
// positions without touching the map.
void drawFrameTriangle(const TerrainFrame& f, MapVertex c1, MapVertex c2, MapVertex c3) {
    const int sx = f.scrollX, sy = f.scrollY, ex = f.scrollX + f.viewWidth, ey = f.scrollY + f.viewHeight;
    const bool off = (c1.x < sx && c2.x < sx && c3.x < sx) || (c1.x > ex && c2.x > ex && c3.x > ex) ||
                     (c1.y < sy && c2.y < sy && c3.y < sy) || (c1.y > ey && c2.y > ey && c3.y > ey);
    if (off && !wrapIntoView(f, c1, c2, c3)) return;

    terrainAnimation.advance(seam::ticks());

    const ScreenCorner s[3] = {{c1.x - sx, c1.y - sy}, {c2.x - sx, c2.y - sy}, {c3.x - sx, c3.y - sy}};
    for (const ScreenCorner& p : s)
        if (p.x < -SCREEN_LIMIT || p.x > SCREEN_LIMIT || p.y < -SCREEN_LIMIT || p.y > SCREEN_LIMIT) return;

    if (terrainPass == PASS_TEXTURES)
        drawTextures(f, c1, c2, c3, s);
    else
        drawBordersAndOverlays(f, c1, c2, c3, s);
}

// The RSU triangle (X, LL, LR) and the USD triangle (LR, X, R) of vertex (c, r) away from the
// left and right seams.
void drawRsu(const TerrainFrame& f, int c, int r) {
    const int e = (r % 2 == 0) ? 1 : 0;
    drawFrameTriangle(f, f.map.at(c, r), f.map.at(c - e, r + 1), f.map.at(c - e + 1, r + 1));
}
void drawUsd(const TerrainFrame& f, int c, int r) {
    const int e = (r % 2 == 0) ? 1 : 0;
    drawFrameTriangle(f, f.map.at(c - e + 1, r + 1), f.map.at(c, r), f.map.at(c + 1, r));
}

void walkSweep(const TerrainFrame& f, const SweepRange& range) {
    const int w = f.map.width, h = f.map.height;
    const int c0 = std::max(range.firstColumn, 0), c1 = range.lastColumn;
    for (int r = std::max(range.firstRow, 0); r <= range.lastRow && r < h - 1; ++r) {
        if (r % 2 == 0) {
            MapVertex ll = f.map.at(w - 1, r + 1);
            ll.x = 0;
            drawFrameTriangle(f, f.map.at(0, r), ll, f.map.at(0, r + 1));
            for (int c = std::max(c0, 1); c < w && c <= c1; ++c) {
                drawRsu(f, c, r);
                drawUsd(f, c - 1, r);
            }
            MapVertex right = f.map.at(0, r);
            right.x = f.map.at(w - 1, r).x + f.tw;
            drawFrameTriangle(f, f.map.at(w - 1, r + 1), f.map.at(w - 1, r), right);
        } else {
            for (int c = c0; c < w - 1 && c <= c1; ++c) {
                drawRsu(f, c, r);
                drawUsd(f, c, r);
            }
            MapVertex lr = f.map.at(0, r + 1);
            lr.x = f.map.at(w - 1, r + 1).x + f.tw;
            MapVertex right = f.map.at(0, r);
            right.x = f.map.at(w - 1, r).x + f.tw;
            drawFrameTriangle(f, f.map.at(w - 1, r), f.map.at(w - 1, r + 1), lr);
            drawFrameTriangle(f, lr, f.map.at(w - 1, r), right);
        }
    }
    // The last row's lower neighbours are row 0, one map height further down.
    const int last = h - 1, down = h * f.th;
    for (int c = c0; c < w - 1 && c <= c1; ++c) {
        MapVertex ll = f.map.at(c, 0), lr = f.map.at(c + 1, 0);
        ll.y += down;
        lr.y += down;
        drawFrameTriangle(f, f.map.at(c, last), ll, lr);
        drawFrameTriangle(f, lr, f.map.at(c, last), f.map.at(c + 1, last));
    }
}

// The two triangles of vertex (W-1, H-1), across both seams at once.
void drawCornerVertex(const TerrainFrame& f) {
    const int w = f.map.width, h = f.map.height, down = h * f.th;
    const MapVertex& x = f.map.at(w - 1, h - 1);
    MapVertex ll = f.map.at(w - 1, 0);
    ll.y += down;
    MapVertex lr = f.map.at(0, 0);
    lr.y += down;
    lr.x = f.map.at(w - 1, 0).x + f.tw;
    MapVertex right = f.map.at(0, h - 1);
    right.x = x.x + f.tw;
    drawFrameTriangle(f, x, ll, lr);
    drawFrameTriangle(f, lr, x, right);
}

bool drawable(const MapData& map) {
    return map.width > 0 && map.height > 0 && map.vertices.size() == size_t(map.width) * map.height &&
           triangleWidth > 0 && triangleHeight > 0;
}

TerrainFrame makeFrame(SDL_Surface* surface, const MapData& map, int scrollX, int scrollY, int viewWidth,
                       int viewHeight, MapEditorView& view) {
    const int type = map.type <= 2 ? map.type : 0;
    const bool tableShading = view.colourDepth == 8;
    SDL_Surface* texture = PictureStore[PIC_TEX_GREENLAND + 2 * type + (tableShading ? 0 : 1)].surface;
    if (texture && (texture->w < TEXTURE_MIN_WIDTH || texture->h < TEXTURE_MIN_HEIGHT)) texture = nullptr;

    return TerrainFrame{surface, map, view, scrollX, scrollY, viewWidth, viewHeight,
                        triangleWidth, triangleHeight, int32_t(map.pixelWidth), int32_t(map.pixelHeight), texture,
                        &shadingTables[type], tableShading, type == 2, view.bordersVisible, surface->clip_rect};
}

}  // namespace

SweepPlan planSweeps(const MapData& map, int scrollX, int scrollY, int viewWidth, int viewHeight) {
    const int tw = triangleWidth, th = triangleHeight, w = map.width, h = map.height;
    const int pw = int(map.pixelWidth), ph = int(map.pixelHeight);
    SweepPlan plan;
    SweepRange& view = plan.sweeps[0];
    view.firstRow = std::max(2 * th, scrollY) / th - 2;
    view.lastRow = (scrollY + viewHeight) / th + 8;
    view.firstColumn = std::max(tw, scrollX) / tw - 1;
    view.lastColumn = (scrollX + viewWidth) / tw + 1;

    bool wrappedRows = true;
    int r0 = 0, r1 = 0;
    if (scrollY < 0) {
        r0 = scrollY / th + h - 2;
        r1 = h - 1;
    } else if (scrollY + viewHeight > ph) {
        r0 = 0;
        r1 = (viewHeight - ph + scrollY) / th + 8;
    } else if (scrollY <= 2 * th) {
        r0 = h - 3;
        r1 = h - 1;
    } else if (scrollY + viewHeight >= ph - 8 * th) {
        r0 = 0;
        r1 = 8;
    } else {
        wrappedRows = false;
    }

    bool wrappedColumns = true;
    int c0 = 0, c1 = 0;
    if (scrollX <= 0) {
        c0 = scrollX / tw - 2 + w;
        c1 = w - 1;
    } else if (scrollX < tw) {
        c0 = w - 2;
        c1 = w - 1;
    } else if (scrollX + viewWidth > pw) {
        c0 = 0;
        c1 = (viewWidth - pw + scrollX) / tw + 1;
    } else {
        wrappedColumns = false;
    }

    plan.active[1] = wrappedRows;
    plan.sweeps[1] = {r0, r1, view.firstColumn, view.lastColumn};
    plan.active[2] = wrappedColumns;
    plan.sweeps[2] = {view.firstRow, view.lastRow, c0, c1};
    plan.active[3] = wrappedRows && wrappedColumns;
    plan.sweeps[3] = {r0, r1, c0, c1};
    return plan;
}

void drawTerrain(SDL_Surface* surface, const MapData& map, int scrollX, int scrollY, int viewWidth,
                 int viewHeight, MapEditorView& view) {
    if (!surface || !drawable(map)) return;

    const TerrainFrame frame = makeFrame(surface, map, scrollX, scrollY, viewWidth, viewHeight, view);
    const SweepPlan plan = planSweeps(map, scrollX, scrollY, viewWidth, viewHeight);
    for (TerrainPass pass : {PASS_TEXTURES, PASS_BORDERS}) {
        terrainPass = pass;
        for (int k = 0; k < 4; ++k)
            if (plan.active[k]) walkSweep(frame, plan.sweeps[k]);
        drawCornerVertex(frame);
    }
    terrainPass = PASS_TEXTURES;
}

void drawTriangle(SDL_Surface* surface, const MapData& map, MapEditorView& view, int scrollX, int scrollY,
                  int viewWidth, int viewHeight, MapVertex corner1, MapVertex corner2, MapVertex corner3) {
    if (!surface || !drawable(map)) return;
    drawFrameTriangle(makeFrame(surface, map, scrollX, scrollY, viewWidth, viewHeight, view), corner1, corner2,
                      corner3);
}
