// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The writer's questions to the system answered as on a file system mounted read-only, which
// a test cannot mount: access() refused with EROFS, statvfs() reporting ST_RDONLY, or the
// temporary file's creation refused with EROFS. Each set is installed with
// setFileSystemCallsForTest or setFileWriteCallsForTest and removed with null.
#include <sys/statvfs.h>

#include <cerrno>

#include "data/FileAccess.h"

namespace readonlyfs {

inline int refuse() {
    errno = EROFS;
    return -1;
}
inline int access(const char*, int) { return refuse(); }
inline int statFileSystem(const char* path, struct statvfs* info) {
    const int result = ::statvfs(path, info);
    info->f_flag |= ST_RDONLY;
    return result;
}
inline int createUnnamed(const char*) { return refuse(); }
inline int create(char*) { return refuse(); }

inline const FileSystemCalls* accessRefused() {
    static const FileSystemCalls calls = {access, REAL_FILE_SYSTEM_CALLS.statFileSystem};
    return &calls;
}
inline const FileSystemCalls* mountedReadOnly() {
    static const FileSystemCalls calls = {REAL_FILE_SYSTEM_CALLS.access, statFileSystem};
    return &calls;
}
inline const FileWriteCalls* creationRefused() {
    static const FileWriteCalls calls = [] {
        FileWriteCalls c = REAL_FILE_WRITE_CALLS;
        c.createUnnamed = createUnnamed;
        c.create = create;
        return c;
    }();
    return &calls;
}

}  // namespace readonlyfs
