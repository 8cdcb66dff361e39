// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: reading damaged and hand-written files, the round trip, where it lives,
// the display mode chosen in the running editor written back, the start-up reading it, a mode
// the display refuses, a folder that cannot be written, and the desktop start's game folder.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EditorStart.h"
#include "app/GameFolder.h"
#include "render/Seam.h"
#include "app/Settings.h"
#include "screens/OptionsMenu.h"
#include "ui/UiButton.h"
#include "ui/UiCallback.h"
#include "ui/UiMenu.h"
#include "support/AppHarness.h"
#include "support/ScopedEnvironment.h"

namespace {

// Checks settings from their text form up to their effect on the running editor. The first tests
// call the parse, format, load and save functions directly; the later ones start or step the
// editor through AppHarness and EditorStart, then read the settings file back to see what was
// remembered. The last ones cover the choice and writing of the game folder. Settings are compared
// through this one-line text, so a failed check shows all the compared values at once. Environment
// variables and video mode limits must be in place before the start or step that reads them.
std::string describe(const Settings& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + (s.fullscreen ? " full" : " window") +
           " fps " + std::to_string(s.framerate) + " game [" + s.game + "]";
}

// The defaults for frame rate and game folder equal those of a fresh Settings, so a case names
// them just when its file sets them.
Settings make(int32_t width, int32_t height, bool fullscreen, int32_t framerate = 0, std::string game = "") {
    Settings s;
    s.width = width;
    s.height = height;
    s.fullscreen = fullscreen;
    s.framerate = framerate;
    s.game = std::move(game);
    return s;
}

TEST(Settings, ADamagedOrUnknownLineIsIgnoredAndNamedTheRestIsUsed) {
    const Settings defaults;
    struct Case {
        const char* name;
        // A std::string and not a char pointer, because the junk case holds a zero byte. Its
        // length is given explicitly for that reason: 10 bytes for the first line, 7 for the junk
        // line and 10 for the last make 27.
        std::string text;
        Settings expected;
        std::vector<int> ignoredLines;
    } cases[] = {
        {"empty", "", defaults, {}},
        {"every key", "width=1280\nheight=1024\nfullscreen=1\nframerate=60\ngame=/spiel/S2\n",
         make(1280, 1024, true, 60, "/spiel/S2"), {}},
        {"spaces, comments, CRLF, no final newline", "# mine\r\n\r\n  width = 800 \r\nheight=600\r\nfullscreen=true",
         make(800, 600, true), {}},
        {"only some keys", "fullscreen=1\n", make(1024, 768, true), {}},
        {"the last of a key counts", "width=800\nwidth=1152\n", make(1152, 768, false), {}},
        {"unknown key", "width=800\ncolour=blue\n", make(800, 768, false), {2}},
        {"no equals sign", "fullscreen\nheight=600\n", make(1024, 600, false), {1}},
        {"values it cannot take",
         "width=abc\nheight=-5\nwidth=100\nheight=99999999999\nfullscreen=2\nframerate=1001\ngame=relative/dir\n"
         "game=\nwidth=\n",
         defaults, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"a damaged value keeps the good one before it", "width=1152\nwidth=11x52\n", make(1152, 768, false), {2}},
        {"binary junk", std::string("width=800\n\x01\x02\xff\x00=\x7f\nheight=600", 27), make(800, 600, false), {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> complaints;
        const Settings got = parseSettings(c.text, &complaints);
        EXPECT_EQ(describe(c.expected), describe(got));
        // Has to stop the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(c.ignoredLines.size(), complaints.size());
        for (size_t k = 0; k < complaints.size(); ++k) {
            // Compares the start of the complaint alone; what follows is the offending text.
            const std::string wanted = "line " + std::to_string(c.ignoredLines[k]) + " ignored: ";
            EXPECT_EQ(wanted, complaints[k].substr(0, wanted.size()));
            // A complaint quotes the damaged line and ends up in the log, so control bytes must
            // not get through. Where char is signed, bytes from 0x80 up are negative and fail this
            // check too.
            for (char ch : complaints[k]) EXPECT_TRUE(ch >= ' ' && ch != 0x7F) << "unprintable in " << complaints[k];
        }
    }
}

TEST(Settings, WhatIsSavedIsReadBackAndAMissingFileGivesTheDefaults) {
    TemporaryWorkingDir dir;
    // Neither of the two folders exists yet, so the first save must create them both.
    const std::string path = dir.path() + "/neu/tervala-mapeditor/settings";
    {
        CapturedStdout capture;
        EXPECT_EQ(describe(Settings()), describe(loadSettings(path)));
        EXPECT_EQ("", capture.finish()) << "a missing file is no fault";
    }
    // The path stays the same, so the second and third save replace an existing file. The last
    // game folder has a space and an equals sign: the value must run from the first equals sign to
    // the end of the line.
    for (const Settings& s : {make(1024, 768, false), make(640, 480, true, 60), make(2048, 1536, false, 0, "/a b/c=d")}) {
        SCOPED_TRACE(describe(s));
        CapturedStdout capture;
        ASSERT_TRUE(saveSettings(s, path));
        EXPECT_EQ(describe(s), describe(loadSettings(path)));
        EXPECT_EQ("", capture.finish());
        std::vector<std::string> complaints;
        // The same round trip without the disk, which also shows that the writer produces no line
        // the reader would complain about.
        EXPECT_EQ(describe(s), describe(parseSettings(formatSettings(s), &complaints)));
        EXPECT_TRUE(complaints.empty());
        struct stat info;
        ASSERT_EQ(0, stat(path.c_str(), &info));
        // Counts the entries of the folder: the settings file must be the single one.
        EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(dir.path() + "/neu/tervala-mapeditor"),
                                    std::filesystem::directory_iterator()))
            << "no temporary file left beside it";
    }
}

TEST(Settings, AFileThatIsNoSettingsFileCostsOneLineAndGivesTheDefaults) {
    TemporaryWorkingDir dir;
    const std::string path = dir.path() + "/settings";
    struct Case {
        const char* name;
        // Puts the obstacle at the path; it runs after the path has been cleared.
        std::function<void()> make;
        // The complete output, not a part of it. A message starts with its newline and has none at
        // the end. The oversized file is just one byte over the limit and consists of comment
        // signs, so its size alone makes it damaged.
        std::string logged;
    } cases[] = {
        {"two damaged lines", [&] { std::ofstream(path) << "width=800\nwidth=x\nbreite=3\n"; },
         "\nSettings file " + path + ", line 2 ignored: width=x\nSettings file " + path + ", line 3 ignored: breite=3"},
        {"far too large", [&] { std::ofstream(path) << std::string(SETTINGS_FILE_LIMIT + 1, '#'); },
         "\nSettings file " + path + " is damaged, defaults used"},
        {"a folder in its place", [&] { std::filesystem::create_directory(path); },
         "\nSettings file " + path + " is damaged, defaults used"},
        // Opening it as a file would wait for a writer for ever.
        {"a FIFO in its place", [&] { ASSERT_EQ(0, mkfifo(path.c_str(), 0600)); },
         "\nSettings file " + path + " is damaged, defaults used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left a file, a folder or a FIFO here, and remove_all() takes
        // them all.
        std::filesystem::remove_all(path);
        c.make();
        // Starts after the obstacle is made, so the text holds just what loadSettings() prints.
        CapturedStdout capture;
        const Settings got = loadSettings(path);
        EXPECT_EQ(c.logged, capture.finish());
        // The case with two damaged lines is left out, because its good line width=800 differs
        // from the defaults.
        if (c.logged.find("defaults used") != std::string::npos) {
            EXPECT_EQ(describe(Settings()), describe(got));
        }
    }
}

TEST(Settings, LiveInTheConfigFolderTheEnvironmentNames) {
    struct Case {
        // Null stands for an unset variable. A relative path counts as unset too, so "relative"
        // leads to the .config folder under the home folder.
        const char* config;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/c", "/h", "/c/tervala-mapeditor/settings"},
        {nullptr, "/h", "/h/.config/tervala-mapeditor/settings"},
        {"relative", "/h", "/h/.config/tervala-mapeditor/settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config ? c.config : "-") + " " + c.home);
        ScopedEnvironment env({{"HOME", c.home}}, {"XDG_CONFIG_HOME"});
        // The scope above has already cleared the variable, so a case with null really runs
        // without it.
        if (c.config) setenv("XDG_CONFIG_HOME", c.config, 1);
        EXPECT_EQ(c.expected, settingsPath());
    }
}

// What the user picks in the running editor is written back at once, once the display has
// taken it; the other settings in the file stay.
TEST(Settings, TheModeChosenInTheEditorIsRemembered) {
    AppHarness h;
    EditorStart start;
    // Frame rate and game folder differ from the defaults, so a save that wrote the display mode
    // alone would show.
    h.app().settings = make(1024, 768, false, 60, "/spiel");
    h.keyDown(SDLK_F2);
    // The key press is just queued; the step handles it, changes the display and then saves.
    h.step();
    EXPECT_EQ(describe(make(1024, 768, true, 60, "/spiel")), describe(loadSettings(start.settingsFile())));
    h.app().screenWidth = 1152;  // as the options screen's list sets it
    h.step();
    EXPECT_EQ(describe(make(1152, 768, true, 60, "/spiel")), describe(loadSettings(start.settingsFile())));

    // The current 1152 x 768 fits this limit and 1600 x 1200 does not, so the next step asks for a
    // mode that is refused.
    seam::limitVideoModes(1200, 1000);
    h.app().screenWidth = 1600;
    h.app().screenHeight = 1200;
    h.step();
    // The display returns to the last mode it took, which is also the one still in the file.
    EXPECT_EQ(1152, h.app().display->w);
    EXPECT_EQ(describe(make(1152, 768, true, 60, "/spiel")), describe(loadSettings(start.settingsFile())))
        << "a refused mode is not remembered";
}

// A config folder that cannot be written: the mode changes all the same, one log line says
// the settings were not saved.
TEST(Settings, AConfigFolderThatCannotBeWrittenCostsOneLine) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> block;  // the folder to block; returns XDG_CONFIG_HOME
    } cases[] = {
        {"a file where the folder should be",
         [](const std::string& dir) {
             std::ofstream(dir + "/config") << "x";
             return dir + "/config";
         }},
        {"a read-only folder",
         [](const std::string& dir) {
             std::filesystem::create_directories(dir + "/config/tervala-mapeditor");
             chmod((dir + "/config/tervala-mapeditor").c_str(), 0500);
             return dir + "/config";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        TemporaryWorkingDir dir;
        // The obstacle is built while the variable's value is worked out, so it is in place before
        // the first step.
        ScopedEnvironment env({{"XDG_CONFIG_HOME", c.block(dir.path())}});
        const std::string folder = dir.path() + "/config/tervala-mapeditor";
        if (std::string(c.name) == "a read-only folder" && access(folder.c_str(), W_OK) == 0)
            continue;  // the superuser writes anywhere
        CapturedStdout capture;
        h.keyDown(SDLK_F2);
        h.step();
        // A second frame shows that the failed save is not tried and logged again while the mode
        // stays the same.
        h.step();
        const std::string log = capture.finish();
        // Gives the write permission back so that the temporary folder can be cleared away. In the
        // first case the path leads through a plain file; the call then fails without effect.
        chmod(folder.c_str(), 0700);
        EXPECT_TRUE(h.app().fullscreen);
        ASSERT_NE(nullptr, h.app().display);
        EXPECT_NE(0u, h.app().display->flags & SDL_FULLSCREEN);
        // A message has one newline, at its start, so counting newlines counts messages.
        EXPECT_EQ(1u, std::count(log.begin(), log.end(), '\n')) << log;
        EXPECT_EQ(0u, log.find("\nSettings not saved: ")) << log;
    }
}

TEST(Settings, TheStartUpUsesThemAndFallsBackWhenTheDisplayRefusesTheMode) {
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    struct Case {
        const char* name;
        std::string file;  // empty: none
        // Used for width and height alike. With 1280 the width of 1920 is too large, while the
        // fallback of 1024 x 768 fits.
        int limit;         // the largest size the display takes; 0: any
        int width, height;
        bool fullscreen;
        bool fellBack;
    } cases[] = {
        {"no settings file", "", 0, 1024, 768, false, false},
        {"a remembered mode", "width=800\nheight=600\nfullscreen=1\n", 0, 800, 600, true, false},
        {"a damaged line", "width=800\nheight=6oo\n", 0, 800, 768, false, false},
        {"a mode the display refuses", "width=1920\nheight=1200\nfullscreen=1\n", 1280, 1024, 768, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Begins with a size that no case expects, so a right size below must have come from the
        // start-up.
        AppHarness h(640, 480);
        EditorStart start;
        if (!c.file.empty()) start.writeSettings(c.file);
        // Must come before the start, which sets the display mode.
        seam::limitVideoModes(c.limit, c.limit);
        h.app().gameFolder = AppHarness::gameDataDir();
        ASSERT_TRUE(start.start(h)) << start.log();
        ASSERT_NE(nullptr, h.app().display);
        EXPECT_EQ(c.width, h.app().display->w);
        EXPECT_EQ(c.height, h.app().display->h);
        EXPECT_EQ(c.fullscreen, (h.app().display->flags & SDL_FULLSCREEN) != 0);
        // The app's own fields must follow the mode really set, also after a fallback, and not the
        // one asked for.
        EXPECT_EQ(c.width, h.app().screenWidth);
        EXPECT_EQ(c.fullscreen, h.app().fullscreen);
        // The text names 1920 x 1200, so it can match in the refused case alone; the others must
        // not contain it.
        EXPECT_EQ(c.fellBack, start.log().find("\nCreate Window...refused (1920 x 1200 full screen), 1024 x 768 in a "
                                               "window instead...\nLoading") != std::string::npos)
            << start.log();
        // A step applies a changed screenWidth, so a value left at 1920 would start another mode
        // change here.
        h.step();
        EXPECT_EQ(c.width, h.app().display->w) << "the next frame keeps the mode";
    }
}

// The frame rate of the settings file is the one the editor starts with; "Bildrate" writes
// the one chosen back, with the other settings as they were.
TEST(Settings, TheFrameRateIsUsedAtStartUpAndTheOneChosenIsRemembered) {
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    AppHarness h(640, 480);
    EditorStart start;
    start.writeSettings("width=800\nheight=600\nframerate=30\n");
    h.app().gameFolder = AppHarness::gameDataDir();
    ASSERT_TRUE(start.start(h)) << start.log();
    EXPECT_EQ(30, h.app().framerateLimit);

    optionsMenu(Open);
    struct Toggle {
        // The captions also trace the state: 30 goes to 0, 0 to 60 and 60 back to 0, where 0 is
        // shown as "unbegrenzt". A rate from the file such as 30 is therefore not among the ones
        // the button offers.
        const char* caption;  // the button before the click
        int32_t chosen;
    } toggles[] = {{"Bildrate: 30 pro Sekunde", 0}, {"Bildrate: unbegrenzt", 60}, {"Bildrate: 60 pro Sekunde", 0}};
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.caption);
        UiButton* rate = nullptr;
        // Searched anew in each pass, as the click changes the caption. A menu that is about to
        // close can still hold a slot with its old buttons, so it is passed over.
        for (UiMenu* menu : h.app().menus)
            if (menu && menu->active && !menu->closeRequested)
                for (UiButton* b : menu->buttons)
                    if (b && b->text && std::string(b->text) == t.caption) rate = b;
        ASSERT_NE(nullptr, rate);
        // Calls the button's callback with its own parameter, as a click would, without needing
        // its position on the screen.
        rate->callback(rate->clickParam);
        h.step();
        EXPECT_EQ(t.chosen, h.app().framerateLimit);
        // The 800 x 600 from the file must survive the save of the frame rate.
        EXPECT_EQ(describe(make(800, 600, false, t.chosen)), describe(loadSettings(start.settingsFile())));
    }
}

// The desktop entry starts the editor without a folder of its own: the settings' game= folder,
// else the stand-in data set, which the first such start writes with tervala-datakit.
TEST(Settings, ADesktopStartFindsItsGameFolder) {
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    {
        AppHarness h;
        EditorStart start;
        start.writeSettings(std::string("game=") + AppHarness::gameDataDir() + "\n");
        h.app().desktopStart = true;
        ASSERT_TRUE(start.start(h)) << start.log();
        // Cuts the log before " SDL" and compares all that comes earlier, so an extra message
        // ahead of the game folder would fail.
        EXPECT_EQ(std::string("Tervala Mapeditor\n\nGame folder: ") + AppHarness::gameDataDir() + "...\nInitializing",
                  start.log().substr(0, start.log().find(" SDL")));
        EXPECT_FALSE(std::filesystem::exists(start.standInFolder())) << "no stand-in data set needed";
    }
    EditorStart start;
    start.writeSettings("game=/nirgends/spiel\n");
    const std::string folder = start.standInFolder();
    {
        AppHarness h;
        h.app().desktopStart = true;
        ASSERT_TRUE(start.start(h)) << start.log();
        EXPECT_NE(std::string::npos, start.log().find("\nGame folder /nirgends/spiel from the settings cannot be used"));
        EXPECT_NE(std::string::npos, start.log().find("\nWriting the stand-in data set into " + folder +
                                                      "...\nGame folder: " + folder + "...\n"))
            << start.log();
        EXPECT_TRUE(std::filesystem::exists(folder + "/DATA/MIS5BOBS.LST"));
        // The data set is written under this side name first, so its absence shows that the
        // finished folder got its final name.
        EXPECT_FALSE(std::filesystem::exists(folder + ".partial"));
        EXPECT_EQ(1, h.app().menuCount) << "the start went on to the start menu";
    }
    {
        AppHarness h;
        h.app().desktopStart = true;
        ASSERT_TRUE(start.start(h)) << start.log();
        // The settings still name the folder that cannot be used, so this start falls back as
        // well, but finds the data set of the first one.
        EXPECT_EQ(std::string::npos, start.log().find("Writing")) << "the next start finds it written";
    }
}

// A data kit that cannot write the data set (here without its fonts) leaves no folder, and the
// desktop start's log line gives its reason: the font files it looked for, by their full paths.
TEST(Settings, ADesktopStartWhoseDataKitFailsLogsWhy) {
    TempFolder fonts;
    // Points the data kit at an empty folder; it must be set before the start that runs the kit.
    ScopedEnvironment fontFolder({{"TERVALA_FONT_DIR", fonts.path()}});
    EditorStart start;
    const std::string folder = start.standInFolder();
    AppHarness h;
    h.app().desktopStart = true;
    EXPECT_FALSE(start.start(h));
    // Only the beginning of the message is fixed here. It breaks off after the first font, and the
    // check for the second font below covers the end of the list.
    const std::string line = "\nWriting the stand-in data set into " + folder +
                             "...failure (tervala-datakit: could not write the game folder into " + folder +
                             ".partial: cannot read the fonts " + fonts / "DejaVuSans.ttf" + " (from fonts-dejavu-core), ";
    EXPECT_EQ(line, start.log().substr(start.log().find("\nWriting"), line.size())) << start.log();
    EXPECT_NE(std::string::npos, start.log().find(fonts / "DejaVuSansCondensed-Bold.ttf (from fonts-dejavu-extra))"))
        << start.log();
    EXPECT_EQ(start.log().back(), ')') << "the start ends with that step";
    for (const std::string& gone : {folder, folder + ".partial"}) EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
}

TEST(Settings, AStandInDataSetThatCannotBeWrittenLeavesNothingBehind) {
    TemporaryWorkingDir dir;
    const std::string folder = dir.path() + "/data/gamedata";
    // Covers a program that runs and reports failure and a path where no program exists; the
    // result must be the same.
    for (const std::string& datakit : {std::string("/bin/false"), dir.path() + "/no-such-program", std::string()}) {
        SCOPED_TRACE("[" + datakit + "]");
        EXPECT_FALSE(writeStandInData(folder, datakit));
        EXPECT_FALSE(std::filesystem::exists(folder));
        EXPECT_FALSE(std::filesystem::exists(folder + ".partial"));
    }
    // A data kit that fails leaves a folder already there as it was.
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/mine") << "x";
    // The kit works beside the folder and not in it, so a failure leaves the user's files
    // untouched.
    EXPECT_FALSE(writeStandInData(folder, "/bin/false"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/mine"));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + ".partial/left");  // by a start cut off
    std::filesystem::create_directories(folder + "/DATA");            // a data set that is not whole
    std::ofstream(folder + "/DATA/stale") << "x";
    // With the real kit the call succeeds even though both the side folder and the target already
    // exist with old content.
    EXPECT_TRUE(writeStandInData(folder, buildDir() + "/tools/tervala-datakit"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/GFX/PICS/SETUP997.LBM"));
    // "left" would turn up if the cut-off side folder were reused, and "stale" if the new data
    // were merged into the old folder; the new set must replace both.
    for (const std::string& gone : {folder + "/left", folder + "/DATA/stale", folder + ".partial", folder + ".old"})
        EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
}

}  // namespace
