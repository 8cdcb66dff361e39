// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's pictures when the disk takes no more: `render` and `export` run as child processes
// that may write no file larger than a limit (RLIMIT_FSIZE, SIGXFSZ ignored, as `ulimit -f`
// in a shell that ignores the signal). A picture that does not fit fails cleanly: the tool
// exits with 1 and names it, an old picture of that name stays byte for byte with its mode,
// and no partial or temporary file is left; the pictures that fit are exactly those written
// without a limit.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/AppHarness.h"
#include "support/FileBytes.h"
#include "support/ProgramRun.h"

namespace {

// Every file in `folder` with its bytes.
std::map<std::string, std::vector<uint8_t>> filesIn(const std::string& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return files;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") files[name] = readBytes(folder + "/" + name);
    }
    closedir(dir);
    return files;
}

mode_t modeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

size_t lineCount(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

const std::vector<uint8_t> OLD_PICTURE = {'a', 'n', ' ', 'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};

}  // namespace

TEST(FileSizeLimit, RenderFailsCleanlyAndKeepsTheOldPicture) {
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    const std::string data = AppHarness::gameDataDir();
    // At the largest zoom the picture is some megabytes: the limit strikes while bands of
    // rows are still being handed over, with rows left in the call.
    for (bool hadOld : {true, false}) {
        SCOPED_TRACE(hadOld ? "over an old picture" : "a new picture");
        ProgramRun run;
        run.limitFileSize(64 * 1024);
        const std::string folder = run.home() + "/pictures", target = folder + "/insel.png";
        ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
        if (hadOld) {
            std::ofstream(target, std::ios::binary).write(reinterpret_cast<const char*>(OLD_PICTURE.data()),
                                                          std::streamsize(OLD_PICTURE.size()));
            ASSERT_EQ(0, chmod(target.c_str(), 0640));
        }
        const int status =
            run.run(toolPath(), {"render", "--data", data, "--zoom", "10", data + "/WORLDS/insel.swd", target});
        EXPECT_EQ(1, status) << "-1: the tool did not exit by itself; " << run.err();
        EXPECT_NE(std::string::npos, run.err().find("could not write " + target + ": File too large")) << run.err();
        EXPECT_EQ(1u, lineCount(run.err())) << run.err();
        const auto files = filesIn(folder);
        if (hadOld) {
            ASSERT_EQ(1u, files.size()) << "a temporary file was left beside the picture";
            EXPECT_TRUE(files.count("insel.png") && files.at("insel.png") == OLD_PICTURE) << "the old picture changed";
            EXPECT_EQ(0640u, modeOf(target));
        } else {
            EXPECT_TRUE(files.empty()) << files.begin()->first << " was left behind";
        }
    }
}

TEST(FileSizeLimit, ExportWritesWhatFitsAndNoPartOfWhatDoesNot) {
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    const std::string archive = std::string(AppHarness::gameDataDir()) + "/DATA/IO/EDITIO.IDX";
    constexpr size_t LIMIT = 300;

    ProgramRun unlimited;
    const std::string all = unlimited.home() + "/all";
    ASSERT_EQ(0, mkdir(all.c_str(), 0700));
    ASSERT_EQ(0, unlimited.run(toolPath(), {"export", archive, all})) << unlimited.err();
    const auto expected = filesIn(all);
    std::vector<std::string> tooLarge;
    for (const auto& [name, bytes] : expected)
        if (bytes.size() > LIMIT) tooLarge.push_back(name);
    ASSERT_FALSE(tooLarge.empty()) << "no picture exceeds the limit: the fixture shows nothing";
    ASSERT_LT(tooLarge.size(), expected.size()) << "no picture fits under the limit";

    ProgramRun limited;
    limited.limitFileSize(LIMIT);
    const std::string some = limited.home() + "/some";
    ASSERT_EQ(0, mkdir(some.c_str(), 0700));
    // One picture that will not fit is there from before.
    const std::string kept = tooLarge.front();
    std::ofstream(some + "/" + kept, std::ios::binary)
        .write(reinterpret_cast<const char*>(OLD_PICTURE.data()), std::streamsize(OLD_PICTURE.size()));
    EXPECT_EQ(1, limited.run(toolPath(), {"export", archive, some})) << limited.err();
    EXPECT_EQ(tooLarge.size(), lineCount(limited.err())) << limited.err();

    const auto got = filesIn(some);
    for (const auto& [name, bytes] : expected) {
        SCOPED_TRACE(name + ", " + std::to_string(bytes.size()) + " bytes");
        const auto it = got.find(name);
        if (bytes.size() <= LIMIT) {
            ASSERT_NE(got.end(), it) << "a picture that fits is missing";
            EXPECT_TRUE(it->second == bytes) << "not the picture written without a limit";
        } else if (name == kept) {
            ASSERT_NE(got.end(), it) << "the old picture went";
            EXPECT_TRUE(it->second == OLD_PICTURE) << "the old picture changed";
        } else {
            EXPECT_EQ(got.end(), it) << "a part of a picture that did not fit was left, " << it->second.size()
                                     << " bytes";
        }
        if (bytes.size() > LIMIT) {
            EXPECT_NE(std::string::npos, limited.err().find(some + "/" + name)) << limited.err();
        }
    }
    for (const auto& [name, bytes] : got)
        EXPECT_TRUE(expected.count(name)) << name << " was left behind, " << bytes.size() << " bytes";
}
