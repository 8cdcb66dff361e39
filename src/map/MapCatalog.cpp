// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapCatalog.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "map/MapData.h"
#include "map/MapFile.h"

namespace {

// A text field may fill its 20 bytes without a terminator.
template <size_t N>
std::string fixedText(const char (&text)[N]) {
    size_t length = 0;
    while (length < N && text[length]) ++length;
    return std::string(text, length);
}

bool endsWithNoCase(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    // Without this, the unsigned text.size() - n below would wrap around for a text shorter than
    // the suffix.
    if (text.size() < n) return false;
    for (size_t k = 0; k < n; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[text.size() - n + k]);
        // Only the text is folded, so the suffix must be given in lower case.
        if (std::tolower(c) != suffix[k]) return false;
    }
    return true;
}

// Latin-1 letters fold like ASCII ones: À..Þ (but ×) sit 0x20 below à..þ.
unsigned char foldLatin1(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    return c;
}

int compareNoCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k) {
        const unsigned char x = foldLatin1(static_cast<unsigned char>(a[k]));
        const unsigned char y = foldLatin1(static_cast<unsigned char>(b[k]));
        if (x != y) return x < y ? -1 : 1;
    }
    // With a common beginning the shorter text sorts first, so "Insel" comes before "Insel 2".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

const std::string& sortName(const MapCatalogEntry& entry) {
    // A damaged or too large file may still have its name filled in from the header, yet it sorts
    // by its file name.
    return !entry.opens() || entry.name.empty() ? entry.fileName : entry.name;
}

// The header of an open map file. A file is damaged when it is shorter than its header and
// blocks promise, as the map reader refuses it then.
void readHeader(int fd, MapCatalogEntry& entry) {
    // Set first, so that every early return leaves the entry damaged; only a complete header
    // reaches the line that can clear it.
    entry.damaged = true;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
    uint8_t header[MAP_HEADER_SIZE];
    size_t got = 0;
    // pread may deliver fewer bytes than asked for, so reading goes on at the offset reached; the
    // end of the file or an error ends the loop, and a short header is then refused.
    while (got < sizeof header) {
        const ssize_t n = pread(fd, header + got, sizeof header - got, off_t(got));
        if (n <= 0) break;
        got += size_t(n);
    }
    if (got < sizeof header) return;
    MapData map;
    parseMapHeader(header, map);
    entry.name = fixedText(map.name);
    entry.author = fixedText(map.author);
    entry.type = map.type;
    entry.playerCount = map.playerCount;
    entry.width = map.width;
    entry.height = map.height;
    entry.damaged = !mapFileComplete(map.width, map.height, uint64_t(info.st_size));
    // The budget is asked only for a complete file, so damaged and tooLarge are never both set
    // here.
    entry.tooLarge = !entry.damaged && !overBudget(map.width, map.height).empty();
}

MapCatalogEntry entryAt(int folderFd, const std::string& fileName) {
    MapCatalogEntry entry;
    entry.fileName = fileName;
    entry.damaged = true;
    // With O_NONBLOCK, opening a FIFO for reading returns at once instead of waiting for a writer;
    // readHeader then turns it away as not a regular file.
    const int fd = openat(folderFd, fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return entry;
    readHeader(fd, entry);
    close(fd);
    return entry;
}

}  // namespace

bool hasMapExtension(const std::string& fileName) {
    return endsWithNoCase(fileName, ".swd") || endsWithNoCase(fileName, ".wld");
}

// Does not check the extension; a folder or file that cannot be opened yields an entry with just
// its file name, marked damaged.
MapCatalogEntry readMapCatalogEntry(const std::string& folder, const std::string& fileName) {
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        MapCatalogEntry entry;
        entry.fileName = fileName;
        entry.damaged = true;
        return entry;
    }
    MapCatalogEntry entry = entryAt(folderFd, fileName);
    close(folderFd);
    return entry;
}

MapCatalog readMapCatalog(const std::string& folder) {
    MapCatalog catalog;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        catalog.unreadable = true;
        return catalog;
    }
    // This descriptor belongs to dir: closedir closes it, so it gets no close of its own and is
    // used only before that call.
    const int folderFd = dirfd(dir);
    while (const dirent* item = readdir(dir)) {
        const std::string fileName = item->d_name;
        if (!hasMapExtension(fileName)) continue;
        // Not opened at all unless it may be a file: a FIFO would block the open.
        if (item->d_type != DT_REG && item->d_type != DT_LNK && item->d_type != DT_UNKNOWN) continue;
        // Flag 0 follows symbolic links, so a link to a regular file is listed and a dangling one
        // skipped; this also settles entries whose type the file system reports as unknown.
        struct stat info;
        if (fstatat(folderFd, fileName.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
        catalog.entries.push_back(entryAt(folderFd, fileName));
    }
    closedir(dir);
    std::sort(catalog.entries.begin(), catalog.entries.end(), [](const MapCatalogEntry& a, const MapCatalogEntry& b) {
        const int byName = compareNoCase(sortName(a), sortName(b));
        // File names are unique within a folder, so maps with equal names still get a fixed order,
        // whatever order readdir returned them in.
        return byName != 0 ? byName < 0 : a.fileName < b.fileName;
    });
    return catalog;
}
