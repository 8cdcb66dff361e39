// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/TerrainFixture.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "data/ShadingTable.h"
#include "render/VertexGeometry.h"
#include "support/AppHarness.h"

namespace terraintest {

// Builds terrain input whose pixels can be traced back: textureIndexAt gives each texture position
// a palette index, paletteColour turns an index into a colour, and indexOfColour and indexAt lead
// from a drawn pixel back to the index. TerrainPictures writes these into the shared picture,
// palette and shading stores, so one must be alive while terrain is drawn. makeSurface also reads
// palette slot 3, so 8-bit surfaces belong after its construction. Maps come from makeMap, may be
// reshaped with setHeight, and are then handed to makeView.
int cellIndex(int cx, int cy) { return CELL_BASE + cx + 6 * cy; }

// Red alone differs for each k, so no two indices share a colour. Index 20 gives 0x14EBE4: red 20,
// green 235, blue 740 mod 256 = 228.
uint32_t paletteColour(int k) {
    k &= 0xFF;
    return uint32_t(k) << 16 | uint32_t(255 - k) << 8 | uint32_t((k * 37) & 0xFF);
}

// Black is not in the palette, as index 0 is 0x00FF00, so a 32-bit pixel left at 0 yields -1.
int indexOfColour(uint32_t rgb) {
    for (int k = 0; k < 256; ++k)
        if (paletteColour(k) == rgb) return k;
    return -1;
}

namespace {

// The special areas lie on top of the 48 x 48 grid, so the plain cell must stay the last choice.
// Cells use 20..55, below WATER_BASE, so an index never belongs to two areas.
int textureIndexAt(int x, int y) {
    if (x >= 210 && x <= 241 && y >= 176 && y < 250) {
        int rect = (y - 176) / 16;
        // Ten of every 16 rows belong to a rectangle; the other six fall through to the cell. At
        // (210, 190) the remainder is 14, which gives cell (4, 3), index 42.
        if ((y - 176) % 16 <= 9) return BORDER_BASE + rect;
    }
    // 400 is a multiple of 40 and does not change the remainder: (190, 55) gives 535 % 40 = 15,
    // index 75.
    if (x >= 190 && x <= 250 && y >= 55 && y <= 100) return WATER_BASE + (x - y + 400) % 40;
    if (x >= 190 && x <= 250 && y >= 111 && y <= 156) return REGION16_BASE + (x - y + 400) % 40;
    if (x < 48 && y < 48 && (x + y) % 2 == 0) return ICE_KEY_INDEX;
    return cellIndex(x / 48, y / 48);
}

void setPalette(SDL_Color* colours) {
    for (int k = 0; k < 256; ++k) {
        uint32_t c = paletteColour(k);
        colours[k] = SDL_Color{Uint8(c >> 16), Uint8(c >> 8), Uint8(c), 0};
    }
}

// The entry takes ownership of `s` and frees the surface it held, so `s` must not be that same
// surface. A null `s` leaves an empty entry of size 0 x 0.
void setEntry(int index, SDL_Surface* s, int nx = 0, int ny = 0) {
    PictureEntry& e = PictureStore[index];
    if (e.surface) SDL_FreeSurface(e.surface);
    e.surface = s;
    e.width = uint16_t(s ? s->w : 0);
    e.height = uint16_t(s ? s->h : 0);
    e.nx = int16_t(nx);
    e.ny = int16_t(ny);
}

}  // namespace

TerrainPictures::TerrainPictures() {
    // The palettes come before the textures because makeSurface copies slot 3 into every 8-bit
    // surface.
    setPalette(PaletteStore[0].colors);
    setPalette(PaletteStore[3].colors);
    for (int type = 0; type < 3; ++type) {
        SDL_Surface* t8 = makeSurface(TEXTURE_SIZE, TEXTURE_SIZE, 8);
        SDL_Surface* t32 = makeSurface(TEXTURE_SIZE, TEXTURE_SIZE, 32);
        for (int y = 0; y < TEXTURE_SIZE; ++y)
            for (int x = 0; x < TEXTURE_SIZE; ++x) {
                int k = textureIndexAt(x, y);
                static_cast<Uint8*>(t8->pixels)[y * t8->pitch + x] = Uint8(k);
                // The key pixel of the 32-bit ice texture is the key value itself.
                uint32_t rgb = k == ICE_KEY_INDEX ? 0x376F : paletteColour(k);
                // The pitch counts bytes, so the row offset is added before the cast to 32-bit
                // pixels.
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(t32->pixels) + y * t32->pitch)[x] = rgb;
            }
        setEntry(PIC_TEX_GREENLAND + 2 * type, t8);
        setEntry(PIC_TEX_GREENLAND + 2 * type + 1, t32);
    }
    // The factor 2 + t differs per table, so using the wrong table shows in the result. The cast
    // wraps negative values: t = 0, row 0, k = 0 gives -128, stored as 128.
    for (int t = 0; t < SHADING_TABLE_CAPACITY; ++t)
        for (int row = 0; row < 256; ++row)
            for (int k = 0; k < 256; ++k) shadingTables[t].rows[row][k] = uint8_t(k + (2 + t) * (row - 64));
}

