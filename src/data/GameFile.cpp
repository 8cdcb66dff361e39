#include "data/GameFile.h"

#include <sys/stat.h>

#include <cstdio>

#include "data/GameFileReaders.h"

namespace {

MapFileReader mapFileReader = nullptr;

// SDL 1.2 keeps a surface's pitch in 16 bits, and no picture of the game comes near these
// sizes; refusing larger ones keeps a damaged header from asking for gigabytes.
constexpr long MAX_PICTURE_PIXELS = 1L << 24;

template <typename T>
bool inStore(const T* cursor, const T* store, int capacity) {
    return cursor && cursor >= store && cursor <= store + capacity;
}

SDL_Surface* createSurface(int width, int height, int depth) {
    if (width < 0 || height < 0 || long(width) * height > MAX_PICTURE_PIXELS) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, depth, 0, 0, 0, 0);
    if (!surface) return nullptr;
    if (surface->pitch < width * surface->format->BytesPerPixel) {  // the 16-bit pitch wrapped
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace

void setMapFileReader(MapFileReader reader) { mapFileReader = reader; }

bool readWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    bytes.clear();
    // Room for the whole file at once where its size is known: growing by doubling would copy
    // a large map's bytes several times over.
    struct stat st;
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(size_t(st.st_size));
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

SDL_Surface* createPictureSurface(int width, int height, const SDL_Color* colours) {
    SDL_Surface* surface = createSurface(width, height, 8);
    if (surface) SDL_SetPalette(surface, SDL_LOGPAL, const_cast<SDL_Color*>(colours), 0, 256);
    return surface;
}

SDL_Surface* createTrueColourSurface(int width, int height) { return createSurface(width, height, 32); }

const SDL_Color* currentPictureColours() {
    if (!currentPalette || currentPalette < PaletteStore || currentPalette >= PaletteStore + PALETTE_CAPACITY)
        return nullptr;
    return currentPalette->colors;
}

void dropSurface(PictureEntry& entry) {
    if (entry.surface) SDL_FreeSurface(entry.surface);
    entry.surface = nullptr;
}

intptr_t loadGameFile(const char* path, int type, bool paletteOnly) {
    if (!path || !inStore(nextPicture, PictureStore, PICTURE_CAPACITY) ||
        !inStore(nextShadow, ShadowStore, SHADOW_CAPACITY) ||
        !inStore(nextPalette, PaletteStore, PALETTE_CAPACITY) ||
        !inStore(currentPalette, PaletteStore, PALETTE_CAPACITY))
        return 0;
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) return 0;
    ByteReader in(bytes.data(), bytes.size());
    bool ok = false;
    switch (type) {
    case FILE_LST:
        ok = readLstArchive(in, paletteOnly);
        break;
    case FILE_IDX:
        ok = readIdxArchive(path, in, paletteOnly);
        break;
    case FILE_BBM:
        ok = readBbm(in);
        break;
    case FILE_LBM:
        ok = readLbm(path, in);
        break;
    case FILE_MAP:
    case FILE_MAP_QUICK:
        return mapFileReader ? reinterpret_cast<intptr_t>(mapFileReader(bytes.data(), bytes.size())) : 0;
    case FILE_GOU:
        ok = readShadingTable(in);
        break;
    default:
        break;
    }
    return ok ? -1 : 0;
}
