// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "app/UserFolders.h"
#include "data/FileAccess.h"
#include "data/FilePath.h"
#include "data/GameFile.h"
#include "editor/MapDocument.h"
#include "editor/MapEditorView.h"
#include "map/MapFile.h"

namespace {

// --- where the copies go ---

constexpr char APP_FOLDER[] = "/tervala-mapeditor/recovery";
constexpr char STATE_UNDER_HOME[] = "/.local/state";

std::string fileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// --- the copy's file: the map's bytes, then the trailer ---
//
//   identity            the bytes of the identity (no terminator)
//   uint32 LE           the identity's length
//   uint32 LE           CRC-32 of everything before it
//   8 bytes             TRAILER_TAG

constexpr char TRAILER_TAG[8] = {'T', 'V', 'R', 'E', 'C', 'O', 'V', '1'};
constexpr size_t TRAILER_FIXED = 4 + 4 + sizeof TRAILER_TAG;
constexpr size_t IDENTITY_LIMIT = 8192;
constexpr char NEW_MAP_PREFIX[] = "new:";
constexpr size_t MAP_WIDTH_OFFSET = MAP_HEADER_SIZE - 4;  // width, then height, close the header

uint32_t readLe32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void appendLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
}

uint32_t crcOf(const uint8_t* data, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        const uInt chunk = uInt(std::min<size_t>(size, 1u << 30));
        crc = crc32(crc, data, chunk);
        data += chunk;
        size -= chunk;
    }
    return uint32_t(crc);
}

void appendTrailer(std::vector<uint8_t>& file, const std::string& identity) {
    file.insert(file.end(), identity.begin(), identity.end());
    appendLe32(file, uint32_t(identity.size()));
    appendLe32(file, crcOf(file.data(), file.size()));
    file.insert(file.end(), TRAILER_TAG, TRAILER_TAG + sizeof TRAILER_TAG);
}

bool isNewMapIdentity(const std::string& identity) { return identity.compare(0, 4, NEW_MAP_PREFIX) == 0; }

std::string newMapIdentity() {
    static unsigned counter = 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::string(NEW_MAP_PREFIX) + std::to_string(getpid()) + "-" + std::to_string(now.tv_sec) + "." +
           std::to_string(now.tv_nsec) + "-" + std::to_string(++counter);
}

// --- copy names: <file name>.<identity hash>.<YYYYMMDD-HHMMSS-mmm>.swd ---

constexpr char COPY_SUFFIX[] = ".swd";
constexpr size_t SUFFIX_LENGTH = sizeof COPY_SUFFIX - 1;
constexpr size_t STAMP_LENGTH = 19;
constexpr size_t HASH_LENGTH = 8;
constexpr char NEW_MAP_FILE_NAME[] = "neue-karte";
// The durable writer's temporary names add a dot and six characters.
constexpr size_t TEMPORARY_EXTRA = 7;
// A temporary file this old belongs to a write that was cut off, not one in progress.
constexpr time_t LEFTOVER_AGE_S = 10 * 60;

uint32_t identityHash(const std::string& identity) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : identity) h = (h ^ c) * 16777619u;
    return h;
}

std::string copyName(const std::string& identity, int64_t stampMs) {
    const std::string base = isNewMapIdentity(identity) ? std::string(NEW_MAP_FILE_NAME) : fileName(identity);
    const time_t seconds = time_t(stampMs / 1000);
    struct tm local{};
    localtime_r(&seconds, &local);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, int(stampMs % 1000));
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08x", unsigned(identityHash(identity)));
    return base + "." + hash + "." + stamp + COPY_SUFFIX;
}

