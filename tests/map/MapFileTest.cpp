// SPDX-License-Identifier: GPL-3.0-or-later
// The map file reader and writer, byte for byte, and the safe save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "data/GameFile.h"
#include "map/MapData.h"
#include "map/MapFile.h"
#include "map/NewMap.h"
#include "render/VertexGeometry.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace {

// Pins the on-disk map format by reading hand-built byte vectors, writing maps back and comparing
// whole files. Input comes from a noise generator, and a second helper rebuilds in the test itself
// what the writer must produce from that input, so reader and writer are not merely checked
// against each other. The layout used throughout is a 2352-byte header, 14 blocks of 16 header
// bytes plus one byte per vertex, and one end byte. The save tests cap the number of bytes written
// or spoil the target, then demand that the old file is unchanged. Zoom and the write cap are
// process-wide state, so the fixture resets both.
constexpr size_t SIZE_OFFSET = 2348;

// Stores the low byte first, so 0x1234 becomes 0x34, 0x12. The vector must already reach at + 1,
// because nothing here grows it.
void putLe16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// A file of pseudo-random bytes everywhere, fixed bytes included, except the vertex counts.
std::vector<uint8_t> noisyFile(uint16_t width, uint16_t height, uint32_t seed, bool withEnd = true) {
    // mapFileSize() counts the end byte, so a file without one is exactly one byte shorter.
    std::vector<uint8_t> bytes(mapFileSize(width, height) - (withEnd ? 0 : 1));
    uint32_t s = seed;
    // The generator relies on unsigned wrap-around and takes bits 16 to 23, since the low bits of
    // such a sequence repeat after short periods. The same seed gives the same file on every run.
    for (uint8_t& b : bytes) {
        s = s * 1103515245u + 12345u;
        b = uint8_t(s >> 16);
    }
    // The counts go in after the noise. Random counts would promise a different size from the one
    // allocated, and the reader would refuse the file.
    putLe16(bytes, SIZE_OFFSET, width);
    putLe16(bytes, SIZE_OFFSET + 2, height);
    return bytes;
}

// What the writer must make of `source`: the same bytes with the fixed parts normalised.
std::vector<uint8_t> normalised(std::vector<uint8_t> b, uint16_t width, uint16_t height) {
    // The fixed writes below reach up to byte 2347 and would run past the end of a shorter vector.
    if (b.size() < MAP_HEADER_SIZE) return b;
    std::memcpy(b.data(), "WORLD_V1.0", 10);
    std::memset(b.data() + 84, 0, 8);
    b[2342] = 0x11;
    b[2343] = 0x27;
    std::memset(b.data() + 2344, 0, 4);
    // The cast comes before the product because two uint16_t values multiply as int, which 65535 *
    // 65535 overflows.
    const size_t count = size_t(width) * height;
    for (int k = 0; k < MAP_BLOCK_COUNT; ++k) {
        // Each block starts after the header and all earlier blocks. For 32x32 a block takes 16 +
        // 1024 = 1040 bytes, so the second one begins at 2352 + 1040 = 3392.
        size_t at = MAP_HEADER_SIZE + k * (MAP_BLOCK_HEADER_SIZE + count);
        // Width, height and vertex count are repeated low byte first in each block header. For
        // 300x2 the width is 0x2C, 0x01 and the count of 600 is 0x58, 0x02, 0, 0.
        const uint8_t header[16] = {0x10, 0x27, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height),
                                    uint8_t(height >> 8), 1, 0, uint8_t(count), uint8_t(count >> 8),
                                    uint8_t(count >> 16), uint8_t(count >> 24)};
        std::memcpy(b.data() + at, header, 16);
    }
    // A source without the end byte gains one, because the writer adds it regardless. The next
    // line then sets the last byte in both cases.
    if (b.size() < mapFileSize(width, height)) b.push_back(0);
    b.back() = 0xFF;
    return b;
}

// Takes ownership of the raw pointer from the reader. A refused file yields an empty pointer,
// which is what the callers test for.
std::unique_ptr<MapData> read(const std::vector<uint8_t>& bytes) {
    return std::unique_ptr<MapData>(readMapFile(bytes.data(), bytes.size()));
}

// Stops at the first differing byte, as one shifted block would otherwise report thousands of
// failures. The size assertion leaves just this helper, so the calling test carries on after a
// mismatch.
void expectSameBytes(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& got) {
    ASSERT_EQ(expected.size(), got.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        if (expected[k] != got[k]) {
            ADD_FAILURE() << "first difference at byte " << k << ": expected " << int(expected[k]) << ", got "
                          << int(got[k]);
            return;
        }
    }
}

