#include "map/MapFile.h"

#include <fcntl.h>
#include <sys/stat.h>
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

namespace {

// The bytes of the file `map` is saved as into `bytes`, which holds mapFileSize of them.
void encodeMapInto(const MapData& map, uint8_t* bytes) {
    const size_t count = size_t(map.width) * map.height;
    encodeMapHeader(map, bytes);
    for (int block = 0; block < MAP_BLOCK_COUNT; ++block) {
        uint8_t* p = bytes + mapBlockOffset(count, block) - MAP_BLOCK_HEADER_SIZE;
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
    forEachBand(map.height, bandCount(count, map.height, PassCost::Encode), [&](int firstRow, int endRow) {
        const size_t end = size_t(endRow) * map.width;
        for (size_t first = size_t(firstRow) * map.width; first < end; first += RUN) {
            const size_t n = std::min(RUN, end - first);
            const MapVertex* v = map.vertices.data() + first;
            for (int block = 0; block < MAP_BLOCK_COUNT; ++block) {
                uint8_t* out = bytes + mapBlockOffset(count, block) + first;
                for (size_t k = 0; k < n; ++k) out[k] = fileBytesOf(v[k])[block];
            }
        }
    });
    bytes[mapFileSize(map.width, map.height) - 1] = END_MARK;
}

}  // namespace

std::vector<uint8_t> encodeMap(const MapData& map) {
    std::vector<uint8_t> bytes(mapFileSize(map.width, map.height));
    encodeMapInto(map, bytes.data());
    return bytes;
}

void encodeMapVertex(uint8_t* file, size_t count, size_t index, const MapVertex& v) {
    for (int block = 0; block < MAP_BLOCK_COUNT; ++block)
        file[mapBlockOffset(count, block) + index] = v.*MAP_BLOCK_FIELDS[block];
}

namespace {

// Mode for a new file as open() would give it (rw for all, less the umask); an existing
// map keeps its own mode.
mode_t targetMode(const char* path) {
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

// A whole file's bytes, as the save writes them.
struct FileBytes {
    const uint8_t* data;
    size_t size;
};

// Written in pieces, each handed to the disk as soon as it is in the page cache: the final
// flush then waits for the last pieces only instead of starting on the whole file. The flush
// that makes the file durable is still the fsync after the last piece.
constexpr size_t WRITE_PIECE = size_t(1) << 20;

bool writeAll(int fd, FileBytes bytes) {
    size_t total = bytes.size;
    bool limited = writeLimitForTest >= 0 && size_t(writeLimitForTest) < total;
    if (limited) total = size_t(writeLimitForTest);
    size_t done = 0;
    while (done < total) {
        const size_t pieceEnd = std::min(total, (done / WRITE_PIECE + 1) * WRITE_PIECE);
        ssize_t n = writeCalls->write(fd, bytes.data + done, pieceEnd - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        done += size_t(n);
#ifdef SYNC_FILE_RANGE_WRITE
        if (done == pieceEnd && done < bytes.size && done % WRITE_PIECE == 0)
            sync_file_range(fd, off_t(done - WRITE_PIECE), off_t(WRITE_PIECE), SYNC_FILE_RANGE_WRITE);
#endif
    }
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

// The contents complete on disk: every byte, the target's permissions, flushed.
bool writeContents(int fd, FileBytes bytes, mode_t mode) {
    return writeAll(fd, bytes) && writeCalls->setMode(fd, mode) == 0 && writeCalls->flush(fd) == 0;
}

// Closes the complete temporary file `temp` and moves it over `path`; on failure it goes.
bool replaceTarget(int fd, bool ok, const std::string& temp, const char* path) {
    ok = (writeCalls->close(fd) == 0) && ok;
    ok = ok && writeCalls->rename(temp.c_str(), path) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

enum class SaveResult { Saved, Failed, Unsupported };

// File systems without unnamed files or hard links (and systems without /proc) say so with
// these; the named temporary file then does the job.
bool unsupportedHere(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT || error == EPERM ||
           error == EXDEV || error == ENOSYS;
}

// The file gets its temporary name only once it is complete, so a save killed while writing
// leaves no trace.
SaveResult saveThroughUnnamedFile(const char* path, FileBytes bytes, mode_t mode) {
    const int fd = writeCalls->createUnnamed(folderOf(path).c_str());
    if (fd < 0) return unsupportedHere(errno) ? SaveResult::Unsupported : SaveResult::Failed;
    if (!writeContents(fd, bytes, mode)) {
        writeCalls->close(fd);
        return SaveResult::Failed;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = temporaryName(path, attempt);
        if (writeCalls->link(fd, temp.c_str()) == 0)
            return replaceTarget(fd, true, temp, path) ? SaveResult::Saved : SaveResult::Failed;
        if (errno != EEXIST) break;
    }
    const int error = errno;
    writeCalls->close(fd);
    return unsupportedHere(error) ? SaveResult::Unsupported : SaveResult::Failed;
}

SaveResult saveThroughNamedFile(const char* path, FileBytes bytes, mode_t mode) {
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = writeCalls->create(&temp[0]);
    if (fd < 0) return SaveResult::Failed;
    return replaceTarget(fd, writeContents(fd, bytes, mode), temp, path) ? SaveResult::Saved : SaveResult::Failed;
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

bool mayWrite(const char* path, const struct stat& st) { return access(path, W_OK) == 0 && bitsAllowWriting(st); }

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
    forEachBand(height, bandCount(count, height, PassCost::Placing), [&](int firstRow, int endRow) {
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

// An unnamed file in `folder`: a save cut off before the file gets a name leaves nothing.
int createUnnamed(const char* folder) { return open(folder, O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600); }

int linkUnnamed(int fd, const char* path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW);
}

}  // namespace

const MapWriteCalls REAL_MAP_WRITE_CALLS = {createUnnamed, linkUnnamed, mkstemp, ::write,
                                            fchmod,        fsync,       ::close, std::rename};

void setMapWriteCallsForTest(const MapWriteCalls* calls) { writeCalls = calls ? calls : &REAL_MAP_WRITE_CALLS; }

MapWriteError lastMapWriteError() { return writeError; }

const char* mapWriteErrorText(MapWriteError error) {
    switch (error) {
    case MapWriteError::None: return "saved";
    case MapWriteError::NotAFile: return "not a regular file";
    case MapWriteError::ReadOnlyFile: return "no permission to write the file";
    case MapWriteError::ReadOnlyFolder: return "no permission to write its folder";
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
            if (!mayWrite(target.c_str(), st)) return MapWriteError::ReadOnlyFile;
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
    if (!mayWrite(folder.c_str(), st)) return MapWriteError::ReadOnlyFolder;
    return MapWriteError::None;
}

void logSaveFailure(const char* path) {
    if (writeError == MapWriteError::Failed || writeError == MapWriteError::None)
        std::printf("\nSaving map file: %s...failure", path);
    else
        std::printf("\nSaving map file: %s...failure: %s", path, mapWriteErrorText(writeError));
    std::fflush(stdout);
}

namespace {

bool writeDurably(const char* path, FileBytes bytes) {
    writeError = MapWriteError::Failed;
    if (!path || !*path) return false;
    std::string target;
    try {
        writeError = resolveSaveTarget(path, target);
    } catch (const std::bad_alloc&) {
        writeError = MapWriteError::Failed;
    }
    if (writeError != MapWriteError::None) return false;
    writeError = MapWriteError::Failed;
    const mode_t mode = targetMode(target.c_str());
    SaveResult result = saveThroughUnnamedFile(target.c_str(), bytes, mode);
    if (result == SaveResult::Unsupported) result = saveThroughNamedFile(target.c_str(), bytes, mode);
    if (result != SaveResult::Saved) return false;
    flushFolder(folderOf(target.c_str()));
    writeError = MapWriteError::None;
    return true;
}

}  // namespace

bool writeMapFile(const char* path, int formatCode, const MapData* map) {
    writeError = MapWriteError::Failed;
    if (!path || !*path || !map) return false;
    if (formatCode != FILE_MAP && formatCode != FILE_MAP_QUICK) return false;
    if (map->vertices.size() != size_t(map->width) * map->height) return false;

    // Left uninitialised: the encoding writes every byte, and the pages are first touched by
    // the threads that encode them.
    const size_t size = mapFileSize(map->width, map->height);
    const std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size]);
    if (!bytes) return false;
    encodeMapInto(*map, bytes.get());
    return writeDurably(path, FileBytes{bytes.get(), size});
}

bool writeMapFileBytes(const char* path, const std::vector<uint8_t>& bytes) {
    return writeDurably(path, FileBytes{bytes.data(), bytes.size()});
}
