// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/WholeMapPicture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "data/PictureStore.h"
#include "map/RowBands.h"
#include "map/WorkerPool.h"
#include "render/Seam.h"
#include "render/TerrainRenderer.h"
#include "render/VertexGeometry.h"
#include "tool/PngWriter.h"
#include "tool/RgbConverter.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The tile at (tileX, bandY), `columns` pixels wide, into the band's rows as RGB.
bool convertTile(SDL_Surface* s, const RgbConverter& toRgb, int tileX, int w, int bandRows, uint8_t* rows,
                 size_t rowBytes) {
    const int columns = std::min({PICTURE_TILE, w - tileX, s->w});
    if (SDL_LockSurface(s) != 0) return false;
    toRgb.convert(*s, 0, 0, columns, std::min(bandRows, s->h), rows + size_t(tileX) * 3, rowBytes);
    SDL_UnlockSurface(s);
    return true;
}

// The picture written to `path` by `rows`, which gives the writer every row.
bool writePicture(const std::string& path, int w, int h, WriteError& refusal,
                  const std::function<bool(PngWriter& out)>& rows) {
    PngWriter out(path, w, h, false);
    refusal = out.refusal();
    if (refusal != WriteError::None) return false;
    // A failure leaves the old picture, or none, never a part of the new one.
    if (out.ok() && rows(out) && out.finish()) return true;
    noteFailedWrite(out.failure(), out.failureErrno());
    return false;
}

// The picture is written in bands of one tile's height.
int bandHeight(int h) { return std::min(PICTURE_TILE, h); }

// A copy of `s` that blits exactly as it does: the same format, palette, pixels, colour key
// and alpha, and the same request for run-length encoding.
SDL_Surface* duplicateSurface(SDL_Surface* s) {
    const SDL_PixelFormat& f = *s->format;
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, f.BitsPerPixel, f.Rmask, f.Gmask, f.Bmask,
                                             f.Amask);
    if (!copy) return nullptr;
    if (f.palette) SDL_SetPalette(copy, SDL_LOGPAL, f.palette->colors, 0, f.palette->ncolors);
    // A run-length encoded surface has its pixels back only while locked.
    if (SDL_LockSurface(s) != 0) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    const size_t rowBytes = size_t(s->w) * f.BytesPerPixel;
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<uint8_t*>(copy->pixels) + size_t(y) * copy->pitch,
                    static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch, rowBytes);
    SDL_UnlockSurface(s);
    const Uint32 runLength = (s->flags & SDL_RLEACCELOK) ? SDL_RLEACCEL : 0;
    if (s->flags & SDL_SRCCOLORKEY) SDL_SetColorKey(copy, SDL_SRCCOLORKEY | runLength, f.colorkey);
    if (s->flags & SDL_SRCALPHA) SDL_SetAlpha(copy, SDL_SRCALPHA | runLength, f.alpha);
    SDL_SetClipRect(copy, &s->clip_rect);
    return copy;
}

// What one drawing thread draws with: a tile surface and, but on the calling thread, copies
// of every picture the vertex overlays may blit, indexed as the store. SDL keeps in a blit's
// source picture the last surface it was blitted onto (and its run-length encoding there), so
// threads drawing at once must not share pictures; the store's stay the calling thread's.
struct DrawingSlot {
    SurfacePtr tile;
    std::vector<PictureEntry> copies;
    std::vector<SurfacePtr> owned;

    const PictureEntry* pictures() const { return copies.empty() ? PictureStore : copies.data(); }

    bool copyOverlayPictures() {
        copies.assign(PICTURE_CAPACITY, PictureEntry());
        for (const MapView::PictureRange& range : MapView::overlayPictures())
            for (int k = std::max(range.first, 0); k <= range.last && k < PICTURE_CAPACITY; ++k) {
                const PictureEntry& original = PictureStore[k];
                copies[k] = original;
                if (!original.surface) continue;
                owned.emplace_back(duplicateSurface(original.surface));
                copies[k].surface = owned.back().get();
                if (!copies[k].surface) return false;
            }
        return true;
    }
};

// Whether threads may draw tiles at once: the rasterizer reads the texture without locking
// it only where SDL does not require a lock.
bool texturesShareable() {
    for (int k = PIC_TEX_GREENLAND; k < PIC_TEX_GREENLAND + 6; ++k)
        if (PictureStore[k].surface && SDL_MUSTLOCK(PictureStore[k].surface)) return false;
    return true;
}

}  // namespace

