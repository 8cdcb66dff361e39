// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the reader fuzz targets: a private scratch folder the inputs are written into
// (the loaders read files by path), store start states chosen by the input, and the checks
// every load must pass whatever it returns.
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/PictureStore.h"
#include "data/ShadingTable.h"

namespace fuzz {

// The loaders accept nothing else as proof of failure, so any break of an invariant aborts.
inline void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// A fresh folder in memory-backed storage, made the working directory, removed at exit.
// Relative paths such as "./GFX/TEXTURES/TEX5.LBM" then name files of this folder only.
inline const std::string& scratchDir() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* dir = [] {
        const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        auto* path = new std::string(std::string(base) + "/tervala-fuzz-XXXXXX");
        if (!mkdtemp(path->data())) std::abort();
        if (chdir(path->c_str()) != 0) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*dir, ignored);
        });
        return path;
    }();
    return *dir;
}

inline void writeScratchFile(const std::string& relative, const uint8_t* data, size_t size) {
    scratchDir();
    const std::filesystem::path path(relative);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    FILE* file = std::fopen(relative.c_str(), "wb");
    if (!file) std::abort();
    if (size && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

// Where the cursors stand before the load: an empty program, or one store nearly full so
// that the capacity limits are reached by small inputs.
enum class StoreStart : uint8_t { Empty, PicturesNearlyFull, ShadowsNearlyFull, PalettesNearlyFull };
constexpr int NEARLY_FULL_ROOM = 2;

// Each input ends with resetStores(), so the stores are in their program-start state here.
inline void prepareStores(StoreStart start) {
    switch (start) {
    case StoreStart::Empty: break;
    case StoreStart::PicturesNearlyFull: nextPicture = PictureStore + PICTURE_CAPACITY - NEARLY_FULL_ROOM; break;
    case StoreStart::ShadowsNearlyFull: nextShadow = ShadowStore + SHADOW_CAPACITY - NEARLY_FULL_ROOM; break;
    case StoreStart::PalettesNearlyFull:
        nextPalette = PaletteStore + PALETTE_CAPACITY - NEARLY_FULL_ROOM;
        currentPalette = nextPalette - 1;
        break;
    }
}

// Entries before the cursor may hold pictures whose surfaces must match what the entry
// says; from the cursor on, nothing may be left behind (a failing item frees its surface).
// Not instrumented for coverage: the walk over every entry would dominate each run.
__attribute__((no_sanitize("coverage"))) inline void checkStore(const PictureEntry* store, int capacity, const PictureEntry* cursor, const char* name) {
    require(cursor >= store && cursor <= store + capacity, name);
    for (const PictureEntry* e = store; e < cursor; ++e) {
        if (!e->surface) continue;
        // The 32-bit copy of a texture keeps zero fields; every other picture is exactly its size.
        if (e->width || e->height) require(e->surface->w == e->width && e->surface->h == e->height, name);
    }
    for (const PictureEntry* e = cursor; e < store + capacity; ++e) require(!e->surface, name);
}

inline void checkStores() {
    checkStore(PictureStore, PICTURE_CAPACITY, nextPicture, "picture store");
    checkStore(ShadowStore, SHADOW_CAPACITY, nextShadow, "shadow store");
    require(nextPalette >= PaletteStore && nextPalette <= PaletteStore + PALETTE_CAPACITY, "palette cursor");
    require(currentPalette >= PaletteStore && currentPalette <= PaletteStore + PALETTE_CAPACITY, "current palette");
    require(shadingTableCount >= 0 && shadingTableCount <= SHADING_TABLE_CAPACITY, "shading table count");
}

// Draws every loaded picture once onto a small surface, partly outside it, so that a
// surface with a broken size or palette shows up under the sanitizers.
inline void drawLoadedPictures() {
    static SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 48, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    if (!target) std::abort();
    for (const PictureEntry* e = PictureStore; e < nextPicture; ++e)
        if (e->surface) blitAt(target, e->surface, -3, 40);
}

}  // namespace fuzz
