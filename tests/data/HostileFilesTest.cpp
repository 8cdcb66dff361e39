// SPDX-License-Identifier: GPL-3.0-or-later
// Files made to hurt the loaders: impossible sizes, cut at every boundary, lengths that point
// past the end, companions that disagree, and things that are not files at all. Each must
// load correctly or be refused cleanly, with the stores as sound as before; the suite runs
// under the sanitizers too, which turn any read outside a buffer into a failure.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "DataFixture.h"
#include "support/AppHarness.h"
#include "support/FileBytes.h"
#include "map/MapData.h"
#include "map/MapFile.h"
#include "map/NewMap.h"

using namespace datatest;
using formats::Bytes;

namespace {

enum class Expect { Loaded, Refused, Either };

struct Hostile {
    std::string name;
    int type;
    std::function<void()> make;  // writes "IN" (and its companions) into the scratch folder
    Expect expect;
    LoadFailure failure = LoadFailure::None;  // with Refused: the kind of failure, None for any
};

void put(const std::string& name, const Bytes& bytes) { ASSERT_TRUE(formats::writeFile(name, bytes)) << name; }

void putLe16(Bytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void putLe32(Bytes& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
}
void putBe32(Bytes& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (24 - 8 * k));
}
size_t find(const Bytes& b, const char* id) {
    for (size_t k = 0; k + 4 <= b.size(); ++k)
        if (std::memcmp(b.data() + k, id, 4) == 0) return k;
    ADD_FAILURE() << id << " not found";
    return 0;
}

// A complete map file of width x height vertices, written by hand so that sizes a new world
// could never have are possible too.
Bytes mapOfSize(uint16_t width, uint16_t height) {
    MapData header;
    header.width = header.headerWidth = width;
    header.height = header.headerHeight = height;
    Bytes bytes(mapFileSize(width, height), 0);
    encodeMapHeader(header, bytes.data());
    const size_t count = size_t(width) * height;
    for (size_t k = 0; k < count; ++k) bytes[mapBlockOffset(count, 0) + k] = 10;  // every height at sea level
    bytes.back() = 0xFF;
    return bytes;
}

// The header's vertex counts claim `width` x `height`, the rest of the file is `size` bytes.
Bytes mapClaiming(uint16_t width, uint16_t height, size_t size) {
    Bytes bytes = mapOfSize(1, 1);
    bytes.resize(size, 0);
    putLe16(bytes, 2348, width);
    putLe16(bytes, 2350, height);
    return bytes;
}

constexpr uint16_t SMALL_W = 5, SMALL_H = 3;

Bytes smallMap() {
    std::unique_ptr<MapData> map(createNewMap(SMALL_W, SMALL_H, 0, 8, 1, 5));
    return map ? encodeMap(*map) : Bytes();
}

// Every block boundary of the small map, one byte either side.
std::vector<size_t> cutPoints() {
    const size_t count = size_t(SMALL_W) * SMALL_H, full = mapFileSize(SMALL_W, SMALL_H);
    std::vector<size_t> boundaries = {MAP_HEADER_SIZE, full - 1, full};
    for (int block = 0; block < MAP_BLOCK_COUNT; ++block) {
        boundaries.push_back(mapBlockOffset(count, block) - MAP_BLOCK_HEADER_SIZE);
        boundaries.push_back(mapBlockOffset(count, block));
    }
    std::vector<size_t> cuts = {0};
    for (size_t b : boundaries)
        for (size_t at : {b - 1, b, b + 1})
            if (at <= full) cuts.push_back(at);
    return cuts;
}

formats::Item rle(uint16_t w, uint16_t h) { return formats::rleItem(patternPicture(w, h, 3), 0); }

// An LST of one picture whose header is changed by `patch` (offsets relative to the record).
Bytes lstWith(const std::function<void(Bytes&, size_t record)>& patch) {
    Bytes bytes = formats::writeLst({rle(4, 3)});
    patch(bytes, 10);  // 6 header bytes, the used word and the type word
    return bytes;
}

constexpr size_t PICTURE_WIDTH = 8, PICTURE_HEIGHT = 10, PICTURE_LENGTH = 14;

Bytes lbmWith(const std::function<void(Bytes&)>& patch) {
    Bytes bytes = formats::writeLbm(patternPicture(6, 4, 1), testPalette());
    patch(bytes);
    return bytes;
}

void idxPair(const std::function<void(formats::IdxDat&)>& patch) {
    formats::IdxDat pair = formats::writeIdxDat({rle(4, 3), rle(2, 2)});
    patch(pair);
    put("IN.IDX", pair.idx);
    put("IN.DAT", pair.dat);
}

void symlinkLoop(const std::string& name) {
    ASSERT_EQ(0, symlink("LOOP.B", name.c_str()));
    ASSERT_EQ(0, symlink(name.c_str(), "LOOP.B"));
}

std::vector<Hostile> hostileFiles() {
    std::vector<Hostile> cases;
    const auto map = [&cases](std::string name, Bytes bytes, Expect expect, LoadFailure failure = LoadFailure::None) {
        cases.push_back({std::move(name), FILE_MAP, [bytes] { put("IN", bytes); }, expect, failure});
    };
    // Sizes: nothing to show, the smallest, and the widest the 16-bit counts allow. A wide
    // map may be served or refused, but never crash.
    map("0 x 0", mapClaiming(0, 0, mapFileSize(1, 1)), Expect::Refused);
    map("0 x 5", mapClaiming(0, 5, mapFileSize(1, 5)), Expect::Refused);
    map("5 x 0", mapClaiming(5, 0, mapFileSize(5, 1)), Expect::Refused);
    map("1 x 1", mapOfSize(1, 1), Expect::Loaded);
    map("65535 x 1", mapOfSize(65535, 1), Expect::Either);
    map("1 x 65535", mapOfSize(1, 65535), Expect::Either);
    map("40000 x 2", mapOfSize(40000, 2), Expect::Either);
    map("65535 x 65535 claimed by a small file", mapClaiming(65535, 65535, mapFileSize(4, 4)), Expect::Refused,
        LoadFailure::Damaged);
    const Bytes small = smallMap();
    const size_t full = mapFileSize(SMALL_W, SMALL_H);
    for (size_t cut : cutPoints()) {
        // The final 0xFF may be missing; any other byte may not.
        map("map cut to " + std::to_string(cut) + " of " + std::to_string(full) + " bytes",
            Bytes(small.begin(), small.begin() + long(cut)), cut + 1 >= full ? Expect::Loaded : Expect::Refused);
    }

    // Pictures whose headers promise what the file does not hold.
    cases.push_back({"LST picture of 65535 x 65535", FILE_LST, [] {
                         put("IN", lstWith([](Bytes& b, size_t r) {
                                 putLe16(b, r + PICTURE_WIDTH, 0xFFFF);
                                 putLe16(b, r + PICTURE_HEIGHT, 0xFFFF);
                             }));
                     },
                     Expect::Refused});
    cases.push_back({"LST data length 0xFFFFFFFF", FILE_LST,
                     [] { put("IN", lstWith([](Bytes& b, size_t r) { putLe32(b, r + PICTURE_LENGTH, 0xFFFFFFFF); })); },
                     Expect::Refused});
    cases.push_back({"LST line offsets past the end", FILE_LST, [] {
                         put("IN", lstWith([](Bytes& b, size_t r) {
                                 for (size_t k = 0; k < 3; ++k) putLe16(b, r + 18 + 2 * k, 0xFFF0);
                             }));
                     },
                     Expect::Refused});
    cases.push_back({"LBM of 65535 x 65535", FILE_LBM, [] {
                         put("IN", lbmWith([](Bytes& b) {
                                 putLe16(b, 20, 0xFFFF);
                                 putLe16(b, 22, 0xFFFF);
                             }));
                     },
                     Expect::Refused});
    for (const char* chunk : {"BMHD", "CMAP", "BODY"}) {
        cases.push_back({std::string("LBM ") + chunk + " length 0xFFFFFFFF", FILE_LBM,
                         [chunk] {
                             put("IN", lbmWith([chunk](Bytes& b) { putBe32(b, find(b, chunk) + 4, 0xFFFFFFFF); }));
                         },
                         Expect::Either});
    }
    cases.push_back({"LBM body cut short", FILE_LBM, [] {
                         Bytes b = lbmWith([](Bytes&) {});
                         b.resize(b.size() - 5);
                         put("IN", b);
                     },
                     Expect::Refused});

    // IDX and DAT.
    cases.push_back({"IDX offset past the DAT's end", FILE_IDX, [] {
                         idxPair([](formats::IdxDat& p) {
                             putLe32(p.idx, formats::IDX_HEADER_SIZE + formats::IDX_OFFSET_FIELD, 0x7FFFFFF0);
                         });
                     },
                     Expect::Refused});
    cases.push_back({"IDX type the DAT does not hold", FILE_IDX, [] {
                         idxPair([](formats::IdxDat& p) {
                             putLe16(p.idx, formats::IDX_HEADER_SIZE + formats::IDX_TYPE_FIELD, formats::ITEM_SHADOW);
                         });
                     },
                     Expect::Refused});
    cases.push_back({"IDX with a DAT cut short", FILE_IDX, [] {
                         idxPair([](formats::IdxDat& p) { p.dat.resize(p.dat.size() / 2); });
                     },
                     Expect::Refused});
    cases.push_back({"IDX without its DAT", FILE_IDX, [] {
                         idxPair([](formats::IdxDat&) {});
                         unlink("IN.DAT");
                     },
                     Expect::Refused});
    cases.push_back({"IDX whose DAT is a folder", FILE_IDX, [] {
                         idxPair([](formats::IdxDat&) {});
                         unlink("IN.DAT");
                         mkdir("IN.DAT", 0700);
                     },
                     Expect::Refused, LoadFailure::NotAFile});

    // Not files at all, and empty ones, for every type.
    const std::pair<const char*, int> types[] = {{"map", FILE_MAP}, {"LST", FILE_LST}, {"IDX", FILE_IDX},
                                                 {"LBM", FILE_LBM}, {"BBM", FILE_BBM}, {"GOU", FILE_GOU}};
    for (const auto& t : types) {
        const std::string in = t.second == FILE_IDX ? "IN.IDX" : "IN";
        const std::string kind = t.first;
        cases.push_back({kind + ": a folder", t.second, [in] { mkdir(in.c_str(), 0700); }, Expect::Refused,
                         LoadFailure::NotAFile});
        cases.push_back({kind + ": a loop of links", t.second, [in] { symlinkLoop(in); }, Expect::Refused});
        cases.push_back({kind + ": a FIFO", t.second, [in] { ASSERT_EQ(0, mkfifo(in.c_str(), 0600)); },
                         Expect::Refused, LoadFailure::NotAFile});
        cases.push_back({kind + ": a socket", t.second,
                         [in] {
                             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                             sockaddr_un address{};
                             address.sun_family = AF_UNIX;
                             std::strncpy(address.sun_path, in.c_str(), sizeof address.sun_path - 1);
                             EXPECT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
                             close(fd);
                         },
                         Expect::Refused, LoadFailure::NotAFile});
        // A short palette or shading table loads what it holds, which may be nothing.
        const bool takesShort = t.second == FILE_BBM || t.second == FILE_GOU;
        cases.push_back({kind + ": 0 bytes", t.second,
                         [in, t] {
                             put(in, {});
                             if (t.second == FILE_IDX) put("IN.DAT", {});
                         },
                         takesShort ? Expect::Either : Expect::Refused});
    }
    return cases;
}

// A map file of width x height vertices that is all zeros past its header, sparse, so that
// it takes no room on disk whatever its size.
void sparseMap(const char* name, uint16_t width, uint16_t height) {
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const Bytes header = mapClaiming(width, height, MAP_HEADER_SIZE);
    ASSERT_EQ(ssize_t(header.size()), write(fd, header.data(), header.size()));
    ASSERT_EQ(0, ftruncate(fd, off_t(mapFileSize(width, height))));
    close(fd);
}

const char* expectName(Expect e) { return e == Expect::Loaded ? "load" : e == Expect::Refused ? "refusal" : "either"; }

// The stores hold surfaces only in the entries the cursors have passed.
void expectSoundStores() {
    for (const PictureEntry* e = nextPicture; e < PictureStore + PICTURE_CAPACITY; ++e)
        ASSERT_EQ(nullptr, e->surface) << "picture entry " << (e - PictureStore) << " past the cursor";
    for (const PictureEntry* e = nextShadow; e < ShadowStore + SHADOW_CAPACITY; ++e)
        ASSERT_EQ(nullptr, e->surface) << "shadow entry " << (e - ShadowStore) << " past the cursor";
}

class HostileFiles : public LoaderTest {};

TEST_F(HostileFiles, LoadCorrectlyOrAreRefusedCleanly) {
    installMapFileReader();
    for (const Hostile& c : hostileFiles()) {
        SCOPED_TRACE(c.name);
        c.make();
        const std::string path = c.type == FILE_IDX ? "IN.IDX" : "IN";
        const intptr_t result = loadGameFile(path.c_str(), c.type, false);
        const bool loaded = result != 0;
        if (c.expect != Expect::Either) {
            EXPECT_EQ(c.expect == Expect::Loaded, loaded) << "expected a " << expectName(c.expect);
        }
        if (!loaded) {
            EXPECT_NE(LoadFailure::None, lastLoadError().kind);
            if (c.failure != LoadFailure::None) {
                EXPECT_EQ(int(c.failure), int(lastLoadError().kind)) << lastLoadError().message;
            }
        }
        if (loaded && c.type == FILE_MAP) {
            std::unique_ptr<MapData> map(reinterpret_cast<MapData*>(result));
            const Bytes bytes = readBytes("IN");
            const uint16_t width = uint16_t(bytes[2348] | bytes[2349] << 8);
            const uint16_t height = uint16_t(bytes[2350] | bytes[2351] << 8);
            EXPECT_EQ(width, map->width);
            EXPECT_EQ(height, map->height);
            EXPECT_EQ(size_t(width) * height, map->vertices.size());
        }
        expectSoundStores();
        resetStores();
        setSlot(PaletteStore[0], testPalette());
        ASSERT_EQ(0, std::system("rm -rf IN IN.IDX IN.DAT LOOP.B"));
    }
}

// Allocation failures and the budget turn into failed loads that say why, leaving the
// stores as a damaged file would.
TEST_F(HostileFiles, MemoryShortageAndTheBudgetRefuseTheLoad) {
    installMapFileReader();
    put("MAP", smallMap());
    put("PICS", formats::writeLst({rle(4, 3), rle(2, 2)}));
    struct Case {
        const char* what;
        const char* path;
        int type;
        int failing;  // the allocation made to fail, counted from 1; 0 none
        LoadFailure kind;
    };
    const Case cases[] = {
        {"the file's bytes of a map", "MAP", FILE_MAP, 1, LoadFailure::OutOfMemory},
        {"the vertices of a map", "MAP", FILE_MAP, 2, LoadFailure::OutOfMemory},
        {"the file's bytes of an archive", "PICS", FILE_LST, 1, LoadFailure::OutOfMemory},
        {"nothing", "MAP", FILE_MAP, 0, LoadFailure::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        failLoadAllocationForTest(c.failing);
        const intptr_t result = loadGameFile(c.path, c.type, false);
        failLoadAllocationForTest(0);
        if (c.type == FILE_MAP && result) delete reinterpret_cast<MapData*>(result);
        EXPECT_EQ(c.kind == LoadFailure::None, result != 0);
        EXPECT_EQ(int(c.kind), int(lastLoadError().kind));
        if (c.kind != LoadFailure::None) {
            EXPECT_NE(std::string::npos, lastLoadError().message.find("out of memory")) << lastLoadError().message;
        }
        EXPECT_EQ(0, pictureCount());
        expectSoundStores();
    }

    // A file larger than the budget is refused before anything is read.
    {
        sparseMap("HUGE.SWD", 20000, 20000);
        EXPECT_EQ(0, loadGameFile("HUGE.SWD", FILE_MAP, false));
        EXPECT_EQ(int(LoadFailure::TooLarge), int(lastLoadError().kind));
        EXPECT_NE(std::string::npos, lastLoadError().message.find(std::to_string(mapFileSize(20000, 20000))))
            << lastLoadError().message;
        unlink("HUGE.SWD");
    }
    // A map file within the budget whose vertices would not be is refused with its size.
    {
        const uint16_t side = 4300;  // 14 bytes a vertex on disk, far more in memory
        ASSERT_LE(mapFileSize(side, side), LOAD_BUDGET_BYTES);
        ASSERT_GT(uint64_t(side) * side * sizeof(MapVertex), LOAD_BUDGET_BYTES);
        const Bytes bytes = mapClaiming(side, side, mapFileSize(side, side));
        EXPECT_EQ(nullptr, readMapFile(bytes.data(), bytes.size()));
        EXPECT_EQ(int(LoadFailure::TooLarge), int(lastLoadError().kind));
        EXPECT_NE(std::string::npos, lastLoadError().message.find("4300 x 4300")) << lastLoadError().message;
    }
}

}  // namespace

namespace {

// The tools in an address space of about 4 GB, far less than the files claim: each fails
// with status 1 and one line saying why, instead of aborting on a failed allocation.
TEST_F(HostileFiles, ToolsUnderAMemoryLimitFailWithOneLine) {
    constexpr uint64_t MEMORY_LIMIT = 4000000ull * 1024;
    if (access(toolPath().c_str(), X_OK) != 0) GTEST_SKIP() << "no " << toolPath();
    sparseMap("HUGE.SWD", 20000, 20000);
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    std::vector<Case> cases = {
        {{"info", "/dev/zero"}, "not a regular file"},
        {{"dump", "--type", "5", "/dev/zero"}, "not a regular file"},
        {{"dump", "--type", "0", "/dev/zero"}, "not a regular file"},
        {{"info", "HUGE.SWD"}, "more than the"},
        {{"refresh", "HUGE.SWD", "OUT.SWD"}, "more than the"},
        {{"transform", "rotate", "HUGE.SWD", "OUT.SWD"}, "more than the"},
        {{"new", "4300", "4300", "0", "8", "4", "5", "OUT.SWD"}, "4300 x 4300 vertices needs"},
    };
    if (AppHarness::gameDataPresent())
        cases.push_back({{"render", "--data", AppHarness::gameDataDir(), "HUGE.SWD", "OUT.PNG"}, "more than the"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[c.arguments.size() > 2 ? c.arguments.size() - 2 : 1]);
        const ToolRun run = runToolCapturing(c.arguments, MEMORY_LIMIT);
        EXPECT_EQ(1, run.status) << run.errors;
        EXPECT_EQ(1, std::count(run.errors.begin(), run.errors.end(), '\n')) << run.errors;
        EXPECT_NE(std::string::npos, run.errors.find(c.says)) << run.errors;
        EXPECT_NE(0, access("OUT.SWD", F_OK)) << "nothing written";
        EXPECT_NE(0, access("OUT.PNG", F_OK)) << "nothing written";
    }
}

}  // namespace
