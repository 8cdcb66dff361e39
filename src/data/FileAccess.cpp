// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

FileRead readRegularFile(const char* path, uint64_t limit, std::vector<uint8_t>& bytes, bool (*allocationFails)()) {
    bytes.clear();
    FileRead result;
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd < 0) {
        result.systemError = errno;
        // A socket cannot even be opened.
        const bool other = stat(path, &info) == 0 && !S_ISREG(info.st_mode);
        result.failure = other ? ReadFailure::NotAFile : ReadFailure::CannotOpen;
        return result;
    }
    result.opened = true;
    if (fstat(fd, &info) != 0) {
        result.failure = ReadFailure::ReadFailed;
        result.systemError = errno;
    } else if (!S_ISREG(info.st_mode)) {
        result.failure = ReadFailure::NotAFile;
    } else {
        result.size = uint64_t(info.st_size);
        if (result.size > limit) {
            result.failure = ReadFailure::TooLarge;
        } else {
            try {
                if (allocationFails && allocationFails()) throw std::bad_alloc();
                bytes.resize(size_t(result.size));
            } catch (const std::bad_alloc&) {
                result.failure = ReadFailure::OutOfMemory;
            }
        }
    }
    size_t done = 0;
    while (result.failure == ReadFailure::None && done < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.failure = ReadFailure::ReadFailed;
            result.systemError = errno;
        }
        if (n <= 0) break;
        done += size_t(n);
    }
    close(fd);
    if (result.failure != ReadFailure::None) {
        std::vector<uint8_t>().swap(bytes);
        return result;
    }
    bytes.resize(done);
    return result;
}

namespace {

long writeLimitForTest = -1;
const FileWriteCalls* writeCalls = &REAL_FILE_WRITE_CALLS;
const FileSystemCalls* fileSystemCalls = &REAL_FILE_SYSTEM_CALLS;
thread_local WriteError writeError = WriteError::None;
thread_local int writeErrno = 0;    // behind the last Failed
thread_local int resolveErrno = 0;  // behind resolveSaveTarget's last Failed

// The mode the file saved at `path` gets: 0600 when it is to be private, else an existing
// file's own, or what open() would give a new one (rw for all, less the umask).
mode_t targetMode(const char* path, SaveMode mode) {
    if (mode == SaveMode::Private) return 0600;
    struct stat st;
    if (stat(path, &st) == 0) return st.st_mode & 07777;
    // umask can only be read by setting it: read once, so that a save and an autosave writing
    // at the same time cannot leave the process with the other's momentary zero mask.
    static const mode_t mask = [] {
        const mode_t m = umask(0);
        umask(m);
        return m;
    }();
    return 0666 & ~mask;
}

// `size` bytes more into a file that holds `written` so far; the test limit counts the file's
// bytes, as a full disk would. Written in pieces, each handed to the disk as soon as it is in
// the page cache: the final flush then waits for the last pieces only instead of starting on
// the whole file. What makes the file durable is still the fsync before it is named.
constexpr uint64_t WRITE_PIECE = uint64_t(1) << 20;

bool writeAll(int fd, const void* data, size_t size, uint64_t& written) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t total = size;
    const bool limited = writeLimitForTest >= 0 && uint64_t(writeLimitForTest) < written + size;
    if (limited) total = uint64_t(writeLimitForTest) > written ? size_t(uint64_t(writeLimitForTest) - written) : 0;
    size_t done = 0;
    while (done < total) {
        const uint64_t pieceEnd = (written / WRITE_PIECE + 1) * WRITE_PIECE;
        const size_t ask = size_t(std::min<uint64_t>(total - done, pieceEnd - written));
        ssize_t n = writeCalls->write(fd, bytes + done, ask);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        done += size_t(n);
        written += uint64_t(n);
#ifdef SYNC_FILE_RANGE_WRITE
        if (written == pieceEnd)
            sync_file_range(fd, off_t(pieceEnd - WRITE_PIECE), off_t(WRITE_PIECE), SYNC_FILE_RANGE_WRITE);
#endif
    }
    if (limited) errno = ENOSPC;
    return !limited;
}

// The folder a temporary file for `path` goes into, so that renaming it over `path` stays
// within one file system.
std::string folderOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (!slash) return ".";
    if (slash == path) return "/";
    return std::string(path, slash);
}

// `path`, a dot and six characters, different for every attempt.
std::string temporaryName(const char* path, unsigned attempt) {
    static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t x = (uint64_t(getpid()) << 40) ^ uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 20) ^
                 (uint64_t(attempt + 1) * 0x9E3779B97F4A7C15u);
    x = (x ^ (x >> 31)) * 0xBF58476D1CE4E5B9u;
    x ^= x >> 29;
    std::string name = std::string(path) + ".";
    for (int k = 0; k < 6; ++k, x /= 62) name += LETTERS[x % 62];
    return name;
}

