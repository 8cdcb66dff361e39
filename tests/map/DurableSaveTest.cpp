// Saving a map never leaves a partial file behind: whatever step of the save fails or is
// cut off, the target holds either the old file byte for byte or the complete new one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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
#include "map/TempDir.h"
#include "render/VertexGeometry.h"

namespace {

enum class Step { Create, Write, SetMode, Flush, Close, Rename };

const char* stepName(Step step) {
    switch (step) {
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
};

// Writes come back short, at most this many bytes each, so a save takes several writes.
constexpr size_t WRITE_CHUNK = 4096;

Injection injection;
int calls[6];

// True when this call is the one to break; a kill before the call happens here.
bool strikes(Step step) {
    if (injection.step != step || ++calls[int(step)] != injection.nth) return false;
    if (injection.fault == Fault::Kill && !injection.after) raise(SIGKILL);
    return true;
}

template <typename R>
R afterCall(bool struck, R result) {
    if (struck && injection.fault == Fault::Kill) raise(SIGKILL);
    return result;
}

int fakeCreate(char* pathTemplate) {
    const bool struck = strikes(Step::Create);
    if (struck && injection.fault == Fault::Fail) {
        errno = ENOSPC;
        return -1;
    }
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
    if (struck && injection.fault == Fault::Fail) {
        errno = EPERM;
        return -1;
    }
    return afterCall(struck, fchmod(fd, mode));
}

int fakeFlush(int fd) {
    const bool struck = strikes(Step::Flush);
    if (struck && injection.fault == Fault::Fail) {
        errno = EIO;
        return -1;
    }
    return afterCall(struck, fsync(fd));
}

int fakeClose(int fd) {
    const bool struck = strikes(Step::Close);
    const int result = ::close(fd);  // a failing close still releases the descriptor
    if (struck && injection.fault == Fault::Fail) {
        errno = EIO;
        return -1;
    }
    return afterCall(struck, result);
}

int fakeRename(const char* from, const char* to) {
    const bool struck = strikes(Step::Rename);
    if (struck && injection.fault == Fault::Fail) {
        errno = EXDEV;
        return -1;
    }
    return afterCall(struck, std::rename(from, to));
}

const MapWriteCalls FAKE_CALLS = {fakeCreate, fakeWrite, fakeSetMode, fakeFlush, fakeClose, fakeRename};

void inject(const Injection& what) {
    injection = what;
    for (int& c : calls) c = 0;
    setMapWriteCallsForTest(&FAKE_CALLS);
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

Outcome outcome(const TempDir& dir, const std::string& name) {
    Outcome o;
    for (const std::string& entry : dir.entries()) {
        if (entry == name) {
            o.present = true;
            o.bytes = readBytes(dir.file(name));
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
        ASSERT_TRUE(writeMapFile(dir.file("old.ref").c_str(), FILE_MAP, oldMap.get()));
        ASSERT_TRUE(writeMapFile(dir.file("new.ref").c_str(), FILE_MAP, newMap.get()));
        oldBytes = readBytes(dir.file("old.ref"));
        newBytes = readBytes(dir.file("new.ref"));
        std::remove(dir.file("old.ref").c_str());
        std::remove(dir.file("new.ref").c_str());
        ASSERT_NE(oldBytes.size(), newBytes.size());
    }
    void TearDown() override { setMapWriteCallsForTest(nullptr); }

    void putOldFile() {
        setMapWriteCallsForTest(nullptr);
        ASSERT_TRUE(formats::writeFile(target(), oldBytes));
    }
    std::string target() const { return dir.file(NAME); }

    static constexpr const char* NAME = "world.swd";
    TempDir dir;
    std::unique_ptr<MapData> oldMap, newMap;
    std::vector<uint8_t> oldBytes, newBytes;
};

TEST_F(DurableSave, EveryFailingStepKeepsTheOldFileAndRemovesTheTemporaryOne) {
    const int writes = int((newBytes.size() + WRITE_CHUNK - 1) / WRITE_CHUNK);
    std::vector<Injection> cases = {{Step::Create, 1}, {Step::SetMode, 1}, {Step::Flush, 1},
                                    {Step::Close, 1},  {Step::Rename, 1}};
    for (int n = 1; n <= writes; ++n) cases.push_back({Step::Write, n});

    for (bool hadOldFile : {true, false}) {
        for (const Injection& c : cases) {
            SCOPED_TRACE(testing::Message() << stepName(c.step) << " #" << c.nth << " fails, "
                                            << (hadOldFile ? "over an old file" : "no old file"));
            setMapWriteCallsForTest(nullptr);
            std::remove(target().c_str());
            if (hadOldFile) putOldFile();
            inject(c);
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

TEST_F(DurableSave, ShortAndInterruptedWritesStillGiveTheCompleteFile) {
    for (const Injection& c : {Injection{Step::Write, 0}, Injection{Step::Write, 1, Fault::Interrupt},
                               Injection{Step::Write, 3, Fault::Interrupt}}) {
        SCOPED_TRACE(testing::Message() << "write #" << c.nth << (c.nth ? " interrupted" : " never interrupted"));
        putOldFile();
        inject(c);
        EXPECT_TRUE(writeMapFile(target().c_str(), FILE_MAP, newMap.get()));
        EXPECT_GT(calls[int(Step::Write)], 2) << "the writes were meant to come back short";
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

// A saving child process is killed; the parent then finds the old file or the new one.
// `arm` runs in the child just before the save (it installs the kill).
Outcome killedSave(const TempDir& dir, const char* name, const MapData* map, void (*arm)(long), long argument) {
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        arm(argument);
        const bool saved = writeMapFile(dir.file(name).c_str(), FILE_MAP, map);
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return outcome(dir, name);
}

void armInjection(long packed) {
    Injection c;
    c.step = Step(packed / 1000 % 10);
    c.after = packed / 10000;
    c.nth = int(packed % 1000);
    c.fault = Fault::Kill;
    inject(c);
}

long packInjection(Step step, int nth, bool after) { return (after ? 10000 : 0) + long(step) * 1000 + nth; }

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

TEST_F(DurableSave, KilledAtEveryStepLeavesOldOrNewFile) {
    const int writes = int((newBytes.size() + WRITE_CHUNK - 1) / WRITE_CHUNK);
    struct Case {
        Step step;
        int nth;
        bool after;
        bool expectNew;
        bool expectTemporary;
    };
    std::vector<Case> cases = {
        {Step::Create, 1, false, false, false}, {Step::Create, 1, true, false, true},
        {Step::SetMode, 1, false, false, true}, {Step::Flush, 1, false, false, true},
        {Step::Flush, 1, true, false, true},    {Step::Close, 1, true, false, true},
        {Step::Rename, 1, false, false, true},  {Step::Rename, 1, true, true, false},
    };
    for (int n = 1; n <= writes; ++n) cases.push_back({Step::Write, n, true, false, true});

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "killed " << (c.after ? "after " : "before ") << stepName(c.step) << " #"
                                        << c.nth);
        putOldFile();
        for (const std::string& entry : dir.entries())
            if (entry != NAME) std::remove(dir.file(entry).c_str());
        const Outcome got =
            killedSave(dir, NAME, newMap.get(), armInjection, packInjection(c.step, c.nth, c.after));
        EXPECT_EQ(firstDifference(c.expectNew ? newBytes : oldBytes, got.bytes), "");
        ASSERT_LE(got.others.size(), 1u);
        EXPECT_EQ(got.others.size(), c.expectTemporary ? 1u : 0u);
        if (!got.others.empty()) {
            EXPECT_TRUE(isTemporaryOf(got.others[0], NAME)) << got.others[0];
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
            std::remove(dir.file(entry).c_str());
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