void setPictureZoom(MapData& map, int level) {
    zoomReset(nullptr);
    for (int k = 5; k < level; ++k) zoomIn(nullptr);
    for (int k = 5; k > level; --k) zoomOut(nullptr);
    // The vectors follow with the other derived values.
    forEachBand(map.height, bandCount(map.vertices.size(), map.height, PassCost::Placing), [&](int first, int end) {
        for (int row = first; row < end; ++row) placeRow(map, row);
    });
    updatePixelSize(map);
}

bool writeTiledPicture(const std::string& path, int w, int h, const std::function<SDL_Surface*(int x, int y)>& tile,
                       WriteError& refusal) {
    return writePicture(path, w, h, refusal, [&](PngWriter& out) {
        const size_t rowBytes = size_t(w) * 3;
        std::vector<uint8_t> rows(rowBytes * bandHeight(h));
        std::unique_ptr<RgbConverter> toRgb;
        for (int bandY = 0; bandY < h; bandY += bandHeight(h)) {
            const int bandRows = std::min(bandHeight(h), h - bandY);
            for (int tileX = 0; tileX < w; tileX += PICTURE_TILE) {
                SDL_Surface* s = tile(tileX, bandY);
                if (!s) return false;
                if (!toRgb) toRgb = std::make_unique<RgbConverter>(*s->format);
                if (!convertTile(s, *toRgb, tileX, w, bandRows, rows.data(), rowBytes)) return false;
            }
            if (!out.writeRows(rows.data(), bandRows, rowBytes)) return false;
        }
        return true;
    });
}

bool writeWholeMap(const MapData& map, MapView& view, const std::string& path, WriteError& refusal, int threads) {
    const int pw = int(map.pixelWidth), ph = int(map.pixelHeight);
    const int columns = (pw + PICTURE_TILE - 1) / PICTURE_TILE;
    const int bands = ph > 0 ? (ph + bandHeight(ph) - 1) / bandHeight(ph) : 0;
    const unsigned pool = std::min(WorkerPool::machineThreads(), POOL_THREADS);
    unsigned slots = std::min(threads > 0 ? unsigned(threads) : pool, unsigned(std::max(columns, 1)));
    if (!texturesShareable()) slots = 1;

    std::vector<DrawingSlot> drawing(slots);
    for (unsigned k = 0; k < slots; ++k) {
        drawing[k].tile.reset(
            createTerrainSurface(std::min(PICTURE_TILE, pw), std::min(PICTURE_TILE, ph), view.colourDepth));
        if (!drawing[k].tile || (k > 0 && !drawing[k].copyOverlayPictures())) return false;
    }
    const RgbConverter toRgb(*drawing[0].tile->format);
    // One animation frame for the whole picture: the clock is read once, as the first triangle
    // drawn would, and no thread advances it.
    terrainAnimation.advance(seam::ticks());

    return writePicture(path, pw, ph, refusal, [&](PngWriter& out) {
        // Two bands of rows: while one band's tiles are drawn into one, the other is handed to
        // the writer by one of the job's tasks, the first to be taken.
        const size_t rowBytes = size_t(pw) * 3;
        std::vector<uint8_t> rows[2];
        for (std::vector<uint8_t>& r : rows) r.resize(rowBytes * bandHeight(ph));
        const auto rowsOf = [&](int band) { return std::min(bandHeight(ph), ph - band * bandHeight(ph)); };
        std::vector<char> failed(size_t(columns) + 1);
        for (int band = 0; band <= bands; ++band) {
            const bool drawn = band < bands, written = band > 0;
            const unsigned first = written ? 0 : 1, end = drawn ? unsigned(columns) + 1 : 1;
            std::fill(failed.begin(), failed.end(), 0);
            WorkerPool::shared().run(end - first, slots, [&](unsigned task, unsigned slot) {
                task += first;
                if (task == 0) {
                    failed[0] = !out.writeRows(rows[(band - 1) % 2].data(), rowsOf(band - 1), rowBytes);
                    return;
                }
                DrawingSlot& d = drawing[slot];
                SDL_Surface* tile = d.tile.get();
                const int tileX = int(task - 1) * PICTURE_TILE, bandY = band * bandHeight(ph);
                drawTerrain(tile, map, tileX, bandY, tile->w, tile->h, view, TerrainSources{d.pictures(), false});
                failed[task] = !convertTile(tile, toRgb, tileX, pw, rowsOf(band), rows[band % 2].data(), rowBytes);
            });
            if (std::find(failed.begin(), failed.end(), 1) != failed.end()) return false;
        }
        return true;
    });
}
