// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/LoadOrder.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/GameFile.h"
#include "data/PictureIndex.h"
#include "data/PictureStore.h"

namespace {

// Every picture takes the next free store index, so this order is what fixes the indices.
struct StartupFile {
    const char* path;      // relative to the game folder
    int type;              // loadGameFile type code
    const char* fallback;  // loaded into the same place when `path` fails; null: stop
    const char* fallbackIntro;
};

constexpr const char* TRY_INSTEAD = "\nTry to load file: ";
constexpr const char* LOAD_INSTEAD = "\nLoading file: ";

constexpr StartupFile SPLASH = {"./GFX/PICS/SETUP997.LBM", FILE_LBM, "./GFX/PICS/SETUP998.LBM", TRY_INSTEAD};

constexpr StartupFile PICTURES[] = {
    {"./GFX/PICS/SETUP000.LBM", FILE_LBM, "./GFX/PICS/SETUP010.LBM", LOAD_INSTEAD},
    {"./GFX/PICS/SETUP010.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP011.LBM", FILE_LBM, "./GFX/PICS/SETUP010.LBM", LOAD_INSTEAD},
    {"./GFX/PICS/SETUP012.LBM", FILE_LBM, "./GFX/PICS/SETUP010.LBM", LOAD_INSTEAD},
    {"./GFX/PICS/SETUP013.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP014.LBM", FILE_LBM, "./GFX/PICS/SETUP010.LBM", LOAD_INSTEAD},
    {"./GFX/PICS/SETUP015.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP666.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP667.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP801.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP802.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP803.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP804.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP805.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP806.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP810.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP811.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP895.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP896.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP897.LBM", FILE_LBM, "./GFX/PICS/SETUP896.LBM", LOAD_INSTEAD},
    {"./GFX/PICS/SETUP898.LBM", FILE_LBM, "./GFX/PICS/SETUP896.LBM", LOAD_INSTEAD},
    {"./GFX/PICS/SETUP899.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/SETUP990.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/WORLD.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/PICS/WORLDMSK.LBM", FILE_LBM, nullptr, nullptr},
    {"./DATA/TEXTURES/GOU5.DAT", FILE_GOU, nullptr, nullptr},
    {"./DATA/TEXTURES/GOU6.DAT", FILE_GOU, nullptr, nullptr},
    {"./DATA/TEXTURES/GOU7.DAT", FILE_GOU, nullptr, nullptr},
};

// Archives whose palettes are loaded in a first pass, so that their pictures get them.
constexpr const char* ARCHIVES[] = {"./DATA/EDITRES.IDX", "./DATA/IO/EDITIO.IDX"};

constexpr StartupFile LATE_FILES[] = {
    {"./DATA/EDITBOB.LST", FILE_LST, nullptr, nullptr},
    {"./GFX/TEXTURES/TEX5.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/TEXTURES/TEX6.LBM", FILE_LBM, nullptr, nullptr},
    {"./GFX/TEXTURES/TEX7.LBM", FILE_LBM, nullptr, nullptr},
    {"./DATA/MIS0BOBS.LST", FILE_LST, nullptr, nullptr},
    {"./DATA/MIS1BOBS.LST", FILE_LST, nullptr, nullptr},
    {"./DATA/MIS2BOBS.LST", FILE_LST, nullptr, nullptr},
    {"./DATA/MIS3BOBS.LST", FILE_LST, nullptr, nullptr},
    {"./DATA/MIS4BOBS.LST", FILE_LST, nullptr, nullptr},
    {"./DATA/MIS5BOBS.LST", FILE_LST, nullptr, nullptr},
};

// The log names a file by its path without the leading ".".
bool loadLogged(const char* intro, const char* path, const char* ending, int type, bool paletteOnly) {
    startupLog((std::string(intro) + (path + 1) + ending).c_str());
    if (loadGameFile(path, type, paletteOnly) != 0) return true;
    startupLog("failure");
    return false;
}

bool load(const StartupFile& file) {
    if (loadLogged("\nLoading file: ", file.path, "...", file.type, false)) return true;
    if (!file.fallback) return false;
    return loadLogged(file.fallbackIntro, file.fallback, " instead...", file.type, false);
}

// The pictures of an archive take the palette that the archive itself brings, so its
// palettes are read first; afterwards the next palette loaded becomes the current one.
bool loadArchive(const char* path) {
    if (!loadLogged("\nLoading palette from file: ", path, "...", FILE_IDX, true)) return false;
    if (nextPalette > PaletteStore) currentPalette = nextPalette - 1;
    if (!loadLogged("\nLoading file: ", path, "...", FILE_IDX, false)) return false;
    // A full palette store has no slot after the last one to point at.
    if (nextPalette < PaletteStore + PALETTE_CAPACITY) currentPalette = nextPalette;
    return true;
}

struct LandscapeFiles {
    const char* archive;
    const char* palette;
    const char* archiveLog;  // the paths as the log shows them
    const char* paletteLog;
};

const LandscapeFiles& landscapeFiles(int landscape) {
    static const LandscapeFiles files[] = {
        {"./DATA/MAP00.LST", "./GFX/PALETTE/PAL5.BBM", "/DATA/MAP00.LST", "/GFX/PALETTE/PAL5.BBM"},
        {"./DATA/MAP01.LST", "./GFX/PALETTE/PAL6.BBM", "/DATA/MAP01.LST", "/GFX/PALETTE/PAL6.BBM"},
        {"./DATA/MAP02.LST", "./GFX/PALETTE/PAL7.BBM", "/DATA/MAP02.LST", "/GFX/PALETTE/PAL7.BBM"},
    };
    return files[landscape];
}

void logStep(const char* format, const char* path) {
    std::printf(format, path);
    std::fflush(stdout);
}

void logResult(intptr_t result) {
    if (result == 0) std::printf("failure");
    std::fflush(stdout);
}

void freeEntries(PictureEntry* first, PictureEntry* end) {
    for (PictureEntry* e = first; e < end; ++e) {
        if (e->surface) SDL_FreeSurface(e->surface);
        *e = PictureEntry();
    }
}

}  // namespace

