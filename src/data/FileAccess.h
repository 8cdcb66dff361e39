// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a whole file and writing one safely: the rules every file the program reads whole
// or writes follows, whatever it holds. The game file loader, settings and recovery read
// through readRegularFile; maps, settings, recovery copies and the tool's PNG pictures are
// written through DurableFile or writeFileDurably, whose refusals and failures are named by
// WriteError.
#include <limits.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// --- reading ---

// Why readRegularFile failed.
enum class ReadFailure {
    None,
    CannotOpen,   // open() refused it: systemError says why (a missing file among them)
    NotAFile,     // a folder, FIFO, device or socket
    TooLarge,     // more bytes than the bound
    OutOfMemory,  // no memory for its bytes
    ReadFailed    // reading (or asking its size) failed: systemError says why
};
struct FileRead {
    ReadFailure failure = ReadFailure::None;
    bool opened = false;  // open() took it; when not, systemError is open()'s reason
    int systemError = 0;  // the errno behind the failure, 0 when the system gave none
    uint64_t size = 0;    // the file's size when it was opened
};
// Reads the regular file at `path` whole into `bytes`. It is opened without blocking (a FIFO
// would wait for a writer), and refused before a byte is read when it is not a regular file or
// holds more than `limit` bytes. A file that shrank while being read gives what it holds
// (fewer than `size` bytes); one that grew, its first `size` bytes, as if read a moment
// earlier. On any failure `bytes` is left empty. `allocationFails`, when given, is asked once
// before the bytes are allocated and, when true, makes that allocation fail (a test seam).
FileRead readRegularFile(const char* path, uint64_t limit, std::vector<uint8_t>& bytes,
                         bool (*allocationFails)() = nullptr);

// --- writing ---

// The mode a saved file gets. KeepTarget: an existing file keeps its own, a new one gets what
// open() would give it (0666 less the umask). Private: 0600, whatever the file had before.
enum class SaveMode { KeepTarget, Private };

// The longest name of a file the writers can save: their temporary file beside it is named
// after it with seven bytes more, within the file system's NAME_MAX.
constexpr size_t SAVE_NAME_MAX = NAME_MAX - 7;

// Every write saves through symbolic links: the file a link leads to (through at most
// MAX_SAVE_LINKS links) gets the new contents, written and renamed in that file's own folder,
// and the links stay. A write refuses, leaving everything untouched, a target that is not a
// regular file, a link that leads to no file (creating one where a possibly foreign link
// points is not the user's evident intent), and a file or folder whose permission bits deny
// the user writing; root is held to the bits too. A file system mounted read-only is named as
// such rather than as a lack of permission.
constexpr int MAX_SAVE_LINKS = 40;
enum class WriteError {
    None,
    NotAFile,
    ReadOnlyFile,
    ReadOnlyFolder,
    ReadOnlyFileSystem,
    DanglingLink,
    LinkLoop,
    Failed
};
// Why the last write of this thread failed (None after a success).
WriteError lastWriteError();
// In words, for the log and the tools: "not a regular file", "no permission to write the file", ...
// Failed gives the system's reason for this thread's last failed write where it had one ("No
// space left on device"), else "the write failed".
const char* writeErrorText(WriteError error);
// Makes a write this thread's last one, for lastWriteError and writeErrorText: the whole-buffer
// writers do it themselves, DurableFile's own users once they know how their write ended.
void noteFailedWrite(WriteError error, int systemError);
// Where a save of `path` writes (the end of its links), or why it is refused.
WriteError resolveSaveTarget(const char* path, std::string& target);

// The durable write of a file made piece by piece, for writers that cannot hold the whole
// file in memory (the whole-map picture). Written through a temporary file in the target's
// folder that replaces the target only when every byte is on disk; the pieces go straight
// into it and commit() puts it in the target's place, then flushes the folder so that the
// rename is on disk too. Where the file system allows, the temporary file stays unnamed until
// it is complete, so even a killed write leaves nothing behind but for a moment before the
// rename. One never committed (a failed write, or the object destroyed first) leaves the
// target as it was and no temporary file behind.
class DurableFile {
public:
    explicit DurableFile(const char* path, SaveMode mode = SaveMode::KeepTarget);
    ~DurableFile();
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    // False from the first failure on; every later call then does nothing and fails.
    bool ok() const { return ok_; }
    // Why it failed: the target's refusal, ReadOnlyFileSystem, or Failed; None while ok().
    WriteError error() const { return error_; }
    // The errno behind Failed, 0 when the system gave none.
    int systemError() const { return systemError_; }
    // The file written: the end of the path's links.
    const std::string& target() const { return target_; }
    bool write(const void* data, size_t size);
    // Mode, flush, rename over the target; true when the new file is in place.
    bool commit();

private:
    bool createNamed();
    bool nameUnnamed();
    bool copyIntoNamedFile();
    void fail(int error);
    void abandon();

    std::string target_, folder_, temporary_;  // temporary_: empty while the file has no name
    mode_t mode_ = 0;
    int fd_ = -1;
    uint64_t written_ = 0;
    bool ok_ = false;
    WriteError error_ = WriteError::Failed;
    int systemError_ = 0;
};

// The durable write of `size` bytes already in memory as the file at `path`; false on any
// failure, with lastWriteError saying why.
bool writeFileDurably(const char* path, const void* data, size_t size, SaveMode mode = SaveMode::KeepTarget);

// Test seam: when set, the writer fails after `bytes` bytes as a full disk would.
void setWriteLimitForTest(long bytes);  // negative: no limit

// Test seam: the system calls the writer makes, one per step of a write, so that tests can
// make any step fail or a write come back short.
struct FileWriteCalls {
    int (*createUnnamed)(const char* folder);    // open(O_TMPFILE)
    int (*link)(int fd, const char* name);       // linkat of the unnamed file
    int (*create)(char* pathTemplate);           // mkstemp, where unnamed files do not work
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*setMode)(int fd, mode_t mode);  // fchmod
    int (*flush)(int fd);                 // fsync
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};
extern const FileWriteCalls REAL_FILE_WRITE_CALLS;
void setFileWriteCallsForTest(const FileWriteCalls* calls);  // null: the real calls

// Test seam: how the writers ask whether the user may write a path and whether the file
// system holding it is mounted read-only, which tests cannot mount.
struct FileSystemCalls {
    int (*access)(const char* path, int mode);
    int (*statFileSystem)(const char* path, struct statvfs* info);  // statvfs
};
extern const FileSystemCalls REAL_FILE_SYSTEM_CALLS;
void setFileSystemCallsForTest(const FileSystemCalls* calls);  // null: the real calls