class MapFile : public testing::Test {
protected:
    // Vertex coordinates depend on the zoom level, which outlives a single test, so it is reset
    // both before and after.
    void SetUp() override { zoomReset(nullptr); }
    void TearDown() override {
        zoomReset(nullptr);
        // -1 lifts the cap. Without this a test that stops early would leave later saves failing.
        setWriteLimitForTest(-1);
    }
    // The fixture object is built anew for each test, so no test sees files of another.
    TempFolder dir;
};

TEST_F(MapFile, ReadsHeaderRecordsAndEveryBlockIntoItsField) {
    // Width and height differ so that swapped rows and columns show up.
    const uint16_t w = 6, h = 4;
    std::vector<uint8_t> bytes = noisyFile(w, h, 1);
    std::memcpy(bytes.data() + 10, "Insel\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20);
    putLe16(bytes, 30, 7);   // the header's own size is kept apart from the block size
    putLe16(bytes, 32, 9);
    bytes[34] = 2;
    bytes[35] = 3;
    putLe16(bytes, 56 + 2 * 6, 0x1234);  // headquarterX[6]
    putLe16(bytes, 70, 0xFFFF);          // headquarterY[0]
    // The last of the 250 records, at 92 + 249 * 9 = 2333, ending right before the fixed bytes at
    // 2342. Its fields are packed as 1, 2, 2 and 4 bytes, low byte first: 02 01 reads as 0x0102,
    // and 08 07 06 05 as 0x05060708.
    const uint8_t record[9] = {0xA1, 0x02, 0x01, 0x04, 0x03, 0x08, 0x07, 0x06, 0x05};
    std::memcpy(bytes.data() + 92 + 249 * 9, record, 9);
    const size_t count = w * h;
    // At any one vertex the 14 blocks hold values 16 apart, so a block read into the wrong field
    // is noticed. The largest value is 13 * 16 + 23 = 231, which still fits a byte.
    for (int k = 0; k < MAP_BLOCK_COUNT; ++k)
        for (size_t v = 0; v < count; ++v)
            bytes[MAP_HEADER_SIZE + k * (16 + count) + 16 + v] = uint8_t(k * 16 + v);

    auto map = read(bytes);
    ASSERT_TRUE(map);
    EXPECT_STREQ(map->name, "Insel");
    EXPECT_EQ(map->width, w);
    EXPECT_EQ(map->height, h);
    EXPECT_EQ(map->headerWidth, 7);
    EXPECT_EQ(map->headerHeight, 9);
    EXPECT_EQ(map->type, 2);
    EXPECT_EQ(map->playerCount, 3);
    EXPECT_EQ(map->headquarterX[6], 0x1234);
    EXPECT_EQ(map->headquarterY[0], 0xFFFF);
    EXPECT_EQ(map->passThroughRecords[249].a, 0xA1);
    EXPECT_EQ(map->passThroughRecords[249].b, 0x0102);
    EXPECT_EQ(map->passThroughRecords[249].c, 0x0304);
    EXPECT_EQ(map->passThroughRecords[249].d, 0x05060708u);
    EXPECT_EQ(map->pixelWidth, w * 56u);
    EXPECT_EQ(map->pixelHeight, h * 28u);
    ASSERT_EQ(map->vertices.size(), count);

    for (size_t v = 0; v < count; ++v) {
        const MapVertex& m = map->vertices[v];
        SCOPED_TRACE(testing::Message() << "vertex " << v);
        // The fields stand in the order of their blocks in the file, so the array index is the
        // block number minus one.
        const uint8_t got[MAP_BLOCK_COUNT] = {m.h,          m.rsuTexture, m.usdTexture, m.road,     m.objectType,
                                              m.objectInfo, m.animal,     m.unknown1,   m.build,    m.unknown2,
                                              m.unknown3,   m.resource,   m.shading,    m.unknown5};
        for (int k = 0; k < MAP_BLOCK_COUNT; ++k) EXPECT_EQ(got[k], uint8_t(k * 16 + v)) << "block " << k + 1;
        const int col = int(v % w), row = int(v / w);
        EXPECT_EQ(m.column, col);
        EXPECT_EQ(m.row, row);
        // Height 10 is level ground. Vertex 23 has h = 23, so z = 65; it lies in row 3, column 5,
        // giving y = 84 - 65 = 19 and, with the odd row's shift, x = 56 + 280 = 336.
        EXPECT_EQ(m.z, (int(m.h) - 10) * 5);
        EXPECT_EQ(m.y, row * 28 - m.z);
        EXPECT_EQ(m.x, (row % 2 ? 56 : 28) + 56 * col);
    }
}

TEST_F(MapFile, WritingWhatWasReadGivesTheSameBytesWithTheFixedPartsNormalised) {
    // The second case lacks the end byte, so 2632 bytes come in and 2633 go out. The third has a
    // width above 255, which needs the high byte of the width fields.
    const struct {
        uint16_t w, h;
        bool withEnd;
    } cases[] = {{6, 4, true}, {2, 2, false}, {300, 2, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.w << "x" << k.h << (k.withEnd ? "" : " without end byte"));
        std::vector<uint8_t> source = noisyFile(k.w, k.h, k.w * 31u + k.h, k.withEnd);
        auto map = read(source);
        ASSERT_TRUE(map);
        std::string path = dir / "copy.swd";
        ASSERT_TRUE(writeMapFile(path.c_str(), FILE_MAP, map.get()));
        expectSameBytes(normalised(source, k.w, k.h), readBytes(path));
    }
}

TEST_F(MapFile, NewMapOf32By32Is16913BytesWithTheFixedLayout) {
    std::unique_ptr<MapData> map(createNewMap(32, 32, 1, 8, 4, 5));
    ASSERT_TRUE(map);
    std::string path = dir / "new.swd";
    ASSERT_TRUE(writeMapFile(path.c_str(), FILE_MAP_QUICK, map.get()));
    std::vector<uint8_t> b = readBytes(path);
    ASSERT_EQ(b.size(), 16913u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 10), "WORLD_V1.0");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 10)), "Ohne Namen");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 36)), "Niemand");
    // The offsets are written out rather than derived from the writer's constants. Bytes 2364 and
    // 2365 hold the count 1024 = 0x0400. In block 2 the first vertex has border texture 5, and
    // vertex 4 * 32 + 4 = 132, the first one inside the border of 4, has base texture 8.
    const struct {
        size_t at;
        uint8_t value;
    } fixed[] = {{30, 32}, {32, 32}, {34, 1}, {35, 0}, {56, 0xFF}, {83, 0xFF}, {84, 0}, {91, 0}, {2342, 0x11},
                 {2343, 0x27}, {2347, 0}, {2348, 32}, {2350, 32}, {2352, 0x10}, {2353, 0x27}, {2358, 32},
                 {2360, 32}, {2362, 1}, {2364, 0x00}, {2365, 0x04}, {2368, 10},  // block 1: h
                 {2352 + 1040 * 9 + 16, 7},                                        // block 10: unknown2
                 {2352 + 1040 + 16, 5}, {2352 + 1040 + 16 + 4 * 32 + 4, 8},        // block 2: border, base
                 {16912, 0xFF}};
    for (const auto& f : fixed) EXPECT_EQ(b[f.at], f.value) << "byte " << f.at;
}

