// SPDX-License-Identifier: GPL-3.0-or-later
// IFF pictures (LBM) and palettes (BBM), big-endian as IFF prescribes.
#include <stdexcept>

#include "formats/ByteWriter.h"
#include "formats/GameFormats.h"

namespace formats {
namespace {

// Builds IFF files in memory: a FORM header with a zero size, the PBM type, then the chunks, after
// which finishForm fills in the size. Both writers share the bitmap header and colour map; only
// writeLbm adds a BODY, either raw or packed row by row. A chunk's own size leaves out its pad
// byte, while the FORM size includes it.
void chunk(ByteWriter& w, const char* id, const Bytes& data) {
    w.text(id);
    w.be32(uint32_t(data.size()));
    w.append(data);
    if (data.size() % 2) w.u8(0);  // IFF chunks start at even offsets
}

// Gives 20 bytes. After 12 bytes of FORM header and 8 of chunk header, the compression byte lands
// at 30 and the next chunk at 40, which the constants in GameFormats.h rely on.
Bytes bitmapHeader(uint16_t width, uint16_t height, uint8_t compression) {
    ByteWriter w;
    w.be16(width);
    w.be16(height);
    w.zeros(4);  // origin
    w.u8(8);     // planes
    w.u8(0);     // masking
    w.u8(compression);
    w.u8(0);
    w.be16(0);  // transparent colour
    w.u8(1);    // aspect x, y
    w.u8(1);
    w.be16(width);  // page size
    w.be16(height);
    return w.bytes;
}

Bytes colourMap(const Palette& palette) {
    Bytes out;
    for (const Rgb& c : palette) out.insert(out.end(), {c.r, c.g, c.b});
    return out;
}

// The FORM size does not count the id and the size field themselves, hence the 8. A BBM of 816
// bytes stores 808.
void finishForm(ByteWriter& w) { w.patchBe32(4, uint32_t(w.size() - 8)); }

}  // namespace

Bytes packByteRun1(const uint8_t* row, size_t length) {
    Bytes out;
    size_t i = 0;
    while (i < length) {
        size_t run = 1;
        while (i + run < length && run < 128 && row[i + run] == row[i]) ++run;
        if (run >= 3) {
            // A run of 5 is stored as 1 - 5 = -4, byte 0xFC, and the longest run of 128 as -127,
            // byte 0x81.
            out.push_back(uint8_t(int8_t(1 - int(run))));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        // Literal: up to the next run of three equal bytes.
        size_t n = 0;
        while (i + n < length && n < 128) {
            // Pairs stay in the literal, as a run of two would save nothing. The bytes 1 2 2 3 3 3
            // become 02 01 02 02, then FE 03. The test cannot stop at n = 0, since a run of three
            // there was already handled above, so n - 1 does not wrap.
            if (i + n + 2 < length && row[i + n] == row[i + n + 1] && row[i + n] == row[i + n + 2]) break;
            ++n;
        }
        out.push_back(uint8_t(n - 1));
        out.insert(out.end(), row + i, row + i + n);
        i += n;
    }
    return out;
}

Bytes writeLbm(const Picture& picture, const Palette& palette, const LbmOptions& options) {
    if (picture.pixels.size() != size_t(picture.width) * picture.height)
        throw std::invalid_argument("picture pixel count does not match its size");
    ByteWriter w;
    w.text("FORM");
    w.be32(0);
    w.text("PBM ");
    chunk(w, "BMHD", bitmapHeader(picture.width, picture.height, uint8_t(options.compression)));
    for (const auto& extra : options.chunksBeforeCmap) {
        // The size field follows the id directly, so an id of another length would shift
        // everything after it.
        if (extra.first.size() != 4) throw std::invalid_argument("IFF chunk ids have 4 characters");
        chunk(w, extra.first.c_str(), extra.second);
    }
    chunk(w, "CMAP", colourMap(palette));
    Bytes body;
    if (options.compression == LbmCompression::ByteRun1) {
        for (int y = 0; y < picture.height; ++y) {
            // Each row is packed on its own, so no run crosses a row boundary.
            Bytes row = packByteRun1(picture.pixels.data() + size_t(y) * picture.width, picture.width);
            body.insert(body.end(), row.begin(), row.end());
        }
    } else {
        body = picture.pixels;
    }
    chunk(w, "BODY", body);
    finishForm(w);
    return w.bytes;
}

Bytes writeBbm(const Palette& palette) {
    ByteWriter w;
    w.text("FORM");
    w.be32(0);
    w.text("PBM ");
    chunk(w, "BMHD", bitmapHeader(320, 200, 0));
    chunk(w, "CMAP", colourMap(palette));
    finishForm(w);
    return w.bytes;
}

}  // namespace formats