void startupLog(const char* message) {
    std::fputs(message, stdout);
    std::fflush(stdout);
}

bool loadStartupFiles(void (*splashLoaded)()) {
    if (!load(SPLASH)) return false;
    if (splashLoaded) splashLoaded();
    for (const StartupFile& file : PICTURES)
        if (!load(file)) return false;
    for (const char* archive : ARCHIVES)
        if (!loadArchive(archive)) return false;
    for (const StartupFile& file : LATE_FILES)
        if (!load(file)) return false;
    startupCursors = currentCursors();
    return true;
}

void loadLandscapeFiles(int landscape) {
    const LandscapeFiles& files = landscapeFiles(landscape);
    logStep("\nLoading palette from file: %s...", files.archiveLog);
    logResult(loadGameFile(files.archive, FILE_LST, true));
    if (nextPalette > PaletteStore) currentPalette = nextPalette - 1;  // the archive's last palette

    logStep("\nLoading file: %s...", files.archiveLog);
    logResult(loadGameFile(files.archive, FILE_LST, false));
    // The palette file goes into the next free slot and becomes the current palette.
    currentPalette = nextPalette < PaletteStore + PALETTE_CAPACITY ? nextPalette : PaletteStore + PALETTE_CAPACITY - 1;

    logStep("\nLoading palette from file: %s...", files.paletteLog);
    logResult(loadGameFile(files.palette, FILE_BBM, true));
}

void unloadLandscapeFiles() {
    PictureEntry* end = PictureStore + PIC_LANDSCAPE_LAST + 1;
    if (nextPicture > end) end = nextPicture;  // an archive larger than the range
    freeEntries(PictureStore + PIC_LANDSCAPE_FIRST, end);
    // Shadows loaded with the landscape go too, so the next load fills the same slots.
    if (nextShadow > startupCursors.shadow) freeEntries(startupCursors.shadow, nextShadow);
    restoreCursors(startupCursors);
}
