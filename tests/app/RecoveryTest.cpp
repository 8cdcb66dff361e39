// SPDX-License-Identifier: GPL-3.0-or-later
// Autosave into the recovery folder, the end on SIGTERM, SIGHUP and SIGINT, and what kills and
// crashes leave there. The editor runs in the test harness; the signal tests run it in a child
// process through the real main loop and signal it from outside.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <pwd.h>
#include <random>

#include "app/Recovery.h"
#include "render/Seam.h"
#include "app/StartupLog.h"
#include "app/Termination.h"
#include "data/GameFile.h"
#include "editor/EditorFixture.h"
#include "formats/GameFormats.h"
#include "map/MapFile.h"
#include "support/TempFolder.h"
#include "screens/QuitQuestion.h"
#include "support/AppHarness.h"
#include "support/RecoverySupport.h"

namespace {

using editortest::primeToolClock;

// The editor on a map read from a file of its own, with autosave's folder in a fresh place.
class AutosaveTest : public ::testing::Test {
protected:
    StateFolder state;
    TempFolder maps;
    AppHarness h;
    MapEditorView* view = nullptr;
    std::string mapPath;
    // The file's bytes right after opening, the baseline that shows autosave writes beside the
    // map's own file and not into it.
    std::vector<uint8_t> mapFileBefore;

    void SetUp() override { open(true); }

    void open(bool fromFile, int side = 64) {
        view = h.openMap(side, side);
        ASSERT_NE(nullptr, view);
        if (fromFile) {
            mapPath = maps / "karte.swd";
            ASSERT_TRUE(writeMapFile(mapPath.c_str(), FILE_MAP, view->map.get()));
            CapturedStdout quiet;
            view->openViewOrDefault(mapPath.c_str());
            quiet.finish();
            ASSERT_EQ(mapPath, view->filePath);
            mapFileBefore = readBytes(mapPath);
        }
        h.step();
        primeToolClock(*view);
    }

    // A press of the height tool in the middle of the view, held for two frames.
    void raise() {
        // Comparing the state before and after guards the tests that build on this: a press
        // without effect would leave nothing to autosave, and a check for "no copy" would pass for
        // the wrong reason.
        const uint64_t before = view->mapState;
        const int x = view->viewWidth / 2, y = view->viewHeight / 2;
        h.mouseMotion(x, y);
        h.step();
        h.buttonDown(SDL_BUTTON_LEFT, x, y);
        h.steps(2);
        h.buttonUp(SDL_BUTTON_LEFT, x, y);
        h.step();
        ASSERT_NE(before, view->mapState) << "the press changed nothing";
    }

    // `ms` later, in one frame: autosave only looks at the clock.
    void runFor(uint32_t ms) {
        // The frame adds its own `frameMs` to the clock, so that much is taken off the jump. `ms`
        // must be at least `frameMs`, since the unsigned subtraction would wrap otherwise.
        seam::advanceTicks(ms - h.frameMs);
        h.step();
    }

