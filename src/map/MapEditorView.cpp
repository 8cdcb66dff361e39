#include "map/MapEditorView.h"

#include <unistd.h>

#include <cstdio>

#include "app/EditorApp.h"
#include "data/GameFile.h"
#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "map/MapFile.h"
#include "map/NewMap.h"
#include "render/VertexGeometry.h"

namespace {

struct LandscapeFiles {
    const char* archive;
    const char* palette;
    const char* archiveLog;  // the paths as the log shows them
    const char* paletteLog;
};

const LandscapeFiles& landscapeFiles(int type) {
    static const LandscapeFiles files[] = {
        {"./DATA/MAP00.LST", "./GFX/PALETTE/PAL5.BBM", "/DATA/MAP00.LST", "/GFX/PALETTE/PAL5.BBM"},
        {"./DATA/MAP01.LST", "./GFX/PALETTE/PAL6.BBM", "/DATA/MAP01.LST", "/GFX/PALETTE/PAL6.BBM"},
        {"./DATA/MAP02.LST", "./GFX/PALETTE/PAL7.BBM", "/DATA/MAP02.LST", "/GFX/PALETTE/PAL7.BBM"},
    };
    return files[drawnLandscape(type)];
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

uint64_t MapEditorView::newState() {
    static uint64_t last = 0;
    return ++last;
}

std::string MapEditorView::displayName() const {
    if (filePath.empty()) return "Neue Karte";
    const size_t slash = filePath.find_last_of('/');
    return slash == std::string::npos ? filePath : filePath.substr(slash + 1);
}

MapEditorView::~MapEditorView() {
    if (viewOpen) closeView();
    // A view can be drawn without ever being opened (tools, tests); its surfaces are its own.
    freeSurfaces();
}

void MapEditorView::freeSurfaces() {
    if (viewSurface) SDL_FreeSurface(viewSurface);
    if (sideBarSurface) SDL_FreeSurface(sideBarSurface);
    viewSurface = sideBarSurface = nullptr;
    frameCache.clear();
    surfaceStale = true;
}

namespace {

// Why a map file that read as damaged could not be read, as far as the file system tells.
std::string damagedReason(const char* path) {
    if (access(path, F_OK) != 0) return "no such file";
    if (access(path, R_OK) != 0) return "no permission to read the file";
    return "not a map file, or damaged";
}

const char* shownReason(LoadFailure kind, const char* path) {
    switch (kind) {
    case LoadFailure::NotAFile: return "Keine gew\xf6hnliche Datei";
    case LoadFailure::TooLarge: return "Karte zu gro\xdf";
    case LoadFailure::OutOfMemory: return "Zu wenig Speicher";
    default: break;
    }
    if (access(path, F_OK) != 0) return "Datei nicht gefunden";
    if (access(path, R_OK) != 0) return "Keine Leseberechtigung";
    return "Keine Karte oder besch\xe4" "digt";
}

}  // namespace

MapData* MapEditorView::readMapForView(const char* path, bool keepOnAnyFailure) {
    installMapFileReader();
    MapData* opened = reinterpret_cast<MapData*>(loadGameFile(path, FILE_MAP, false));
    if (opened) return opened;
    const LoadError& error = lastLoadError();
    // A file too large for the memory a load may take, or for the memory left, may well be a
    // sound map: it does not cost the user the map already open.
    if (error.kind != LoadFailure::TooLarge && error.kind != LoadFailure::OutOfMemory && !keepOnAnyFailure)
        return nullptr;
    // The loader names the system's reason for the tools; the editor says it in its own words.
    openFailure = error.kind == LoadFailure::Damaged ? damagedReason(path) : error.message;
    openFailureShown = shownReason(error.kind, path);
    std::printf("\nLoading map file: %s...failure: %s", path, openFailure.c_str());
    std::fflush(stdout);
    return nullptr;
}

bool MapEditorView::openView(const char* path, int width, int height, int type, int baseTexture, int borderWidth,
                             int borderTexture) {
    // The new map is made before anything of the view is touched, so a failure leaves the
    // view as it was.
    openFailure.clear();
    openFailureShown = nullptr;
    MapData* opened = path ? readMapForView(path, false) : nullptr;
    if (!openFailure.empty()) return false;
    const bool fileWasRead = opened != nullptr;
    if (!opened) opened = createNewMap(width, height, type, baseTexture, borderWidth, borderTexture);
    if (!opened) return false;
    showMap(opened, fileWasRead ? path : nullptr);
    return true;
}

bool MapEditorView::openMapFile(const char* path) {
    openFailure.clear();
    openFailureShown = nullptr;
    MapData* opened = readMapForView(path, true);
    if (!opened) return false;
    showMap(opened, path);
    return true;
}

void MapEditorView::showMap(MapData* opened, const char* path) {
    if (viewOpen) closeView();

    freeSurfaces();
    map.reset(opened);
    scrollX = scrollY = 0;
    if (theApp) {
        viewWidth = theApp->screenWidth;
        viewHeight = theApp->screenHeight;
    }

    loadLandscapeGraphics();
    computeDerivedValues();
    // The map as read or made is its saved content; its file's bytes as derived values give them.
    mapState = savedState = newState();
    filePath = path ? path : "";
    // A new map has no file yet: its bytes are encoded when it is first saved, not while the
    // user waits for the new world.
    if (path)
        fileImage.rebuild(*map);
    else
        fileImage.invalidate();

    if (!cursor) cursor.reset(new CursorEntry[CURSOR_CELLS]);
    resetEditingState();  // also places and shapes the cursor cells
    createHistory();

    scanHeadquarters();
    lockHorizontal = lockVertical = false;
    viewOpen = true;
}

bool MapEditorView::openViewOrDefault(const char* path) { return openView(path, 32, 32, 0, 8, 4, 5); }

void MapEditorView::closeView() {
    unloadLandscapeGraphics();
    freeAll();
    freeSurfaces();
    cursor.reset();
    map.reset();
    fileImage = MapFileImage();
    filePath.clear();
    mapState = savedState = 0;
    viewOpen = false;
}

void MapEditorView::loadLandscapeGraphics() {
    const LandscapeFiles& files = landscapeFiles(map ? map->type : 0);
    logStep("\nLoading palette from file: %s...", files.archiveLog);
    logResult(loadGameFile(files.archive, FILE_LST, true));
    if (nextPalette > PaletteStore) currentPalette = nextPalette - 1;  // the archive's last palette

    logStep("\nLoading file: %s...", files.archiveLog);
    logResult(loadGameFile(files.archive, FILE_LST, false));
    // The palette file goes into the next free slot and becomes the current palette.
    currentPalette = nextPalette < PaletteStore + PALETTE_CAPACITY ? nextPalette : PaletteStore + PALETTE_CAPACITY - 1;

    logStep("\nLoading palette from file: %s...", files.paletteLog);
    logResult(loadGameFile(files.palette, FILE_BBM, true));
    // An 8-bit view surface carries the landscape's palette: a switched landscape needs a new one.
    surfaceStale = true;
}

void MapEditorView::unloadLandscapeGraphics() {
    PictureEntry* end = PictureStore + PIC_LANDSCAPE_LAST + 1;
    if (nextPicture > end) end = nextPicture;  // an archive larger than the range
    freeEntries(PictureStore + PIC_LANDSCAPE_FIRST, end);
    // Shadows loaded with the landscape go too, so the next load fills the same slots.
    if (nextShadow > startupCursors.shadow) freeEntries(startupCursors.shadow, nextShadow);
    restoreCursors(startupCursors);
}
