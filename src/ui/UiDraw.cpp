// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UiDraw.h"

#include <algorithm>

#include "data/PictureIndex.h"
#include "render/Rasterizer.h"

// Paints on SDL surfaces for the widgets and containers. Copies of surfaces, pictures and tiles
// all end in blitRegion, which cuts them to both surfaces before SDL sees a rectangle, while
// stretching goes to the rasterizer and black areas to SDL_FillRect. Picture indices are looked up
// through pictureEntry on every call, and nothing is remembered between calls. The scheme
// functions turn a colour scheme number into the picture indices that the tiling functions take. A
// surface made here belongs to the caller.
SDL_Surface* createUiSurface(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return SDL_CreateRGBSurface(0, width, height, 32, 0, 0, 0, 0);
}

bool refreshSurface(SDL_Surface*& surface, bool& needsSurface, int width, int height) {
    if (!needsSurface) return true;
    // SDL_FreeSurface accepts null, so a first call needs no special case. After a failure
    // `surface` is null rather than dangling, but any copy of the old pointer is invalid either
    // way.
    SDL_FreeSurface(surface);
    surface = createUiSurface(width, height);
    if (!surface) return false;
    needsSurface = false;
    return true;
}

static void blitRegion(SDL_Surface* dest, SDL_Surface* source, int x, int y, int width,
                       int height) {
    if (!dest || !source) return;
    // Clip here, so nothing beyond the 16-bit range of SDL's rectangles reaches SDL.
    int sx = 0, sy = 0;
    // A negative start skips that many source pixels: x = -5 with width 20 becomes sx = 5, width
    // 15, x = 0.
    if (x < 0) { sx = -x; width += x; x = 0; }
    if (y < 0) { sy = -y; height += y; y = 0; }
    width = std::min({width, dest->w - x, source->w - sx});
    height = std::min({height, dest->h - y, source->h - sy});
    // A region wholly outside ends up with a size of zero or less (x = -30, width 20 gives -10),
    // which the Uint16 casts below would turn into a huge one.
    if (width <= 0 || height <= 0) return;
    SDL_Rect from{static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(width),
                  static_cast<Uint16>(height)};
    SDL_Rect to{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(source, &from, dest, &to);
}

void blitSurface(SDL_Surface* dest, SDL_Surface* source, int x, int y) {
    if (source) blitRegion(dest, source, x, y, source->w, source->h);
}

void blitPicture(SDL_Surface* dest, int32_t index, int x, int y) {
    blitSurface(dest, pictureEntry(index).surface, x, y);
}

void tilePicture(SDL_Surface* dest, int32_t index, int x0, int y0, int x1, int y1, int tileWidth,
                 int tileHeight) {
    const PictureEntry& entry = pictureEntry(index);
    // A tile size of zero or less would keep the loops below from ever advancing.
    if (!dest || !entry.surface || tileWidth <= 0 || tileHeight <= 0) return;
    x1 = std::min(x1, static_cast<int>(dest->w));
    y1 = std::min(y1, static_cast<int>(dest->h));
    for (int ty = y0; ty < y1; ty += tileHeight) {
        for (int tx = x0; tx < x1; tx += tileWidth) {
            // With x0 = 2, x1 = 50 and tileWidth = 20 the tiles start at 2, 22 and 42, and the
            // last is cut to 8 pixels. A negative x0 or y0 is left to blitRegion.
            blitRegion(dest, entry.surface, tx, ty, std::min(tileWidth, x1 - tx),
                       std::min(tileHeight, y1 - ty));
        }
    }
}

void tileWholeSurface(SDL_Surface* dest, int32_t index) {
    if (!dest) return;
    const PictureEntry& entry = pictureEntry(index);
    tilePicture(dest, index, 0, 0, dest->w, dest->h, std::min<int>(entry.width, dest->w),
                std::min<int>(entry.height, dest->h));
}

void stretchPicture(SDL_Surface* dest, int32_t index) {
    SDL_Surface* picture = pictureEntry(index).surface;
    if (!dest || !picture) return;
    // Corner coordinates are inclusive, hence the - 1: a surface 100 pixels wide spans 0 to 99.
    // The corners go top left, top right, bottom left, bottom right, in the same order for target
    // and picture.
    const Sint16 w = static_cast<Sint16>(dest->w - 1);
    const Sint16 h = static_cast<Sint16>(dest->h - 1);
    const Sint16 pw = static_cast<Sint16>(picture->w - 1);
    const Sint16 ph = static_cast<Sint16>(picture->h - 1);
    sge_TexturedRect(dest, 0, 0, w, 0, 0, h, w, h, picture, 0, 0, pw, 0, 0, ph, pw, ph);
}

void tileInsideBevel(SDL_Surface* dest, int32_t picture, int32_t sizePicture) {
    if (!dest) return;
    const PictureEntry& size = pictureEntry(sizePicture);
    // On a surface at most 4 pixels wide or high the area is empty and nothing is drawn.
    tilePicture(dest, picture, 2, 2, dest->w - 2, dest->h - 2, std::min<int>(size.width, dest->w),
                std::min<int>(size.height, dest->h));
}

void drawFieldGround(SDL_Surface* dest, int32_t innerPicture, int32_t framePicture,
                     int32_t tiledPicture) {
    // fieldScheme gives -1 in both fields for a scheme it does not know; here either one is enough
    // for black.
    if (innerPicture == -1 || framePicture == -1) {
        fillBlack(dest);
    } else {
        tileWholeSurface(dest, tiledPicture);
    }
}

static void fillBlackRect(SDL_Surface* dest, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    SDL_Rect rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                  static_cast<Uint16>(height)};
    SDL_FillRect(dest, &rect, SDL_MapRGB(dest->format, 0, 0, 0));
}

