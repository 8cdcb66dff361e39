// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Minimap.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/PictureIndex.h"
#include "data/Translation.h"
#include "editor/EditorHost.h"
#include "editor/MapEditorView.h"
#include "render/Seam.h"
#include "render/TextLine.h"
#include "render/VertexGeometry.h"
#include "ui/ScreenKit.h"
#include "ui/UiDraw.h"
#include "ui/UiWindow.h"

namespace {

// The picture band inside the frame: left of it and right of it 6 pixels, above it the title
// bar (20), below it 10.
constexpr int PICTURE_LEFT = 6;
constexpr int PICTURE_TOP = 20;
// Twice PICTURE_LEFT; FRAME_HEIGHT likewise is PICTURE_TOP plus BAND_BOTTOM, so these change
// together.
constexpr int FRAME_WIDTH = 12;
constexpr int FRAME_HEIGHT = 30;
constexpr int BAND_BOTTOM = 10;
// Handed to the window when it is created; minimap() handles this code exactly like Close.
constexpr int32_t CLOSE_PARAM = 0;
constexpr int NUMBER_FONT = 9;
constexpr int NUMBER_COLOUR = 4;

// The literal is split because a hex escape swallows every hex digit after it, and the "be" that
// follows would count as two more.
const char TITLE[] = N_("\xdc" "bersicht");

struct Rgb {
    uint8_t r, g, b;
};

// Base colour by RSU texture, one column per landscape type (greenland, wasteland, winter).
struct TextureColours {
    uint8_t texture;
    Rgb byType[3];
};
constexpr TextureColours TEXTURE_COLOURS[] = {
    {0x00, {{100, 144, 20}, {68, 72, 80}, {160, 172, 204}}},
    {0x01, {{156, 128, 88}, {112, 108, 84}, {84, 88, 108}}},
    {0x02, {{180, 192, 200}, {132, 0, 0}, {0, 48, 104}}},
    {0x03, {{100, 144, 20}, {0, 24, 32}, {0, 40, 108}}},
    {0x04, {{192, 156, 124}, {156, 124, 100}, {0, 112, 176}}},
    {0x05, {{16, 56, 164}, {68, 68, 44}, {0, 48, 104}}},
    {0x08, {{72, 120, 12}, {92, 88, 64}, {176, 164, 148}}},
    {0x09, {{100, 144, 20}, {100, 96, 72}, {180, 184, 180}}},
    {0x0A, {{64, 112, 8}, {100, 96, 72}, {160, 172, 204}}},
    {0x0B, {{156, 128, 88}, {112, 100, 84}, {96, 96, 124}}},
    {0x0C, {{156, 128, 88}, {104, 76, 36}, {104, 108, 140}}},
    {0x0D, {{140, 112, 72}, {104, 76, 36}, {104, 108, 140}}},
    {0x0E, {{136, 176, 40}, {112, 108, 84}, {100, 144, 20}}},
    {0x0F, {{72, 120, 12}, {68, 72, 80}, {124, 132, 172}}},
    {0x10, {{192, 32, 32}, {128, 20, 0}, {144, 44, 4}}},
    {0x12, {{156, 128, 88}, {0, 24, 32}, {148, 160, 192}}},
};
// Every other texture, the harbour-marked ones included.
constexpr Rgb UNKNOWN_TEXTURE{128, 128, 128};

// Null while the minimap is closed. The window registry can drop the window at any time, so entry
// points call forgetIfGone() before using this pointer.
UiWindow* window = nullptr;
int32_t scale = 1;  // fixed while the window is open
// The window's pixels after the last tick drew the picture: a tick that draws another one asks
// for the window to be shown again, so the main loop draws a frame for it.
std::vector<uint8_t> lastDrawn;

// The window may have been removed without our Close (the registry emptied by others); the
// tick that draws it goes with it.
void forgetIfGone() {
    // The old value tells a window that has just vanished from one that was never open; only the
    // former still has a tick to unregister.
    UiWindow* const held = window;
    forgetUnlessRegistered(window);
    if (held && !window && editorHost) editorHost->unregisterCallback(minimap);
}

MapEditorView* shownView() {
    // drawTerrain indexes the vertex array by width and height with no bounds check of its own, so
    // a map whose array disagrees with its size is not shown.
    MapEditorView* view = editorHost ? editorHost->mapView : nullptr;
    if (!view || !view->map || view->map->vertices.size() != size_t(view->map->width) * view->map->height)
        return nullptr;
    return view;
}

// Whole steps of 256, rounded down: 511 vertices still give 1, 512 give 2 and 1024 give 4.
int axisScale(int vertices) { return vertices <= 256 ? 1 : vertices >> 8; }

// One colour per texture byte for the map's type; unknown types draw as greenland, as their
// graphics do.
void colourTable(int type, Rgb table[256]) {
    const int column = drawnLandscape(type);
    for (int t = 0; t < 256; ++t) table[t] = UNKNOWN_TEXTURE;
    for (const TextureColours& entry : TEXTURE_COLOURS) table[entry.texture] = entry.byType[column];
}

// Light is fixed point with 65536 as full strength: base 100 at 32768 gives 50. Base 200 at 98304
// gives 300, which is held at 255, since a larger value would spill into the neighbouring channel
// once shifted. The 64-bit product cannot overflow.
uint32_t shadedChannel(uint8_t base, int32_t light, uint8_t shift) {
    int64_t value = (int64_t(base) * light) >> 16;
    if (value < 0) value = 0;
    if (value > 255) value = 255;
    return uint32_t(value) << shift;
}

void drawTerrain(SDL_Surface* surface, const MapData& map, int s, int left, int top) {
    if (surface->format->BytesPerPixel != 4) return;
    Rgb table[256];
    colourTable(map.type, table);
    const SDL_PixelFormat& f = *surface->format;
    // Sampled vertices that land inside the surface; the rest of the picture is cut.
    int columns = (map.width + s - 1) / s, rows = (map.height + s - 1) / s;
    // The counts are rounded up while callers size the picture rounded down: 301 vertices at step
    // 2 sample 151 columns for a 150 pixel surface, and the last one is cut here.
    if (columns > surface->w - left) columns = surface->w - left;
    if (rows > surface->h - top) rows = surface->h - top;
    if (columns <= 0 || rows <= 0) return;

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    for (int k = 0; k < rows; ++k) {
        // Row k shows map row k * s, which stays below the height because the row count is the
        // height divided by s, rounded up.
        const MapVertex* vertex = &map.vertices[size_t(k) * s * map.width];
        uint32_t* pixel = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                      (top + k) * surface->pitch) +
                          left;
        for (int c = 0; c < columns; ++c, vertex += s) {
            const Rgb& base = table[vertex->rsuTexture];
            pixel[c] = shadedChannel(base.r, vertex->i, f.Rshift) | shadedChannel(base.g, vertex->i, f.Gshift) |
                       shadedChannel(base.b, vertex->i, f.Bshift);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace

// Slots without a headquarters hold NO_POSITION in hqX and are skipped. Flag pictures repeat after
// seven players, so p = 7 has the same flag as p = 0 and only the number tells them apart.
void drawMinimapFlags(SDL_Surface* surface, const uint16_t* hqX, const uint16_t* hqY, int s, int left, int top) {
    for (int p = 0; p < PLAYER_NUMBERS; ++p) {
        if (hqX[p] == NO_POSITION) continue;
        const int x = hqX[p] / s + left, y = hqY[p] / s + top;
        drawPictureAt(surface, PIC_HQ_FLAG_FIRST + p % 7, x, y);
        // A number that would cross the bottom edge is left out, though its flag is still drawn.
        if (y + NUMBER_FONT > surface->h) continue;
        char number[4];
        std::snprintf(number, sizeof number, "%d", p + 1);
        drawTextLine(surface, number, x, y, NUMBER_FONT, NUMBER_COLOUR);
    }
}

// The coarser axis decides for both, which keeps the proportions: 1024 x 512 gives 4 and a picture
// of 256 x 128.
int minimapScale(int width, int height) {
    const int sx = axisScale(width), sy = axisScale(height);
    return sx > sy ? sx : sy;
}

// Terrain goes first because it overwrites every pixel it covers, flags included. The step is
// checked because both parts divide by it.
void drawMinimapPicture(SDL_Surface* surface, const MapData& map, const uint16_t* hqX, const uint16_t* hqY, int s,
                        int left, int top) {
    if (!surface || s < 1) return;
    drawTerrain(surface, map, s, left, top);
    drawMinimapFlags(surface, hqX, hqY, s, left, top);
}

namespace {

void draw(SDL_Surface* surface, const MapEditorView& view) {
    drawMinimapPicture(surface, *view.map, view.hqX, view.hqY, scale, PICTURE_LEFT, PICTURE_TOP);
    // The marker stands for the middle of the view: map pixels become vertices, then minimap
    // pixels, then move into the picture band.
    const int markerX = (view.viewWidth / 2 + view.scrollX) / triangleWidth / scale + PICTURE_LEFT;
    const int markerY = (view.viewHeight / 2 + view.scrollY) / triangleHeight / scale + PICTURE_TOP;
    drawPictureAt(surface, PIC_VIEW_MARKER, markerX, markerY);
}

void drawTick(UiWindow& shown, const MapEditorView& view) {
    SDL_Surface* surface = shown.surface;
    draw(surface, view);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const uint8_t* pixels = static_cast<const uint8_t*>(surface->pixels);
    const size_t size = size_t(surface->pitch) * size_t(surface->h);
    // The sizes are compared first so that std::equal never reads past lastDrawn. An empty
    // lastDrawn therefore counts as a change, and the first tick after opening asks for a redraw.
    if (lastDrawn.size() != size || !std::equal(pixels, pixels + size, lastDrawn.begin())) {
        lastDrawn.assign(pixels, pixels + size);
        shown.needsRedraw = true;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void open() {
    MapEditorView* view = shownView();
    if (!editorHost || !view) return;
    const int w = view->map->width, h = view->map->height;
    const int s = minimapScale(w, h);
    const int pictureWidth = w / s, pictureHeight = h / s;
    const int shownWidth = displayWidth(), shownHeight = displayHeight();
    // A picture that does not fit the display with its frame is not opened at all. A 512 x 512 map
    // has scale 2, so it needs 268 x 286 pixels.
    if (pictureWidth > shownWidth - FRAME_WIDTH || pictureHeight > shownHeight - FRAME_HEIGHT) return;

    // The 6 and 15 are half the frame's width and height, which centres the whole window and not
    // just its picture.
    UiWindow* created = registerOrDestroy(
        new UiWindow(minimap, CLOSE_PARAM, int16_t(shownWidth / 2 - pictureWidth / 2 - 6),
                     int16_t(shownHeight / 2 - pictureHeight / 2 - 15), uint16_t(pictureWidth + FRAME_WIDTH),
                     uint16_t(pictureHeight + FRAME_HEIGHT), _(TITLE), -1, WINDOW_MOVABLE | WINDOW_CLOSABLE));
    if (!created) return;
    // The tick is what draws the picture, so a window without it is taken back. The shared state
    // below is set only once both registrations have succeeded.
    if (!editorHost->registerCallback(minimap)) {
        editorHost->unregisterWindow(created);
        return;
    }
    window = created;
    scale = s;
    lastDrawn.clear();
    window->render();
}

// The window is only asked to close, while the pointer and the tick are dropped at once. Calling
// this with nothing open does no harm.
void close() {
    if (window) window->closeRequested = true;
    window = nullptr;
    if (editorHost) editorHost->unregisterCallback(minimap);
}

// Scrolls the map view so that the marker lands under the pointer, while the left button is
// held inside the picture band.
void scrollToPointer() {
    MapEditorView* view = shownView();
    if (!view) return;
    int mx = 0, my = 0;
    if (!(seam::mouseState(&mx, &my) & SDL_BUTTON_LMASK)) return;
    const int wx = window->x, wy = window->y, ww = window->width, wh = window->height;
    // The bounds are strict, so a press on the frame or the title bar does not scroll the map.
    if (!(wx + PICTURE_LEFT < mx && mx < wx + ww - PICTURE_LEFT && wy + PICTURE_TOP < my && my < wy + wh - BAND_BOTTOM))
        return;
    const PictureEntry& marker = pictureEntry(PIC_VIEW_MARKER);
    // Minimap pixels go back to map pixels: at scale 2, ten pixels across the picture are twenty
    // triangle widths. The marker itself moves when the next tick draws it from the new scroll.
    view->scrollX = (mx - marker.nx - wx - PICTURE_LEFT) * triangleWidth * scale;
    view->scrollY = (my - marker.ny - wy - PICTURE_TOP) * triangleHeight * scale;
}

}  // namespace

// Serves both as the window's callback and as the registered tick, and returns 0 for every code.
// Stale state is cleared first, so each case below can trust a non-null window.
int32_t minimap(int32_t code) {
    forgetIfGone();
    switch (code) {
    case Open:
        // Opening again while the window is up keeps the existing one.
        if (!window) open();
        break;
    case Tick: {
        // The map can go away while the window stays; the tick then leaves the last picture
        // standing.
        MapEditorView* view = shownView();
        if (window && window->surface && view) drawTick(*window, *view);
        break;
    }
    case WindowTouched:
        if (window) scrollToPointer();
        break;
    case CLOSE_PARAM:
    case Close: close(); break;
    default: break;
    }
    return 0;
}

// Null when the minimap is closed or its window has left the registry, so callers should ask again
// rather than keep the pointer.
UiWindow* minimapWindow() {
    forgetIfGone();
    return window;
}
