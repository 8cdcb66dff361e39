// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/GameFile.h"

#include <cstring>
#include <new>

#include "data/FileAccess.h"
#include "data/GameFileReaders.h"

namespace {

// Loads a game file by reading it whole into memory and handing the bytes to the reader for its
// type, with the reason for a failure kept per thread. loadGameFile clears that reason, checks the
// store cursors and calls readAnyFile; the first step to fail may record a precise reason, and a
// general one is filled in at the end if none did. Map types go through a hook that must be set
// beforehand, or their loads fail. The surface helpers serve the readers and share one size limit.
MapFileReader mapFileReader = nullptr;
thread_local LoadError loadError;
int allocationsBeforeFailure = 0;  // the test seam

// SDL 1.2 keeps a surface's pitch in 16 bits, and no picture of the game comes near these
// sizes; refusing larger ones keeps a damaged header from asking for gigabytes.
constexpr long MAX_PICTURE_PIXELS = 1L << 24;

// The position just past the last entry is accepted, since a cursor stands there once its store is
// filled exactly.
template <typename T>
bool inStore(const T* cursor, const T* store, int capacity) {
    return cursor && cursor >= store && cursor <= store + capacity;
}

SDL_Surface* createSurface(int width, int height, int depth) {
    // The product is taken in long so that two large int sides cannot overflow before the
    // comparison. 4096 x 4096 is exactly the limit and passes; 4096 x 4097 is refused.
    if (width < 0 || height < 0 || long(width) * height > MAX_PICTURE_PIXELS) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, depth, 0, 0, 0, 0);
    if (!surface) return nullptr;
    // At 32 bits a width of 20000 needs 80000 bytes a row, which 16 bits would keep as 14464;
    // drawing by such a pitch would make rows overlap.
    if (surface->pitch < width * surface->format->BytesPerPixel) {  // the 16-bit pitch wrapped
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace

void setMapFileReader(MapFileReader reader) { mapFileReader = reader; }

const LoadError& lastLoadError() { return loadError; }

void setLoadError(LoadFailure kind, std::string message) {
    loadError.kind = kind;
    loadError.message = std::move(message);
}

std::string couldNotRead(const char* path) {
    std::string text = std::string("could not read ") + (path ? path : "");
    if (!loadError.message.empty()) text += ": " + loadError.message;
    return text;
}

// Adding one less than a MiB before the shift rounds up: 1048577 bytes give "2 MiB", 0 bytes "0
// MiB".
std::string mebibytes(uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB"; }

void failLoadAllocationForTest(int nth) { allocationsBeforeFailure = nth; }

// Armed with 3, it answers false twice, then true, and then stays at 0, disarmed. The first test
// keeps the count from going below zero.
bool loadAllocationFails() { return allocationsBeforeFailure > 0 && --allocationsBeforeFailure == 0; }

bool readWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    const FileRead read = readRegularFile(path, LOAD_BUDGET_BYTES, bytes, loadAllocationFails);
    switch (read.failure) {
    case ReadFailure::None: return true;
    case ReadFailure::NotAFile: setLoadError(LoadFailure::NotAFile, "not a regular file"); break;
    case ReadFailure::TooLarge:
        setLoadError(LoadFailure::TooLarge, "the file has " + std::to_string(read.size) + " bytes, more than the " +
                                                mebibytes(LOAD_BUDGET_BYTES) + " a load may take");
        break;
    case ReadFailure::OutOfMemory:
        setLoadError(LoadFailure::OutOfMemory, "out of memory for its " + std::to_string(read.size) + " bytes");
        break;
    case ReadFailure::CannotOpen:
    // A missing file ends here too, so its kind is Damaged and only the system's text tells it
    // apart.
    case ReadFailure::ReadFailed: setLoadError(LoadFailure::Damaged, std::strerror(read.systemError)); break;
    }
    return false;
}

SDL_Surface* createPictureSurface(int width, int height, const SDL_Color* colours) {
    SDL_Surface* surface = createSurface(width, height, 8);
    // SDL reads 256 entries from `colours`, and its parameter is not const, hence the cast.
    if (surface) SDL_SetPalette(surface, SDL_LOGPAL, const_cast<SDL_Color*>(colours), 0, 256);
    return surface;
}

SDL_Surface* createTrueColourSurface(int width, int height) { return createSurface(width, height, 32); }

const SDL_Color* currentPictureColours() {
    // Stricter than inStore: the entry is read here, so the position past the last one must be
    // refused.
    if (!currentPalette || currentPalette < PaletteStore || currentPalette >= PaletteStore + PALETTE_CAPACITY)
        return nullptr;
    return currentPalette->colors;
}

void dropSurface(PictureEntry& entry) {
    if (entry.surface) SDL_FreeSurface(entry.surface);
    // Cleared so that the entry keeps no pointer to freed memory and a second call does nothing.
    entry.surface = nullptr;
}

namespace {

intptr_t readAnyFile(const char* path, int type, bool paletteOnly) {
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
        // The map pointer itself is the result, so null means failure. `bytes` is freed on return,
        // so the map must not point into it.
        return mapFileReader ? reinterpret_cast<intptr_t>(mapFileReader(bytes.data(), bytes.size())) : 0;
    case FILE_GOU:
        ok = readShadingTable(in);
        break;
    default:
        break;
    }
    return ok ? -1 : 0;
}

}  // namespace

std::string notReadableAs(int type) {
    switch (type) {
    case FILE_LST: return "not an LST archive, or damaged";
    case FILE_IDX: return "not an IDX archive, or damaged";
    case FILE_BBM: return "not a BBM palette, or damaged";
    case FILE_LBM: return "not an LBM picture, or damaged";
    case FILE_MAP:
    case FILE_MAP_QUICK: return "not a map file, or damaged";
    case FILE_GOU: return "not a GOU shading table, or damaged";
    default: return "the loader has no file type " + std::to_string(type);
    }
}

intptr_t loadGameFile(const char* path, int type, bool paletteOnly) {
    // Cleared first, or the test at the end would take an earlier load's reason for this one's.
    setLoadError(LoadFailure::None);
    if (!path || !inStore(nextPicture, PictureStore, PICTURE_CAPACITY) ||
        !inStore(nextShadow, ShadowStore, SHADOW_CAPACITY) ||
        !inStore(nextPalette, PaletteStore, PALETTE_CAPACITY) ||
        !inStore(currentPalette, PaletteStore, PALETTE_CAPACITY)) {
        setLoadError(LoadFailure::Damaged, path ? "the stores are full" : "");
        return 0;
    }
    // The readers allocate nothing of their own between making an entry's surface and
    // finishing it, so a failed allocation leaves the stores as a damaged item would.
    intptr_t result = 0;
    try {
        result = readAnyFile(path, type, paletteOnly);
    } catch (const std::bad_alloc&) {
        setLoadError(LoadFailure::OutOfMemory, "out of memory");
        result = 0;
    }
    // Success wipes any reason noted on the way. On failure a reason already set, such as "not a
    // regular file", is more exact than the general text and is kept.
    if (result != 0) setLoadError(LoadFailure::None);
    else if (loadError.kind == LoadFailure::None) setLoadError(LoadFailure::Damaged, notReadableAs(type));
    return result;
}
