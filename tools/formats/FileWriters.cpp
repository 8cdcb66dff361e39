// SPDX-License-Identifier: GPL-3.0-or-later
// GOU tables and the helpers that put the written bytes on disk.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "formats/GameFormats.h"

namespace formats {

// Builds each file completely in memory and passes the bytes to writeFile, which does the disk
// access. Exceptions from the builders therefore come before a file is opened. writeFile leaves
// the reason for a failure in a per-thread string that lastWriteFailure returns.
Bytes writeGou(const std::vector<uint8_t>& table) { return table; }

namespace {
thread_local std::string writeFailure;

bool failed(const std::string& path, int error) {
    writeFailure = path + ": " + std::strerror(error);
    return false;
}
}  // namespace

const std::string& lastWriteFailure() { return writeFailure; }

bool writeFile(const std::string& path, const Bytes& bytes) {
    writeFailure.clear();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return failed(path, errno);
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Saved now because fclose may change errno.
    const int writeError = errno;
    // fclose flushes buffered bytes, so a full disk may show up only here. The file is closed even
    // after a short write.
    if (std::fclose(f) != 0) return failed(path, errno);
    return written || failed(path, writeError);
}

bool writeLstFile(const std::string& path, const std::vector<Item>& items) { return writeFile(path, writeLst(items)); }

bool writeIdxDatFiles(const std::string& idxPath, const std::vector<Item>& items) {
    const IdxDat pair = writeIdxDat(items);
    // A failed IDX stops the DAT from being written; a failed DAT leaves the new IDX on disk.
    return writeFile(idxPath, pair.idx) && writeFile(datPathFor(idxPath), pair.dat);
}

bool writeLbmFile(const std::string& path, const Picture& picture, const Palette& palette,
                  const LbmOptions& options) {
    return writeFile(path, writeLbm(picture, palette, options));
}

bool writeBbmFile(const std::string& path, const Palette& palette) { return writeFile(path, writeBbm(palette)); }

bool writeGouFile(const std::string& path, const std::vector<uint8_t>& table) {
    return writeFile(path, writeGou(table));
}

}  // namespace formats
