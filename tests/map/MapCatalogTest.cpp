// SPDX-License-Identifier: GPL-3.0-or-later
// The maps of a folder as the file dialogs list them, read from their headers alone.
#include "map/MapCatalog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/GameFile.h"
#include "map/MapData.h"
#include "map/MapFile.h"
#include "map/NewMap.h"
#include "support/TempFolder.h"

namespace {

void writeMap(const std::string& path, int width, int height, int type, const char* name, const char* author,
              int players) {
    std::unique_ptr<MapData> map(createNewMap(width, height, type, 8, 0, 8));
    ASSERT_TRUE(map);
    // Up to all 20 bytes, without a terminator when the text fills them.
    std::memset(map->name, 0, sizeof map->name);
    std::memset(map->author, 0, sizeof map->author);
    std::memcpy(map->name, name, std::min(std::strlen(name), sizeof map->name));
    std::memcpy(map->author, author, std::min(std::strlen(author), sizeof map->author));
    map->playerCount = uint8_t(players);
    ASSERT_TRUE(writeMapFile(path.c_str(), FILE_MAP, map.get()));
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
        std::fclose(f);
    }
    return bytes;
}

TEST(MapCatalog, ListsEveryMapFileByItsHeaderSortedByName) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    writeMap(dir / "zeta.swd", 64, 48, 2, "Zeta", "Karla", 3);
    writeMap(dir / "ALPHA.SWD", 32, 32, 1, "alpha", "M\xfcller", 2);
    writeMap(dir / "beta.Wld", 40, 20, 0, "Beta", "", 0);
    writeMap(dir / "ohne-name.swd", 32, 34, 0, "", "", 0);
    // Damaged: cut inside its blocks, cut inside its header, empty. The final 0xFF may be missing.
    std::vector<uint8_t> whole = bytesOf(dir / "zeta.swd");
    writeBytes(dir / "cut.swd", std::vector<uint8_t>(whole.begin(), whole.end() - 2));
    writeBytes(dir / "short.swd", std::vector<uint8_t>(whole.begin(), whole.begin() + 100));
    writeBytes(dir / "empty.swd", {});
    std::vector<uint8_t> noVertices = whole;  // blocks enough for any size, but width 0
    noVertices[2348] = noVertices[2349] = 0;
    writeBytes(dir / "zero.swd", noVertices);
    writeBytes(dir / "no-end-mark.swd", std::vector<uint8_t>(whole.begin(), whole.end() - 1));
    // Not listed: other extensions, folders, FIFOs (opening one would block the dialog).
    writeBytes(dir / "notes.txt", whole);
    writeBytes(dir / "map.swd.bak", whole);
    ASSERT_EQ(0, mkdir((dir / "folder.swd").c_str(), 0700));
    ASSERT_EQ(0, mkfifo((dir / "pipe.swd").c_str(), 0600));
    // A link to a map is the map.
    ASSERT_EQ(0, symlink("zeta.swd", (dir / "link.swd").c_str()));

    const MapCatalog catalog = readMapCatalog(dir.path());
    EXPECT_FALSE(catalog.unreadable);

    struct Expected {
        const char* fileName;
        bool damaged;
        const char* name;
        int width, height, type, players;
        const char* author;
    };
    // Named maps by their names without regard to case; damaged and unnamed ones by file name.
    const Expected expected[] = {
        {"ALPHA.SWD", false, "alpha", 32, 32, 1, 2, "M\xfcller"},
        {"beta.Wld", false, "Beta", 40, 20, 0, 0, ""},
        {"cut.swd", true, "Zeta", 64, 48, 2, 3, "Karla"},
        {"empty.swd", true, "", 0, 0, 0, 0, ""},
        {"ohne-name.swd", false, "", 32, 34, 0, 0, ""},
        {"short.swd", true, "", 0, 0, 0, 0, ""},
        {"zero.swd", true, "", 0, 0, 0, 0, ""},
        {"link.swd", false, "Zeta", 64, 48, 2, 3, "Karla"},
        {"no-end-mark.swd", false, "Zeta", 64, 48, 2, 3, "Karla"},
        {"zeta.swd", false, "Zeta", 64, 48, 2, 3, "Karla"},
    };
    ASSERT_EQ(std::size(expected), catalog.entries.size());
    for (size_t k = 0; k < catalog.entries.size(); ++k) {
        const MapCatalogEntry& e = catalog.entries[k];
        const Expected& x = expected[k];
        SCOPED_TRACE(x.fileName);
        EXPECT_EQ(x.fileName, e.fileName);
        EXPECT_EQ(x.damaged, e.damaged);
        if (x.damaged && x.width == 0) continue;
        EXPECT_EQ(x.name, e.name);
        EXPECT_EQ(x.width, e.width);
        EXPECT_EQ(x.height, e.height);
        EXPECT_EQ(x.type, e.type);
        EXPECT_EQ(x.players, e.playerCount);
        EXPECT_EQ(x.author, e.author);
    }
}

