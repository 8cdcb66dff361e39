// SPDX-License-Identifier: GPL-3.0-or-later
// The data kit's folder as files: every file the editor opens is there, and two runs in
// two processes write the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "datakit/DataKit.h"
#include "support/AppHarness.h"
#include "support/ScopedEnvironment.h"

namespace {

namespace fs = std::filesystem;

// Keys are paths relative to root, so folders in different places can be compared entry by entry.
// Binary mode keeps the bytes as they are on disk. Directories are skipped, which means an empty
// one leaves no trace in the map.
std::map<std::string, std::string> readFolder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(DataKitFolder, HoldsEveryFileTheEditorReads) {
    TemporaryWorkingDir dir;
    // The names checked below are relative, so they are found only if dir is also the current
    // directory. ASSERT stops here on failure, before a long list of missing files would hide the
    // cause.
    ASSERT_TRUE(writeGameFolder(dir.path()));
    std::vector<std::string> wanted = {"GFX/PICS/SETUP998.LBM", "GFX/PICS/WORLD.LBM", "GFX/PICS/WORLDMSK.LBM",
                                       "DATA/EDITRES.IDX",      "DATA/EDITRES.DAT",   "DATA/IO/EDITIO.IDX",
                                       "DATA/IO/EDITIO.DAT",    "DATA/EDITBOB.LST"};
    for (const char* pic : {"997", "000", "010", "011", "012", "013", "014", "015", "666", "667", "801", "802", "803",
                            "804", "805", "806", "810", "811", "895", "896", "897", "898", "899", "990"})
        wanted.push_back(std::string("GFX/PICS/SETUP") + pic + ".LBM");
    // The texture, palette and shading files are numbered 5 to 7, while the map lists run from
    // MAP00 to MAP02; i serves both.
    for (int i = 0; i < 3; ++i) {
        wanted.push_back("GFX/TEXTURES/TEX" + std::to_string(5 + i) + ".LBM");
        wanted.push_back("GFX/PALETTE/PAL" + std::to_string(5 + i) + ".BBM");
        wanted.push_back("DATA/TEXTURES/GOU" + std::to_string(5 + i) + ".DAT");
        wanted.push_back("DATA/MAP0" + std::to_string(i) + ".LST");
    }
    for (int i = 0; i < 6; ++i) wanted.push_back("DATA/MIS" + std::to_string(i) + "BOBS.LST");
    for (const std::string& file : wanted) EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_TRUE(fs::is_directory("WORLDS"));
    // 65536 bytes are 256 rows of 256 entries, one byte for each pair of light level and colour.
    EXPECT_EQ(fs::file_size("DATA/TEXTURES/GOU5.DAT"), 65536u);
}

TEST(DataKitFolder, TwoRunsInTwoProcessesWriteTheSameBytes) {
    // The command-line generator lives next to the folder it writes for the test fixture.
    const fs::path program = fs::path(AppHarness::gameDataDir()).parent_path() / "tools" / "tervala-datakit";
    // Where the generator has not been built the test is skipped instead of failing.
    if (!fs::exists(program)) GTEST_SKIP() << "no " << program;
    TemporaryWorkingDir dir;
    // This process writes "here" and the child process writes "there", so bytes that depend on the
    // state of one process would show up as a difference.
    ASSERT_TRUE(writeGameFolder(dir.path() + "/here"));
    const std::string command = program.string() + " " + dir.path() + "/there";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const auto here = readFolder(dir.path() + "/here"), there = readFolder(dir.path() + "/there");
    // The loop below walks only the names in here. Equal counts are needed as well, or an extra
    // file in there would go unnoticed.
    ASSERT_EQ(here.size(), there.size());
    for (const auto& [name, bytes] : here) {
        const auto other = there.find(name);
        ASSERT_NE(other, there.end()) << name;
        if (bytes == other->second) continue;
        // Finds the first differing offset for the message. If one file is the start of the other,
        // at stops at the shorter length: "abc" against "abcd" reports byte 3.
        size_t at = 0;
        while (at < bytes.size() && at < other->second.size() && bytes[at] == other->second[at]) ++at;
        ADD_FAILURE() << name << " differs from byte " << at << " on";
    }
}

// A face the data kit cannot read stops it before anything is built or written, and the
// reason names exactly those files, by the full path looked for and the package holding each.
TEST(DataKitFolder, AFontItCannotReadIsNamedByItsPathBeforeAnythingIsWritten) {
    const fs::path system = "/usr/share/fonts/truetype/dejavu";
    struct Face {
        const char* file;
        const char* package;
    };
    // The positions in this array are the face numbers used by linked and damaged below, so
    // reordering it changes what the cases mean.
    const Face faces[] = {{"DejaVuSans.ttf", "fonts-dejavu-core"},
                          {"DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
                          {"DejaVuSansCondensed.ttf", "fonts-dejavu-extra"},
                          {"DejaVuSansCondensed-Bold.ttf", "fonts-dejavu-extra"}};
    struct Case {
        const char* what;
        std::vector<int> linked;  // faces taken from the system's folder; the others are missing
        int damaged;              // a face present as a file that is no font, or -1
    };
    const Case cases[] = {
        {"an empty font folder", {}, -1},
        {"fonts-dejavu-core alone", {0, 1}, -1},
        {"a condensed face damaged", {0, 1, 2}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder fonts, out;
        bool usable = true;
        // A symbolic link can be created even when its target does not exist, so the target is
        // checked separately from the error code.
        for (int face : c.linked) {
            std::error_code error;
            fs::create_symlink(system / faces[face].file, fonts / faces[face].file, error);
            usable = usable && !error && fs::exists(system / faces[face].file);
        }
        // Skipping leaves the whole test, not just this case. The first case links nothing and has
        // therefore already run.
        if (!usable) GTEST_SKIP() << "the system's DejaVu fonts are not in " << system;
        if (c.damaged >= 0) std::ofstream(fonts / faces[c.damaged].file) << "no font";
        ScopedEnvironment folder({{"TERVALA_FONT_DIR", fonts.path()}});
        std::string failure;
        EXPECT_FALSE(writeGameFolder(out / "game", &failure));
        for (int face = 0; face < 4; ++face) {
            const std::string named = fonts / faces[face].file + " (from " + faces[face].package + ")";
            const bool readable = std::count(c.linked.begin(), c.linked.end(), face) > 0;
            // Checks both directions: an unreadable face must be named and a readable one must
            // not. In the third case faces 0 to 2 are linked, so only face 3, the damaged one, may
            // appear in the reason.
            EXPECT_EQ(!readable, failure.find(named) != std::string::npos) << named << " in: " << failure;
        }
        EXPECT_FALSE(fs::exists(out / "game")) << "nothing is written without the fonts";
    }
}

}  // namespace
