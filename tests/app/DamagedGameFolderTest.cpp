// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up on the stand-in game folder with one file removed, cut short or scrambled at a
// time: the start-up either succeeds or stops with "failure" on a line of that file, and a
// map opened afterwards is drawn with whatever pictures did load.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/StartupData.h"
#include "app/StartupLog.h"
#include "formats/GameFormats.h"
#include "editor/MapEditorView.h"
#include "support/AppHarness.h"
#include "support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

// When a file is read: at start-up, only in place of a missing one, or when a map of one
// landscape type is opened.
enum Use { StartUp, FallbackOnly, Greenland, Wasteland, Winter };

struct GameFile {
    const char* path;      // in the game folder
    const char* logName;   // how the log names the load it belongs to
    const char* fallback;  // the log line of the file that takes its place, or null
    Use use;
    int landscape() const { return use >= Greenland ? use - Greenland : 0; }
};

constexpr const char* FALLBACK_010 = "\nLoading file: /GFX/PICS/SETUP010.LBM instead...";
constexpr const char* FALLBACK_896 = "\nLoading file: /GFX/PICS/SETUP896.LBM instead...";

const GameFile FILES[] = {
    {"GFX/PICS/SETUP997.LBM", "/GFX/PICS/SETUP997.LBM", "\nTry to load file: /GFX/PICS/SETUP998.LBM instead...", StartUp},
    {"GFX/PICS/SETUP998.LBM", "/GFX/PICS/SETUP998.LBM", nullptr, FallbackOnly},
    {"GFX/PICS/SETUP000.LBM", "/GFX/PICS/SETUP000.LBM", FALLBACK_010, StartUp},
    {"GFX/PICS/SETUP010.LBM", "/GFX/PICS/SETUP010.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP011.LBM", "/GFX/PICS/SETUP011.LBM", FALLBACK_010, StartUp},
    {"GFX/PICS/SETUP012.LBM", "/GFX/PICS/SETUP012.LBM", FALLBACK_010, StartUp},
    {"GFX/PICS/SETUP013.LBM", "/GFX/PICS/SETUP013.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP014.LBM", "/GFX/PICS/SETUP014.LBM", FALLBACK_010, StartUp},
    {"GFX/PICS/SETUP015.LBM", "/GFX/PICS/SETUP015.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP666.LBM", "/GFX/PICS/SETUP666.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP667.LBM", "/GFX/PICS/SETUP667.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP801.LBM", "/GFX/PICS/SETUP801.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP802.LBM", "/GFX/PICS/SETUP802.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP803.LBM", "/GFX/PICS/SETUP803.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP804.LBM", "/GFX/PICS/SETUP804.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP805.LBM", "/GFX/PICS/SETUP805.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP806.LBM", "/GFX/PICS/SETUP806.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP810.LBM", "/GFX/PICS/SETUP810.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP811.LBM", "/GFX/PICS/SETUP811.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP895.LBM", "/GFX/PICS/SETUP895.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP896.LBM", "/GFX/PICS/SETUP896.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP897.LBM", "/GFX/PICS/SETUP897.LBM", FALLBACK_896, StartUp},
    {"GFX/PICS/SETUP898.LBM", "/GFX/PICS/SETUP898.LBM", FALLBACK_896, StartUp},
    {"GFX/PICS/SETUP899.LBM", "/GFX/PICS/SETUP899.LBM", nullptr, StartUp},
    {"GFX/PICS/SETUP990.LBM", "/GFX/PICS/SETUP990.LBM", nullptr, StartUp},
    {"GFX/PICS/WORLD.LBM", "/GFX/PICS/WORLD.LBM", nullptr, StartUp},
    {"GFX/PICS/WORLDMSK.LBM", "/GFX/PICS/WORLDMSK.LBM", nullptr, StartUp},
    {"DATA/TEXTURES/GOU5.DAT", "/DATA/TEXTURES/GOU5.DAT", nullptr, StartUp},
    {"DATA/TEXTURES/GOU6.DAT", "/DATA/TEXTURES/GOU6.DAT", nullptr, StartUp},
    {"DATA/TEXTURES/GOU7.DAT", "/DATA/TEXTURES/GOU7.DAT", nullptr, StartUp},
    {"DATA/EDITRES.IDX", "/DATA/EDITRES.IDX", nullptr, StartUp},
    {"DATA/EDITRES.DAT", "/DATA/EDITRES.IDX", nullptr, StartUp},
    {"DATA/IO/EDITIO.IDX", "/DATA/IO/EDITIO.IDX", nullptr, StartUp},
    {"DATA/IO/EDITIO.DAT", "/DATA/IO/EDITIO.IDX", nullptr, StartUp},
    {"DATA/EDITBOB.LST", "/DATA/EDITBOB.LST", nullptr, StartUp},
    {"GFX/TEXTURES/TEX5.LBM", "/GFX/TEXTURES/TEX5.LBM", nullptr, StartUp},
    {"GFX/TEXTURES/TEX6.LBM", "/GFX/TEXTURES/TEX6.LBM", nullptr, StartUp},
    {"GFX/TEXTURES/TEX7.LBM", "/GFX/TEXTURES/TEX7.LBM", nullptr, StartUp},
    {"DATA/MIS0BOBS.LST", "/DATA/MIS0BOBS.LST", nullptr, StartUp},
    {"DATA/MIS1BOBS.LST", "/DATA/MIS1BOBS.LST", nullptr, StartUp},
    {"DATA/MIS2BOBS.LST", "/DATA/MIS2BOBS.LST", nullptr, StartUp},
    {"DATA/MIS3BOBS.LST", "/DATA/MIS3BOBS.LST", nullptr, StartUp},
    {"DATA/MIS4BOBS.LST", "/DATA/MIS4BOBS.LST", nullptr, StartUp},
    {"DATA/MIS5BOBS.LST", "/DATA/MIS5BOBS.LST", nullptr, StartUp},
    {"DATA/MAP00.LST", "/DATA/MAP00.LST", nullptr, Greenland},
    {"DATA/MAP01.LST", "/DATA/MAP01.LST", nullptr, Wasteland},
    {"DATA/MAP02.LST", "/DATA/MAP02.LST", nullptr, Winter},
    {"GFX/PALETTE/PAL5.BBM", "/GFX/PALETTE/PAL5.BBM", nullptr, Greenland},
    {"GFX/PALETTE/PAL6.BBM", "/GFX/PALETTE/PAL6.BBM", nullptr, Wasteland},
    {"GFX/PALETTE/PAL7.BBM", "/GFX/PALETTE/PAL7.BBM", nullptr, Winter},
};

