// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/MapDocument.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

#include "data/GameFile.h"
#include "map/MapFile.h"
#include "map/NewMap.h"

uint64_t MapDocument::newState() {
    static uint64_t last = 0;
    return ++last;
}

std::string MapDocument::displayName() const {
    if (filePath.empty()) return "Neue Karte";
    const size_t slash = filePath.find_last_of('/');
    return slash == std::string::npos ? filePath : filePath.substr(slash + 1);
}

void MapDocument::takeAsUnsavedChanges(std::string path) {
    filePath = std::move(path);
    mapState = newState();
}

std::shared_ptr<const std::vector<uint8_t>> MapDocument::currentFile() {
    if (strokeInProgress()) return std::make_shared<const std::vector<uint8_t>>(encodeMap(*map));
    return fileImage.bytes(*map);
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

MapData* MapDocument::readMap(const char* path, bool keepOnAnyFailure) {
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

void MapDocument::adopt(MapData* opened, const char* path) {
    map.reset(opened);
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
    createHistory();
    scanHeadquarters();
}

bool MapDocument::openFile(const char* path) {
    openFailure.clear();
    openFailureShown = nullptr;
    MapData* opened = readMap(path, true);
    if (!opened) return false;
    adopt(opened, path);
    return true;
}

bool MapDocument::create(int width, int height, int type, int baseTexture, int borderWidth, int borderTexture) {
    MapData* made = createNewMap(width, height, type, baseTexture, borderWidth, borderTexture);
    if (!made) return false;
    adopt(made, nullptr);
    return true;
}

void MapDocument::close() {
    freeAll();
    map.reset();
    fileImage = MapFileImage();
    filePath.clear();
    mapState = savedState = 0;
}

bool MapDocument::save(const char* path, SaveKind kind) {
    if (!writeMapFile(path, kind == SaveKind::Snapshot ? FILE_MAP_QUICK : FILE_MAP, map.get())) {
        logSaveFailure(path);
        return false;
    }
    if (kind == SaveKind::OwnFile) {
        markSaved();
        filePath = path;
    }
    if (hooks) hooks->saved(kind);
    return true;
}