TEST_F(MapFile, ShortOrEmptyFilesAreRefused) {
    const std::vector<uint8_t> good = noisyFile(4, 2, 5, false);  // exactly long enough
    ASSERT_TRUE(read(good));
    // Can only shorten: a size above good.size() would move the end iterator past the vector.
    auto resized = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + size); };
    auto withSize = [&](uint16_t w, uint16_t h) {
        std::vector<uint8_t> b = good;
        putLe16(b, SIZE_OFFSET, w);
        putLe16(b, SIZE_OFFSET + 2, h);
        return b;
    };
    // Each case breaks one thing in a file that was just accepted. The accepted 4x2 file has 2352
    // + 14 * 24 = 2688 bytes, while a 4x4 size would need at least 2352 + 14 * 32 = 2800.
    const struct {
        const char* fault;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"header cut before the size", resized(SIZE_OFFSET + 3)},
        {"header only", resized(MAP_HEADER_SIZE)},
        {"last block one byte short", resized(good.size() - 1)},
        {"size promises more than the file holds", withSize(4, 4)},
        {"size promises gigabytes", withSize(0xFFFF, 0xFFFF)},
        {"no columns", withSize(0, 2)},
        {"no rows", withSize(4, 0)},
    };
    for (const auto& k : cases) EXPECT_FALSE(read(k.bytes)) << k.fault;
    EXPECT_EQ(readMapFile(nullptr, 100), nullptr);
}

