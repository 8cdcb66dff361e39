// SPDX-License-Identifier: GPL-3.0-or-later
// The output of `tervala-tool dump`, its arguments and exit statuses.
#include "DataFixture.h"
#include "formats/StoreDump.h"

using namespace datatest;
using formats::Bytes;

namespace {

// Runs the dump inside the test process and catches its output in strings, so text and exit status
// can be compared directly. The map dump is replaced by a fake that records the path it was given.
class DumpTest : public LoaderTest {
protected:
    // args is taken by value because argv needs pointers to writable characters; they stay valid
    // until the call returns. No program name is passed, so argv[0] is the first real argument.
    // Clearing both strings lets a test call this repeatedly and see only the latest output.
    int dump(std::vector<std::string> args) {
        out.clear();
        err.clear();
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        return formats::runDump(int(argv.size()), argv.data(), out, err, fakeMapDump);
    }
    // Being static, it can be passed without an object, which is why the path goes into a static
    // member. The result 7 differs from the dump's own statuses 0, 1 and 2, so it can be
    // recognised in the caller.
    static int fakeMapDump(const char* path) {
        mapDumped = path;
        return 7;
    }
    std::string out, err;
    // Shared by the tests of this class, so a test has to clear it before relying on it.
    static std::string mapDumped;
};
std::string DumpTest::mapDumped;

TEST_F(DumpTest, PrintsEveryStoredEntryThenTheResult) {
    formats::Picture rle;
    rle.width = 2;
    rle.height = 2;
    rle.nx = 1;
    // The negative value checks that the sign of a hotspot reaches the output.
    rle.ny = -2;
    rle.pixels = {20, 0, 30, 40};
    formats::Picture raw = formats::solidPicture(3, 1, 0);
    raw.pixels = {1, 2, 3};
    formats::Picture shadow = formats::solidPicture(1, 1, 9);
    shadow.nx = 5;
    shadow.ny = 6;
    // The palette comes first: it fills slot 0, the current palette of the pictures after it.
    ASSERT_TRUE(formats::writeLstFile("SMALL.LST", {formats::paletteItem(testPalette()), formats::rleItem(rle, 0),
                                                    formats::rawItem(raw), formats::shadowItem(shadow, 0)}));
    EXPECT_EQ(dump({"SMALL.LST"}), 0);
    // Entries are printed by kind, pictures, then shadows, then palettes, and not in file order:
    // the palette is written first and listed last. The result line reads -1 on success, together
    // with exit status 0.
    EXPECT_EQ(out,
              "picture 0 field 2x2 hotspot 1,-2 surface 2x2 bpp 8 key 7 crc 1a849e74\n"
              "picture 1 field 3x1 hotspot 0,0 surface 3x1 bpp 8 key - crc 55bc801d\n"
              "shadow 0 field 1x1 hotspot 5,6 crc 4c667a2e\n"
              "palette 0 crc 668d5b6b\n"
              "result -1\n");
    EXPECT_EQ(err, "");
}

TEST_F(DumpTest, TextureCopyTablesAndEntriesWithoutSurface) {
    formats::Picture p = formats::solidPicture(2, 1, 0);
    p.pixels = {BLACK_INDEX, 20};
    makeParents("./GFX/TEXTURES/TEX5.LBM");
    ASSERT_TRUE(formats::writeLbmFile("./GFX/TEXTURES/TEX5.LBM", p, testPalette()));
    EXPECT_EQ(dump({"./GFX/TEXTURES/TEX5.LBM"}), 0);
    // The copy's pixels contribute their four bytes in memory order: black, then (20, 235, 128).
    EXPECT_EQ(out,
              "picture 0 field 2x1 hotspot 0,0 surface 2x1 bpp 8 key 7 crc 14425045\n"
              "picture 1 field 0x0 hotspot 0,0 surface 2x1 bpp 32 key 0 crc 03628146\n"
              "result -1\n");
    // The same file without the leading "./" gives a single picture with no key and no 32-bit
    // copy, so the spelling of the path matters here. Numbering starts at picture 0 again, so
    // nothing is left over from the dump before.
    EXPECT_EQ(dump({"GFX/TEXTURES/TEX5.LBM"}), 0);
    EXPECT_EQ(out, "picture 0 field 2x1 hotspot 0,0 surface 2x1 bpp 8 key - crc 14425045\nresult -1\n");

    std::vector<uint8_t> table(formats::GOU_TABLE_SIZE);
    // The cast wraps after 255, so each run of 256 bytes counts from 0 to 255.
    for (size_t i = 0; i < table.size(); ++i) table[i] = uint8_t(i);
    ASSERT_TRUE(formats::writeGouFile("gou5.dat", table));
    EXPECT_EQ(dump({"gou5.dat"}), 0);
    EXPECT_EQ(out, "table 0 crc b11de6a1\nresult -1\n");

    // Builds by hand an entry that has a field size but no surface. nextPicture must move past it,
    // as it marks the end of the entries in use. The argument 0 comes back as the result line.
    resetStores();
    PictureStore[0].width = 3;
    nextPicture = PictureStore + 1;
    EXPECT_EQ(formats::describeStores(0), "picture 0 field 3x0 hotspot 0,0 surface none bpp 0 key - crc 00000000\nresult 0\n");
}

TEST_F(DumpTest, ArgumentsAndExitStatus) {
    // Both files hold the same bytes, so differences between the A.LST and A.TXT cases come from
    // the name alone.
    ASSERT_TRUE(formats::writeLstFile("A.LST", {formats::paletteItem(testPalette())}));
    ASSERT_TRUE(formats::writeFile("A.TXT", formats::writeLst({formats::paletteItem(testPalette())})));
    // A usage error prints its reason first and the usage line after it; building both here keeps
    // the cases short.
    const auto usage = [](const std::string& reason) {
        return "tervala-tool dump: " + reason + "\nusage: tervala-tool dump [--palette-only] [--type N] FILE\n";
    };
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Status 0 means dumped, 1 that the file could not be read and 2 that the arguments were
    // wrong. Options may come in either order but must stand before FILE. A type given with --type
    // overrides the one from the name: type 2 on A.LST goes looking for A.DAT.
    const Case cases[] = {
        {{"A.LST"}, 0, ""},
        // matched as LST, but no such file
        {{"a.lst"}, 1, "tervala-tool dump: could not read a.lst: No such file or directory\n"},
        {{"--palette-only", "A.LST"}, 0, ""},
        {{"--type", "0", "--palette-only", "A.TXT"}, 0, ""},
        {{"--palette-only", "--type", "0", "A.TXT"}, 0, ""},
        {{"--type", "1", "A.LST"}, 1, "tervala-tool dump: could not read A.LST: the loader has no file type 1\n"},
        {{"--type", "2", "A.LST"}, 1, "tervala-tool dump: could not read A.LST: A.DAT: No such file or directory\n"},
        {{"MISSING.LST"}, 1, "tervala-tool dump: could not read MISSING.LST: No such file or directory\n"},
        {{}, 2, usage("needs a FILE")},
        {{"--palette-only"}, 2, usage("needs a FILE")},
        {{"--type"}, 2, usage("--type needs a number")},
        {{"--type", "x", "A.LST"}, 2, usage("--type x: must be -1000000..1000000")},
        {{"--bogus", "A.LST"}, 2, usage("unknown option --bogus")},
        {{"A.LST", "--palette-only"}, 2, usage("nothing may follow FILE A.LST, got --palette-only")},
        {{"A.LST", "B.LST"}, 2, usage("nothing may follow FILE A.LST, got B.LST")},
        {{"A.TXT"}, 2, usage("A.TXT: its name gives no file type; give --type N")},
        {{"X.DAT"}, 2, usage("X.DAT: its name gives no file type; give --type N")},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        EXPECT_EQ(dump(c.args), c.status);
        EXPECT_EQ(err, c.err);
        // A file that cannot be read still prints a result line, with 0 in place of -1.
        if (c.status == 1) {
            EXPECT_EQ(out, "result 0\n");
        }
    }
    EXPECT_EQ(dump({"--palette-only", "A.LST"}), 0);
    EXPECT_EQ(out, "palette 0 crc 668d5b6b\nresult -1\n");
}

TEST_F(DumpTest, MapFilesGoToTheMapDump) {
    // The third entry shows that --type 6 sends a file to the map dump although its name ends in
    // .LST.
    for (const auto& args : std::vector<std::vector<std::string>>{{"W/A.SWD"}, {"b.wld"}, {"--type", "6", "C.LST"}}) {
        mapDumped.clear();
        // The status of the map dump must be passed on unchanged, and the dump must add no output
        // of its own.
        EXPECT_EQ(dump(args), 7);
        EXPECT_EQ(mapDumped, args.back());
        EXPECT_EQ(out, "");
    }
}

TEST(DumpFileTypes, FollowTheNameCaseInsensitively) {
    // -1 means that the name gives no type. The extension must match in full, after a dot, in the
    // last part of the path: X.LBMX, LST and GOU5.DAT/x all fail. A .DAT name counts as a shading
    // table for gou but not for EDITRES.
    const std::pair<const char*, int> cases[] = {
        {"X.LST", FILE_LST},      {"dir/x.Lst", FILE_LST},     {"X.IDX", FILE_IDX},       {"X.BBM", FILE_BBM},
        {"./GFX/X.lbm", FILE_LBM}, {"X.SWD", FILE_MAP},        {"X.wld", FILE_MAP},       {"GOU5.DAT", FILE_GOU},
        {"d/gou.dat", FILE_GOU},  {"EDITRES.DAT", -1},         {"GOU5.DAT/x", -1},        {"X.LBMX", -1},
        {"LST", -1},              {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(formats::fileTypeForName(c.first), c.second) << c.first;
}

}  // namespace