    // Copies are written on a thread of their own, so the write is waited for before the folder is
    // listed. The list holds every name there, temporary files of cut-off writes included.
    std::vector<std::string> copies() {
        autosaveFinish();
        return state.names();
    }
    // Looks through the copies on offer, not through the folder, so a copy older than the map's
    // file does not count. The result is empty when there is none for `mapPath`, which then
    // compares unequal to any encoded map.
    std::vector<uint8_t> newestMapInCopies() {
        autosaveFinish();
        std::vector<uint8_t> newest;
        for (const RecoveryEntry& e : findRecoveryCopies())
            if (e.origin == mapPath) newest = mapInCopy(readBytes(e.copy));
        return newest;
    }
    std::vector<uint8_t> mapInMemory() { return encodeMap(*view->map); }
};

TEST_F(AutosaveTest, CopiesTheMapTwoMinutesAfterTheFirstUnsavedChangeBesideNothingElse) {
    raise();
    // The frame that saw it: the press's second, the first after the stroke changed the map.
    const uint32_t firstChange = seam::ticks() - h.frameMs;
    raise();  // a later change does not put the copy off
    seam::setTicks(firstChange + AUTOSAVE_INTERVAL_MS - 2 * h.frameMs);
    h.step();
    EXPECT_TRUE(copies().empty()) << "a copy before the interval was up";
    h.step();
    const std::vector<std::string> names = copies();
    ASSERT_EQ(1u, names.size());
    EXPECT_EQ(0u, names[0].rfind("karte.swd.", 0)) << names[0] << " is not named after the map's file";
    EXPECT_EQ(".swd", names[0].substr(names[0].size() - 4));

    const std::vector<uint8_t> copy = readBytes(state.file(names[0]));
    const RecoveryCopyInfo info = inspectRecoveryCopy(copy);
    ASSERT_TRUE(info.intact);
    EXPECT_EQ(mapPath, info.identity);
    EXPECT_TRUE(mapInCopy(copy) == mapInMemory()) << "the copy is not the map in memory";
    const std::unique_ptr<MapData> read(readMapFile(copy.data(), copy.size()));
    ASSERT_NE(nullptr, read) << "a copy opens as an ordinary map file";
    EXPECT_TRUE(encodeMap(*read) == mapInMemory());
    EXPECT_TRUE(readBytes(mapPath) == mapFileBefore) << "the map's own file was touched";
    struct stat folder;
    ASSERT_EQ(0, stat(state.recovery().c_str(), &folder));
    EXPECT_EQ(0700u, folder.st_mode & 0777) << "the recovery folder is not private";

    runFor(3 * AUTOSAVE_INTERVAL_MS);
    EXPECT_EQ(1u, copies().size()) << "copied again without a change";
}

TEST_F(AutosaveTest, WritesNoCopyWithoutUnsavedChanges) {
    struct Case {
        const char* name;
        std::function<void()> edit;
    } cases[] = {
        {"nothing edited", [] {}},
        {"undone back to the opened map", [this] {
             raise();
             // Undo brings the map back to its opened state, and the view then counts as
             // unmodified although an edit took place.
             h.keyDown(SDLK_q);
             h.keyUp(SDLK_q);
             h.step();
         }},
        {"saved", [this] {
             raise();
             // Does by hand the two halves of a save: the bytes go to the file first, then the
             // view is told that its present state is the saved one.
             ASSERT_TRUE(writeMapFile(mapPath.c_str(), FILE_MAP, view->map.get()));
             view->markSaved();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts on a newly opened map, but the recovery folder is shared by them. That
        // works because no case may leave a copy in it.
        open(true);
        c.edit();
        EXPECT_FALSE(view->modified());
        runFor(2 * AUTOSAVE_INTERVAL_MS);
        EXPECT_TRUE(copies().empty());
        // This call does not wait for the interval, so it has to find out for itself that nothing
        // is unsaved; false means no copy was written.
        EXPECT_FALSE(writeRecoveryCopyNow(view));
        EXPECT_TRUE(copies().empty());
    }
}

TEST_F(AutosaveTest, WaitsForAStrokeToEndAndCopiesItWhole) {
    const int x = view->viewWidth / 2, y = view->viewHeight / 2;
    // A finished stroke comes first, so that a change is already waiting to be copied when the
    // second stroke begins. Only the open stroke can then hold the copy back.
    raise();
    h.mouseMotion(x, y);
    h.step();
    h.buttonDown(SDL_BUTTON_LEFT, x, y);
    h.step();
    ASSERT_TRUE(view->history->recording);
    runFor(2 * AUTOSAVE_INTERVAL_MS);
    EXPECT_TRUE(copies().empty()) << "copied in the middle of a stroke";
    h.buttonUp(SDL_BUTTON_LEFT, x, y);
    // The interval ran out during the stroke, so this single frame after the release is enough to
    // make the overdue copy, with the second stroke in it.
    h.step();
    EXPECT_TRUE(newestMapInCopies() == mapInMemory());
}

TEST_F(AutosaveTest, KeepsTheNewestThreeCopiesOfEachMapAndClearsOldLeftovers) {
    // Another map's copy, and what cut-off writes left: one long ago, one just now.
    const char* other = "andere.swd.00000000.20260101-000000-000.swd";
    // A write in progress uses the final name plus a dot and six characters. The two leftovers
    // carry the same date in their names, so only the files' modification times can tell the old
    // one from the new.
    const std::string oldLeftover = "karte.swd.00000001.20260101-000000-000.swd.AbCdEf";
    const std::string newLeftover = "karte.swd.00000001.20260101-000000-001.swd.GhIjKl";
    ASSERT_TRUE(std::filesystem::create_directories(state.recovery()));
    for (const std::string& name : {std::string(other), oldLeftover, newLeftover})
        std::ofstream(state.file(name)) << "x";
    // One second after the epoch, for both the access and the modification time.
    const timeval longAgo[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(0, utimes(state.file(oldLeftover).c_str(), longAgo));

    std::vector<std::vector<uint8_t>> written;
    // Two rounds more than are kept, so the clearing has to happen more than once. Each round
    // waits for its write, which gives every edit a copy of its own.
    for (int round = 0; round < RECOVERY_COPIES_KEPT + 2; ++round) {
        raise();
        runFor(AUTOSAVE_INTERVAL_MS);
        autosaveFinish();
        written.push_back(mapInMemory());
    }
    std::vector<std::string> names = copies();
    // The names come sorted, and "andere" sorts before "karte", so the other map's copy must be
    // the first. It is a single old file and must survive the clearing done for this map.
    EXPECT_EQ(std::vector<std::string>({other}), std::vector<std::string>(names.begin(), names.begin() + 1));
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), oldLeftover));
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), newLeftover)) << "a write in progress lost its file";

    std::vector<std::vector<uint8_t>> kept;
    // The ending leaves out the newer leftover, which has the right prefix but ends in its
    // temporary suffix.
    for (const std::string& name : names)
        if (name.rfind("karte.swd.", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".swd")
            kept.push_back(mapInCopy(readBytes(state.file(name))));
    // With three copies kept, five rounds were written and the comparison starts at index 5 - 3 +
    // 0 = 2, so rounds 2, 3 and 4 must be there in that order.
    ASSERT_EQ(size_t(RECOVERY_COPIES_KEPT), kept.size());
    // The names sort by time: the kept ones are the last rounds, oldest first.
    for (int k = 0; k < RECOVERY_COPIES_KEPT; ++k)
        EXPECT_TRUE(kept[k] == written[written.size() - RECOVERY_COPIES_KEPT + k]) << "copy " << k;
}