void drawBevel(SDL_Surface* dest, bool pressed) {
    if (!dest) return;
    const int w = dest->w;
    const int h = dest->h;
    if (pressed) {
        // The second strip of each side stops one pixel short, which slants the open ends. At 10 ×
        // 10, column 1 covers rows 0 to 8; when raised, column 8 covers rows 1 to 9.
        fillBlackRect(dest, 0, 0, 1, h);
        fillBlackRect(dest, 1, 0, 1, h - 1);
        fillBlackRect(dest, 0, 0, w, 1);
        fillBlackRect(dest, 0, 1, w - 1, 1);
    } else {
        fillBlackRect(dest, w - 1, 0, 1, h);
        fillBlackRect(dest, w - 2, 1, 1, h - 1);
        fillBlackRect(dest, 0, h - 1, w, 1);
        fillBlackRect(dest, 1, h - 2, w - 1, 1);
    }
}

void invertRect(SDL_Surface* dest, int x, int y, int width, int height) {
    if (!dest || dest->format->BytesPerPixel != 4) return;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, dest->w), y1 = std::min(y + height, dest->h);
    // Locking comes last, so every early return leaves the surface unlocked.
    if (x0 >= x1 || y0 >= y1 || SDL_LockSurface(dest) != 0) return;
    for (int row = y0; row < y1; ++row) {
        // The pitch counts bytes, so the row offset is added to a byte pointer before the cast; x0
        // then counts whole pixels.
        auto* pixel = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(dest->pixels) + row * dest->pitch) + x0;
        for (int column = x0; column < x1; ++column, ++pixel) {
            Uint8 r, g, b;
            SDL_GetRGB(*pixel, dest->format, &r, &g, &b);
            *pixel = SDL_MapRGB(dest->format, Uint8(255 - r), Uint8(255 - g), Uint8(255 - b));
        }
    }
    SDL_UnlockSurface(dest);
}

void fillBlack(SDL_Surface* dest) {
    if (dest) SDL_FillRect(dest, nullptr, SDL_MapRGB(dest->format, 0, 0, 0));
}

// The scheme itself is the marked texture, the next index the inner one, and the background
// is the frame texture at the scheme's position.
static bool knownScheme(int32_t scheme) {
    // Schemes sit at even offsets, since each takes two consecutive pictures: offset 4 is a
    // scheme, offset 5 is the inner picture of that scheme.
    return scheme >= PIC_SCHEME_FIRST && scheme <= PIC_SCHEME_LAST &&
           (scheme - PIC_SCHEME_FIRST) % 2 == 0;
}

ButtonScheme buttonScheme(int32_t scheme) {
    if (!knownScheme(scheme)) scheme = PIC_SCHEME_FIRST;
    // For offset 4 this gives inner at offset 5, marked at offset 4 and the frame picture at
    // position 2.
    return {scheme + 1, scheme, PIC_SCHEME_FRAME_FIRST + (scheme - PIC_SCHEME_FIRST) / 2};
}

FieldScheme fieldScheme(int32_t scheme) {
    // Checked here as well because buttonScheme would quietly fall back to the first scheme
    // instead of reporting an unknown one.
    if (!knownScheme(scheme)) return {-1, -1};
    const ButtonScheme pictures = buttonScheme(scheme);
    return {pictures.inner, pictures.background};
}
