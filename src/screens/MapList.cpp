// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/MapList.h"

#include <cstdio>

#include "data/FileAccess.h"
#include "data/Latin1.h"
#include "editor/WorldCreation.h"
#include "ui/UiSelectBox.h"

// Reads the map and stamp folders into two catalogs and shows them as one run of lines, maps
// first. The lookups below turn a line index back into an entry or path by the same order, so they
// answer for the last fill until clear() empties both catalogs. The free functions convert between
// paths, file names and shown text, and mapSavePath checks a typed name before anything is
// written. A null box still leaves the catalogs filled.
void MapList::fill(UiSelectBox* box, UiCallback callback, int32_t firstLineParam, int32_t doubleClickParam,
                   bool withStamps) {
    catalog = readMapCatalog(MAP_FOLDER);
    stamps = MapCatalog();
    if (withStamps && !catalog.unreadable) {
        stamps = readMapCatalog(STAMP_FOLDER);
        if (stamps.unreadable) stamps = MapCatalog();  // no stamps yet
    }
    if (!box) return;
    box->clear();
    box->keepsSelection = true;
    box->scrollBar = true;
    box->doubleClickParam = doubleClickParam;
    if (catalog.unreadable) {
        box->addLine("Ordner WORLDS/ nicht lesbar", nullptr, -1, true);
        return;
    }
    for (size_t k = 0; k < catalog.entries.size(); ++k) {
        const MapCatalogEntry& e = catalog.entries[k];
        box->addLine(mapListLine(e).c_str(), callback, firstLineParam + int32_t(k), !e.opens());
    }
    for (size_t k = 0; k < stamps.entries.size(); ++k) {
        const MapCatalogEntry& e = stamps.entries[k];
        // Numbering goes on after the maps: with 5 maps the first stamp reports firstLineParam +
        // 5, which entry() resolves to stamp 0.
        box->addLine(("Stempel: " + mapListLine(e)).c_str(), callback,
                     firstLineParam + int32_t(catalog.entries.size() + k), !e.opens());
    }
}

const MapCatalogEntry* MapList::entry(int32_t index) const {
    // Must come before the casts: -1, the "no line" value, would turn into a huge size_t.
    if (index < 0) return nullptr;
    if (size_t(index) < catalog.entries.size()) return &catalog.entries[size_t(index)];
    const size_t stamp = size_t(index) - catalog.entries.size();
    return stamp < stamps.entries.size() ? &stamps.entries[stamp] : nullptr;
}

// entry() goes first because it rejects negative indices, which would pass the size_t comparison.
bool MapList::isStamp(int32_t index) const { return entry(index) && size_t(index) >= catalog.entries.size(); }

std::string MapList::path(int32_t index) const {
    const MapCatalogEntry* e = entry(index);
    if (!e) return "";
    // Uses the file name's bytes as stored, so this path opens the file even where shownPath()
    // cannot show each character.
    return (isStamp(index) ? STAMP_FOLDER : MAP_FOLDER) + e->fileName;
}

std::string MapList::shownPath(int32_t index) const {
    const MapCatalogEntry* e = entry(index);
    if (!e) return "";
    return (isStamp(index) ? STAMP_FOLDER : MAP_FOLDER) + shownFileName(*e);
}

// sizeof counts the terminating zero, hence the - 1; a path shorter than the folder compares
// unequal.
bool isStampPath(const std::string& path) { return path.compare(0, sizeof STAMP_FOLDER - 1, STAMP_FOLDER) == 0; }

int32_t MapList::lineOfFile(const std::string& fileName) const {
    // Searches the maps alone, by exact bytes, so a stamp's name yields -1 unless a map shares it.
    for (size_t k = 0; k < catalog.entries.size(); ++k)
        if (catalog.entries[k].fileName == fileName) return int32_t(k);
    return -1;
}

std::string nameInMapFolder(const std::string& path) {
    const size_t folder = sizeof MAP_FOLDER - 1;
    // The prefix test runs first, so the path is long enough for find and substr.
    // "WORLDS/STAMPS/a.swd" has a further slash and gives an empty name.
    if (path.compare(0, folder, MAP_FOLDER) != 0 || path.find('/', folder) != std::string::npos) return "";
    return path.substr(folder);
}

std::string shownFileName(const MapCatalogEntry& entry) { return latin1FromUtf8(entry.fileName); }

std::string mapListLine(const MapCatalogEntry& entry) {
    const std::string file = printableLatin1(shownFileName(entry));
    if (entry.damaged) return file + "  (besch\xe4" "digt)";
    if (entry.tooLarge) return file + "  (zu gro\xdf)";
    return entry.name.empty() ? file : printableLatin1(entry.name) + " (" + file + ")";
}

std::string mapSizeLine(const MapCatalogEntry& entry) {
    char line[64];
    std::snprintf(line, sizeof line, "%d x %d, %s", entry.width, entry.height, landscapeName(entry.type));
    return line;
}

SaveNameFault mapSavePath(const std::string& typedName, std::string& path, const char* folder) {
    if (typedName.empty()) return SaveNameFault::Empty;
    if (typedName.find('/') != std::string::npos) return SaveNameFault::Slash;
    // Tested before the leading dot, so "..a" reports DotDot; "a..b" is refused too.
    if (typedName.find("..") != std::string::npos) return SaveNameFault::DotDot;
    if (typedName[0] == '.') return SaveNameFault::LeadingDot;
    std::string name = utf8FromLatin1(typedName);
    // A dot anywhere counts as an extension: "karte" becomes "karte.swd", "karte.v2" stays as
    // typed.
    if (typedName.find('.') == std::string::npos) name += ".swd";
    if (name.size() > SAVE_NAME_MAX) return SaveNameFault::TooLong;  // umlauts take two bytes each on disk
    // Written on success alone; after a fault the caller's path keeps its old value.
    path = folder + name;
    return SaveNameFault::None;
}