TEST_F(AutosaveTest, AMapNeverSavedHasCopiesOfItsOwnUntilItIsSaved) {
    open(false);
    raise();
    runFor(AUTOSAVE_INTERVAL_MS);
    std::vector<std::string> names = copies();
    ASSERT_EQ(1u, names.size());
    EXPECT_EQ(0u, names[0].rfind("neue-karte.", 0)) << names[0];
    std::vector<RecoveryEntry> entries = findRecoveryCopies();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("", entries[0].origin);
    EXPECT_EQ("Neue Karte", entries[0].name);

    // Saved as a file: the copies under both names go.
    raise();
    runFor(AUTOSAVE_INTERVAL_MS);
    const std::string saved = maps / "neu.swd";
    ASSERT_TRUE(writeMapFile(saved.c_str(), FILE_MAP, view->map.get()));
    view->filePath = saved;
    view->markSaved();
    forgetRecoveryCopies(*view);
    EXPECT_TRUE(copies().empty());
}

TEST_F(AutosaveTest, ACopyNewerThanItsFileIsOfferedOnceOlderItIsNot) {
    raise();
    runFor(AUTOSAVE_INTERVAL_MS);
    autosaveFinish();
    std::vector<RecoveryEntry> entries = findRecoveryCopies();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(mapPath, entries[0].origin);
    EXPECT_EQ("karte.swd", entries[0].name);
    EXPECT_FALSE(entries[0].damaged);

    // The file written after the copy (by another program, say) holds the newer map.
    const timeval later[2] = {{time(nullptr) + 60, 0}, {time(nullptr) + 60, 0}};
    // Moves the file's modification time a minute ahead, well clear of the copy written a moment
    // ago. The comparison uses real file times, which the test clock does not move.
    ASSERT_EQ(0, utimes(mapPath.c_str(), later));
    EXPECT_TRUE(findRecoveryCopies().empty());
}