bool isCopyName(const std::string& name) {
    const size_t tail = 1 + HASH_LENGTH + 1 + STAMP_LENGTH + SUFFIX_LENGTH;
    if (name.size() <= tail || name.compare(name.size() - SUFFIX_LENGTH, SUFFIX_LENGTH, COPY_SUFFIX) != 0)
        return false;
    const std::string stamp = name.substr(name.size() - SUFFIX_LENGTH - STAMP_LENGTH, STAMP_LENGTH);
    for (size_t k = 0; k < STAMP_LENGTH; ++k) {
        const bool dash = k == 8 || k == 15;
        if (dash ? stamp[k] != '-' : !std::isdigit(static_cast<unsigned char>(stamp[k]))) return false;
    }
    const size_t hashAt = name.size() - tail + 1;
    if (name[hashAt - 1] != '.' || name[hashAt + HASH_LENGTH] != '.') return false;
    for (size_t k = 0; k < HASH_LENGTH; ++k)
        if (!std::isxdigit(static_cast<unsigned char>(name[hashAt + k]))) return false;
    return true;
}

bool isLeftoverName(const std::string& name) {
    return name.size() > TEMPORARY_EXTRA && name[name.size() - TEMPORARY_EXTRA] == '.' &&
           isCopyName(name.substr(0, name.size() - TEMPORARY_EXTRA));
}

// The part of a copy's name before its hash: the file's name as far as the folder tells it.
std::string nameBeforeHash(const std::string& copy) {
    return copy.substr(0, copy.size() - (1 + HASH_LENGTH + 1 + STAMP_LENGTH + SUFFIX_LENGTH));
}

// --- the folder's contents ---

struct CopyFile {
    std::string path, name;
    int64_t modifiedNs = 0;
};

int64_t modifiedNs(const struct stat& info) { return int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec; }

