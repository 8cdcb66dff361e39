#pragma once
// The game's map file ("WORLD_V1.0"): header, 250 pass-through records and 14 blocks of
// one byte per vertex.
#include <limits.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "map/MapData.h"

constexpr char MAP_MAGIC[] = "WORLD_V1.0";
constexpr size_t MAP_HEADER_SIZE = 2352;
constexpr size_t MAP_BLOCK_HEADER_SIZE = 16;
constexpr int MAP_BLOCK_COUNT = 14;

// The vertex field each of the 14 blocks holds, in file order; reader and writer both walk it.
extern uint8_t MapVertex::*const MAP_BLOCK_FIELDS[MAP_BLOCK_COUNT];

// Bytes a W x H map file takes, with the final 0xFF.
inline size_t mapFileSize(size_t width, size_t height) {
    return MAP_HEADER_SIZE + MAP_BLOCK_COUNT * (MAP_BLOCK_HEADER_SIZE + width * height) + 1;
}

// Parses a whole file. Null when the file is shorter than its header and blocks promise
// (the final 0xFF is not required), when its vertices would take more than LOAD_BUDGET_BYTES,
// or when memory runs out; the last two say so through setLoadError. The caller owns the
// result.
MapData* readMapFile(const uint8_t* data, size_t size);
// Its header alone into `map` (sizes, names, type, headquarters, records; no vertices), with
// the same checks: false where readMapFile finds the file too short.
bool readMapHeader(const uint8_t* data, size_t size, MapData& map);
// The header's fields alone from its MAP_HEADER_SIZE bytes, whatever the rest of the file holds.
void parseMapHeader(const uint8_t* header, MapData& map);
// Whether a file of `size` bytes holds at least one vertex and every block its header's width
// and height promise (the final 0xFF is not required): what the reader asks of a map.
bool mapFileComplete(size_t width, size_t height, uint64_t size);

// Why a map of width x height vertices is too large to load (its vertices would take more
// than LOAD_BUDGET_BYTES); empty when it is not.
std::string overBudget(size_t width, size_t height);

// Where block `block` (0..13) of a file with `count` vertices begins, past its block header.
inline size_t mapBlockOffset(size_t count, int block) {
    return MAP_HEADER_SIZE + size_t(block) * (MAP_BLOCK_HEADER_SIZE + count) + MAP_BLOCK_HEADER_SIZE;
}

// The bytes of the file `map` is saved as.
std::vector<uint8_t> encodeMap(const MapData& map);
// The first MAP_HEADER_SIZE bytes of that file: names, size, type, headquarters, records.
void encodeMapHeader(const MapData& map, uint8_t* out);
// The 14 bytes of vertex `index` into the blocks of such a file of `count` vertices.
void encodeMapVertex(uint8_t* file, size_t count, size_t index, const MapVertex& v);

// Hooks readMapFile into loadGameFile for the map types 5 and 6; calling it again is harmless.
void installMapFileReader();

// The mode a saved file gets. KeepTarget: an existing file keeps its own, a new one gets what
// open() would give it (0666 less the umask). Private: 0600, whatever the file had before.
enum class SaveMode { KeepTarget, Private };

// Writes through a temporary file in the same folder that replaces `path` only when every
// byte is on disk; on any failure the temporary file is removed, an existing file at `path`
// is left as it was, and the result is false. Where the file system allows, the temporary
// file stays unnamed until it is complete, so even a killed save leaves nothing behind but
// for a moment before the rename. Format codes 5 and 6 write the same.
bool writeMapFile(const char* path, int formatCode, const MapData* map);

// The same durable write of bytes already encoded.
bool writeMapFileBytes(const char* path, const std::vector<uint8_t>& bytes, SaveMode mode = SaveMode::KeepTarget);

// The longest name of a file the writers can save: their temporary file beside it is named
// after it with seven bytes more, within the file system's NAME_MAX.
constexpr size_t MAP_SAVE_NAME_MAX = NAME_MAX - 7;

// Both writers save through symbolic links: the file a link leads to (through at most
// MAX_SAVE_LINKS links) gets the new contents, written and renamed in that file's own
// folder, and the links stay. They refuse, leaving everything untouched, a target that is
// not a regular file, a link that leads to no file (creating one where a possibly foreign
// link points is not the user's evident intent), and a file or folder whose permission
// bits deny the user writing; root is held to the bits too. A file system mounted read-only
// is named as such rather than as a lack of permission.
constexpr int MAX_SAVE_LINKS = 40;
enum class MapWriteError {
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
MapWriteError lastMapWriteError();
// In words, for the log and the tools: "not a regular file", "no permission to write the file", ...
const char* mapWriteErrorText(MapWriteError error);
// Where a save of `path` writes (the end of its links), or why it is refused; for writers
// of other files that hold their targets to the same rules.
MapWriteError resolveSaveTarget(const char* path, std::string& target);
// The log line of a failed save of `path`, with the reason when the target was refused.
void logSaveFailure(const char* path);

// The durable write of a file made piece by piece, for writers that cannot hold the whole
// file in memory (the whole-map picture): the same target rules, temporary file and rename as
// writeMapFileBytes, which is built on it. The pieces go straight into the temporary file;
// commit() puts it in the target's place. One never committed (a failed write, or the object
// destroyed first) leaves the target as it was and no temporary file behind.
class DurableFile {
public:
    explicit DurableFile(const char* path, SaveMode mode = SaveMode::KeepTarget);
    ~DurableFile();
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    // False from the first failure on; every later call then does nothing and fails.
    bool ok() const { return ok_; }
    // Why it failed: the target's refusal, ReadOnlyFileSystem, or Failed; None while ok().
    MapWriteError error() const { return error_; }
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
    MapWriteError error_ = MapWriteError::Failed;
};

// Test seam: when set, the writer fails after `bytes` bytes as a full disk would.
void setMapWriteLimitForTest(long bytes);  // negative: no limit

// Test seam: the system calls the writer makes, one per step of a save, so that tests can
// make any step fail or a write come back short.
struct MapWriteCalls {
    int (*createUnnamed)(const char* folder);    // open(O_TMPFILE)
    int (*link)(int fd, const char* name);       // linkat of the unnamed file
    int (*create)(char* pathTemplate);           // mkstemp, where unnamed files do not work
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*setMode)(int fd, mode_t mode);  // fchmod
    int (*flush)(int fd);                 // fsync
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};
extern const MapWriteCalls REAL_MAP_WRITE_CALLS;
void setMapWriteCallsForTest(const MapWriteCalls* calls);  // null: the real calls

// Test seam: how the writers ask whether the user may write a path and whether the file
// system holding it is mounted read-only, which tests cannot mount.
struct FileSystemCalls {
    int (*access)(const char* path, int mode);
    int (*statFileSystem)(const char* path, struct statvfs* info);  // statvfs
};
extern const FileSystemCalls REAL_FILE_SYSTEM_CALLS;
void setFileSystemCallsForTest(const FileSystemCalls* calls);  // null: the real calls