// The copies hold the user's work: a recovery folder that was there before with a mode others
// may read is made private (0700), and every copy is 0600 whatever the umask.
TEST_F(AutosaveTest, AFolderThatWasThereBeforeIsMadePrivateAndTheCopiesWith) {
    for (const std::string& folder : {state.path() + "/tervala-mapeditor", state.recovery()})
        ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    ASSERT_EQ(0, chmod(state.recovery().c_str(), 0755));  // whatever the umask made of it
    const mode_t mask = umask(0);  // a umask that lets everyone read what is made
    raise();
    runFor(AUTOSAVE_INTERVAL_MS);
    const std::vector<std::string> names = copies();
    umask(mask);
    ASSERT_EQ(1u, names.size());
    struct stat st;
    ASSERT_EQ(0, stat(state.recovery().c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 07777) << "the recovery folder is not private";
    ASSERT_EQ(0, stat(state.file(names[0]).c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 07777) << "the copy is not private";
}

// A recovery folder that belongs to another user is not the user's to make private, nor to
// hand their map to: no copy goes there, and the log says why once.
TEST_F(AutosaveTest, AFolderOfAnotherUserIsRefusedWithOneLogLine) {
    constexpr uid_t OTHER = 4242;
    ASSERT_TRUE(std::filesystem::create_directories(state.recovery()));
    ASSERT_EQ(0, chmod(state.recovery().c_str(), 0755));
    if (chown(state.recovery().c_str(), OTHER, OTHER) != 0) GTEST_SKIP() << "no permission to give a folder away";
    CapturedStdout log;
    for (int round = 0; round < 3; ++round) {
        raise();
        runFor(AUTOSAVE_INTERVAL_MS);
        autosaveFinish();
    }
    EXPECT_FALSE(writeRecoveryCopyNow(view)) << "a copy was written into another user's folder";
    const std::string text = log.finish();
    EXPECT_TRUE(state.names().empty()) << state.names().front();
    const std::string line =
        "\nWriting recovery copy: " + state.recovery() + "...failure: the folder belongs to another user";
    size_t lines = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++lines;
    EXPECT_EQ(2u, lines) << "once for the autosaves, once for the copy asked for at once: " << text;
    struct stat st;
    ASSERT_EQ(0, stat(state.recovery().c_str(), &st));
    EXPECT_EQ(OTHER, st.st_uid);
    EXPECT_EQ(0755u, st.st_mode & 07777) << "another user's folder was changed";

    // The user's own again: the next copy goes there, and the folder is made private.
    ASSERT_EQ(0, chown(state.recovery().c_str(), geteuid(), getegid()));
    raise();
    runFor(AUTOSAVE_INTERVAL_MS);
    EXPECT_EQ(1u, copies().size());
    ASSERT_EQ(0, stat(state.recovery().c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 07777);
}

// The window's close button pressed a second time while its question shows ends the program
// at once, as a kill does: unsaved changes go into a copy first.
TEST_F(AutosaveTest, TheCloseButtonPressedTwiceEndsWithACopyOfTheUnsavedChanges) {
    for (bool edit : {true, false}) {
        SCOPED_TRACE(edit ? "unsaved changes" : "no changes");
        open(true);
        if (edit) raise();
        h.quit();
        h.step();
        ASSERT_TRUE(h.app().running) << "the first press asks";
        CapturedStdout log;
        h.quit();
        h.step();
        const std::string logged = log.finish();
        EXPECT_FALSE(h.app().running);
        quitQuestion(2);  // "no": the question goes for the next round
        h.app().running = true;
        const std::vector<std::string> names = copies();
        if (!edit) {
            EXPECT_TRUE(names.empty()) << "a copy without changes";
            EXPECT_EQ("", logged);
            continue;
        }
        ASSERT_EQ(1u, names.size()) << logged;
        EXPECT_TRUE(newestMapInCopies() == mapInMemory()) << "the copy is not the map in memory";
        EXPECT_EQ("\nWriting recovery copy: " + state.file(names[0]) + "...", logged);
        EXPECT_TRUE(readBytes(mapPath) == mapFileBefore) << "the map's own file was touched";
        std::filesystem::remove_all(state.recovery());
    }
}

// --- the recovery folder ---

class Environment {
public:
    // Clears all three variables first and then sets the ones given, so a test sees exactly the
    // values it lists; a null value leaves its variable unset. Objects may be nested, as each one
    // puts back what it found.
    explicit Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const char* name : {"XDG_STATE_HOME", "HOME", "XDG_CONFIG_HOME"}) {
            const char* v = std::getenv(name);
            // The value is copied into a string before `unsetenv`, because the pointer from
            // `getenv` need not stay valid once the environment changes.
            saved_.push_back({name, v ? std::string(v) : std::string(), v != nullptr});
            unsetenv(name);
        }
        for (const auto& [name, value] : values)
            if (value) setenv(name, value, 1);
    }
    ~Environment() {
        for (const Saved& s : saved_) {
            if (s.present)
                setenv(s.name, s.value.c_str(), 1);
            else
                unsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char* name;
        std::string value;
        // Tells a variable that was set to an empty string from one that was not set, so that each
        // is restored as it was.
        bool present;
    };
    std::vector<Saved> saved_;
};

TEST(RecoveryFolder, ComesFromTheEnvironmentAndNeverFromARelativePath) {
    // The last resort when none of the variables holds an absolute path: the home directory that
    // the user database gives for this user.
    const std::string passwdHome = [] {
        const passwd* p = getpwuid(getuid());
        return p && p->pw_dir ? std::string(p->pw_dir) : std::string();
    }();
    struct Case {
        const char* state;
        const char* home;
        const char* config;
        std::string folder;
    } cases[] = {
        {"/s", "/h", "/c", "/s/tervala-mapeditor/recovery"},
        {nullptr, "/h", "/c", "/h/.local/state/tervala-mapeditor/recovery"},
        {"state", "/h", nullptr, "/h/.local/state/tervala-mapeditor/recovery"},
        {nullptr, nullptr, "/c", "/c/tervala-mapeditor/recovery"},
        {nullptr, "home", "config", passwdHome + "/.local/state/tervala-mapeditor/recovery"},
    };
    // Read in order, the cases show the precedence: an absolute XDG_STATE_HOME, then HOME, then
    // XDG_CONFIG_HOME, then the user database. A relative value is passed over like a missing one,
    // so "state" with HOME "/h" gives a folder under "/h/.local/state".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state ? c.state : "-") + " " + (c.home ? c.home : "-") + " " +
                     (c.config ? c.config : "-"));
        Environment env({{"XDG_STATE_HOME", c.state}, {"HOME", c.home}, {"XDG_CONFIG_HOME", c.config}});
        EXPECT_EQ(c.folder, recoveryFolder());
    }
}

