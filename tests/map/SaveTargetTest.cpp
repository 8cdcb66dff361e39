// SPDX-License-Identifier: GPL-3.0-or-later
// What saving does to odd targets, for every writer: the map writer the save dialog, the
// quick-save and the autosave use, and the tool's outputs. A link is written through and
// stays; anything that is not a regular file, and whatever the permission bits forbid, is
// refused and left exactly as it was, for root as for anyone.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/GameFile.h"
#include "map/MapData.h"
#include "map/MapFile.h"
#include "map/NewMap.h"
#include "support/AppHarness.h"
#include "support/FileBytes.h"
#include "support/ReadOnlyFileSystem.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder with the subfolders "maps" and "other"; removed with everything in it,
// read-only folders included.
class Scratch : public TempFolder {
public:
    Scratch() {
        fs::create_directory(*this / "maps");
        fs::create_directory(*this / "other");
    }
};

// Everything about each entry under the scratch folder that a save could change.
struct Entry {
    mode_t mode = 0;  // type and permissions, of the entry itself (a link is a link)
    std::string link;
    std::vector<uint8_t> bytes;
    bool operator==(const Entry& o) const { return mode == o.mode && link == o.link && bytes == o.bytes; }
};
using Snapshot = std::map<std::string, Entry>;

Snapshot snapshot(const std::string& root) {
    Snapshot shot;
    std::error_code ignored;
    for (const auto& e : fs::recursive_directory_iterator(root, ignored)) {
        struct stat st;
        if (lstat(e.path().c_str(), &st) != 0) continue;
        Entry& entry = shot[e.path().string().substr(root.size())];
        entry.mode = st.st_mode;
        if (S_ISLNK(st.st_mode)) entry.link = fs::read_symlink(e.path(), ignored).string();
        if (S_ISREG(st.st_mode)) entry.bytes = readBytes(e.path().string());
    }
    return shot;
}

std::string describeDifference(const Snapshot& before, const Snapshot& after, const std::string& except) {
    std::string out;
    for (const auto& [name, entry] : before) {
        if (name == except) continue;
        const auto it = after.find(name);
        if (it == after.end()) out += name + " went; ";
        else if (!(it->second == entry)) out += name + " changed; ";
    }
    for (const auto& [name, entry] : after)
        if (name != except && !before.count(name)) out += name + " appeared; ";
    return out;
}

std::vector<uint8_t> mapBytes(int type) {
    std::unique_ptr<MapData> map(createNewMap(6, 4, type, 8, 1, 5));
    return map ? encodeMap(*map) : std::vector<uint8_t>();
}

void writeOld(const std::string& path) {
    const std::vector<uint8_t> old = mapBytes(0);
    ASSERT_TRUE(writeMapFileBytes(path.c_str(), old));
}

struct Target {
    const char* what;
    std::function<bool(const Scratch&)> make;  // makes maps/t.swd; false: not possible here
    const char* written;                        // the file that gets the new contents, or null
    const char* says;                           // the reason given for a refusal
};

