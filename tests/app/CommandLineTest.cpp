// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's command line: parsing, what a MAP argument names, the start straight into
// the editor, and the exit codes and outputs of the three built programs.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EditorStart.h"
#include "app/CommandLine.h"
#include "app/Version.h"
#include "data/GameFile.h"
#include "map/MapFile.h"
#include "map/NewMap.h"
#include "support/AppHarness.h"
#include "support/FileBytes.h"
#include "support/ProgramRun.h"
#include "support/ScopedEnvironment.h"

namespace {

// Builds an argv as main would get it, with the program name at index 0, so {"--game", "/spiel"}
// gives a count of 3. No null pointer ends the array, so the count alone bounds it. The pointers
// lead into this function's own copy of the strings, which dies on return; the returned
// CommandLine must not point into them.
CommandLine parse(std::vector<std::string> arguments) {
    std::vector<const char*> argv{"tervala-mapeditor"};
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    return parseCommandLine(int(argv.size()), argv.data());
}

// Brackets keep the borders of arguments visible in a trace: {"--game=spiel dir"} reads as one
// bracketed piece, and a single empty argument gives "[]", which differs from "(none)" for no
// arguments at all.
std::string joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments) text += "[" + a + "]";
    return text.empty() ? "(none)" : text;
}

// Each row is one command line with its expected result. A new option needs a row for its good
// form and, if it takes a value, rows for the value left out, both as a last argument and after
// "=".
TEST(CommandLine, ParsesEveryOptionAndRefusesBadOnes) {
    // The three flags and two strings are compared only in rows whose error is empty. A row with
    // an error is judged by its message alone, so its other columns are just filler for the
    // initializer.
    struct Case {
        std::vector<std::string> arguments;
        bool help, version, desktop;
        std::string game, map;
        std::string error;  // a part of the error line; empty: no error
    } cases[] = {
        {{}, false, false, false, "", "", ""},
        {{"--help"}, true, false, false, "", "", ""},
        {{"-h"}, true, false, false, "", "", ""},
        {{"--version"}, false, true, false, "", "", ""},
        {{"--desktop"}, false, false, true, "", "", ""},
        {{"--game", "/spiel"}, false, false, false, "/spiel", "", ""},
        {{"--game=spiel dir"}, false, false, false, "spiel dir", "", ""},
        {{"WORLDS/insel.swd"}, false, false, false, "", "WORLDS/insel.swd", ""},
        {{"insel.swd", "--game", "/spiel"}, false, false, false, "/spiel", "insel.swd", ""},
        {{"--desktop", "/home/u/karte.swd"}, false, false, true, "", "/home/u/karte.swd", ""},
        {{"--", "--karte.swd"}, false, false, false, "", "--karte.swd", ""},
        {{"-"}, false, false, false, "", "-", ""},
        {{"--game"}, false, false, false, "", "", "--game needs a folder"},
        {{"--game="}, false, false, false, "", "", "--game needs a folder"},
        {{"--frob"}, false, false, false, "", "", "unknown option --frob"},
        {{"-x", "karte.swd"}, false, false, false, "", "", "unknown option -x"},
        {{"--help", "--frob"}, true, false, false, "", "", "unknown option --frob"},
        {{"a.swd", "b.swd"}, false, false, false, "", "", "only one map"},
        {{""}, false, false, false, "", "", "map name is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const CommandLine line = parse(c.arguments);
        // The expected text is looked for anywhere in the error, so wording around it may change
        // without touching the table. The "continue" leaves the parsed values of a refused command
        // line unspecified.
        if (!c.error.empty()) {
            EXPECT_NE(std::string::npos, line.error.find(c.error)) << "error: " << line.error;
            // The programs print the error followed by their usage, so a line break inside the
            // message itself would split what has to be the first line.
            EXPECT_EQ(std::string::npos, line.error.find('\n')) << "one line";
            continue;
        }
        // An exact comparison, unlike the search above: an accepted command line must leave no
        // error text at all.
        EXPECT_EQ("", line.error);
        EXPECT_EQ(c.help, line.help);
        EXPECT_EQ(c.version, line.version);
        EXPECT_EQ(c.desktop, line.desktop);
        EXPECT_EQ(c.game, line.game);
        EXPECT_EQ(c.map, line.map);
    }
}

// Decided in the start folder, before the editor changes into the game folder.
TEST(CommandLine, AMapIsAFileOfTheStartFolderElseANameInsideWorlds) {
    // Has to come before the folder and files below are made, as their relative names are meant to
    // land in this temporary folder, the one start.path() names in the expectations.
    TemporaryWorkingDir start;
    ASSERT_EQ(0, mkdir("karten", 0700));
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // first lookup. One byte will do: the argument is resolved by what exists under the name, not
    // by whether the content is a map.
    std::ofstream("karten/eins.swd") << "x";
    std::ofstream("zwei.swd") << "x";
    // The rows separate two questions: does a file of that name exist, and does the argument
    // contain a slash. "zwei.swd" exists and becomes absolute; "drei.swd" does not and is a bare
    // name, so it goes to WORLDS/; "karten/fehlt.swd" does not exist either, but its slash keeps
    // it a path of the start folder.
    struct Case {
        const char* argument;
        std::string expected;
    } cases[] = {
        {"karten/eins.swd", start.path() + "/karten/eins.swd"},
        {"./karten/../karten/eins.swd", start.path() + "/karten/eins.swd"},
        {"zwei.swd", start.path() + "/zwei.swd"},
        {"drei.swd", "WORLDS/drei.swd"},
        {"karten/fehlt.swd", start.path() + "/karten/fehlt.swd"},
        {"/nirgends/vier.swd", "/nirgends/vier.swd"},
        {"karten", "WORLDS/karten"},  // a folder is no map file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(c.expected, resolveMapArgument(c.argument));
    }
}

// Symbolic links and ".." as the system follows them: "link/.." is the folder above the one the
// link leads to, not the start folder. A MAP that is not there is made absolute by its text.
TEST(CommandLine, TheGameFolderAndAMapAreTheirRealPaths) {
    // Two links are set up: "verweis" leads down into echt/spiel and "hier" leads back to the
    // start folder itself. Following "verweis/.." therefore ends in echt, while cutting the text
    // "verweis/.." away would end in the start folder, and the expectations tell the two apart.
    TemporaryWorkingDir start;
    // The temporary folder may itself be reached through a link, so the expected paths are built
    // on its canonical form. Built on start.path() they could differ in spelling from a correct
    // result.
    const std::string here = std::filesystem::canonical(start.path()).string();
    const std::string real = here + "/echt";
    std::filesystem::create_directories(real + "/spiel/WORLDS");
    // A sibling of spiel inside echt, with no counterpart in the start folder:
    // "verweis/../anderes/" can name an existing folder only if the link is followed before the
    // ".." is applied. The row also expects the trailing slash to go.
    std::filesystem::create_directories(real + "/anderes");
    std::ofstream(real + "/spiel/WORLDS/insel.swd") << "x";
    // A relative link target counts from the folder that holds the link, so "echt/spiel" means the
    // folder created above, wherever the temporary folder lies.
    ASSERT_EQ(0, symlink("echt/spiel", "verweis"));
    ASSERT_EQ(0, symlink(".", "hier"));
    // For "verweis/../spiel/WORLDS/insel.swd" the steps are: verweis to echt/spiel, ".." to echt,
    // then spiel/WORLDS/insel.swd below it. The row with fehlt.swd is the exception to real paths:
    // the file does not exist, so the link's own name stays in the result.
    struct Case {
        std::string argument;
        bool map;  // else --game
        std::string expected;
    } cases[] = {
        {"verweis/WORLDS/insel.swd", true, real + "/spiel/WORLDS/insel.swd"},
        {"verweis/../spiel/WORLDS/insel.swd", true, real + "/spiel/WORLDS/insel.swd"},
        {"hier/echt/./spiel//WORLDS/insel.swd", true, real + "/spiel/WORLDS/insel.swd"},
        {"verweis/WORLDS/fehlt.swd", true, here + "/verweis/WORLDS/fehlt.swd"},
        {"verweis", false, real + "/spiel"},
        {"verweis/..", false, real},
        {"verweis/../anderes/", false, real + "/anderes"},
        {start.path() + "/hier/verweis", false, real + "/spiel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(c.expected, c.map ? resolveMapArgument(c.argument) : resolveGameFolder(c.argument));
    }
}

// A game folder reached through a link is the working directory's real path, so a map inside it
// given through the same link is known as a map of the game folder.
TEST(CommandLine, AMapThroughALinkedGameFolderIsAMapOfTheGameFolder) {
    // These tests start the editor on the generated game data; without it they are skipped, not
    // failed, so a run that shows no failure may still not have covered them.
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    AppHarness h;
    EditorStart start;
    // The link is made after EditorStart is constructed and is named relative to the working
    // directory, as are both arguments resolved next.
    ASSERT_EQ(0, symlink(AppHarness::gameDataDir(), "spiel"));
    // Both arguments are resolved before the start, because the start changes the working
    // directory to the game folder; afterwards "spiel" would be looked up in the wrong place.
    h.app().gameFolder = resolveGameFolder("spiel");
    h.app().startMap = resolveMapArgument("spiel/WORLDS/insel.swd");
    ASSERT_TRUE(start.start(h)) << start.log();
    ASSERT_NE(nullptr, h.app().mapView);
    // The short form shows that the map was recognised: its real path lies below the real path of
    // the game folder. Had one of the two kept the link's name, the common beginning would not
    // match and the path would stay absolute.
    EXPECT_EQ("WORLDS/insel.swd", h.app().mapView->filePath);
}

// The start with a map goes straight into the editor with that map, as "Editor starten" would
// open a new one: no splash, no start menu.
TEST(CommandLine, AMapOpensStraightInTheEditorAndADamagedOneGivesANewMap) {
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    const std::string game = AppHarness::gameDataDir();
    // The file is read twice, once for the pointer and once for the size. Both temporary buffers
    // live until the end of this declaration, so the pointer holds during the call, but the map
    // must not refer to those bytes afterwards. The map supplies the expected size in the table,
    // so a regenerated insel.swd needs no change here.
    const std::unique_ptr<MapData> insel(readMapFile(readBytes(game + "/WORLDS/insel.swd").data(),
                                                     readBytes(game + "/WORLDS/insel.swd").size()));
    ASSERT_NE(nullptr, insel);
    // A map that cannot be read is expected to give a new map of 32 by 32 with an empty file path,
    // so a later save has no path of the unreadable file to go to.
    struct Case {
        const char* name;
        std::string argument;  // relative ones to the start folder
        bool read;
        int width, height;
        std::string filePath;  // "@" stands for the start folder
    } cases[] = {
        {"a path relative to the start folder", "karten/klein.swd", true, 40, 36, "@/karten/klein.swd"},
        {"a name inside WORLDS/", "insel.swd", true, insel->width, insel->height, "WORLDS/insel.swd"},
        {"an absolute path into the game folder", game + "/WORLDS/insel.swd", true, insel->width, insel->height,
         "WORLDS/insel.swd"},
        {"a damaged map", "kaputt.swd", false, 32, 32, ""},
        {"a map that is not there", "fehlt.swd", false, 32, 32, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Harness and start are built anew for each row, so the menu count, window count and frame
        // counter checked at the end begin afresh and no row sees the map of the one before.
        AppHarness h;
        EditorStart start;
        ASSERT_EQ(0, mkdir("karten", 0700));
        // The size differs from the 32 by 32 of the fallback, so a start that quietly gave a new
        // map would fail here, and the unequal sides would show width and height being swapped.
        const std::unique_ptr<MapData> small(createNewMap(40, 36, 1, 3, 2, 4));
        ASSERT_TRUE(writeMapFile("karten/klein.swd", FILE_MAP, small.get()));
        // The damaged file is a cut copy of a good one: its header is intact, so the reader has to
        // notice that the data ends too early and cannot reject it by the header alone.
        std::vector<uint8_t> damaged = readBytes("karten/klein.swd");
        damaged.resize(MAP_HEADER_SIZE + 100);  // the header promises blocks that are not there
        std::ofstream("kaputt.swd", std::ios::binary).write(reinterpret_cast<const char*>(damaged.data()),
                                                             std::streamsize(damaged.size()));
        h.app().gameFolder = game;
        // Resolved while the working directory is still the start folder, for the same reason as
        // the game folder's link above: "karten/klein.swd" means nothing once the editor has
        // changed folders.
        h.app().startMap = resolveMapArgument(c.argument);

        ASSERT_TRUE(start.start(h)) << start.log();
        MapEditorView* view = h.app().mapView;
        // Fatal checks, as the lines below dereference both pointers. A failure here leaves the
        // whole test, so the remaining rows are not run.
        ASSERT_NE(nullptr, view);
        ASSERT_NE(nullptr, view->map);
        EXPECT_EQ(c.width, view->map->width);
        EXPECT_EQ(c.height, view->map->height);
        std::string path = c.filePath;
        // Only the first character is replaced: "@/karten/klein.swd" becomes the start folder
        // followed by "/karten/klein.swd". The empty path of the fallback rows is tested first,
        // since it has no character to look at.
        if (!path.empty() && path[0] == '@') path = start.startFolder() + path.substr(1);
        EXPECT_EQ(path, view->filePath);
        // Log lines begin with their newline, so including it in the search accepts the message
        // only at the start of a line. The next check works both ways: a good map must not log it,
        // an unreadable one must.
        const bool logged = start.log().find("\nCould not read the map ") != std::string::npos;
        EXPECT_EQ(!c.read, logged) << start.log();
        EXPECT_FALSE(h.app().splashShown);
        EXPECT_FALSE(view->modified());
        // One frame is run before counting, so a menu or window opened by the first frame would be
        // caught too. The counter standing at 1 afterwards shows that the start ran no frame of
        // its own.
        h.step();
        EXPECT_EQ(0, h.app().menuCount) << "no start menu";
        EXPECT_EQ(0, h.app().windowCount) << "no recovery offer, no wait window left";
        EXPECT_EQ(1u, h.app().frameCounter);
    }
}

// The counterpart to the test above: startMap is left as the harness made it, so the start has to
// show the splash, create no map view and have the menu ready.
TEST(CommandLine, WithoutAMapTheStartMenuFollowsTheSplash) {
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    AppHarness h;
    EditorStart start;
    h.app().gameFolder = AppHarness::gameDataDir();
    ASSERT_TRUE(start.start(h)) << start.log();
    EXPECT_TRUE(h.app().splashShown);
    EXPECT_EQ(nullptr, h.app().mapView);
    EXPECT_EQ(1, h.app().menuCount);
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    // The comparison is by text, and getcwd reports an absolute path free of symbolic links, so
    // gameDataDir() has to be spelled that way for this to hold.
    EXPECT_EQ(std::string(AppHarness::gameDataDir()), here) << "--game changes into the game folder";
}

// The built programs, as a shell runs them: exit status 0 done, 1 failed, 2 usage error;
// --help and --version on standard output, errors on standard error.
TEST(CommandLine, ProgramsAnswerWithTheirExitCodesAndOutputs) {
    enum Stream { Out, Err };
    // An empty begins or holds matches any text, so it means "not checked". The row for info with
    // an unreadable file uses this: it checks only that the file name occurs.
    struct Case {
        std::string program;
        std::vector<std::string> arguments;  // "@" at the start stands for the run's home folder
        int status;
        Stream stream;       // where the text goes; the other stream stays empty
        std::string begins;  // what that stream begins with
        std::string holds;   // and holds somewhere
    };
    const std::string editor = editorProgram(), datakit = datakitProgram(), tool = toolPath();
    // A std::string, so that the table can join it to literals with +.
    const std::string version = TERVALA_VERSION;
    const Case cases[] = {
        {editor, {"--help"}, 0, Out, "usage: tervala-mapeditor [--game DIR]", "--desktop"},
        {editor, {"-h"}, 0, Out, "usage: tervala-mapeditor", ""},
        {editor, {"--version"}, 0, Out, "tervala-mapeditor " + version + "\n", ""},
        {editor, {"-V"}, 0, Out, "tervala-mapeditor " + version + "\n", ""},
        {editor, {"--frob"}, 2, Err, "tervala-mapeditor: unknown option --frob\nusage: tervala-mapeditor", ""},
        {editor, {"--game"}, 2, Err, "tervala-mapeditor: --game needs a folder\nusage:", ""},
        {editor, {"--game", "@/fehlt"}, 2, Err, "tervala-mapeditor: cannot use the game folder ", "\nusage:"},
        {editor, {"--game", "@/datei"}, 2, Err, "tervala-mapeditor: cannot use the game folder ", "not a folder"},
        {editor, {"a.swd", "b.swd"}, 2, Err, "tervala-mapeditor: only one map", "\nusage:"},
        {tool, {"--help"}, 0, Out, "usage: tervala-tool COMMAND", "--version"},
        {tool, {"-h"}, 0, Out, "usage: tervala-tool COMMAND", "--version"},
        {tool, {"--version"}, 0, Out, "tervala-tool " + version + "\n", ""},
        {tool, {"-V"}, 0, Out, "tervala-tool " + version + "\n", ""},
        {tool, {"render", "--help"}, 0, Out, "usage: tervala-tool render [--data DIR]", "--zoom 1..10  the zoom"},
        {tool, {"new", "32", "-h"}, 0, Out, "usage: tervala-tool new W H TYPE", "BORDERTEXTURE (0..255)"},
        {tool, {}, 2, Err, "tervala-tool: no command given\nusage: tervala-tool COMMAND", ""},
        {tool, {"frob"}, 2, Err, "tervala-tool: unknown command frob\n", ""},
        {tool, {"info", "@/fehlt.swd"}, 1, Err, "", "fehlt.swd"},
        {datakit, {"--help"}, 0, Out, "usage: tervala-datakit OUTDIR\n", "--version"},
        {datakit, {"-h"}, 0, Out, "usage: tervala-datakit OUTDIR\n", "--version"},
        {datakit, {"--version"}, 0, Out, "tervala-datakit " + version + "\n", ""},
        {datakit, {"-V"}, 0, Out, "tervala-datakit " + version + "\n", ""},
        {datakit, {}, 2, Err, "tervala-datakit: no OUTDIR given\nusage: tervala-datakit OUTDIR\n", ""},
        {datakit, {"a", "b"}, 2, Err, "tervala-datakit: one OUTDIR only, got 2 arguments\nusage: tervala-datakit", ""},
        {datakit, {"-x"}, 2, Err, "tervala-datakit: unknown option -x\nusage:", ""},
        {datakit, {"@/datei/spiel"}, 1, Err, "tervala-datakit: could not write the game folder", ""},
    };
    for (const Case& c : cases) {
        // Each row gets its own run and home folder, so nothing one program writes can change the
        // result of the next. The plain file "datei" put there serves the rows that need a path
        // which exists but is no folder, or a path below such a file.
        ProgramRun run;
        std::ofstream(run.home() + "/datei") << "x";
        std::vector<std::string> arguments;
        for (const std::string& a : c.arguments)
            arguments.push_back(!a.empty() && a[0] == '@' ? run.home() + a.substr(1) : a);
        SCOPED_TRACE(c.program.substr(c.program.rfind('/') + 1) + " " + joined(c.arguments));
        EXPECT_EQ(c.status, run.run(c.program, arguments)) << "out: " << run.out() << "\nerr: " << run.err();
        const std::string& text = c.stream == Out ? run.out() : run.err();
        const std::string& other = c.stream == Out ? run.err() : run.out();
        // The prefix is cut to the expected length; output shorter than that gives a shorter
        // string and a plain mismatch that prints both.
        EXPECT_EQ(c.begins, text.substr(0, c.begins.size())) << text;
        EXPECT_NE(std::string::npos, text.find(c.holds)) << text;
        // Catches output on the wrong stream as well as stray extra output, for example a usage
        // error that also writes to standard output.
        EXPECT_EQ("", other);
    }
}

// Each failure of the companion programs says what failed and why: the path and the system's
// reason, or the rule an argument broke. A failed command says so in one line; a usage error
// adds the usage.
TEST(CommandLine, EveryFailureOfTheCompanionProgramsSaysWhy) {
    // Unlike the table before, this one pins the whole first line of standard error. Rewording a
    // message in a companion program therefore means changing its row here.
    const std::string tool = toolPath(), datakit = datakitProgram();
    const std::string data = AppHarness::gameDataDir();
    struct Case {
        std::string program;
        std::vector<std::string> arguments;  // "@" at the start stands for the run's home folder
        int status;
        std::string says;  // the first line on standard error, "@" as above
    };
    const Case cases[] = {
        {tool, {"info"}, 2, "tervala-tool info: needs one FILE, got 0 arguments"},
        {tool, {"info", "@/fehlt.swd"}, 1, "tervala-tool info: could not read @/fehlt.swd: No such file or directory"},
        {tool, {"info", "@/datei"}, 1, "tervala-tool info: could not read @/datei: not a map file, or damaged"},
        {tool, {"info", "@"}, 1, "tervala-tool info: could not read @: not a regular file"},
        {tool, {"check"}, 2, "tervala-tool check: needs one MAP, got 0 arguments"},
        {tool, {"check", "@/fehlt.swd"}, 1, "tervala-tool check: could not read @/fehlt.swd: No such file or directory"},
        {tool, {"check", "@/datei"}, 1, "tervala-tool check: could not read @/datei: not a map file, or damaged"},
        {tool, {"new", "0", "32", "0", "8", "4", "5", "@/o.swd"}, 2, "tervala-tool new: W 0: must be 1..65535"},
        {tool, {"new", "32", "32", "300", "8", "4", "5", "@/o.swd"}, 2, "tervala-tool new: TYPE 300: must be 0..255"},
        {tool, {"new", "32"}, 2,
         "tervala-tool new: needs the 7 arguments W H TYPE BASE BORDERWIDTH BORDERTEXTURE OUT, got 1 argument"},
        {tool, {"refresh", "@/fehlt.swd", "@/o.swd"}, 1,
         "tervala-tool refresh: could not read @/fehlt.swd: No such file or directory"},
        {tool, {"refresh", "@/fehlt.swd"}, 2, "tervala-tool refresh: needs IN and OUT, got 1 argument"},
        {tool, {"new", "32", "32", "0", "8", "4", "5", "@/fehlt/o.swd"}, 1,
         "tervala-tool new: could not write @/fehlt/o.swd: No such file or directory"},
        {tool, {"refresh", data + "/WORLDS/insel.swd", "@/fehlt/o.swd"}, 1,
         "tervala-tool refresh: could not write @/fehlt/o.swd: No such file or directory"},
        {tool, {"render", "--data", data, data + "/WORLDS/insel.swd", "@/fehlt/o.png"}, 1,
         "tervala-tool render: could not write @/fehlt/o.png: No such file or directory"},
        {tool, {"transform", "frob", "a", "b"}, 2,
         "tervala-tool transform: unknown operation frob (OP is one of mirror-x, mirror-y, rotate, landscape-0, "
         "landscape-1, landscape-2)"},
        {tool, {"transform", "rotate", "@/fehlt.swd", "@/o.swd"}, 1,
         "tervala-tool transform: could not read @/fehlt.swd: No such file or directory"},
        {tool, {"render", "--zoom", "99", "a", "b"}, 2, "tervala-tool render: --zoom 99: must be 1..10"},
        {tool, {"render", "--depth", "16", "a", "b"}, 2, "tervala-tool render: --depth 16: must be 8 or 32"},
        {tool, {"render", "a", "--zoom"}, 2, "tervala-tool render: --zoom needs a value"},
        {tool, {"render", "--frob", "a", "b"}, 2, "tervala-tool render: unknown option --frob"},
        {tool, {"render", "a"}, 2, "tervala-tool render: needs OUT.png after a"},
        {tool, {"render", "--data", "@/fehlt", "a", "b"}, 1,
         "tervala-tool render: no game folder @/fehlt: No such file or directory"},
        {tool, {"render", "--data", data, "@/fehlt.swd", "@/o.png"}, 1,
         "tervala-tool render: could not read @/fehlt.swd: No such file or directory"},
        {tool, {"export", "@/fehlt.lst", "@"}, 1,
         "tervala-tool export: could not read @/fehlt.lst: No such file or directory"},
        {tool, {"export", "a.lst", "@/fehlt"}, 1,
         "tervala-tool export: could not write into @/fehlt: No such file or directory"},
        {tool, {"export", "a.lst", "@/datei"}, 1, "tervala-tool export: could not write into @/datei: not a folder"},
        {tool, {"export", "a.swd", "@"}, 2, "tervala-tool export: a.swd: a map file holds no pictures"},
        {tool, {"dump", "@/fehlt.lst"}, 1, "tervala-tool dump: could not read @/fehlt.lst: No such file or directory"},
        {tool, {"dump", "--type", "9", "@/datei"}, 1, "tervala-tool dump: could not read @/datei: the loader has no file type 9"},
        {tool, {"dump", "--type", "0", "@/datei"}, 1,
         "tervala-tool dump: could not read @/datei: not an LST archive, or damaged"},
        {tool, {"dump", "--type", "x", "@/datei"}, 2, "tervala-tool dump: --type x: must be -1000000..1000000"},
        {datakit, {"@/datei/spiel"}, 1,
         "tervala-datakit: could not write the game folder into @/datei/spiel: @/datei/spiel/GFX/PICS: Not a directory"},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        std::ofstream(run.home() + "/datei") << "x";
        // Expands a leading "@" only. It captures the run by reference and is used within the same
        // pass of the loop, while that run exists.
        const auto here = [&run](const std::string& text) {
            return !text.empty() && text[0] == '@' ? run.home() + text.substr(1) : text;
        };
        std::vector<std::string> arguments;
        for (const std::string& a : c.arguments) arguments.push_back(here(a));
        SCOPED_TRACE(c.program.substr(c.program.rfind('/') + 1) + " " + joined(c.arguments));
        EXPECT_EQ(c.status, run.run(c.program, arguments)) << run.err();
        std::string says = c.says;
        // In the expected line "@" may stand anywhere and more than once; the last datakit row has
        // two. The search resumes one character after each insertion, thus inside the inserted
        // home path, which must hold no "@" beyond its first character.
        for (size_t at = says.find('@'); at != std::string::npos; at = says.find('@', at + 1))
            says.replace(at, 1, run.home());
        const std::string& err = run.err();
        const size_t lineEnd = err.find('\n');
        // If there is no newline, lineEnd is npos and the whole text is compared. In the checks
        // below npos + 1 wraps to 0, so a non-empty message without its newline still fails.
        EXPECT_EQ(says, err.substr(0, lineEnd));
        // Status 1 means the command was understood but failed: the first newline must also be the
        // last character. Status 2 is a usage error, so the text right after the first newline
        // must be the usage.
        if (c.status == 1)
            EXPECT_EQ(err.size(), lineEnd + 1) << "one line: " << err;
        else
            EXPECT_EQ(0u, err.compare(lineEnd + 1, 7, "usage: ")) << "the usage follows: " << err;
    }
}

// What a terminal of 80 columns shows of the programs' help, without a line broken.
TEST(CommandLine, EveryHelpFitsEightyColumns) {
    // The three programs' own help comes first and the tool's commands are added below, twelve
    // runs in all. The list of commands is written out by hand, so a new command is covered only
    // once it is added there.
    std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
        {editorProgram(), {"--help"}}, {datakitProgram(), {"--help"}}, {toolPath(), {"--help"}}};
    for (const char* command : {"dump", "export", "new", "generate", "refresh", "info", "check", "render", "transform"})
        runs.push_back({toolPath(), {command, "--help"}});
    for (const auto& [program, arguments] : runs) {
        SCOPED_TRACE(program.substr(program.rfind('/') + 1) + " " + joined(arguments));
        ProgramRun run;
        EXPECT_EQ(0, run.run(program, arguments));
        // Guards the checks below: with empty output the loop would not run and both start and the
        // size would be 0, so they would pass without having seen any help.
        EXPECT_LT(3u, run.out().size());
        size_t start = 0;
        // The length is end minus start, without the newline, so a line of exactly 80 passes and
        // 81 fails. It counts bytes: a character that UTF-8 stores in two bytes counts as two.
        for (size_t end; (end = run.out().find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, 80u) << run.out().substr(start, end - start);
        // After the loop, start is just past the last newline. It equals the size only if nothing
        // follows that newline; a last line left open would leave its length as the difference.
        EXPECT_EQ(run.out().size(), start) << "the last line ends with a newline";
    }
}

// The log's lines begin with their newline; at the end the program ends the last one, so the
// shell's prompt starts on its own line: after a run ended (here by SIGTERM, which goes through
// the main loop's end as closing the window does) and after a failed start.
TEST(CommandLine, TheLogsLastLineEndsWithANewline) {
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    // Used both as the text to wait for and as the expected last line, so nothing may be logged
    // between this message and the end of the run.
    const std::string loaded = "\nLoading file: /DATA/MIS5BOBS.LST...";
    {
        ProgramRun run;
        EXPECT_EQ(0, run.runUntil(editorProgram(), {"--game", AppHarness::gameDataDir()}, loaded, SIGTERM))
            << run.err();
        // Takes the last characters of the output, one more than loaded has, for the closing
        // newline. The message has 36 characters, so 37 are compared: from 500 characters the cut
        // starts at 463. The min keeps the start from wrapping below zero when the output is
        // shorter, which then shows as a mismatch.
        EXPECT_EQ(loaded + "\n", run.out().substr(run.out().size() - std::min(run.out().size(), loaded.size() + 1)))
            << run.out();
    }
    {
        ProgramRun run;
        // The run's home is a folder that exists but holds no game files, so it passes as a game
        // folder and the start fails later, at loading. The exit status expected for this is 0,
        // unlike the 2 for an unusable folder.
        EXPECT_EQ(0, run.run(editorProgram(), {"--game", run.home()})) << run.err();
        const std::string failed = "\nTry to load file: /GFX/PICS/SETUP998.LBM instead...failure\n";
        EXPECT_EQ(failed, run.out().substr(run.out().size() - std::min(run.out().size(), failed.size())))
            << run.out();
    }
}

// The whole program as the desktop entry starts it on an account that never ran it: the
// stand-in data set is written by the data kit found from the program's own folder, the map
// named on the command line opens from its WORLDS/, and a SIGTERM ends the run with 0.
TEST(CommandLine, ADesktopStartOnAFreshAccountOpensTheNamedMap) {
    // There is no skip for absent game data here, because the program has to produce its own set
    // in the new home folder.
    ProgramRun run;
    const std::string folder = run.home() + "/.local/share/tervala-mapeditor/gamedata";
    // Only opening a map loads a landscape palette.
    const int status = run.runUntil(editorProgram(), {"--desktop", "insel.swd"},
                                    "\nLoading palette from file: /GFX/PALETTE/", SIGTERM);
    // The status is checked first and prints both streams, since a start that broke early would
    // make the checks below fail with less to go on.
    EXPECT_EQ(0, status) << run.out() << run.err();
    const std::string begins = "Tervala Mapeditor\n\nWriting the stand-in data set into " + folder +
                               "...\nGame folder: " + folder + "...\nInitializing SDL...";
    // The exact beginning fixes the order: the data set is written, then its folder is taken as
    // the game folder, and only then is SDL initialised. Any line logged in between breaks the
    // match.
    EXPECT_EQ(begins, run.out().substr(0, begins.size()));
    // The log marks a file that did not load with "failure", so this covers the files loaded up to
    // the end of the run, showing that the written set is complete enough to get there.
    EXPECT_EQ(std::string::npos, run.out().find("failure")) << run.out();
    EXPECT_EQ(std::string::npos, run.out().find("Could not read the map")) << run.out();
    EXPECT_TRUE(std::filesystem::exists(folder + "/WORLDS/insel.swd"));
}

}  // namespace