TerrainPictures::~TerrainPictures() { resetStores(); }

void setSolidPicture(int index, int w, int h, uint32_t rgb, int nx, int ny) {
    AppHarness::setPicture(index, w, h, rgb, int16_t(nx), int16_t(ny));
}

std::unique_ptr<MapData> makeMap(int width, int height, uint8_t texture, uint8_t type) {
    auto map = std::make_unique<MapData>();
    map->width = map->headerWidth = uint16_t(width);
    map->height = map->headerHeight = uint16_t(height);
    map->type = type;
    map->vertices.resize(size_t(width) * height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            MapVertex& v = map->at(c, r);
            v.column = int16_t(c);
            v.row = int16_t(r);
            v.rsuTexture = v.usdTexture = texture;
            v.i = FLAT_LIGHT;
            v.shading = 64;
        }
    // Needs the complete grid, and also provides the map's pixel size, which is not set above.
    computeAllPositions(*map);
    return map;
}

void setHeight(MapData& map, int col, int row, int h) {
    map.at(col, row).h = uint8_t(h);
    vertexPosition(map, col, row);
}

SDL_Surface* makeSurface(int width, int height, int depth) {
    SDL_Surface* s = SDL_CreateRGBSurface(0, width, height, depth, 0, 0, 0, 0);
    if (!s) return nullptr;
    if (depth == 8) SDL_SetPalette(s, SDL_LOGPAL, PaletteStore[3].colors, 0, 256);
    // At 8 bits this is index 0, which the test palette shows as green, not black.
    SDL_FillRect(s, nullptr, 0);
    return s;
}

int indexAt(SDL_Surface* s, int x, int y) {
    if (s->format->BytesPerPixel == 1) return int(rawPixel(s, x, y));
    return indexOfColour(rgbPixel(s, x, y));
}

void ViewDeleter::operator()(MapEditorView* view) const {
    SDL_FreeSurface(view->viewSurface);
    SDL_FreeSurface(view->sideBarSurface);
    // Cleared before the delete so that the view's destructor cannot reach the freed surfaces.
    view->viewSurface = view->sideBarSurface = nullptr;
    delete view;
}

ViewPtr makeView(std::unique_ptr<MapData> map, int viewWidth, int viewHeight, int colourDepth) {
    ViewPtr view(new MapEditorView);
    view->map = std::move(map);
    view->viewWidth = viewWidth;
    view->viewHeight = viewHeight;
    view->colourDepth = colourDepth;
    return view;
}

void putRgb(SDL_Surface* s, int x, int y, uint32_t rgb) {
    // The value is stored without conversion or bounds check; (x, y) must lie inside the surface.
    reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = rgb;
}

std::string firstDifference(SDL_Surface* expected, SDL_Surface* got) {
    std::ostringstream out;
    if (expected->w != got->w || expected->h != got->h) {
        out << "size " << got->w << " x " << got->h << ", expected " << expected->w << " x " << expected->h;
        return out.str();
    }
    int count = 0, fx = -1, fy = -1;
    for (int y = 0; y < got->h; ++y)
        for (int x = 0; x < got->w; ++x)
            if (rgbPixel(expected, x, y) != rgbPixel(got, x, y)) {
                // Rows are scanned from the top and left to right, so this keeps the topmost
                // difference.
                if (count++ == 0) fx = x, fy = y;
            }
    if (count == 0) return std::string();
    // std::hex stays in force for both colours; the count and coordinates are written before it
    // and remain decimal.
    out << count << " pixels differ; first at (" << fx << ", " << fy << "): got 0x" << std::hex << rgbPixel(got, fx, fy)
        << ", expected 0x" << rgbPixel(expected, fx, fy);
    return out.str();
}


}  // namespace terraintest