const Target TARGETS[] = {
    {"a regular file", [](const Scratch& d) { writeOld(d / "maps/t.swd"); return true; }, "/maps/t.swd", nullptr},
    {"a link to a file in another folder",
     [](const Scratch& d) {
         writeOld(d / "other/real.swd");
         return symlink("../other/real.swd", (d / "maps/t.swd").c_str()) == 0;
     },
     "/other/real.swd", nullptr},
    {"a chain of links, relative and absolute",
     [](const Scratch& d) {
         writeOld(d / "other/real.swd");
         return symlink((d / "other/real.swd").c_str(), (d / "maps/mid.swd").c_str()) == 0 &&
                symlink("mid.swd", (d / "maps/t.swd").c_str()) == 0;
     },
     "/other/real.swd", nullptr},
    {"a dangling link",
     [](const Scratch& d) { return symlink("../other/none.swd", (d / "maps/t.swd").c_str()) == 0; }, nullptr,
     "the link leads to no file"},
    {"a loop of links",
     [](const Scratch& d) {
         return symlink("u.swd", (d / "maps/t.swd").c_str()) == 0 && symlink("t.swd", (d / "maps/u.swd").c_str()) == 0;
     },
     nullptr, "too many levels of links"},
    {"a folder", [](const Scratch& d) { return mkdir((d / "maps/t.swd").c_str(), 0700) == 0; }, nullptr,
     "not a regular file"},
    {"a FIFO", [](const Scratch& d) { return mkfifo((d / "maps/t.swd").c_str(), 0600) == 0; }, nullptr,
     "not a regular file"},
    {"a socket",
     [](const Scratch& d) {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, (d / "maps/t.swd").c_str(), sizeof address.sun_path - 1);
         const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         close(fd);
         return bound;
     },
     nullptr, "not a regular file"},
    {"a link to a device node",
     [](const Scratch& d) {
         // The same device as the system's full disk, but made in the scratch folder.
         return mknod((d / "other/full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0 &&
                symlink("../other/full", (d / "maps/t.swd").c_str()) == 0;
     },
     nullptr, "not a regular file"},
    {"a read-only file",
     [](const Scratch& d) {
         writeOld(d / "maps/t.swd");
         return chmod((d / "maps/t.swd").c_str(), 0444) == 0;
     },
     nullptr, "no permission to write the file"},
    {"a new file in a read-only folder", [](const Scratch& d) { return chmod((d / "maps").c_str(), 0555) == 0; },
     nullptr, "no permission to write its folder"},
    {"a file in a read-only folder",
     [](const Scratch& d) {
         writeOld(d / "maps/t.swd");
         return chmod((d / "maps").c_str(), 0555) == 0;
     },
     nullptr, "no permission to write its folder"},
};

struct Writer {
    const char* name;
    // Saves to `target` in `d`: the exit status and the message (empty on success).
    std::function<ToolRun(const Scratch& d, const std::string& target)> save;
    bool (*wroteNew)(const std::vector<uint8_t>& bytes);
};

// The old files are greenland, the new map winter.
bool isNewMap(const std::vector<uint8_t>& bytes) {
    std::unique_ptr<MapData> map(readMapFile(bytes.data(), bytes.size()));
    return map && map->type == 2;
}
bool isPng(const std::vector<uint8_t>& bytes) {
    return bytes.size() > 8 && std::memcmp(bytes.data(), "\x89PNG", 4) == 0;
}

std::vector<Writer> writers() {
    std::vector<Writer> list = {
        {"the map writer",
         [](const Scratch&, const std::string& target) {
             const std::vector<uint8_t> bytes = mapBytes(2);
             std::unique_ptr<MapData> map(readMapFile(bytes.data(), bytes.size()));
             ToolRun run;
             run.status = writeMapFile(target.c_str(), FILE_MAP, map.get()) ? 0 : 1;
             if (run.status) run.errors = writeErrorText(lastWriteError());
             return run;
         },
         isNewMap},
    };
    if (access(toolPath().c_str(), X_OK) != 0) return list;  // the map writer alone
    list.push_back({"tervala-tool refresh",
                    [](const Scratch& d, const std::string& target) {
                        return runToolCapturing({"refresh", d / "src.swd", target});
                    },
                    isNewMap});
    if (AppHarness::gameDataPresent()) {
        list.push_back({"tervala-tool render",
                        [](const Scratch& d, const std::string& target) {
                            return runToolCapturing(
                                {"render", "--data", AppHarness::gameDataDir(), "--zoom", "1", d / "src.swd", target});
                        },
                        isPng});
    }
    return list;
}

void checkTarget(const Target& t, bool& possible) {
    possible = true;
    for (const Writer& w : writers()) {
        SCOPED_TRACE(std::string(t.what) + ", " + w.name);
        Scratch d;
        ASSERT_TRUE(writeMapFileBytes((d / "src.swd").c_str(), mapBytes(2)));
        if (!t.make(d)) {
            possible = false;
            return;
        }
        const std::string root = d.path();
        const Snapshot before = snapshot(root);
        const ToolRun run = w.save(d, d / "maps/t.swd");
        const Snapshot after = snapshot(root);
        if (t.written) {
            EXPECT_EQ(0, run.status) << run.errors;
            const auto it = after.find(t.written);
            ASSERT_NE(after.end(), it) << t.written << " is gone";
            EXPECT_TRUE(S_ISREG(it->second.mode));
            EXPECT_EQ(before.at(t.written).mode, it->second.mode) << "the file keeps its permissions";
            EXPECT_TRUE(w.wroteNew(it->second.bytes)) << t.written << " does not hold the new contents";
        } else {
            EXPECT_EQ(1, run.status);
            EXPECT_NE(std::string::npos, run.errors.find(t.says)) << "said: " << run.errors;
            const size_t firstEnd = run.errors.find('\n');
            EXPECT_EQ(std::string::npos, run.errors.find('\n', firstEnd + 1)) << "one line: " << run.errors;
        }
        // Links, folders and every other entry stay as they were.
        EXPECT_EQ("", describeDifference(before, after, t.written ? t.written : ""));
    }
}

constexpr const char* DEVICE_ROW = "a link to a device node";

TEST(SaveTarget, LinksAreWrittenThroughAndOddTargetsRefusedUntouched) {
    for (const Target& t : TARGETS) {
        if (std::strcmp(t.what, DEVICE_ROW) == 0) continue;  // needs a privilege: the next test
        bool possible = true;
        checkTarget(t, possible);
        EXPECT_TRUE(possible) << t.what << " could not be made";
    }
}

// Device nodes can only be made with the privilege to (as root, outside most containers).
TEST(SaveTarget, DeviceNodeIsRefusedUntouched) {
    for (const Target& t : TARGETS) {
        if (std::strcmp(t.what, DEVICE_ROW) != 0) continue;
        bool possible = true;
        checkTarget(t, possible);
        if (!possible) GTEST_SKIP() << "no permission to make a device node";
    }
}

// Whether the file system is read-only is asked where a save is refused or fails: of access()
// (EROFS), of the call that creates the temporary file (EROFS), and of statvfs (ST_RDONLY),
// which also speaks for a file whose permission bits alone would deny writing. The save is
// refused with that reason, in the log line too; a lack of permission on a writable file
// system and a full disk keep their own.
// --- a read-only file system, played through the writer's questions to the system ---

TEST(SaveTarget, ReadOnlyFileSystemIsNamedAsSuch) {
    constexpr const char* READ_ONLY = "read-only file system";
    const struct {
        const char* what;
        bool existing;
        mode_t mode;
        const FileSystemCalls* system;
        const FileWriteCalls* writes;
        long writeLimit;
        const char* says;
    } cases[] = {
        {"an existing file, access() says EROFS", true, 0644, readonlyfs::accessRefused(), nullptr, -1, READ_ONLY},
        {"a new file, access() of its folder says EROFS", false, 0644, readonlyfs::accessRefused(), nullptr, -1,
         READ_ONLY},
        {"a read-only file on a file system statvfs() calls read-only", true, 0444, readonlyfs::mountedReadOnly(),
         nullptr, -1, READ_ONLY},
        {"creating the temporary file says EROFS", true, 0644, nullptr, readonlyfs::creationRefused(), -1, READ_ONLY},
        {"a read-only file on a writable file system", true, 0444, nullptr, nullptr, -1,
         "no permission to write the file"},
        {"a full disk", true, 0644, nullptr, nullptr, 100, "No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch d;
        const std::string target = d / "maps/t.swd";
        if (c.existing) {
            writeOld(target);
            ASSERT_EQ(0, chmod(target.c_str(), c.mode));
        }
        const Snapshot before = snapshot(d.path());
        const std::vector<uint8_t> bytes = mapBytes(2);
        setFileSystemCallsForTest(c.system);
        setFileWriteCallsForTest(c.writes);
        setWriteLimitForTest(c.writeLimit);
        const bool saved = writeMapFileBytes(target.c_str(), bytes);
        const WriteError error = lastWriteError();
        CapturedStdout log;
        logSaveFailure(target.c_str());
        const std::string logged = log.finish();
        setFileSystemCallsForTest(nullptr);
        setFileWriteCallsForTest(nullptr);
        setWriteLimitForTest(-1);

        EXPECT_FALSE(saved);
        EXPECT_STREQ(c.says, writeErrorText(error));
        const std::string reason = error == WriteError::Failed ? "" : std::string(": ") + c.says;
        EXPECT_EQ("\nSaving map file: " + target + "...failure" + reason, logged);
        EXPECT_EQ("", describeDifference(before, snapshot(d.path()), ""));
    }
}

}  // namespace
