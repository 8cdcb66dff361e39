#include "tool/WholeMapPicture.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "render/TerrainRenderer.h"
#include "render/VertexGeometry.h"
#include "tool/PngWriter.h"
#include "tool/RgbConverter.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// The picture's rows, band by band of tiles, into `out`.
bool writeTiles(PngWriter& out, int w, int h, const std::function<SDL_Surface*(int x, int y)>& tile) {
    const size_t rowBytes = size_t(w) * 3;
    const int bandHeight = std::min(PICTURE_TILE, h);
    std::vector<uint8_t> rows(rowBytes * bandHeight);
    std::unique_ptr<RgbConverter> toRgb;
    for (int bandY = 0; bandY < h; bandY += bandHeight) {
        const int bandRows = std::min(bandHeight, h - bandY);
        for (int tileX = 0; tileX < w; tileX += PICTURE_TILE) {
            SDL_Surface* s = tile(tileX, bandY);
            if (!s) return false;
            if (!toRgb) toRgb = std::make_unique<RgbConverter>(*s->format);
            const int columns = std::min({PICTURE_TILE, w - tileX, s->w});
            if (SDL_LockSurface(s) != 0) return false;
            toRgb->convert(*s, 0, 0, columns, std::min(bandRows, s->h), rows.data() + size_t(tileX) * 3, rowBytes);
            SDL_UnlockSurface(s);
        }
        if (!out.writeRows(rows.data(), bandRows, rowBytes)) return false;
    }
    return true;
}

}  // namespace

void setPictureZoom(MapData& map, int level) {
    zoomReset(nullptr);
    for (int k = 5; k < level; ++k) zoomIn(nullptr);
    for (int k = 5; k > level; --k) zoomOut(nullptr);
    computeAllPositions(map);  // the vectors follow with the other derived values
}

bool writeTiledPicture(const std::string& path, int w, int h, const std::function<SDL_Surface*(int x, int y)>& tile,
                       MapWriteError& refusal) {
    PngWriter out(path, w, h, false);
    refusal = out.refusal();
    if (refusal != MapWriteError::None) return false;
    // A failure leaves the old picture, or none, never a part of the new one.
    return out.ok() && writeTiles(out, w, h, tile) && out.finish();
}

bool writeWholeMap(MapEditorView& view, const std::string& path, MapWriteError& refusal) {
    const MapData& map = *view.map;
    const int pw = int(map.pixelWidth), ph = int(map.pixelHeight);
    std::unique_ptr<SDL_Surface, SurfaceDeleter> tile(
        createTerrainSurface(std::min(PICTURE_TILE, pw), std::min(PICTURE_TILE, ph), view.colourDepth));
    if (!tile) return false;
    return writeTiledPicture(
        path, pw, ph,
        [&](int x, int y) {
            drawTerrain(tile.get(), map, x, y, tile->w, tile->h, view);
            return tile.get();
        },
        refusal);
}