// The copies in the folder (temporary files left by cut-off writes are not copies), and, when
// asked, those leftovers too.
std::vector<CopyFile> folderEntries(const std::string& folder, bool leftovers) {
    std::vector<CopyFile> found;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return found;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (!(leftovers ? isLeftoverName(name) : isCopyName(name))) continue;
        CopyFile f{folder + "/" + name, name, 0};
        struct stat info;
        if (lstat(f.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        f.modifiedNs = modifiedNs(info);
        found.push_back(f);
    }
    closedir(dir);
    return found;
}

// Newest first; copies written within one tick of the file system's clock by their names,
// whose time stamps never repeat within a run.
void sortNewestFirst(std::vector<CopyFile>& copies) {
    std::sort(copies.begin(), copies.end(), [](const CopyFile& a, const CopyFile& b) {
        if (a.modifiedNs != b.modifiedNs) return a.modifiedNs > b.modifiedNs;
        return a.name.substr(a.name.size() - SUFFIX_LENGTH - STAMP_LENGTH) >
               b.name.substr(b.name.size() - SUFFIX_LENGTH - STAMP_LENGTH);
    });
}

// A copy is read only whole: one that shrank meanwhile is no copy to trust.
bool readWhole(const std::string& path, std::vector<uint8_t>& out) {
    const FileRead read = readRegularFile(path.c_str(), LOAD_BUDGET_BYTES, out);
    return read.failure == ReadFailure::None && out.size() == read.size;
}

// The identity a copy names, from its trailer alone (the rest is not checked); empty when
// there is no trailer to read.
std::string identityOf(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "";
    std::string identity;
    struct stat info;
    uint8_t fixed[TRAILER_FIXED];
    if (fstat(fd, &info) == 0 && size_t(info.st_size) >= TRAILER_FIXED &&
        pread(fd, fixed, sizeof fixed, info.st_size - off_t(sizeof fixed)) == ssize_t(sizeof fixed) &&
        std::memcmp(fixed + 8, TRAILER_TAG, sizeof TRAILER_TAG) == 0) {
        const uint32_t length = readLe32(fixed);
        if (length > 0 && length <= IDENTITY_LIMIT && length + TRAILER_FIXED <= size_t(info.st_size)) {
            identity.resize(length);
            if (pread(fd, &identity[0], length, info.st_size - off_t(sizeof fixed) - off_t(length)) != ssize_t(length))
                identity.clear();
        }
    }
    close(fd);
    return identity;
}

// Deletes the copies in `folder` that belong to any of `identities`.
void deleteCopiesOf(const std::string& folder, const std::vector<std::string>& identities) {
    if (folder.empty() || identities.empty()) return;
    for (const CopyFile& f : folderEntries(folder, false)) {
        const std::string identity = identityOf(f.path);
        if (std::find(identities.begin(), identities.end(), identity) != identities.end()) unlink(f.path.c_str());
    }
}

// Keeps the newest copies of `identity`, the one just written among them whatever the clock
// says of the others, and removes what cut-off writes left behind long enough ago.
void prune(const std::string& folder, const std::string& identity, const std::string& written) {
    std::vector<CopyFile> mine;
    for (const CopyFile& f : folderEntries(folder, false))
        if (f.path != written && identityOf(f.path) == identity) mine.push_back(f);
    sortNewestFirst(mine);
    for (size_t k = RECOVERY_COPIES_KEPT - 1; k < mine.size(); ++k) unlink(mine[k].path.c_str());
    const int64_t oldest = (int64_t(std::time(nullptr)) - LEFTOVER_AGE_S) * 1000000000;
    for (const CopyFile& f : folderEntries(folder, true))
        if (f.modifiedNs < oldest) unlink(f.path.c_str());
}

// --- writing a copy ---

struct CopyJob {
    std::string folder;    // empty: there is no recovery folder
    std::string identity;
    std::string ownFile;   // the map's own file, absolute; a copy never goes there
    std::shared_ptr<const std::vector<uint8_t>> bytes;  // the map's file as it stood
    uint64_t state = 0;    // the content it holds (MapDocument::mapState)
    int64_t stampMs = 0;
};

struct CopyResult {
    bool ok = false;
    std::string path;    // the copy, or the folder when it was not reached
    std::string reason;  // for the log: why it failed, where that is more than a failed write
};

// The durable write of one copy with its trailer, then the old copies pruned. Runs on the
// writing thread or, for a termination, on the main thread. The copies hold the user's map:
// the folder and every copy are private, whatever they were before.
CopyResult writeCopy(CopyJob& job) {
    CopyResult result;
    result.path = job.folder;
    if (job.folder.empty() || !makePrivateFolder(job.folder, result.reason)) return result;
    std::vector<uint8_t> file;
    try {
        file.reserve(job.bytes->size() + job.identity.size() + TRAILER_FIXED);
        file.assign(job.bytes->begin(), job.bytes->end());
    } catch (const std::bad_alloc&) {
        return result;
    }
    // The document's image is its own again: an edit from now on need not copy it.
    job.bytes.reset();
    appendTrailer(file, job.identity);
    result.path = job.folder + "/" + copyName(job.identity, job.stampMs);
    if (result.path == job.ownFile) return result;
    result.ok = writeFileDurably(result.path.c_str(), file.data(), file.size(), SaveMode::Private);
    if (!result.ok) {
        if (lastWriteError() == WriteError::ReadOnlyFileSystem)
            result.reason = writeErrorText(WriteError::ReadOnlyFileSystem);
        return result;
    }
    prune(job.folder, job.identity, result.path);
    return result;
}

struct Writer {
    std::thread thread;
    std::atomic<bool> done{false};
    CopyJob job;
    CopyResult result;
};

// The write in flight. Not an object with a destructor: a process that ends while it runs
// (a crash, exit from a library) must not be stopped by a joinable thread's destructor.
Writer* writer = nullptr;

// What autosave knows of the open map.
struct Tracked {
    const MapDocument* document = nullptr;
    uint64_t savedState = 0;
    std::string filePath;
    std::string identity;
    uint64_t copiedState = 0;  // the content of this map's newest copy; 0: none this run
    bool waiting = false;      // a change not yet in a copy, seen first at waitingSince
    uint32_t waitingSince = 0;
    bool failing = false;      // the last write failed, and the log said so
};
Tracked tracked;
uint32_t lastTick = 0;
int64_t lastStampMs = 0;

// A map opened, created or saved since the last look is a map of its own: a file by its
// path, a new map by an identity made for it.
void follow(const MapDocument& document) {
    if (tracked.document == &document && tracked.savedState == document.savedState &&
        tracked.filePath == document.filePath)
        return;
    const bool failing = tracked.failing;
    tracked = Tracked{};
    tracked.failing = failing;
    tracked.document = &document;
    tracked.savedState = document.savedState;
    tracked.filePath = document.filePath;
    tracked.identity = document.filePath.empty() ? newMapIdentity() : absolutePath(document.filePath);
}

// Names never repeat within a run, even for copies written within one millisecond.
int64_t nextStampMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    lastStampMs = std::max(int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000, lastStampMs + 1);
    return lastStampMs;
}

