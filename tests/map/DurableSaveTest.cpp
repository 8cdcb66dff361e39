// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a map never leaves a partial file behind: whatever step of the save fails or is
// cut off, the target holds either the old file byte for byte or the complete new one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/GameFile.h"
#include "formats/GameFormats.h"
#include "map/MapData.h"
#include "map/MapFile.h"
#include "map/NewMap.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "render/VertexGeometry.h"

namespace {

enum class Step { CreateUnnamed, Link, Create, Write, SetMode, Flush, Close, Rename };
constexpr int STEP_COUNT = 8;

const char* stepName(Step step) {
    switch (step) {
    case Step::CreateUnnamed: return "create unnamed";
    case Step::Link: return "link";
    case Step::Create: return "create";
    case Step::Write: return "write";
    case Step::SetMode: return "set mode";
    case Step::Flush: return "flush";
    case Step::Close: return "close";
    case Step::Rename: return "rename";
    }
    return "?";
}

// What the fake system calls do at their n-th use (counted from 1) of one step.
enum class Fault { Fail, Interrupt, Kill };

struct Injection {
    Step step = Step::Create;
    int nth = 0;  // 0: never
    Fault fault = Fault::Fail;
    bool after = false;  // Kill only: once the call has done its work
    int error = 0;       // Fail only: errno to fail with, 0 for the step's usual one
};

// Whether the file system takes unnamed temporary files; the writer falls back to a named one.
enum class Mode { Unnamed, Named };

const char* modeName(Mode mode) { return mode == Mode::Unnamed ? "unnamed temporary" : "named temporary"; }

// Writes come back short, at most this many bytes each, so a save takes several writes.
constexpr size_t WRITE_CHUNK = 4096;

Injection injection;
Mode mode = Mode::Unnamed;
int calls[STEP_COUNT];

// True when this call is the one to break; a kill before the call happens here.
bool strikes(Step step) {
    const int nth = ++calls[int(step)];
    if (injection.step != step || nth != injection.nth) return false;
    if (injection.fault == Fault::Kill && !injection.after) raise(SIGKILL);
    return true;
}

template <typename R>
R afterCall(bool struck, R result) {
    if (struck && injection.fault == Fault::Kill) raise(SIGKILL);
    return result;
}

bool failing(bool struck, int usualError) {
    if (!struck || injection.fault != Fault::Fail) return false;
    errno = injection.error ? injection.error : usualError;
    return true;
}

int fakeCreateUnnamed(const char* folder) {
    if (mode == Mode::Named) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const bool struck = strikes(Step::CreateUnnamed);
    if (failing(struck, ENOSPC)) return -1;
    return afterCall(struck, REAL_FILE_WRITE_CALLS.createUnnamed(folder));
}

int fakeLink(int fd, const char* name) {
    const bool struck = strikes(Step::Link);
    if (failing(struck, EIO)) return -1;
    return afterCall(struck, REAL_FILE_WRITE_CALLS.link(fd, name));
}

int fakeCreate(char* pathTemplate) {
    const bool struck = strikes(Step::Create);
    if (failing(struck, ENOSPC)) return -1;
    return afterCall(struck, mkstemp(pathTemplate));
}

ssize_t fakeWrite(int fd, const void* data, size_t size) {
    const bool struck = strikes(Step::Write);
    if (struck && injection.fault != Fault::Kill) {
        errno = injection.fault == Fault::Interrupt ? EINTR : EIO;
        return -1;
    }
    return afterCall(struck, ::write(fd, data, size < WRITE_CHUNK ? size : WRITE_CHUNK));
}

int fakeSetMode(int fd, mode_t mode) {
    const bool struck = strikes(Step::SetMode);
    if (failing(struck, EPERM)) return -1;
    return afterCall(struck, fchmod(fd, mode));
}

int fakeFlush(int fd) {
    const bool struck = strikes(Step::Flush);
    if (failing(struck, EIO)) return -1;
    return afterCall(struck, fsync(fd));
}

int fakeClose(int fd) {
    const bool struck = strikes(Step::Close);
    const int result = ::close(fd);  // a failing close still releases the descriptor
    if (failing(struck, EIO)) return -1;
    return afterCall(struck, result);
}

int fakeRename(const char* from, const char* to) {
    const bool struck = strikes(Step::Rename);
    if (failing(struck, EXDEV)) return -1;
    return afterCall(struck, std::rename(from, to));
}

const FileWriteCalls FAKE_CALLS = {fakeCreateUnnamed, fakeLink,  fakeCreate, fakeWrite,
                                  fakeSetMode,       fakeFlush, fakeClose,  fakeRename};

void inject(const Injection& what, Mode how) {
    injection = what;
    mode = how;
    for (int& c : calls) c = 0;
    setFileWriteCallsForTest(&FAKE_CALLS);
}

std::string firstDifference(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& got) {
    if (expected.size() != got.size())
        return "size " + std::to_string(got.size()) + ", expected " + std::to_string(expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
        if (expected[k] != got[k])
            return "byte " + std::to_string(k) + " is " + std::to_string(got[k]) + ", expected " +
                   std::to_string(expected[k]);
    return "";
}

// The target and the names of everything else in its folder.
struct Outcome {
    bool present = false;
    std::vector<uint8_t> bytes;
    std::vector<std::string> others;
};

Outcome outcome(const TempFolder& dir, const std::string& name) {
    Outcome o;
    for (const std::string& entry : dir.entries()) {
        if (entry == name) {
            o.present = true;
            o.bytes = readBytes(dir / name);
        } else {
            o.others.push_back(entry);
        }
    }
    return o;
}

// A temporary file of the writer: the target's name, a dot and six characters.
bool isTemporaryOf(const std::string& entry, const std::string& name) {
    return entry.size() == name.size() + 7 && entry.compare(0, name.size() + 1, name + ".") == 0;
}

class DurableSave : public testing::Test {
protected:
    void SetUp() override {
        zoomReset(nullptr);
        oldMap.reset(createNewMap(40, 30, 0, 8, 2, 5));
        newMap.reset(createNewMap(48, 36, 2, 3, 1, 4));
        ASSERT_TRUE(oldMap && newMap);
        newMap->at(7, 5).h = 33;
        // The bytes each map gives when nothing goes wrong.
        ASSERT_TRUE(writeMapFile((dir / "old.ref").c_str(), FILE_MAP, oldMap.get()));
        ASSERT_TRUE(writeMapFile((dir / "new.ref").c_str(), FILE_MAP, newMap.get()));
        oldBytes = readBytes(dir / "old.ref");
        newBytes = readBytes(dir / "new.ref");
        std::remove((dir / "old.ref").c_str());
        std::remove((dir / "new.ref").c_str());
        ASSERT_NE(oldBytes.size(), newBytes.size());
        // Unnamed temporary files need a file system that has them (tmpfs, ext4, xfs, btrfs).
        const int fd = REAL_FILE_WRITE_CALLS.createUnnamed(dir.path().c_str());
        if (fd >= 0) close(fd);
        modes = fd >= 0 ? std::vector<Mode>{Mode::Unnamed, Mode::Named} : std::vector<Mode>{Mode::Named};
    }
    void TearDown() override { setFileWriteCallsForTest(nullptr); }

    void putOldFile() {
        setFileWriteCallsForTest(nullptr);
        ASSERT_TRUE(formats::writeFile(target(), oldBytes));
    }
    std::string target() const { return dir / NAME; }
    int writes() const { return int((newBytes.size() + WRITE_CHUNK - 1) / WRITE_CHUNK); }

    static constexpr const char* NAME = "world.swd";
    TempFolder dir;
    std::unique_ptr<MapData> oldMap, newMap;
    std::vector<uint8_t> oldBytes, newBytes;
    std::vector<Mode> modes;
};

// The steps of one save in each mode, every write counted.
std::vector<Injection> stepsOfASave(Mode how, int writes) {
    std::vector<Injection> steps = {{how == Mode::Unnamed ? Step::CreateUnnamed : Step::Create, 1}};
    for (int n = 1; n <= writes; ++n) steps.push_back({Step::Write, n});
    steps.push_back({Step::SetMode, 1});
    steps.push_back({Step::Flush, 1});
    if (how == Mode::Unnamed) steps.push_back({Step::Link, 1});
    steps.push_back({Step::Close, 1});
    steps.push_back({Step::Rename, 1});
    return steps;
}

TEST_F(DurableSave, EveryFailingStepKeepsTheOldFileAndRemovesTheTemporaryOne) {
    for (Mode how : modes) {
        for (bool hadOldFile : {true, false}) {
            for (const Injection& c : stepsOfASave(how, writes())) {
                SCOPED_TRACE(testing::Message() << modeName(how) << ", " << stepName(c.step) << " #" << c.nth
                                                << " fails, " << (hadOldFile ? "over an old file" : "no old file"));
                setFileWriteCallsForTest(nullptr);
                std::remove(target().c_str());
                if (hadOldFile) putOldFile();
                inject(c, how);
                EXPECT_FALSE(writeMapFile(target().c_str(), FILE_MAP, newMap.get())) << "failure reported as success";
                const Outcome got = outcome(dir, NAME);
                EXPECT_EQ(got.present, hadOldFile);
                if (hadOldFile) {
                    EXPECT_EQ(firstDifference(oldBytes, got.bytes), "") << "old file changed";
                }
                EXPECT_EQ(got.others, std::vector<std::string>{}) << "temporary file left behind";
            }
        }
    }
}

TEST_F(DurableSave, ShortInterruptedAndRetriedCallsStillGiveTheCompleteFile) {
    struct Case {
        const char* what;
        Injection injection;
        Mode how;
        int namedCreates;  // 1: the save went through a named temporary file
    };
    const Case cases[] = {
        {"short writes", {Step::Write, 0}, Mode::Named, 1},
        {"first write interrupted", {Step::Write, 1, Fault::Interrupt}, Mode::Named, 1},
        {"third write interrupted", {Step::Write, 3, Fault::Interrupt}, Mode::Unnamed, 0},
        {"temporary name taken", {Step::Link, 1, Fault::Fail, false, EEXIST}, Mode::Unnamed, 0},
        {"file system without unnamed files", {Step::CreateUnnamed, 1, Fault::Fail, false, EOPNOTSUPP},
         Mode::Unnamed, 1},
        {"no /proc to name the file by", {Step::Link, 1, Fault::Fail, false, ENOENT}, Mode::Unnamed, 1},
    };
    for (const Case& c : cases) {
        if (std::find(modes.begin(), modes.end(), c.how) == modes.end()) continue;
        SCOPED_TRACE(c.what);
        putOldFile();
        inject(c.injection, c.how);
        EXPECT_TRUE(writeMapFile(target().c_str(), FILE_MAP, newMap.get()));
        EXPECT_GT(calls[int(Step::Write)], 2) << "the writes were meant to come back short";
        EXPECT_EQ(calls[int(Step::Create)], c.namedCreates);
        const Outcome got = outcome(dir, NAME);
        EXPECT_EQ(firstDifference(newBytes, got.bytes), "");
        EXPECT_EQ(got.others, std::vector<std::string>{});
    }
}

TEST_F(DurableSave, ReplacedFileKeepsItsPermissions) {
    putOldFile();
    ASSERT_EQ(chmod(target().c_str(), 0640), 0);
    ASSERT_TRUE(writeMapFile(target().c_str(), FILE_MAP, newMap.get()));
    struct stat st;
    ASSERT_EQ(stat(target().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A private save (the recovery copies) is 0600 whatever the file had before and whatever the
// umask, in either kind of temporary file.
TEST_F(DurableSave, PrivateSaveIsPrivateWhateverWasThere) {
    const mode_t mask = umask(0);  // restored at the end: no assertion leaves early
    for (Mode how : modes) {
        for (mode_t before : {mode_t(0), mode_t(0644), mode_t(0666)}) {
            SCOPED_TRACE(testing::Message() << modeName(how) << ", the file's mode before " << std::oct << before
                                            << " (0: no file)");
            setFileWriteCallsForTest(nullptr);
            std::remove(target().c_str());
            if (before) {
                putOldFile();
                EXPECT_EQ(0, chmod(target().c_str(), before));
            }
            inject({}, how);
            EXPECT_TRUE(writeMapFileBytes(target().c_str(), newBytes, SaveMode::Private));
            struct stat st {};
            EXPECT_EQ(0, stat(target().c_str(), &st));
            EXPECT_EQ(0600u, st.st_mode & 07777);
            EXPECT_EQ(firstDifference(newBytes, readBytes(target())), "");
        }
    }
    umask(mask);
}

// A saving child process is killed; the parent then finds the old file or the new one.
// `arm` runs in the child just before the save (it installs the kill).
Outcome killedSave(const TempFolder& dir, const char* name, const MapData* map, void (*arm)(long), long argument) {
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        arm(argument);
        const bool saved = writeMapFile((dir / name).c_str(), FILE_MAP, map);
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return outcome(dir, name);
}

void armInjection(long packed) {
    Injection c;
    c.step = Step(packed / 1000 % 10);
    c.after = packed / 10000 % 10;
    c.nth = int(packed % 1000);
    c.fault = Fault::Kill;
    inject(c, Mode(packed / 100000));
}

long packInjection(Mode how, Step step, int nth, bool after) {
    return long(how) * 100000 + (after ? 10000 : 0) + long(step) * 1000 + nth;
}

// The kernel sends SIGKILL after `nanoseconds`, wherever the save has got to: no waiting in
// the parent, no cooperation from the writer.
void armTimer(long nanoseconds) {
    sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    timer_t timer;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) _exit(2);
    itimerspec when = {};
    when.it_value.tv_sec = nanoseconds / 1000000000;
    when.it_value.tv_nsec = nanoseconds % 1000000000 + 1;  // zero would disarm it
    if (timer_settime(timer, 0, &when, nullptr) != 0) _exit(2);
}

void armNothing(long) {}

// Where a save can be cut off, and whether a temporary file then stays behind: a named one
// from its creation to the rename, an unnamed one only once it is complete and linked.
TEST_F(DurableSave, KilledAtEveryStepLeavesOldOrNewFile) {
    for (Mode how : modes) {
        for (const Injection& step : stepsOfASave(how, writes())) {
            for (bool after : {false, true}) {
                const bool expectNew = step.step == Step::Rename && after;
                const bool named = how == Mode::Named ? !(step.step == Step::Create && !after)
                                                      : step.step == Step::Close || (step.step == Step::Link && after) ||
                                                            step.step == Step::Rename;
                const bool expectTemporary = named && !expectNew;
                SCOPED_TRACE(testing::Message() << modeName(how) << ", killed " << (after ? "after " : "before ")
                                                << stepName(step.step) << " #" << step.nth);
                putOldFile();
                for (const std::string& entry : dir.entries())
                    if (entry != NAME) std::remove((dir / entry).c_str());
                const Outcome got =
                    killedSave(dir, NAME, newMap.get(), armInjection, packInjection(how, step.step, step.nth, after));
                EXPECT_EQ(firstDifference(expectNew ? newBytes : oldBytes, got.bytes), "");
                ASSERT_LE(got.others.size(), 1u);
                EXPECT_EQ(got.others.size(), expectTemporary ? 1u : 0u);
                if (!got.others.empty()) {
                    EXPECT_TRUE(isTemporaryOf(got.others[0], NAME)) << got.others[0];
                }
            }
        }
    }
}

TEST_F(DurableSave, KilledAtRandomMomentsLeavesOldOrNewFile) {
    // How long a whole save takes in a child, so the kills spread over all of it.
    long longest = 0;
    for (int k = 0; k < 3; ++k) {
        putOldFile();
        const auto start = std::chrono::steady_clock::now();
        const Outcome got = killedSave(dir, NAME, newMap.get(), armNothing, 0);
        const long took =
            long(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
        ASSERT_EQ(firstDifference(newBytes, got.bytes), "") << "an undisturbed save";
        longest = std::max(longest, took);
    }

    std::mt19937 random(20240613);
    std::uniform_int_distribution<long> moment(0, longest + longest / 5);
    int oldKept = 0, newWritten = 0, temporaries = 0;
    const int runs = 300;
    for (int run = 0; run < runs; ++run) {
        putOldFile();
        const long at = moment(random);
        const Outcome got = killedSave(dir, NAME, newMap.get(), armTimer, at);
        SCOPED_TRACE(testing::Message() << "run " << run << ", killed after " << at << " ns");
        ASSERT_TRUE(got.present) << "the target vanished";
        const bool isOld = got.bytes == oldBytes;
        const bool isNew = got.bytes == newBytes;
        ASSERT_TRUE(isOld || isNew) << "partial file: " << firstDifference(newBytes, got.bytes);
        oldKept += isOld;
        newWritten += isNew;
        for (const std::string& entry : got.others) {
            ASSERT_TRUE(isTemporaryOf(entry, NAME)) << "unexpected file " << entry;
            std::remove((dir / entry).c_str());
            ++temporaries;
        }
    }
    RecordProperty("old_kept", oldKept);
    RecordProperty("new_written", newWritten);
    RecordProperty("temporaries_left", temporaries);
    std::printf("%d kills over %ld ns: old file kept %d, new file complete %d, temporary files left %d\n", runs,
                longest, oldKept, newWritten, temporaries);
}

}  // namespace