enum class Damage { Removed, Emptied, CutInHalf, LastByteMissing, HeaderScrambled, BytesScattered };

const char* damageName(Damage d) {
    switch (d) {
    case Damage::Removed: return "Removed";
    case Damage::Emptied: return "Emptied";
    case Damage::CutInHalf: return "CutInHalf";
    case Damage::LastByteMissing: return "LastByteMissing";
    case Damage::HeaderScrambled: return "HeaderScrambled";
    case Damage::BytesScattered: return "BytesScattered";
    }
    return "?";
}

std::vector<uint8_t> damaged(std::vector<uint8_t> bytes, Damage d) {
    switch (d) {
    case Damage::Removed:
    case Damage::Emptied: return {};
    case Damage::CutInHalf: bytes.resize(bytes.size() / 2); break;
    case Damage::LastByteMissing:
        if (!bytes.empty()) bytes.pop_back();
        break;
    case Damage::HeaderScrambled:
        // Sizes, offsets, counts and chunk ids all live here.
        for (size_t k = 0; k < bytes.size() && k < 96; k += 3) bytes[k] ^= 0xA5;
        break;
    case Damage::BytesScattered: {
        uint32_t s = 12345;
        for (size_t k = 0; k < bytes.size(); k += 1 + s % 199) {
            s = s * 1103515245u + 12345u;
            bytes[k] = uint8_t(s >> 16);
        }
        break;
    }
    }
    return bytes;
}

// The game folder in the working directory: every file a link to the stand-in original,
// except the damaged one, which is a changed copy or missing.
void mirrorGameFolder(const GameFile& file, Damage damage) {
    const fs::path source = AppHarness::gameDataDir();
    for (const char* top : {"GFX", "DATA"}) {
        fs::create_directories(top);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source / top)) {
            const fs::path relative = fs::relative(entry.path(), source);
            if (entry.is_directory()) {
                fs::create_directories(relative);
            } else if (relative != fs::path(file.path)) {
                fs::create_symlink(entry.path(), relative);
            } else if (damage != Damage::Removed) {
                ASSERT_TRUE(formats::writeFile(relative, damaged(readBytes(entry.path()), damage))) << relative;
            }
        }
    }
}

// Every way a correct start-up log can look with this one file damaged: the full log, the
// full log with the fallback taking over, or the log cut off with "failure" on one of the
// file's own lines. The file is damaged: a log that stops elsewhere blames the wrong file.
std::vector<std::string> acceptableLogs(const GameFile& file, Damage damage) {
    const std::string full = fullStartupLog();
    std::vector<std::string> logs;
    const bool mustFail = damage == Damage::Removed && !file.fallback && file.use == StartUp;
    if (!mustFail) logs.push_back(full);
    for (const char* intro : {"\nLoading palette from file: ", "\nLoading file: "}) {
        const std::string line = std::string(intro) + file.logName + "...";
        const size_t at = full.find(line);
        if (at == std::string::npos) continue;
        const size_t end = at + line.size();
        if (file.fallback)
            logs.push_back(full.substr(0, end) + "failure" + file.fallback + full.substr(end));
        else
            logs.push_back(full.substr(0, end) + "failure");
        if (mustFail) break;  // a missing file fails at its first line
    }
    return logs;
}

