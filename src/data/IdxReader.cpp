// SPDX-License-Identifier: GPL-3.0-or-later
// IDX/DAT archive pairs: the index names an offset and a type per item, the DAT holds
// the item records of the LST format.
#include <cstring>
#include <string>

#include "data/GameFile.h"
#include "data/GameFileReaders.h"

namespace {
constexpr uint64_t IDX_HEADER_SIZE = 4;
}

bool readIdxArchive(const char* path, ByteReader& idx, bool paletteOnly) {
    const size_t length = std::strlen(path);
    if (length < 3) return false;
    const std::string datPath = std::string(path, length - 3) + "DAT";
    std::vector<uint8_t> datBytes;
    if (!readWholeFile(datPath.c_str(), datBytes)) {
        const LoadError error = lastLoadError();  // names the DAT, not the IDX the caller asked for
        setLoadError(error.kind, datPath + (error.message.empty() ? "" : ": " + error.message));
        return false;
    }
    ByteReader dat(datBytes.data(), datBytes.size());

    // The end state only appears after a read has failed, and the skips clear it again. So
    // after the last entry the loop runs once more with `offset` and `type` unchanged by the
    // failing reads, and the last item is stored a second time.
    uint32_t offset = 0;
    uint16_t type = 0;
    bool anyEntry = false;
    idx.seek(IDX_HEADER_SIZE);
    while (!idx.atEnd() && !dat.atEnd()) {
        idx.skip(16);
        idx.le32(offset);
        idx.skip(6);
        const bool complete = idx.le16(type);
        // With no earlier entry there is nothing to repeat: an index without entries is
        // empty, one that breaks off inside its first entry is damaged.
        if (!complete && !anyEntry) return idx.size() == IDX_HEADER_SIZE;
        anyEntry = true;
        uint16_t word = 0;
        dat.seek(offset);
        if (!dat.le16(word) || word != type) return false;
        if (!readItem(dat, type, paletteOnly)) return false;
    }
    return true;
}