// File systems without unnamed files or hard links (and systems without /proc) say so with
// these; the named temporary file then does the job.
bool unsupportedHere(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT || error == EPERM ||
           error == EXDEV || error == ENOSYS;
}

// Whether the permission bits of the class the user falls into (owner, group, others) let
// them write `st`: access() alone would let root write anything.
bool bitsAllowWriting(const struct stat& st) {
    if (st.st_uid == geteuid()) return st.st_mode & S_IWUSR;
    bool inGroup = st.st_gid == getegid();
    gid_t groups[256];
    const int count = getgroups(256, groups);
    for (int k = 0; k < count && !inGroup; ++k) inGroup = groups[k] == st.st_gid;
    return st.st_mode & (inGroup ? S_IWGRP : S_IWOTH);
}

// A call refused with EROFS, or a file system that says it is mounted read-only: no change
// of permissions would help, so the user is told which it is.
bool onReadOnlyFileSystem(const char* path, int error) {
    if (error == EROFS) return true;
    struct statvfs info;
    return fileSystemCalls->statFileSystem(path, &info) == 0 && (info.f_flag & ST_RDONLY);
}

// Why the user may not write `path` (`denied`, or a read-only file system); None when they may.
WriteError writeRefusal(const char* path, const struct stat& st, WriteError denied) {
    const int error = fileSystemCalls->access(path, W_OK) == 0 ? 0 : errno;
    if (error == 0 && bitsAllowWriting(st)) return WriteError::None;
    return onReadOnlyFileSystem(path, error) ? WriteError::ReadOnlyFileSystem : denied;
}

// The rename on disk, not only the file's contents.
void flushFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// An unnamed file in `folder`: a save cut off before the file gets a name leaves nothing. It is
// opened for reading too, so that where it cannot be named its bytes can be copied out.
int createUnnamed(const char* folder) { return open(folder, O_RDWR | O_TMPFILE | O_CLOEXEC, 0600); }

int linkUnnamed(int fd, const char* path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW);
}

}  // namespace

void setWriteLimitForTest(long bytes) { writeLimitForTest = bytes; }

const FileWriteCalls REAL_FILE_WRITE_CALLS = {createUnnamed, linkUnnamed, mkstemp, ::write,
                                              fchmod,        fsync,       ::close, std::rename};

void setFileWriteCallsForTest(const FileWriteCalls* calls) { writeCalls = calls ? calls : &REAL_FILE_WRITE_CALLS; }

const FileSystemCalls REAL_FILE_SYSTEM_CALLS = {::access, ::statvfs};

void setFileSystemCallsForTest(const FileSystemCalls* calls) {
    fileSystemCalls = calls ? calls : &REAL_FILE_SYSTEM_CALLS;
}

WriteError lastWriteError() { return writeError; }

const char* writeErrorText(WriteError error) {
    switch (error) {
    case WriteError::None: return "saved";
    case WriteError::NotAFile: return "not a regular file";
    case WriteError::ReadOnlyFile: return "no permission to write the file";
    case WriteError::ReadOnlyFolder: return "no permission to write its folder";
    case WriteError::ReadOnlyFileSystem: return "read-only file system";
    case WriteError::DanglingLink: return "the link leads to no file";
    case WriteError::LinkLoop: return "too many levels of links";
    case WriteError::Failed: break;
    }
    return writeErrno ? std::strerror(writeErrno) : "the write failed";
}

void noteFailedWrite(WriteError error, int systemError) {
    writeError = error;
    writeErrno = error == WriteError::Failed ? systemError : 0;
}

WriteError resolveSaveTarget(const char* path, std::string& target) {
    target = path;
    struct stat st;
    for (int links = 0;; ++links) {
        if (lstat(target.c_str(), &st) != 0) {
            if (errno == ELOOP) return WriteError::LinkLoop;  // in a folder of the path
            if (errno != ENOENT) return resolveErrno = errno, WriteError::Failed;
            if (links > 0) return WriteError::DanglingLink;
            break;  // a new file
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!S_ISREG(st.st_mode)) return WriteError::NotAFile;
            const WriteError refusal = writeRefusal(target.c_str(), st, WriteError::ReadOnlyFile);
            if (refusal != WriteError::None) return refusal;
            break;
        }
        if (links == MAX_SAVE_LINKS) return WriteError::LinkLoop;
        std::string next(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = readlink(target.c_str(), &next[0], next.size());
        if (n <= 0 || size_t(n) >= next.size()) return WriteError::Failed;  // changed meanwhile
        next.resize(size_t(n));
        // A relative link is relative to the folder holding it.
        target = next[0] == '/' || target.find('/') == std::string::npos ? next : folderOf(target.c_str()) + "/" + next;
    }
    // The rename that puts the new file in place needs the folder written.
    const std::string folder = folderOf(target.c_str());
    if (stat(folder.c_str(), &st) != 0) return resolveErrno = errno, WriteError::Failed;
    return writeRefusal(folder.c_str(), st, WriteError::ReadOnlyFolder);
}