// A write call that fails as on a read-only file system, counting the attempts.
int attempts = 0;
// Both replacements count into the same variable, so the test sees the sum of the tries with and
// without a name.
int readOnlyCreateUnnamed(const char*) {
    ++attempts;
    errno = EROFS;
    return -1;
}
int readOnlyCreate(char*) {
    ++attempts;
    errno = EROFS;
    return -1;
}

TEST_F(AutosaveTest, AFolderThatCannotBeWrittenCostsOneLogLineAndEditingGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> breakFolder, mendFolder;
    } cases[] = {
        {"cannot be created (a file in its place)",
         [this] { std::ofstream(state.path() + "/tervala-mapeditor") << "x"; },
         [this] { std::remove((state.path() + "/tervala-mapeditor").c_str()); }},
        {"read-only",
         [] {
             static FileWriteCalls calls = REAL_FILE_WRITE_CALLS;
             calls.createUnnamed = readOnlyCreateUnnamed;
             calls.create = readOnlyCreate;
             attempts = 0;
             setFileWriteCallsForTest(&calls);
         },
         [] { setFileWriteCallsForTest(nullptr); }},
        {"no folder at all", [] { unsetenv("XDG_STATE_HOME"); unsetenv("HOME"); unsetenv("XDG_CONFIG_HOME"); },
         [this] { setenv("XDG_STATE_HOME", state.path().c_str(), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Environment only({{"XDG_STATE_HOME", state.path().c_str()}});
        if (std::strcmp(c.name, "no folder at all") == 0) {
            Environment none({});
            if (!recoveryFolder().empty()) continue;  // the user database names a home here
        }
        open(true);
        c.breakFolder();
        CapturedStdout log;
        const int rounds = 4;
        for (int round = 0; round < rounds; ++round) {
            raise();
            runFor(AUTOSAVE_INTERVAL_MS);
            autosaveFinish();
        }
        raise();  // editing goes on
        const std::string text = log.finish();
        size_t lines = 0;
        for (size_t at = text.find("\nWriting recovery copy"); at != std::string::npos;
             at = text.find("\nWriting recovery copy", at + 1))
            ++lines;
        EXPECT_EQ(1u, lines) << text;
        EXPECT_NE(std::string::npos, text.find("failure")) << text;
        if (std::strcmp(c.name, "read-only") == 0) {
            EXPECT_LE(attempts, rounds) << "tried more than once an interval";
        }
        c.mendFolder();
        runFor(AUTOSAVE_INTERVAL_MS);
        EXPECT_TRUE(newestMapInCopies() == mapInMemory()) << "no copy once the folder could be written";
        std::error_code ignored;
        std::filesystem::remove_all(state.path() + "/tervala-mapeditor", ignored);
    }
}

// --- ending on a signal, in a child process ---

enum class Edit {
    None,
    Stroke,
    // The first stroke after opening, its button still held when the signal comes. It paints
    // a texture, which its further applications leave as it is.
    HeldStroke,
};

// The child's side: the harness on a map of its own, edited or not, the map's file bytes
// written where the test reads them, then the real main loop until it ends.
int runEditorUntilItEnds(int reports, Edit edit, const std::string& expectedPath) {
    installTerminationHandlers();
    AppHarness h;
    MapEditorView* view = h.openMap(64, 64);
    if (!view) return 10;
    h.step();
    if (edit != Edit::None) {
        primeToolClock(*view);
        if (edit == Edit::HeldStroke) {
            view->mode = ModeTexture;
            view->content = 0x0C;
        }
        const int x = view->viewWidth / 2, y = view->viewHeight / 2;
        h.mouseMotion(x, y);
        h.buttonDown(SDL_BUTTON_LEFT, x, y);
        h.steps(2);
        if (edit == Edit::Stroke) {
            h.buttonUp(SDL_BUTTON_LEFT, x, y);
            h.step();
            if (!view->modified()) return 11;
        }
    }
    const std::vector<uint8_t> bytes = encodeMap(*view->map);
    if (!formats::writeFile(expectedPath, bytes)) return 12;
    report(reports, 'r');
    while (h.app().running) h.step();
    return 0;
}

TEST(Termination, SigtermSighupAndSigintEndTheLoopAtOnceWithACopyOfTheUnsavedChanges) {
    const struct {
        Edit edit;
        const char* name;
    } edits[] = {{Edit::Stroke, ", unsaved changes"},
                 {Edit::HeldStroke, ", the first stroke still held"},
                 {Edit::None, ", no changes"}};
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        for (const auto& e : edits) {
            const Edit edit = e.edit;
            SCOPED_TRACE(std::string(strsignal(signalNumber)) + e.name);
            StateFolder state;
            const std::string expected = state.path() + "/expected.swd";
            ChildProcess child([&](int reports) { return runEditorUntilItEnds(reports, edit, expected); });
            ASSERT_TRUE(child.started());
            ASSERT_EQ('r', child.awaitReport(30000)) << "the child did not get going";
            const auto sent = std::chrono::steady_clock::now();
            child.signal(signalNumber);
            const int status = child.finish(5000);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
            ASSERT_NE(-1, status) << "still running 5 s after the signal";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            EXPECT_LT(seconds, 1.0);

            const std::vector<std::string> names = state.names();
            if (edit == Edit::None) {
                EXPECT_TRUE(names.empty()) << "a copy without changes";
                continue;
            }
            ASSERT_EQ(1u, names.size());
            EXPECT_TRUE(mapInCopy(readBytes(state.file(names[0]))) == readBytes(expected))
                << "the copy is not the map the child had in memory";
        }
    }
}

// The program itself, started as a user starts it, on each of the signals: it has no map open,
// so it writes nothing and ends with status 0.
TEST(Termination, TheProgramEndsWithStatusZeroOnEachSignal) {
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    const std::string program = buildDir() + "/src/tervala-mapeditor";
    const std::string started = "Tervala Mapeditor\n\nInitializing SDL...\nCreate Window..." + fullStartupLog();
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signalNumber));
        StateFolder state;
        ChildProcess child([&](int reports) {
            // Makes the report channel the program's standard output, so the parent receives the
            // startup log byte by byte through `awaitReport`.
            dup2(reports, 1);
            if (chdir(AppHarness::gameDataDir()) != 0) return 20;
            // `execl` returns only when it fails, so status 21 means that the program could not be
            // started and 20 that its data folder could not be entered.
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            return 21;
        });
        ASSERT_TRUE(child.started());
        std::string log;
        // Reads exactly as many bytes as the expected log has. One read more would wait in vain,
        // since the program logs nothing further until it is signalled.
        while (log.size() < started.size()) {
            const int byte = child.awaitReport(30000);
            ASSERT_NE(-1, byte) << "the program stopped logging after:\n" << log;
            log += char(byte);
        }
        ASSERT_EQ(started, log);
        const auto sent = std::chrono::steady_clock::now();
        child.signal(signalNumber);
        const int status = child.finish(5000);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        ASSERT_NE(-1, status) << "still running 5 s after the signal";
        // A signal left to its default action would also end the program quickly. Only a normal
        // exit with status 0 shows that the program handled it.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? std::string("killed by ") + strsignal(WTERMSIG(status)) : "status " + std::to_string(status));
        EXPECT_LT(seconds, 1.0);
        EXPECT_TRUE(state.names().empty());
    }
}

