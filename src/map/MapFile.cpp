#include "map/MapFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "data/GameFile.h"
#include "map/MapData.h"
#include "map/RowBands.h"
#include "render/VertexGeometry.h"

uint8_t MapVertex::*const MAP_BLOCK_FIELDS[MAP_BLOCK_COUNT] = {
    &MapVertex::h,          &MapVertex::rsuTexture, &MapVertex::usdTexture, &MapVertex::road,
    &MapVertex::objectType, &MapVertex::objectInfo, &MapVertex::animal,     &MapVertex::unknown1,
    &MapVertex::build,      &MapVertex::unknown2,   &MapVertex::unknown3,   &MapVertex::resource,
    &MapVertex::shading,    &MapVertex::unknown5,
};

static_assert(MAP_BLOCK_COUNT == int(MAP_VERTEX_FILE_BYTES), "one block per file byte of a vertex");

namespace {

constexpr size_t OFFSET_NAME = 10;
constexpr size_t OFFSET_RECORDS = 92;
constexpr size_t OFFSET_SIZE = 2348;
constexpr size_t TEXT_SIZE = 20;
constexpr uint16_t BLOCK_MARK = 10000;
constexpr uint8_t END_MARK = 0xFF;

// Little-endian reads over bytes whose length was checked once, up front.
struct ByteCursor {
    const uint8_t* data;
    size_t pos;

    template <typename T>
    T le() {
        T v = 0;
        for (size_t k = 0; k < sizeof(T); ++k) v = T(v | T(data[pos + k]) << (8 * k));
        pos += sizeof(T);
        return v;
    }
    void bytes(void* out, size_t n) {
        std::memcpy(out, data + pos, n);
        pos += n;
    }
};

struct ByteSink {
    std::vector<uint8_t> bytes;