DurableFile::DurableFile(const char* path, SaveMode mode) {
    if (!path || !*path) return;
    try {
        resolveErrno = 0;
        error_ = resolveSaveTarget(path, target_);
        if (error_ == WriteError::Failed) systemError_ = resolveErrno;
        if (error_ != WriteError::None) return;
        folder_ = folderOf(target_.c_str());
    } catch (const std::bad_alloc&) {
        error_ = WriteError::Failed;
        return;
    }
    mode_ = targetMode(target_.c_str(), mode);
    ok_ = true;
    // The file gets its temporary name only once it is complete, so a write killed meanwhile
    // leaves no trace.
    fd_ = writeCalls->createUnnamed(folder_.c_str());
    if (fd_ >= 0) return;
    if (!unsupportedHere(errno)) {
        fail(errno);
        return;
    }
    createNamed();
}

DurableFile::~DurableFile() { abandon(); }

bool DurableFile::createNamed() {
    std::string name = target_ + ".XXXXXX";
    fd_ = writeCalls->create(&name[0]);
    if (fd_ < 0) {
        fail(errno);
        return false;
    }
    temporary_ = name;
    written_ = 0;
    return true;
}

bool DurableFile::write(const void* data, size_t size) {
    if (ok_ && !writeAll(fd_, data, size, written_)) fail(errno);
    return ok_;
}

// The complete unnamed file gets a temporary name beside the target.
bool DurableFile::nameUnnamed() {
    int error = EEXIST;
    for (unsigned attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        std::string name = temporaryName(target_.c_str(), attempt);
        if (writeCalls->link(fd_, name.c_str()) == 0) {
            temporary_ = name;
            return true;
        }
        error = errno;
    }
    if (!unsupportedHere(error)) {
        fail(error);
        return false;
    }
    return copyIntoNamedFile();
}

// Where an unnamed file cannot be named (no hard links, no /proc), its bytes go into a named
// temporary file instead: the pieces written so far are no longer in memory.
bool DurableFile::copyIntoNamedFile() {
    const int unnamed = fd_;
    fd_ = -1;
    if (createNamed()) {
        uint8_t buffer[16384];
        for (off_t at = 0; ok_;) {
            const ssize_t n = pread(unnamed, buffer, sizeof buffer, at);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail(errno);
            if (n <= 0) break;
            write(buffer, size_t(n));
            at += n;
        }
    }
    writeCalls->close(unnamed);
    if (ok_ && (writeCalls->setMode(fd_, mode_) != 0 || writeCalls->flush(fd_) != 0)) fail(errno);
    return ok_;
}

bool DurableFile::commit() {
    if (ok_ && (writeCalls->setMode(fd_, mode_) != 0 || writeCalls->flush(fd_) != 0)) fail(errno);
    if (ok_ && temporary_.empty()) nameUnnamed();
    if (ok_) {
        const int closed = writeCalls->close(fd_);
        fd_ = -1;  // a failing close releases the descriptor all the same
        if (closed != 0) fail(errno);
    }
    if (ok_ && writeCalls->rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno);
    if (!ok_) {
        abandon();
        return false;
    }
    temporary_.clear();  // it is the target now
    flushFolder(folder_);
    return true;
}

void DurableFile::fail(int error) {
    if (ok_) {
        error_ = onReadOnlyFileSystem(folder_.c_str(), error) ? WriteError::ReadOnlyFileSystem : WriteError::Failed;
        systemError_ = error;
    }
    ok_ = false;
}

void DurableFile::abandon() {
    if (fd_ >= 0) writeCalls->close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) std::remove(temporary_.c_str());
    temporary_.clear();
    ok_ = false;
}

bool writeFileDurably(const char* path, const void* data, size_t size, SaveMode mode) {
    DurableFile file(path, mode);
    const bool saved = file.write(data, size) && file.commit();
    noteFailedWrite(saved ? WriteError::None : file.error(), file.systemError());
    return saved;
}