// --- kills and crashes during autosave ---

// The child's side: edits and autosaves back to back, each edit giving row 0 and the map's
// name one number, so a copy that mixed two of them would show it. Reports 'r' once the first
// copy is on disk, then one byte per frame.
int autosaveWithoutEnd(int reports, const std::string& mapPath) {
    AppHarness h(320, 240);
    MapEditorView* view = h.openMap(16, 16);
    if (!view) return 30;
    CapturedStdout quiet;
    // Replaces the small starting map with the one from the test's file, which gives the copies
    // their origin. The path check catches a load that did not take.
    view->openViewOrDefault(mapPath.c_str());
    if (view->filePath != mapPath) return 31;
    for (unsigned n = 1;; ++n) {
        MapData& m = *view->map;
        // Edit 53, for example, gives row 0 the height 3 and the name "copy 53". Edits that follow
        // each other always differ in both.
        for (int x = 0; x < m.width; ++x) m.at(x, 0).h = uint8_t(n % 50);
        std::snprintf(m.name, sizeof m.name, "copy %u", n);
        view->unrecordedChange();
        seam::advanceTicks(AUTOSAVE_INTERVAL_MS);
        h.step();
        // The first turn's frame sees the first change and starts the interval, and the second
        // turn's jump completes it, so the first copy is begun here. Only this one is waited for;
        // the later turns run on while a copy may still be in the writing.
        if (n == 2) {
            autosaveFinish();
            report(reports, 'r');
        }
        if (n > 2) report(reports, 'f');
    }
}