    template <typename T>
    void le(T v) {
        for (size_t k = 0; k < sizeof(T); ++k) bytes.push_back(uint8_t(v >> (8 * k)));
    }
    void raw(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
};

long writeLimitForTest = -1;
const MapWriteCalls* writeCalls = &REAL_MAP_WRITE_CALLS;
const FileSystemCalls* fileSystemCalls = &REAL_FILE_SYSTEM_CALLS;
thread_local MapWriteError writeError = MapWriteError::None;

}  // namespace

void encodeMapHeader(const MapData& map, uint8_t* out) {
    ByteSink sink;
    sink.bytes.reserve(MAP_HEADER_SIZE);
    sink.raw(MAP_MAGIC, 10);
    sink.raw(map.name, TEXT_SIZE);
    sink.le<uint16_t>(map.headerWidth);
    sink.le<uint16_t>(map.headerHeight);
    sink.le<uint8_t>(map.type);
    sink.le<uint8_t>(map.playerCount);
    sink.raw(map.author, TEXT_SIZE);
    for (uint16_t x : map.headquarterX) sink.le<uint16_t>(x);
    for (uint16_t y : map.headquarterY) sink.le<uint16_t>(y);
    sink.zeros(8);
    for (const PassThroughRecord& r : map.passThroughRecords) {
        sink.le<uint8_t>(r.a);
        sink.le<uint16_t>(r.b);
        sink.le<uint16_t>(r.c);
        sink.le<uint32_t>(r.d);
    }
    sink.le<uint8_t>(0x11);
    sink.le<uint8_t>(0x27);
    sink.zeros(4);
    sink.le<uint16_t>(map.width);
    sink.le<uint16_t>(map.height);
    std::memcpy(out, sink.bytes.data(), MAP_HEADER_SIZE);
}

std::vector<uint8_t> encodeMap(const MapData& map) {
    const size_t count = size_t(map.width) * map.height;
    std::vector<uint8_t> bytes(mapFileSize(map.width, map.height));
    encodeMapHeader(map, bytes.data());
    for (int block = 0; block < MAP_BLOCK_COUNT; ++block) {
        uint8_t* p = bytes.data() + mapBlockOffset(count, block) - MAP_BLOCK_HEADER_SIZE;
        ByteSink head;
        head.le<uint16_t>(BLOCK_MARK);
        head.le<uint32_t>(0);
        head.le<uint16_t>(map.width);
        head.le<uint16_t>(map.height);
        head.le<uint16_t>(1);
        head.le<uint32_t>(uint32_t(count));
        std::memcpy(p, head.bytes.data(), MAP_BLOCK_HEADER_SIZE);
    }
    // A run of vertices at a time, small enough to stay in the cache while each of its 14
    // bytes goes to its block.
    constexpr size_t RUN = 2048;
    forEachBand(map.height, bandCount(count, map.height), [&](int firstRow, int endRow) {
        const size_t end = size_t(endRow) * map.width;
        for (size_t first = size_t(firstRow) * map.width; first < end; first += RUN) {
            const size_t n = std::min(RUN, end - first);
            const MapVertex* v = map.vertices.data() + first;
            for (int block = 0; block < MAP_BLOCK_COUNT; ++block) {
                uint8_t* out = bytes.data() + mapBlockOffset(count, block) + first;
                for (size_t k = 0; k < n; ++k) out[k] = fileBytesOf(v[k])[block];
            }
        }
    });
    bytes.back() = END_MARK;
    return bytes;
}

void encodeMapVertex(uint8_t* file, size_t count, size_t index, const MapVertex& v) {
    for (int block = 0; block < MAP_BLOCK_COUNT; ++block)
        file[mapBlockOffset(count, block) + index] = v.*MAP_BLOCK_FIELDS[block];
}

namespace {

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
// bytes, as a full disk would.
bool writeAll(int fd, const void* data, size_t size, uint64_t& written) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t total = size;
    const bool limited = writeLimitForTest >= 0 && uint64_t(writeLimitForTest) < written + size;
    if (limited) total = uint64_t(writeLimitForTest) > written ? size_t(uint64_t(writeLimitForTest) - written) : 0;
    size_t done = 0;
    while (done < total) {
        ssize_t n = writeCalls->write(fd, bytes + done, total - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        done += size_t(n);
        written += uint64_t(n);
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
MapWriteError writeRefusal(const char* path, const struct stat& st, MapWriteError denied) {
    const int error = fileSystemCalls->access(path, W_OK) == 0 ? 0 : errno;
    if (error == 0 && bitsAllowWriting(st)) return MapWriteError::None;
    return onReadOnlyFileSystem(path, error) ? MapWriteError::ReadOnlyFileSystem : denied;
}

// The rename on disk, not only the file's contents.
void flushFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

std::string overBudget(size_t width, size_t height) {
    const uint64_t model = uint64_t(width) * height * sizeof(MapVertex);
    if (model <= LOAD_BUDGET_BYTES) return "";
    return "a map of " + std::to_string(width) + " x " + std::to_string(height) + " vertices needs " + mebibytes(model) +
           ", more than the " + mebibytes(LOAD_BUDGET_BYTES) + " a load may take";
}

bool mapFileComplete(size_t width, size_t height, uint64_t size) {
    // A map without vertices cannot be shown or edited, and the blocks must all be there
    // before anything is allocated for them.
    return width * height != 0 && size + 1 >= mapFileSize(width, height);
}

void parseMapHeader(const uint8_t* header, MapData& map) {
    ByteCursor in{header, OFFSET_NAME};
    in.bytes(map.name, TEXT_SIZE);
    map.headerWidth = in.le<uint16_t>();
    map.headerHeight = in.le<uint16_t>();
    map.type = in.le<uint8_t>();
    map.playerCount = in.le<uint8_t>();
    in.bytes(map.author, TEXT_SIZE);
    for (uint16_t& x : map.headquarterX) x = in.le<uint16_t>();
    for (uint16_t& y : map.headquarterY) y = in.le<uint16_t>();
    in.pos = OFFSET_RECORDS;
    for (PassThroughRecord& r : map.passThroughRecords) {
        r.a = in.le<uint8_t>();
        r.b = in.le<uint16_t>();
        r.c = in.le<uint16_t>();
        r.d = in.le<uint32_t>();
    }
    in.pos = OFFSET_SIZE;
    map.width = in.le<uint16_t>();
    map.height = in.le<uint16_t>();
    updatePixelSize(map);
}

bool readMapHeader(const uint8_t* data, size_t size, MapData& map) {
    if (!data || size < MAP_HEADER_SIZE) return false;
    ByteCursor in{data, OFFSET_SIZE};
    const uint16_t width = in.le<uint16_t>();
    const uint16_t height = in.le<uint16_t>();
    if (!mapFileComplete(width, height, size)) return false;
    parseMapHeader(data, map);
    return true;
}

MapData* readMapFile(const uint8_t* data, size_t size) {
    std::unique_ptr<MapData> map(new (std::nothrow) MapData());
    if (!map) {
        setLoadError(LoadFailure::OutOfMemory, "out of memory");
        return nullptr;
    }
    if (!readMapHeader(data, size, *map)) return nullptr;
    const int width = map->width, height = map->height;
    const size_t count = size_t(width) * height;
    std::string tooLarge = overBudget(width, height);
    if (!tooLarge.empty()) {
        setLoadError(LoadFailure::TooLarge, std::move(tooLarge));
        return nullptr;
    }
    bool allocated = false;
    try {
        allocated = !loadAllocationFails() && reserveVertices(map->vertices, count);
        if (allocated) map->vertices.resize(count);
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (!allocated) {
        setLoadError(LoadFailure::OutOfMemory, "out of memory for a map of " + std::to_string(width) + " x " +
                                                   std::to_string(height) + " vertices");
        return nullptr;
    }

    // Each vertex gathered from the 14 blocks and placed, in bands of rows on a large map.
    const uint8_t* blocks[MAP_BLOCK_COUNT];
    for (int block = 0; block < MAP_BLOCK_COUNT; ++block) blocks[block] = data + mapBlockOffset(count, block);
    forEachBand(height, bandCount(count, height), [&](int firstRow, int endRow) {
        size_t k = size_t(firstRow) * width;
        for (int row = firstRow; row < endRow; ++row) {
            for (int col = 0; col < width; ++col, ++k) {
                MapVertex& v = map->vertices[k];
                uint8_t bytes[MAP_BLOCK_COUNT];
                for (int block = 0; block < MAP_BLOCK_COUNT; ++block) bytes[block] = blocks[block][k];
                std::memcpy(fileBytesOf(v), bytes, sizeof bytes);
                placeVertex(v, col, row);
            }
        }
    });
    return map.release();
}

void installMapFileReader() { setMapFileReader(readMapFile); }

void setMapWriteLimitForTest(long bytes) { writeLimitForTest = bytes; }

namespace {

// An unnamed file in `folder`: a save cut off before the file gets a name leaves nothing. It is
// opened for reading too, so that where it cannot be named its bytes can be copied out.
int createUnnamed(const char* folder) { return open(folder, O_RDWR | O_TMPFILE | O_CLOEXEC, 0600); }

int linkUnnamed(int fd, const char* path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW);
}

}  // namespace

const MapWriteCalls REAL_MAP_WRITE_CALLS = {createUnnamed, linkUnnamed, mkstemp, ::write,
                                            fchmod,        fsync,       ::close, std::rename};

void setMapWriteCallsForTest(const MapWriteCalls* calls) { writeCalls = calls ? calls : &REAL_MAP_WRITE_CALLS; }

const FileSystemCalls REAL_FILE_SYSTEM_CALLS = {::access, ::statvfs};

void setFileSystemCallsForTest(const FileSystemCalls* calls) {
    fileSystemCalls = calls ? calls : &REAL_FILE_SYSTEM_CALLS;
}

MapWriteError lastMapWriteError() { return writeError; }

const char* mapWriteErrorText(MapWriteError error) {
    switch (error) {
    case MapWriteError::None: return "saved";
    case MapWriteError::NotAFile: return "not a regular file";
    case MapWriteError::ReadOnlyFile: return "no permission to write the file";
    case MapWriteError::ReadOnlyFolder: return "no permission to write its folder";
    case MapWriteError::ReadOnlyFileSystem: return "read-only file system";
    case MapWriteError::DanglingLink: return "the link leads to no file";
    case MapWriteError::LinkLoop: return "too many levels of links";
    case MapWriteError::Failed: break;
    }
    return "the write failed";
}

MapWriteError resolveSaveTarget(const char* path, std::string& target) {
    target = path;
    struct stat st;
    for (int links = 0;; ++links) {
        if (lstat(target.c_str(), &st) != 0) {
            if (errno == ELOOP) return MapWriteError::LinkLoop;  // in a folder of the path
            if (errno != ENOENT) return MapWriteError::Failed;
            if (links > 0) return MapWriteError::DanglingLink;
            break;  // a new file
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!S_ISREG(st.st_mode)) return MapWriteError::NotAFile;
            const MapWriteError refusal = writeRefusal(target.c_str(), st, MapWriteError::ReadOnlyFile);
            if (refusal != MapWriteError::None) return refusal;
            break;
        }
        if (links == MAX_SAVE_LINKS) return MapWriteError::LinkLoop;
        std::string next(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = readlink(target.c_str(), &next[0], next.size());
        if (n <= 0 || size_t(n) >= next.size()) return MapWriteError::Failed;  // changed meanwhile
        next.resize(size_t(n));
        // A relative link is relative to the folder holding it.
        target = next[0] == '/' || target.find('/') == std::string::npos ? next : folderOf(target.c_str()) + "/" + next;
    }
    // The rename that puts the new file in place needs the folder written.
    const std::string folder = folderOf(target.c_str());
    if (stat(folder.c_str(), &st) != 0) return MapWriteError::Failed;
    return writeRefusal(folder.c_str(), st, MapWriteError::ReadOnlyFolder);
}

void logSaveFailure(const char* path) {
    if (writeError == MapWriteError::Failed || writeError == MapWriteError::None)
        std::printf("\nSaving map file: %s...failure", path);
    else
        std::printf("\nSaving map file: %s...failure: %s", path, mapWriteErrorText(writeError));
    std::fflush(stdout);
}

DurableFile::DurableFile(const char* path, SaveMode mode) {
    if (!path || !*path) return;
    try {
        error_ = resolveSaveTarget(path, target_);
        if (error_ != MapWriteError::None) return;
        folder_ = folderOf(target_.c_str());
    } catch (const std::bad_alloc&) {
        error_ = MapWriteError::Failed;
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
    if (ok_)
        error_ = onReadOnlyFileSystem(folder_.c_str(), error) ? MapWriteError::ReadOnlyFileSystem : MapWriteError::Failed;
    ok_ = false;
}

void DurableFile::abandon() {
    if (fd_ >= 0) writeCalls->close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) std::remove(temporary_.c_str());
    temporary_.clear();
    ok_ = false;
}

bool writeMapFile(const char* path, int formatCode, const MapData* map) {
    writeError = MapWriteError::Failed;
    if (!path || !*path || !map) return false;
    if (formatCode != FILE_MAP && formatCode != FILE_MAP_QUICK) return false;
    if (map->vertices.size() != size_t(map->width) * map->height) return false;

    std::vector<uint8_t> bytes;
    try {
        bytes = encodeMap(*map);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return writeMapFileBytes(path, bytes);
}

bool writeMapFileBytes(const char* path, const std::vector<uint8_t>& bytes, SaveMode mode) {
    DurableFile file(path, mode);
    const bool saved = file.write(bytes.data(), bytes.size()) && file.commit();
    writeError = saved ? MapWriteError::None : file.error();
    return saved;
}