// The three landscape lines of opening a map of `type`; "failure" is allowed after the lines
// that read the damaged file (and required there when it is missing), nowhere else.
void expectLandscapeLog(const std::string& log, int type, const GameFile& file, Damage damage) {
    const std::string archive = "/DATA/MAP0" + std::to_string(type) + ".LST";
    const std::string palette = "/GFX/PALETTE/PAL" + std::to_string(5 + type) + ".BBM";
    const std::string lines[3] = {"\nLoading palette from file: " + archive + "...",
                                  "\nLoading file: " + archive + "...",
                                  "\nLoading palette from file: " + palette + "..."};
    const std::string names[3] = {archive, archive, palette};
    size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(log.compare(at, lines[k].size(), lines[k]), 0) << "line " << k << " of:\n" << log;
        at += lines[k].size();
        const bool failed = log.compare(at, 7, "failure") == 0;
        if (failed) at += 7;
        const bool thisFile = names[k] == file.logName;
        if (!thisFile) {
            EXPECT_FALSE(failed) << lines[k] << " failed, but " << file.path << " is the damaged file";
        } else if (damage == Damage::Removed) {
            EXPECT_TRUE(failed) << lines[k] << " read a missing file";
        }
    }
    EXPECT_EQ(at, log.size()) << "unexpected log after the landscape lines:\n" << log.substr(at);
}

// A map with objects, animals and markers everywhere, so the drawing asks for pictures of
// every kind, loaded or not.
void scatterObjects(MapData& map) {
    const uint8_t infos[] = {0xC4, 0xC5, 0xC6, 0xC8, 0xCC, 0xCD, 0x80, 0x00};
    uint32_t s = 7;
    for (MapVertex& v : map.vertices) {
        s = s * 1103515245u + 12345u;
        v.objectInfo = infos[(s >> 16) % 8];
        v.objectType = uint8_t((s >> 8) % 0x30);
        v.animal = uint8_t((s >> 20) % 8);
        v.resource = uint8_t(s >> 24);
        v.h = uint8_t(5 + (s >> 12) % 20);
    }
}

using Case = std::tuple<int, Damage>;

class DamagedGameFolder : public testing::TestWithParam<Case> {
protected:
    TemporaryWorkingDir folder;  // first, so the harness is gone before the folder is
    AppHarness h{800, 600};
};

TEST_P(DamagedGameFolder, StartsOrStopsOnTheDamagedFileAndDrawsWhatLoaded) {
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing in " << AppHarness::gameDataDir();
    const GameFile& file = FILES[std::get<0>(GetParam())];
    const Damage damage = std::get<1>(GetParam());
    mirrorGameFolder(file, damage);

    CapturedStdout capture;
    const bool started = loadStartupData();
    const std::string log = capture.finish();
    const std::vector<std::string> acceptable = acceptableLogs(file, damage);
    bool matched = false;
    for (const std::string& candidate : acceptable) matched = matched || log == candidate;
    EXPECT_TRUE(matched) << "start-up log:\n" << log;
    EXPECT_EQ(started, log.size() < 7 || log.compare(log.size() - 7, 7, "failure") != 0)
        << "the result disagrees with the log";
    if (!started) return;

    const int type = file.landscape();
    auto view = std::make_unique<MapEditorView>();
    CapturedStdout openLog;
    const bool opened = view->openView(nullptr, 20, 16, type, 8, 2, 5);
    const std::string landscapeLog = openLog.finish();
    ASSERT_TRUE(opened) << "the map view did not open";
    expectLandscapeLog(landscapeLog, type, file, damage);
    scatterObjects(*view->map);
    view->computeDerivedValues();
    view->buildHelpVisible = true;
    h.app().mapView = view.release();
    h.clearSplash();

    // Frames with the tool held and the pointer moving, in both shading modes.
    h.mouseMotion(300, 200);
    h.buttonDown(SDL_BUTTON_LEFT, 300, 200);
    h.steps(2);
    h.mouseMotion(420, 260, 120, 60);
    h.buttonUp(SDL_BUTTON_LEFT, 420, 260);
    h.keyDown(SDLK_p);
    h.steps(2);
    EXPECT_TRUE(h.app().mapView->viewOpen);
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (int f = 0; f < int(std::size(FILES)); ++f)
        for (Damage d : {Damage::Removed, Damage::Emptied, Damage::CutInHalf, Damage::LastByteMissing,
                         Damage::HeaderScrambled, Damage::BytesScattered})
            cases.push_back({f, d});
    return cases;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name = FILES[std::get<0>(info.param)].path;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + damageName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryFileAndDamage, DamagedGameFolder, testing::ValuesIn(allCases()), caseName);

}  // namespace