// Counts the entries in the process's task folder under /proc, which has one for each thread. If
// the folder cannot be opened, the loop does not run and the result is 0.
int threadsOf(pid_t pid) {
    int threads = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        (void)task;
        ++threads;
    }
    return threads;
}

// A copy that checks out and holds one edit throughout.
::testing::AssertionResult wholeCopy(const std::vector<uint8_t>& copy) {
    const std::vector<uint8_t> bytes = mapInCopy(copy);
    if (bytes.empty()) return ::testing::AssertionFailure() << "does not check out";
    const std::unique_ptr<MapData> m(readMapFile(bytes.data(), bytes.size()));
    if (!m) return ::testing::AssertionFailure() << "does not read as a map";
    unsigned n = 0;
    // Takes the edit's number from the name and works out the row's height from it again, so "copy
    // 53" with anything but 3 in row 0 is a mix. A map without such a name is refused as well.
    if (std::sscanf(m->name, "copy %u", &n) != 1) return ::testing::AssertionFailure() << "no edit's name";
    for (int x = 0; x < m->width; ++x)
        if (m->at(x, 0).h != n % 50) return ::testing::AssertionFailure() << "row 0 is not of edit " << n;
    return ::testing::AssertionSuccess();
}

TEST(KilledDuringAutosave, LeavesThePreviousOrTheNewCopyWholeAndTheMapsFileUntouched) {
    std::mt19937 random(19);
    TempFolder maps;
    const std::string mapPath = maps / "karte.swd";
    {
        AppHarness h;
        MapEditorView* view = h.openMap(128, 128);
        ASSERT_NE(nullptr, view);
        ASSERT_TRUE(writeMapFile(mapPath.c_str(), FILE_MAP, view->map.get()));
    }
    const std::vector<uint8_t> mapFile = readBytes(mapPath);
    int midWrite = 0;
    int cutOff = 0;  // runs that left a temporary file of a write cut off
    for (int run = 0; run < 100; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        StateFolder state;
        ChildProcess child([&](int reports) { return autosaveWithoutEnd(reports, mapPath); });
        ASSERT_TRUE(child.started());
        ASSERT_EQ('r', child.awaitReport(30000));
        for (int frames = std::uniform_int_distribution<int>(0, 12)(random); frames > 0; --frames)
            ASSERT_EQ('f', child.awaitReport(30000));
        midWrite += threadsOf(child.pid()) > 1;  // the writing thread lives while a copy is written
        child.signal(SIGKILL);
        const int status = child.finish(5000);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        int whole = 0;
        for (const std::string& name : state.names()) {
            if (name.size() > 4 && name.substr(name.size() - 4) == ".swd") {
                EXPECT_TRUE(wholeCopy(readBytes(state.file(name)))) << name;
                ++whole;
            } else {
                ++cutOff;  // the writer's temporary name: ignored by the offer, cleared later
                EXPECT_EQ('.', name[name.size() - 7]) << name;
            }
        }
        EXPECT_GE(whole, 1);
        EXPECT_LE(whole, RECOVERY_COPIES_KEPT + 1) << "killed before the old ones went, at most one more";
        const std::vector<RecoveryEntry> entries = findRecoveryCopies();
        ASSERT_EQ(1u, entries.size());
        EXPECT_FALSE(entries[0].damaged);
        EXPECT_EQ(mapPath, entries[0].origin);
        ASSERT_TRUE(readBytes(mapPath) == mapFile) << "the map's own file was touched";
    }
    std::printf("%d of 100 kills came while a copy was written, %d left a write's temporary file\n", midWrite,
                cutOff);
    EXPECT_GE(midWrite, 10) << "too few kills came while a copy was written to tell anything";
}