CopyJob makeJob(MapDocument& document) {
    CopyJob job;
    job.folder = recoveryFolder();
    job.identity = tracked.identity;
    if (!document.filePath.empty()) job.ownFile = absolutePath(document.filePath);
    job.state = document.mapState;
    job.stampMs = nextStampMs();
    try {
        job.bytes = document.currentFile();
    } catch (const std::bad_alloc&) {
        job.bytes.reset();
    }
    return job;
}

void logCopy(const CopyResult& result, bool alsoSuccess) {
    if (result.ok && !alsoSuccess) return;
    std::printf("\nWriting recovery copy: %s...%s%s%s",
                result.path.empty() ? "no recovery folder" : result.path.c_str(), result.ok ? "" : "failure",
                result.reason.empty() ? "" : ": ", result.reason.c_str());
    std::fflush(stdout);
}

// A failure is logged once until a copy succeeds again, and the next try waits another
// interval, so a folder that cannot be written costs one line and no stream of attempts.
void takeResult(const CopyJob& job, const CopyResult& result, bool logSuccess) {
    const bool ours = job.identity == tracked.identity;
    if (result.ok) {
        if (ours) tracked.copiedState = job.state;
        tracked.failing = false;
        logCopy(result, logSuccess);
        return;
    }
    if (!tracked.failing || logSuccess) logCopy(result, logSuccess);
    tracked.failing = true;
    if (ours) {
        tracked.waiting = true;
        tracked.waitingSince = lastTick;
    }
}

void collect(bool wait) {
    if (!writer || (!wait && !writer->done.load(std::memory_order_acquire))) return;
    writer->thread.join();
    takeResult(writer->job, writer->result, false);
    delete writer;
    writer = nullptr;
}

