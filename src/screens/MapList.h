// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of the maps in the map folder that the load and save dialogs show: one line a map
// with its name and file name, files the editor cannot open greyed, the folder read once per
// filling.
#include <cstdint>
#include <string>

#include "map/MapCatalog.h"
#include "ui/UiCallback.h"

class UiSelectBox;

constexpr const char MAP_FOLDER[] = "WORLDS/";
// Stamps, the region tool's clipboards kept as map files of their own size.
constexpr const char STAMP_FOLDER[] = "WORLDS/STAMPS/";
// The longest file name the save dialog takes, extension included.
constexpr size_t MAP_FILE_NAME_LIMIT = 200;

class MapList {
public:
    // Reads the folder and fills `box`: line k reports `firstLineParam` + k to `callback`, the
    // second click of a double click `doubleClickParam`. `withStamps` lists the stamps of
    // STAMP_FOLDER after the maps (none when the folder is missing).
    void fill(UiSelectBox* box, UiCallback callback, int32_t firstLineParam, int32_t doubleClickParam,
              bool withStamps = false);
    // The entry of line `index`, null for none (a folder that could not be read has one line).
    const MapCatalogEntry* entry(int32_t index) const;
    bool isStamp(int32_t index) const;
    // The file of line `index` with its folder; empty for none.
    std::string path(int32_t index) const;
    // The same as the dialogs' text fields show it (Latin-1).
    std::string shownPath(int32_t index) const;
    // The line of the file `fileName` in the map folder, -1 for none.
    int32_t lineOfFile(const std::string& fileName) const;
    void clear() { catalog = stamps = MapCatalog(); }

private:
    MapCatalog catalog;
    MapCatalog stamps;  // their lines follow the maps'
};

// Whether `path` names a file in the stamp folder, which the load dialog reads into the
// clipboard instead of opening it as the map.
bool isStampPath(const std::string& path);

// A line of the list, Latin-1: "name (file name)", so maps of one name are told apart; the
// file's name alone when the map has no name, with "  (beschädigt)" or "  (zu groß)" when it
// cannot be opened. Control bytes show as '?'.
std::string mapListLine(const MapCatalogEntry& entry);
// "W x H, landscape".
std::string mapSizeLine(const MapCatalogEntry& entry);

// The name of the file at `path` when it lies directly in the map folder, else empty.
std::string nameInMapFolder(const std::string& path);

// The file name as the dialogs' text fields show it (Latin-1).
std::string shownFileName(const MapCatalogEntry& entry);

// Why the save dialog refuses a typed file name; None for a name it takes.
enum class SaveNameFault { None, Empty, Slash, DotDot, LeadingDot, TooLong };

// Where the save dialog writes a map given the typed file name (Latin-1): inside the map
// folder (or the stamp folder for a stamp), ".swd" appended when the name has no extension. A name that would leave the folder
// or hide the file (empty, holding "/" or "..", or beginning with ".") is refused, the first
// of these faults it has named, and so is one longer than the writer can save
// (SAVE_NAME_MAX bytes) once it is UTF-8, where an umlaut takes two, with its extension.
SaveNameFault mapSavePath(const std::string& typedName, std::string& path, const char* folder = MAP_FOLDER);