// A crashing editor writes nothing: the copy autosave wrote last stays as it was.
TEST(CrashAfterAutosave, LeavesTheNewestAutosaveInPlace) {
    for (int fatal : {SIGSEGV, SIGBUS, SIGABRT}) {
        SCOPED_TRACE(strsignal(fatal));
        StateFolder state;
        const std::string expected = state.path() + "/expected.swd";
        ChildProcess child([&](int) {
            installTerminationHandlers();
            AppHarness h;
            MapEditorView* view = h.openMap(32, 32);
            if (!view) return 40;
            view->map->at(3, 3).h = 20;
            view->unrecordedChange();
            // This frame notices the change and starts the interval, the next one finds it over
            // and begins the copy, and `autosaveFinish` waits until that is on disk. Without the
            // first frame the jump would come before the interval had begun.
            h.step();
            seam::advanceTicks(AUTOSAVE_INTERVAL_MS);
            h.step();
            autosaveFinish();
            const std::vector<uint8_t> copied = encodeMap(*view->map);
            if (!formats::writeFile(expected, copied)) return 41;
            view->map->at(4, 4).h = 30;  // a change after the copy, lost with the crash
            view->unrecordedChange();
            h.step();
            // The C library's `raise`, not the fixture's helper of that name. The return below is
            // reached only if the signal did not end the process.
            raise(fatal);
            return 42;
        });
        ASSERT_TRUE(child.started());
        const int status = child.finish(30000);
        ASSERT_NE(-1, status);
        // Death by a signal and an exit with a nonzero status both count as a crash, as a
        // sanitizer may turn the signal into an exit. The statuses 40 to 42 are left out, being
        // the child's own returns.
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not crash";
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) >= 40 && WEXITSTATUS(status) <= 42)
            << "the child failed before its crash: " << WEXITSTATUS(status);
        const std::vector<std::string> names = state.names();
        ASSERT_EQ(1u, names.size());
        // The expected bytes were taken between the two changes, so the copy must have the height
        // at (3, 3) and not the one at (4, 4).
        EXPECT_TRUE(mapInCopy(readBytes(state.file(names[0]))) == readBytes(expected));
    }
}

}  // namespace