TEST_F(MapFile, MapSavedWhileZoomedHoldsTheSameBytes) {
    std::vector<uint8_t> source = noisyFile(6, 4, 77);
    std::string normal = dir / "normal.swd", zoomed = dir / "zoomed.swd";
    auto atNormal = read(source);
    ASSERT_TRUE(writeMapFile(normal.c_str(), FILE_MAP, atNormal.get()));
    // The reset at the top of each round keeps zoomOut from merely undoing the zoomIn of the round
    // before, which would test the normal level again. The zoom call is made before reading as
    // well as on the finished map.
    for (void (*zoom)(MapData*) : {zoomIn, zoomOut}) {
        zoomReset(nullptr);
        zoom(nullptr);
        auto map = read(source);
        ASSERT_TRUE(map);
        zoom(map.get());
        ASSERT_TRUE(writeMapFile(zoomed.c_str(), FILE_MAP, map.get()));
        expectSameBytes(readBytes(normal), readBytes(zoomed));
    }
}

TEST_F(MapFile, FailedSaveLeavesTheOldFileAsItWas) {
    std::unique_ptr<MapData> oldMap(createNewMap(8, 6, 0, 8, 1, 5));
    std::unique_ptr<MapData> newMap(createNewMap(8, 6, 2, 3, 2, 4));
    const std::string path = dir / "world.swd";
    ASSERT_TRUE(writeMapFile(path.c_str(), FILE_MAP, oldMap.get()));
    const std::vector<uint8_t> before = readBytes(path);
    const long total = long(mapFileSize(8, 6));

    // The disk fills up at these points of the new file.
    for (long limit : {0L, 1L, 2000L, total - 1}) {
        SCOPED_TRACE(testing::Message() << "disk full after " << limit << " bytes");
        setWriteLimitForTest(limit);
        EXPECT_FALSE(writeMapFile(path.c_str(), FILE_MAP, newMap.get()));
        expectSameBytes(before, readBytes(path));
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"world.swd"}) << "temporary file left behind";
    }
    // A cap equal to the file size must let the save through, which shows that the failures above
    // come from the missing bytes alone.
    setWriteLimitForTest(total);
    EXPECT_TRUE(writeMapFile(path.c_str(), FILE_MAP, newMap.get()));
    // Byte 34 is the landscape type: 0 in the old map, 2 in the new one.
    EXPECT_EQ(readBytes(path)[34], 2) << "the complete new file replaces the old one";
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"world.swd"});
}

TEST_F(MapFile, SaveIntoMissingFolderOrWithBadArgumentsFails) {
    std::unique_ptr<MapData> map(createNewMap(4, 2, 0, 8, 0, 8));
    const std::string path = dir / "kept.swd";
    ASSERT_TRUE(writeMapFile(path.c_str(), FILE_MAP, map.get()));
    const std::vector<uint8_t> before = readBytes(path);
    // The map in memory now differs from the saved file, so a save that wrongly went through would
    // change the bytes compared at the end.
    map->type = 2;

    EXPECT_FALSE(writeMapFile((dir / "missing/world.swd").c_str(), FILE_MAP, map.get()));
    EXPECT_FALSE(writeMapFile(dir.path().c_str(), FILE_MAP, map.get())) << "a folder is no map file";
    EXPECT_FALSE(writeMapFile(nullptr, FILE_MAP, map.get()));
    EXPECT_FALSE(writeMapFile(path.c_str(), FILE_MAP, nullptr));
    EXPECT_FALSE(writeMapFile(path.c_str(), FILE_LBM, map.get())) << "only the map format codes write";
    expectSameBytes(before, readBytes(path));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"kept.swd"});
}

TEST_F(MapFile, SaveIntoReadOnlyFolderFails) {
    std::unique_ptr<MapData> map(createNewMap(4, 2, 0, 8, 0, 8));
    const std::string path = dir / "kept.swd";
    ASSERT_TRUE(writeMapFile(path.c_str(), FILE_MAP, map.get()));
    const std::vector<uint8_t> before = readBytes(path);
    map->type = 2;
    // Only the folder loses its write permission. The bits of kept.swd are not touched, so the
    // refusal has to come from the folder.
    ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
    EXPECT_FALSE(writeMapFile(path.c_str(), FILE_MAP, map.get()));
    // Removing entries from a folder needs write permission on it, so the permission is given back
    // before the fixture cleans up.
    chmod(dir.path().c_str(), 0700);
    expectSameBytes(before, readBytes(path));
}

}  // namespace