TEST(MapCatalog, NameFillingAllTwentyBytesIsReadWithoutRunningOn) {
    TempFolder dir;
    writeMap(dir / "full.swd", 32, 32, 0, "ABCDEFGHIJKLMNOPQRST", "UVWXYZUVWXYZUVWXYZUV", 1);
    const MapCatalogEntry e = readMapCatalogEntry(dir.path(), "full.swd");
    EXPECT_FALSE(e.damaged);
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRST", e.name);
    EXPECT_EQ("UVWXYZUVWXYZUVWXYZUV", e.author);
}

// A map whose vertices would take more than a load may is whole, not damaged, but the editor
// cannot open it; it sorts by its file name, as the damaged ones do. Sparse files, so a map of
// 4300 x 4300 takes no room on disk.
TEST(MapCatalog, AMapTooLargeToOpenIsMarkedSo) {
    TempFolder dir;
    writeMap(dir / "klein.swd", 32, 32, 0, "Mitte", "Karla", 2);
    std::vector<uint8_t> header = bytesOf(dir / "klein.swd");
    header.resize(MAP_HEADER_SIZE);
    const auto sparse = [&](const char* fileName, uint16_t side, size_t missing) {
        std::vector<uint8_t> bytes = header;
        for (size_t at : {size_t(2348), size_t(2350)}) {
            bytes[at] = uint8_t(side);
            bytes[at + 1] = uint8_t(side >> 8);
        }
        writeBytes(dir / fileName, bytes);
        ASSERT_EQ(0, truncate((dir / fileName).c_str(), off_t(mapFileSize(side, side) - missing)));
    };
    sparse("a-gross.swd", 4100, 0);
    sparse("z-riesig.swd", 4300, 0);
    sparse("b-riesig-kurz.swd", 4300, 2);  // a block short: damaged first of all

    const MapCatalog catalog = readMapCatalog(dir.path());
    const struct {
        const char* fileName;
        bool damaged, tooLarge, opens;
    } expected[] = {
        {"b-riesig-kurz.swd", true, false, false},
        {"a-gross.swd", false, false, true},  // both named "Mitte", sorted between b- and z-
        {"klein.swd", false, false, true},
        {"z-riesig.swd", false, true, false},
    };
    ASSERT_EQ(std::size(expected), catalog.entries.size());
    for (size_t k = 0; k < catalog.entries.size(); ++k) {
        const MapCatalogEntry& e = catalog.entries[k];
        SCOPED_TRACE(expected[k].fileName);
        EXPECT_EQ(expected[k].fileName, e.fileName);
        EXPECT_EQ(expected[k].damaged, e.damaged);
        EXPECT_EQ(expected[k].tooLarge, e.tooLarge);
        EXPECT_EQ(expected[k].opens, e.opens());
    }
    EXPECT_EQ(4300, catalog.entries[3].width);
    EXPECT_EQ("Mitte", catalog.entries[3].name) << "its header is read as any other";
}

TEST(MapCatalog, AFolderThatCannotBeReadIsSaidSo) {
    TempFolder dir;
    writeBytes(dir / "WORLDS", {1, 2, 3});  // a file where the folder should be
    for (const std::string& folder : {dir / "WORLDS", dir / "missing"}) {
        const MapCatalog catalog = readMapCatalog(folder);
        EXPECT_TRUE(catalog.unreadable) << folder;
        EXPECT_TRUE(catalog.entries.empty());
    }
}

}  // namespace
