// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The maps of a folder as the file dialogs list them: one header read per file, so a folder of
// a thousand maps is listed as quickly as a dialog opens.
#include <string>
#include <vector>

struct MapCatalogEntry {
    std::string fileName;  // as the folder holds it (bytes of the file system, UTF-8 as a rule)
    std::string name;      // the map's name and author, Latin-1 as the file stores them
    std::string author;
    int width = 0;
    int height = 0;
    int type = 0;  // landscape
    int playerCount = 0;
    bool damaged = false;   // shorter than its header and blocks promise: not a readable map
    bool tooLarge = false;  // whole, but its vertices would take more than a load may (overBudget)

    // Whether the editor can open it: neither damaged nor too large.
    bool opens() const { return !damaged && !tooLarge; }
};

struct MapCatalog {
    // Sorted by the map's name without regard to case (a file that does not open by its file
    // name), then by file name.
    std::vector<MapCatalogEntry> entries;
    bool unreadable = false;  // the folder itself could not be read
};

// Every regular file of `folder` whose name ends in ".swd" or ".wld" in any case.
MapCatalog readMapCatalog(const std::string& folder);

// The entry of one file, read from its header.
MapCatalogEntry readMapCatalogEntry(const std::string& folder, const std::string& fileName);

// Whether `fileName` names a map file by its extension, in any case.
bool hasMapExtension(const std::string& fileName);
