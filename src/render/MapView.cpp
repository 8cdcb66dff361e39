// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/MapView.h"

#include <algorithm>
#include <cstdio>

#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "map/MapData.h"
#include "render/Seam.h"
#include "render/TerrainRenderer.h"
#include "render/TextLine.h"

namespace {

// Pictures drawn only here.
constexpr int PIC_CORNER_TOP_RIGHT = PIC_CORNER_TOP_LEFT + 1;
constexpr int PIC_CORNER_BOTTOM_LEFT = PIC_CORNER_TOP_LEFT + 2;
constexpr int PIC_CORNER_BOTTOM_RIGHT = PIC_CORNER_TOP_LEFT + 3;
constexpr int PIC_ICON_TREES = 2608;
constexpr int PIC_ICON_RESOURCES = 2609;
constexpr int PIC_ICON_TERRAIN = 2610;
constexpr int PIC_ICON_HEIGHT = 2611;
constexpr int PIC_ICON_PLAYERS = 2612;
constexpr int PIC_ICON_LANDSCAPE = 2613;
constexpr int PIC_ICON_ANIMALS = 2614;
constexpr int PIC_ICON_WORLD_CREATION = 2615;
constexpr int PIC_ICON_BUILD_HELP = 2513;
constexpr int PIC_ICON_MAIN_MENU = 2521;
constexpr int PIC_ICON_OVERVIEW = 2525;
constexpr int PIC_BUILD_HELP_FIRST = 2709;  // build values 1..4 are 2709..2712
constexpr int PIC_BUILD_HELP_CASTLE = 2713;
constexpr int PIC_BUILD_HELP_HARBOUR = 2714;
// Trees: eight frames per kind; objectInfo 0xC4 and 0xC5 have four kinds each, by the two
// top bits of objectType, 0xC6 one.
constexpr int PIC_TREES_C4[4] = {2724, 2739, 2754, 2769};
constexpr int PIC_TREES_C5[4] = {2784, 2799, 2807, 2822};
constexpr int PIC_TREES_C6 = 2837;
// Landscape objects (objectInfo 0xC8) by objectType.
constexpr int PIC_LANDSCAPE_OBJECTS = 2852;       // types 0x00..0x0A and 0x0C..0x0F
constexpr int PIC_LANDSCAPE_OBJECTS_10 = 2891;    // types 0x10..0x14
constexpr int PIC_LANDSCAPE_OBJECT_16 = 2908;
constexpr int PIC_LANDSCAPE_OBJECTS_18 = 2677;    // types 0x18..0x1E
constexpr int PIC_LANDSCAPE_OBJECT_22 = 2898;
constexpr int PIC_LANDSCAPE_OBJECTS_25 = 2901;    // types 0x25..0x27
constexpr int PIC_OBJECTS_CC = 2867;              // objectInfo 0xCC, plus objectType
constexpr int PIC_OBJECTS_CD = 2873;              // objectInfo 0xCD, plus objectType

// Left edges of the buttons from the bar's middle. Neighbours are 37 apart, the width of the piece
// drawn for each, apart from the gap between -14 and 92.
constexpr int BOTTOM_BUTTON_OFFSETS[] = {-236, -199, -162, -125, -88, -51, -14, 92, 129, 166, 203};
// Top edges from the view's vertical middle, again 37 apart, with a gap between -128 and -22.
constexpr int SIDE_BUTTON_OFFSETS[] = {-239, -202, -165, -128, -22, 15, 52, 89, 126, 163, 200};

// A picture and its top-left corner relative to an anchor the drawing code picks: bottom middle
// for BOTTOM_ICONS, right edge at mid-height for CURSOR_BUTTON.
struct PicturePlacement {
    int picture, dx, dy;
};
// In the order of the bar's hit areas: height, terrain, trees, resources, landscape,
// animals, players, build help, overview, world creation, main menu.
constexpr PicturePlacement BOTTOM_ICONS[] = {
    {PIC_ICON_HEIGHT, -232, -35},        {PIC_ICON_TERRAIN, -195, -35},   {PIC_ICON_TREES, -158, -37},
    {PIC_ICON_RESOURCES, -121, -32},     {PIC_ICON_LANDSCAPE, -84, -37},  {PIC_ICON_ANIMALS, -48, -36},
    {PIC_ICON_PLAYERS, -10, -34},        {PIC_ICON_BUILD_HELP, 96, -35},  {PIC_ICON_OVERVIEW, 131, -37},
    {PIC_ICON_WORLD_CREATION, 166, -37}, {PIC_ICON_MAIN_MENU, 207, -35},
};
// The cursor-window button: two raise and two lower markers, relative to the right edge and
// the vertical middle.
constexpr PicturePlacement CURSOR_BUTTON[] = {
    {PIC_MARKER_RAISE, -33, -237},
    {PIC_MARKER_LOWER, -20, -235},
    {PIC_MARKER_LOWER, -33, -220},
    {PIC_MARKER_RAISE, -20, -220},
};

// Null for an index outside the store and for a slot without a surface, so callers skip a picture
// that is not loaded instead of failing.
const PictureEntry* picture(int index) {
    if (index < 0 || index >= PICTURE_CAPACITY || !PictureStore[index].surface) return nullptr;
    return &PictureStore[index];
}

void blitPicture(SDL_Surface* dest, int index, int x, int y) {
    if (const PictureEntry* p = picture(index)) blitAt(dest, p->surface, int16_t(x), int16_t(y));
}

// (sx, sy) is the top-left of the w x h piece within the picture, (x, y) where it lands on dest.
void blitPiece(SDL_Surface* dest, int index, int x, int y, int sx, int sy, int w, int h) {
    if (const PictureEntry* p = picture(index))
        blitPart(dest, p->surface, int16_t(x), int16_t(y), int16_t(sx), int16_t(sy), uint16_t(w), uint16_t(h));
}

// Tree kinds come in groups of eight frames; the vertex's own type offsets the frame so
// neighbouring trees do not sway in step.
int animatedTree(int kindBase, int type, int frame) { return kindBase + ((type & 7) + frame) % 8; }

// The result indexes the four-entry tree tables: 0x75 passes the test (0x75 & 0x38 is 0x30) and
// gives kind 1; 0x38 gives -1.
int treeKind(uint8_t type) {
    if ((type & 0x38) != 0x30) return -1;  // 0x30..0x37 in each quarter
    return type >> 6;
}

// Store index of the object's picture, or -1 for none. Only trees use `frame`, which overlayMoves
// relies on. Info 0xC4 with type 0x75 at frame 4 takes base 2739 plus (5 + 4) % 8, so 2740.
int objectPicture(uint8_t info, uint8_t type, int frame) {
    switch (info) {
    // The remainder keeps any type byte within seven consecutive flag pictures.
    case 0x80: return PIC_HQ_FLAG_FIRST + type % 7;
    case 0xC4: return treeKind(type) < 0 ? -1 : animatedTree(PIC_TREES_C4[treeKind(type)], type, frame);
    case 0xC5: return treeKind(type) < 0 ? -1 : animatedTree(PIC_TREES_C5[treeKind(type)], type, frame);
    case 0xC6: return (type >= 0x30 && type <= 0x37) ? animatedTree(PIC_TREES_C6, type, frame) : -1;
    case 0xC8:
        if (type <= 0x0A || (type >= 0x0C && type <= 0x0F)) return PIC_LANDSCAPE_OBJECTS + type;
        if (type >= 0x10 && type <= 0x14) return PIC_LANDSCAPE_OBJECTS_10 + (type - 0x10);
        if (type == 0x16) return PIC_LANDSCAPE_OBJECT_16;
        if (type >= 0x18 && type <= 0x1E) return PIC_LANDSCAPE_OBJECTS_18 + (type - 0x18);
        if (type == 0x22) return PIC_LANDSCAPE_OBJECT_22;
        if (type >= 0x25 && type <= 0x27) return PIC_LANDSCAPE_OBJECTS_25 + (type - 0x25);
        return -1;
    // The type is not limited here or for 0xCD, so the index can run up to 255 past the base; the
    // last range in OVERLAYS is sized for that.
    case 0xCC: return PIC_OBJECTS_CC + type;
    case 0xCD: return PIC_OBJECTS_CD + type;
    default: return -1;
    }
}

// The upper five bits choose the marker and the low three are the count, so 0x4B means the 0x48
// marker three times. A count of zero gives -1 whatever the kind.
int resourceMarker(uint8_t resource) {
    if ((resource & 7) == 0) return -1;
    switch (resource & 0xF8) {
    case 0x40: return PIC_RESOURCE_MARKER_FIRST + 2;
    case 0x48: return PIC_RESOURCE_MARKER_FIRST + 1;
    case 0x50: return PIC_RESOURCE_MARKER_FIRST;
    case 0x58: return PIC_RESOURCE_MARKER_FIRST + 3;
    default: return -1;
    }
}

// Compares the whole texture byte, so a listed value with any further bit set does not match.
bool harbourMarked(uint8_t texture) {
    switch (texture) {
    case 0x40:
    case 0x48:
    case 0x49:
    case 0x4A:
    case 0x4E:
    case 0x4F:
    case 0x52: return true;
    default: return false;
    }
}

// Only the low three bits of `build` count: 2 gives 2709 + 2 - 1 = 2710. A 4 becomes the harbour
// symbol when the vertex's rsuTexture is one harbourMarked accepts; 0, 6 and 7 show nothing.
int buildHelpSymbol(const MapVertex& v) {
    switch (v.build & 7) {
    case 1:
    case 2:
    case 3: return PIC_BUILD_HELP_FIRST + (v.build & 7) - 1;
    case 4: return harbourMarked(v.rsuTexture) ? PIC_BUILD_HELP_HARBOUR : PIC_BUILD_HELP_FIRST + 3;
    case 5: return PIC_BUILD_HELP_CASTLE;
    default: return -1;
    }
}

// The bar picture turned a quarter counter-clockwise into an 8-bit surface of palette slot 0;
// the colour nearest black is transparent, and so is everything transparent in the picture.
SDL_Surface* makeSideBar(const PictureEntry& bar) {
    SDL_Surface* src = bar.surface;
    const int w = src->w, h = src->h;
    // Width and height trade places because of the quarter turn.
    SDL_Surface* side = SDL_CreateRGBSurface(0, h, w, 8, 0, 0, 0, 0);
    if (!side) return nullptr;
    // Has to precede both SDL_MapRGB uses: on an 8-bit surface they search this palette for the
    // nearest colour and return its index.
    SDL_SetPalette(side, SDL_LOGPAL, PaletteStore[0].colors, 0, 256);
    const Uint32 key = SDL_MapRGB(side->format, 0, 0, 0);
    SDL_SetColorKey(side, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
    const bool srcKeyed = (src->flags & SDL_SRCCOLORKEY) != 0;

    if (SDL_MUSTLOCK(src) && SDL_LockSurface(src) != 0) {
        SDL_FreeSurface(side);
        return nullptr;
    }
    // From here a failure must also release the source's lock, besides freeing the new surface.
    if (SDL_MUSTLOCK(side) && SDL_LockSurface(side) != 0) {
        if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
        SDL_FreeSurface(side);
        return nullptr;
    }
    Uint32 lastPixel = 0;
    Uint8 lastIndex = Uint8(key);
    bool haveLast = false;
    for (int sy = 0; sy < h; ++sy) {
        for (int sx = 0; sx < w; ++sx) {
            const Uint32 pixel = pixelValue(src, sx, sy);
            Uint8 index;
            // Transparent pixels are tested first and leave the remembered colour alone, so a run
            // broken by them still needs no new search.
            if (srcKeyed && pixel == src->format->colorkey) {
                index = Uint8(key);
            } else if (haveLast && pixel == lastPixel) {
                index = lastIndex;  // bars are made of runs: skip the nearest-colour search
            } else {
                Uint8 r, g, b;
                SDL_GetRGB(pixel, src->format, &r, &g, &b);
                index = Uint8(SDL_MapRGB(side->format, r, g, b));
                lastPixel = pixel, lastIndex = index, haveLast = true;
            }
            // Source column sx becomes row w - 1 - sx and source row sy becomes column sy: the top
            // right pixel lands at the top left, the top left one at the bottom left. Rows are
            // stepped by pitch, which may exceed the width.
            static_cast<Uint8*>(side->pixels)[(w - 1 - sx) * side->pitch + sy] = index;
        }
    }
    if (SDL_MUSTLOCK(side)) SDL_UnlockSurface(side);
    if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
    // The caller owns the surface; MapView keeps it in sideBarSurface and releases it in
    // freeSurfaces.
    return side;
}

// Sizes with a frame picture of their own get it whole; any other size is pieced together from the
// 640 x 480 one. All pictures come through the cache, fetched for the surface being drawn on.
void drawFrame(SDL_Surface* s, int w, int h, RunLengthCache& frames) {
    auto whole = [&](int index, int x) { blitAt(s, frames.get(index, s), int16_t(x), 0); };
    auto piece = [&](int x, int y, int sx, int sy, int pw, int ph) {
        blitPart(s, frames.get(PIC_MAP_FRAME_640, s), int16_t(x), int16_t(y), int16_t(sx), int16_t(sy), uint16_t(pw),
                 uint16_t(ph));
    };
    if (w == 640 && h == 480) return whole(PIC_MAP_FRAME_640, 0);
    if (w == 800 && h == 600) return whole(PIC_MAP_FRAME_800, 0);
    if (w == 1024 && h == 768) return whole(PIC_MAP_FRAME_1024, 0);
    if (w == 1280 && h == 1024) {
        whole(PIC_MAP_FRAME_1280_LEFT, 0);
        return whole(PIC_MAP_FRAME_1280_RIGHT, 640);
    }
    // Other sizes: corners and edge pieces of the 640 x 480 frame.
    piece(0, 0, 0, 0, 150, 150);
    // Source offsets 330 and 490 are 480 - 150 and 640 - 150, the far corners of the small frame.
    piece(0, h - 150, 0, 330, 150, 150);
    piece(w - 150, 0, 490, 0, 150, 150);
    piece(w - 150, h - 150, 490, 330, 150, 150);
    // The last piece may run into the corner piece: at width 1000 it starts at 750 and ends at
    // 900, past the corner's start at 850. This way no gap is left at widths that are not
    // multiples of 150.
    for (int x = 150; x < w - 150; x += 150) {
        piece(x, 0, 150, 0, 150, 12);
        // The bottom edge reuses the top edge's strip, as the right edge below reuses the left
        // one's.
        piece(x, h - 12, 150, 0, 150, 12);
    }
    for (int y = 150; y < h - 150; y += 150) {
        piece(0, y, 0, 150, 12, 150);
        piece(w - 12, y, 0, 150, 12, 150);
    }
}

void drawCornerOrnaments(SDL_Surface* s, int w, int h) {
    auto at = [&](int index, bool right, bool bottom) {
        const PictureEntry* p = picture(index);
        if (!p) return;
        // The inset of 12 equals the thickness of the frame's edge strips, so ornaments sit just
        // inside them.
        blitAt(s, p->surface, int16_t(right ? w - p->width - 12 : 12), int16_t(bottom ? h - p->height - 12 : 12));
    };
    at(PIC_CORNER_TOP_LEFT, false, false);
    at(PIC_CORNER_TOP_RIGHT, true, false);
    at(PIC_CORNER_BOTTOM_LEFT, false, true);
    at(PIC_CORNER_BOTTOM_RIGHT, true, true);
}

// Background, buttons, then icons, each covering the one before; everything hangs from the bottom
// middle, so the bar keeps its size at any view width.
void drawBottomBar(SDL_Surface* s, int w, int h) {
    const int mid = w / 2;
    if (const PictureEntry* bar = picture(PIC_BAR_BACKGROUND))
        blitAt(s, bar->surface, int16_t(mid - bar->width / 2), int16_t(h - bar->height));
    for (int dx : BOTTOM_BUTTON_OFFSETS) blitPiece(s, PIC_BUTTON_BACKGROUND, mid + dx, h - 36, 0, 0, 37, 32);
    for (const PicturePlacement& icon : BOTTOM_ICONS) blitPicture(s, icon.picture, mid + icon.dx, h + icon.dy);
}

}  // namespace

MapView::~MapView() { freeSurfaces(); }

// May be called repeatedly, since the pointers are nulled. Marking the surface stale makes
// prepareSurface build a new one, and draw remakes the side bar once its pointer is null.
void MapView::freeSurfaces() {
    if (viewSurface) SDL_FreeSurface(viewSurface);
    if (sideBarSurface) SDL_FreeSurface(sideBarSurface);
    viewSurface = sideBarSurface = nullptr;
    frameCache.clear();
    surfaceStale = true;
}

// Does not compare sizes: whoever changes viewWidth, viewHeight or colourDepth must set
// surfaceStale for the change to take effect.
bool MapView::prepareSurface() {
    if (surfaceStale) {
        if (viewSurface) SDL_FreeSurface(viewSurface);
        // Nulled before anything can fail, so that after a false return draw finds no surface and
        // leaves at once.
        viewSurface = nullptr;
        if (viewWidth <= 0 || viewHeight <= 0) return false;
        viewSurface = createTerrainSurface(viewWidth, viewHeight, colourDepth);
        if (!viewSurface) return false;  // still stale: the next frame tries again
        surfaceStale = false;
    }
    return true;
}

// Paints back to front, so the order of the steps decides what covers what: terrain, markers, the
// derived class's drawing, texts, then frame and bars. Needs prepareSurface to have succeeded
// first.
void MapView::draw(const MapData* map, CursorMarkers markers) {
    SDL_Surface* s = viewSurface;
    if (!s) return;
    const int w = viewWidth, h = viewHeight;

    if (map && !map->vertices.empty()) {
        drawTerrain(s, *map, scrollX, scrollY, w, h, *this);
    }

    if (cursor) {
        for (int k = 0; k < CURSOR_CELLS; ++k) {
            // Uses the screen positions as stored in the cell; they must already match the current
            // scroll.
            const CursorEntry& cell = cursor[k];
            if (!cell.vertexActive) continue;
            blitPicture(s, markers.picture, cell.screenX - 10, cell.screenY - 10);
            if (markers.second >= 0) blitPicture(s, markers.second, cell.screenX, cell.screenY - 7);
        }
    }

    drawOverMap(s);

    char text[128];
    // A text line is drawn only if it fits: 29 is its top at 20 plus the 9 passed to drawTextLine.
    // Likewise 54 is 40 + 14 and 74 is 60 + 14.
    if (s->h >= 29) {
        std::snprintf(text, sizeof text, "%d    %d", int(cursorVertexX), int(cursorVertexY));
        drawTextLine(s, text, 20, 20, 9, 5);
        // The umlaut is written as its single Latin-1 byte, which keeps the string independent of
        // the source file's encoding.
        std::snprintf(text, sizeof text, "min. H\xf6he: %#04x/0x3C  max. H\xf6he: %#04x/0x3C  NormalNull: 0x0A",
                      unsigned(minHeight), unsigned(maxHeight));
        drawTextLine(s, status.empty() ? text : status.c_str(), 100, 20, 9, 5);
    }
    if (s->h >= 54) {
        const char* lock = nullptr;
        // Both locks together are tested first, otherwise the single-lock texts would hide the
        // combined one.
        if (lockHorizontal && lockVertical)
            lock = "Bewegung gesperrt (F9 oder F10 zum entsperren)";
        else if (lockHorizontal)
            lock = "Horizontale Bewegung gesperrt (F9 zum entsperren)";
        else if (lockVertical)
            lock = "Vertikale Bewegung gesperrt (F10 zum entsperren)";
        if (lock) drawTextLine(s, lock, 20, 40, 14, 2);
    }
    // The signed difference stays right when the 32-bit clock wraps: until 100 with the clock at
    // 0xFFFFFFF0 leaves 116 ticks. The text is not owned, so it must stay valid until it expires
    // here.
    if (notice && int32_t(noticeUntil - seam::ticks()) <= 0) notice = nullptr;
    if (notice && s->h >= 74) drawTextLine(s, notice, 20, 60, 14, 2);

    drawFrame(s, w, h, frameCache);
    drawCornerOrnaments(s, w, h);
    drawBottomBar(s, w, h);

    // Right bar.
    if (!sideBarSurface) {
        // Built once and kept, as the turn visits every pixel; while the bar picture is missing or
        // the turn fails, each frame tries again.
        if (const PictureEntry* bar = picture(PIC_BAR_BACKGROUND)) sideBarSurface = makeSideBar(*bar);
    }
    const int mid = h / 2;
    if (sideBarSurface) blitAt(s, sideBarSurface, int16_t(w - sideBarSurface->w), int16_t(mid - sideBarSurface->h / 2));
    for (int dy : SIDE_BUTTON_OFFSETS) blitPiece(s, PIC_BUTTON_BACKGROUND, w - 36, mid + dy, 0, 0, 32, 37);
    for (const PicturePlacement& part : CURSOR_BUTTON) blitPicture(s, part.picture, w + part.dx, mid + part.dy);
    blitPicture(s, PIC_QUICK_LOAD_SAVE, w - 37, mid + 162);
    // Same fit test as for the top lines: 193 + 9 is 202, and 231 + 9 is 240 for the second label.
    if (s->h >= mid + 202) drawTextLine(s, "Load", w - 35, mid + 193, 9, 5);
    blitPicture(s, PIC_QUICK_LOAD_SAVE, w - 37, mid + 200);
    if (s->h >= mid + 240) drawTextLine(s, "Save", w - 35, mid + 231, 9, 5);
}

namespace {

// Every picture drawVertexOverlays can draw, with how far above its vertex it can be lifted.
struct OverlayRange {
    int first, last, lift;  // lift: resource markers stack up to seven, 4 pixels apart
};
// Has to cover every index objectPicture, resourceMarker, buildHelpSymbol and the animals can
// yield. A picture added to one of those but not here would be missing from overlayReach and
// overlayPictures.
constexpr OverlayRange OVERLAYS[] = {
    {PIC_RESOURCE_MARKER_FIRST, PIC_RESOURCE_MARKER_FIRST + 3, 4 * 7},
    {PIC_HQ_FLAG_FIRST, PIC_ANIMAL_BASE + 6, 0},
    {PIC_LANDSCAPE_OBJECTS_18, PIC_LANDSCAPE_OBJECTS_18 + 6, 0},
    {PIC_BUILD_HELP_FIRST, PIC_BUILD_HELP_HARBOUR, 0},
    {PIC_TREES_C4[0], PIC_OBJECTS_CD + 255, 0},  // trees and objects, to the last object type
};

}  // namespace

void MapView::drawVertexOverlays(SDL_Surface* surface, const MapVertex& vertex, int x, int y,
                                       const PictureEntry* pictures) const {
    // An index of -1 is passed on when the vertex has no object. The later pictures are drawn over
    // this one.
    drawPictureAt(surface, pictures, objectPicture(vertex.objectInfo, vertex.objectType, terrainAnimation.objectFrame),
                x, y);
    const int marker = resourceMarker(vertex.resource);
    if (marker >= 0)
        for (int m = 1; m <= (vertex.resource & 7); ++m) drawPictureAt(surface, pictures, marker, x, y - 4 * m);
    if (vertex.animal >= 1 && vertex.animal <= 6) drawPictureAt(surface, pictures, PIC_ANIMAL_BASE + vertex.animal, x, y);
    if (buildHelpVisible) drawPictureAt(surface, pictures, buildHelpSymbol(vertex), x, y);
}

bool MapView::overlayMoves(const MapVertex& vertex) {
    // Two successive frames are enough: a tree's picture always differs between them, while other
    // objects, and none at all, give the same index twice.
    return objectPicture(vertex.objectInfo, vertex.objectType, 0) !=
           objectPicture(vertex.objectInfo, vertex.objectType, 1);
}

// Takes the maximum on each side over the pictures loaded now, so a result obtained before
// loading, or kept across a reload, may be too small. Starting from zero, no side goes negative.
OverlayReach MapView::overlayReach() const {
    OverlayReach reach;
    for (const OverlayRange& range : OVERLAYS)
        for (int k = range.first; k <= range.last; ++k) {
            const PictureEntry* p = picture(k);
            if (!p) continue;
            reach.left = std::max(reach.left, int(p->nx));
            reach.right = std::max(reach.right, p->surface->w - p->nx);
            // Lift counts only upwards: a marker whose ny is 10 reaches 10 + 28 = 38 above the
            // vertex.
            reach.up = std::max(reach.up, p->ny + range.lift);
            reach.down = std::max(reach.down, p->surface->h - p->ny);
        }
    return reach;
}

// The ranges may contain indices without a picture, so users must check each slot.
std::vector<MapView::PictureRange> MapView::overlayPictures() {
    std::vector<PictureRange> ranges;
    for (const OverlayRange& range : OVERLAYS) ranges.push_back({range.first, range.last});
    return ranges;
}