void startWrite(MapDocument& document) {
    CopyJob job = makeJob(document);
    tracked.waiting = false;
    if (job.folder.empty() || !job.bytes) {
        takeResult(job, CopyResult{false, job.folder, {}}, false);
        return;
    }
    auto* w = new (std::nothrow) Writer;
    if (!w) {
        takeResult(job, CopyResult{false, job.folder, {}}, false);
        return;
    }
    w->job = std::move(job);
    try {
        w->thread = std::thread([w] {
            w->result = writeCopy(w->job);
            w->done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        takeResult(w->job, CopyResult{false, w->job.folder, {}}, false);
        delete w;
        return;
    }
    writer = w;
}

}  // namespace

std::string recoveryFolder() {
    std::string base = absoluteEnvironmentPath("XDG_STATE_HOME");
    if (!base.empty()) return base + APP_FOLDER;
    base = absoluteEnvironmentPath("HOME");
    if (!base.empty()) return base + STATE_UNDER_HOME + APP_FOLDER;
    base = absoluteEnvironmentPath("XDG_CONFIG_HOME");
    if (!base.empty()) return base + APP_FOLDER;
    base = homeFromUserDatabase();
    if (!base.empty()) return base + STATE_UNDER_HOME + APP_FOLDER;
    return "";
}

void autosaveTick(MapEditorView* view, uint32_t now) {
    lastTick = now;
    collect(false);
    if (!view || !view->map) return;
    MapDocument& document = view->document;
    follow(document);
    const uint64_t covered = writer && writer->job.identity == tracked.identity ? writer->job.state : tracked.copiedState;
    if (!document.modified() || document.mapState == covered) {
        tracked.waiting = false;
        return;
    }
    if (!tracked.waiting) {
        tracked.waiting = true;
        tracked.waitingSince = now;
    }
    if (now - tracked.waitingSince < AUTOSAVE_INTERVAL_MS || writer || document.strokeInProgress()) return;
    startWrite(document);
}

bool autosaveWait(const MapEditorView* view, uint32_t now, uint32_t& ms) {
    // The writing thread says nothing when it is done: the main loop looks again this soon.
    constexpr uint32_t WRITER_LOOK_MS = 100;
    if (writer) {
        ms = WRITER_LOOK_MS;
        return true;
    }
    if (!view || !view->map || tracked.document != &view->document || !tracked.waiting) return false;
    const uint32_t waited = now - tracked.waitingSince;
    ms = waited < AUTOSAVE_INTERVAL_MS ? AUTOSAVE_INTERVAL_MS - waited : 0;
    return true;
}

void autosaveFinish() { collect(true); }

bool writeRecoveryCopyNow(MapEditorView* view) {
    autosaveFinish();
    if (!view || !view->map || !view->modified()) return false;
    MapDocument& document = view->document;
    follow(document);
    const bool midStroke = document.strokeInProgress();
    if (!midStroke && document.mapState == tracked.copiedState) return true;
    CopyJob job = makeJob(document);
    CopyResult result{false, job.folder, {}};
    if (!job.folder.empty() && job.bytes) result = writeCopy(job);
    if (midStroke) job.state = 0;  // more than the content it names
    takeResult(job, result, true);
    return result.ok;
}

namespace {

// The maps whose copies go when the view's map is saved or thrown away: the map as autosave
// knows it and the file it has now.
std::vector<std::string> identitiesOf(const MapDocument& document) {
    std::vector<std::string> identities;
    if (tracked.document == &document) identities.push_back(tracked.identity);
    if (!document.filePath.empty()) identities.push_back(absolutePath(document.filePath));
    return identities;
}

void forget(const MapDocument& document, const std::vector<std::string>& identities) {
    deleteCopiesOf(recoveryFolder(), identities);
    follow(document);
    tracked.copiedState = 0;
    tracked.waiting = false;
}

}  // namespace

void forgetRecoveryCopies(const MapEditorView& view) {
    autosaveFinish();
    forget(view.document, identitiesOf(view.document));
}

void replaceForgettingRecoveryCopies(MapEditorView& view, const std::function<void()>& replace) {
    autosaveFinish();
    const MapDocument& document = view.document;
    const std::vector<std::string> identities = identitiesOf(document);
    const uint64_t opened = document.savedState;
    if (replace) replace();
    if (document.savedState == opened) return;  // kept, with its changes: their copies stay
    autosaveFinish();
    forget(document, identities);
}

RecoveryCopyInfo inspectRecoveryCopy(const std::vector<uint8_t>& file) {
    RecoveryCopyInfo info;
    const size_t size = file.size();
    if (size < MAP_HEADER_SIZE + TRAILER_FIXED ||
        std::memcmp(file.data() + size - sizeof TRAILER_TAG, TRAILER_TAG, sizeof TRAILER_TAG) != 0)
        return info;
    const uint8_t* fixed = file.data() + size - TRAILER_FIXED;
    const size_t length = readLe32(fixed);
    if (length == 0 || length > IDENTITY_LIMIT || length + TRAILER_FIXED + MAP_HEADER_SIZE > size) return info;
    if (readLe32(fixed + 4) != crcOf(file.data(), size - TRAILER_FIXED + 4)) return info;
    const size_t mapSize = size - TRAILER_FIXED - length;
    const uint8_t* header = file.data();
    const size_t width = size_t(header[MAP_WIDTH_OFFSET]) | size_t(header[MAP_WIDTH_OFFSET + 1]) << 8;
    const size_t height = size_t(header[MAP_WIDTH_OFFSET + 2]) | size_t(header[MAP_WIDTH_OFFSET + 3]) << 8;
    if (std::memcmp(header, MAP_MAGIC, sizeof MAP_MAGIC - 1) != 0 || width * height == 0 ||
        mapSize != mapFileSize(width, height))
        return info;
    info.identity.assign(reinterpret_cast<const char*>(file.data() + mapSize), length);
    info.mapSize = mapSize;
    info.intact = true;
    return info;
}

std::vector<RecoveryEntry> findRecoveryCopies() {
    std::vector<std::pair<int64_t, RecoveryEntry>> found;  // by the time of the copy, in ns
    const std::string folder = recoveryFolder();
    if (folder.empty()) return {};
    // Grouped by the identity their trailers name; a copy without a readable trailer by the
    // name it carries, so that it can at least be discarded.
    std::map<std::string, std::vector<CopyFile>> groups;
    for (const CopyFile& f : folderEntries(folder, false)) {
        const std::string identity = identityOf(f.path);
        groups[identity.empty() ? "?" + f.name.substr(0, f.name.size() - STAMP_LENGTH - SUFFIX_LENGTH) : identity]
            .push_back(f);
    }
    std::vector<uint8_t> bytes;
    for (auto& [key, copies] : groups) {
        sortNewestFirst(copies);
        RecoveryEntry entry;
        const bool known = key[0] != '?';
        entry.identity = known ? key : "";
        for (const CopyFile& f : copies) entry.files.push_back(f.path);
        const CopyFile* intact = nullptr;
        for (const CopyFile& f : copies) {
            if (!known) break;
            if (readWhole(f.path, bytes)) {
                const RecoveryCopyInfo info = inspectRecoveryCopy(bytes);
                if (info.intact && info.identity == key) {
                    intact = &f;
                    break;
                }
            }
        }
        entry.damaged = !intact;
        const int64_t written = intact ? intact->modifiedNs : copies[0].modifiedNs;
        entry.time = written / 1000000000;
        // A damaged copy's trailer may name anything: it goes by the name of its file.
        if (intact && !isNewMapIdentity(key)) entry.origin = key;
        const std::string base = intact ? fileName(entry.origin) : nameBeforeHash(copies[0].name);
        entry.name = base.empty() || base == NEW_MAP_FILE_NAME ? "Neue Karte" : base;
        if (intact) {
            entry.copy = intact->path;
            struct stat original;
            if (!entry.origin.empty() && stat(entry.origin.c_str(), &original) == 0 &&
                modifiedNs(original) >= intact->modifiedNs)
                continue;  // saved since: the file holds the newer map
        }
        found.emplace_back(written, entry);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RecoveryEntry> entries;
    for (auto& f : found) entries.push_back(std::move(f.second));
    return entries;
}

bool restoreRecoveryCopy(MapEditorView& view, const RecoveryEntry& entry) {
    if (entry.damaged || entry.copy.empty()) return false;
    autosaveFinish();
    if (!view.openViewOrDefault(entry.copy.c_str())) return false;
    MapDocument& document = view.document;
    if (document.filePath != entry.copy) return false;  // unreadable after all: a new map instead
    document.takeAsUnsavedChanges(entry.origin.empty() ? std::string() : pathForDialogs(entry.origin));
    // The map goes on under the copies' identity, and its content is in one of them already.
    follow(document);
    tracked.identity = entry.identity;
    tracked.copiedState = document.mapState;
    return true;
}

void discardRecoveryCopies(const RecoveryEntry& entry) {
    for (const std::string& path : entry.files) unlink(path.c_str());
}
