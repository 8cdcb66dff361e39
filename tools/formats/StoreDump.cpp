// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/StoreDump.h"

#include <zlib.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/GameFile.h"
#include "data/PictureStore.h"
#include "data/ShadingTable.h"

namespace formats {
namespace {

// Runs one load and describes as text what it left in the stores. runDump reads the arguments,
// sends map types to dumpMap, and otherwise resets the stores, calls loadGameFile and lets
// describeStores walk them. Pixels, palettes and tables appear as CRC-32 values, so two dumps can
// be compared line by line. The reset has to come before the load, because describeStores lists
// whatever the stores hold.
std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool endsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& out, const char* format, ...) {
    // Longer output is cut to 255 characters, so this is for short pieces; text of unknown length
    // such as a path is joined with + instead.
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

// Without `withSurface` the line leaves out the surface's size, depth and colour key, but the CRC
// is still printed.
void describeEntry(std::string& out, const char* kind, long index, const PictureEntry& e, bool withSurface) {
    appendf(out, "%s %ld field %ux%u hotspot %d,%d", kind, index, unsigned(e.width), unsigned(e.height), int(e.nx),
            int(e.ny));
    SDL_Surface* s = e.surface;
    if (withSurface) {
        // Fills the same fields as a real surface, so the line keeps its number of words.
        if (!s) {
            out += " surface none bpp 0 key -";
        } else {
            appendf(out, " surface %dx%d bpp %d key ", s->w, s->h, int(s->format->BitsPerPixel));
            if (s->flags & SDL_SRCCOLORKEY)
                appendf(out, "%u", unsigned(s->format->colorkey));
            else
                out += "-";
        }
    }
    appendf(out, " crc %08x\n", unsigned(surfaceCrc(s)));
}

}  // namespace

uint32_t surfaceCrc(SDL_Surface* s) {
    if (!s) return 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    const bool locked = SDL_MUSTLOCK(s);
    // A surface that cannot be locked gives 0, the same value as no surface.
    if (locked && SDL_LockSurface(s) != 0) return 0;
    const size_t rowBytes = size_t(s->w) * s->format->BytesPerPixel;
    // Rows are fed one at a time because pitch may exceed rowBytes. Carrying the CRC along gives
    // the same value as one pass over the joined rows.
    for (int y = 0; y < s->h; ++y)
        crc = crc32(crc, static_cast<const Bytef*>(s->pixels) + size_t(y) * s->pitch, uInt(rowBytes));
    if (locked) SDL_UnlockSurface(s);
    return uint32_t(crc);
}

int fileTypeForName(const std::string& path) {
    // Only the part after the last slash counts, so "x/gou5.dat" is a GOU file, while "gou/x.dat"
    // yields -1.
    const size_t slash = path.find_last_of('/');
    const std::string name = upper(slash == std::string::npos ? path : path.substr(slash + 1));
    if (endsWith(name, ".LST")) return FILE_LST;
    if (endsWith(name, ".IDX")) return FILE_IDX;
    if (endsWith(name, ".BBM")) return FILE_BBM;
    if (endsWith(name, ".LBM")) return FILE_LBM;
    if (endsWith(name, ".SWD") || endsWith(name, ".WLD")) return FILE_MAP;
    if (name.compare(0, 3, "GOU") == 0 && endsWith(name, ".DAT")) return FILE_GOU;
    return -1;
}

std::string describeStores(intptr_t result) {
    std::string out;
    // The next pointers stand one past the last used entry, so the difference is the number of
    // entries.
    for (long i = 0; i < nextPicture - PictureStore; ++i) describeEntry(out, "picture", i, PictureStore[i], true);
    for (long i = 0; i < nextShadow - ShadowStore; ++i) describeEntry(out, "shadow", i, ShadowStore[i], false);
    for (long i = 0; i < nextPalette - PaletteStore; ++i) {
        // Packing the colours as r, g, b makes the CRC cover exactly 768 bytes, however the store
        // lays them out.
        uint8_t rgb[256 * 3];
        for (int c = 0; c < 256; ++c) {
            rgb[3 * c] = PaletteStore[i].colors[c].r;
            rgb[3 * c + 1] = PaletteStore[i].colors[c].g;
            rgb[3 * c + 2] = PaletteStore[i].colors[c].b;
        }
        appendf(out, "palette %ld crc %08x\n", i, unsigned(crc32(crc32(0L, Z_NULL, 0), rgb, sizeof rgb)));
    }
    for (int t = 0; t < shadingTableCount; ++t) {
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), &shadingTables[t].rows[0][0], sizeof(ShadingTable));
        appendf(out, "table %d crc %08x\n", t, unsigned(crc));
    }
    appendf(out, "result %ld\n", long(result));
    return out;
}

int runDump(int argc, char** argv, std::string& out, std::string& err, MapDump dumpMap) {
    // Returns the exit status, so that each check can report and leave in one statement.
    const auto usageError = [&err](const std::string& reason) {
        err += "tervala-tool dump: " + reason + "\nusage: tervala-tool " + DUMP_USAGE + "\n";
        return 2;
    };
    bool paletteOnly = false;
    int type = -1;
    bool typeGiven = false;
    const char* path = nullptr;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        // FILE has to be the last argument; an option after it is an error too.
        if (path) return usageError(std::string("nothing may follow FILE ") + path + ", got " + arg);
        if (std::strcmp(arg, "--palette-only") == 0) {
            paletteOnly = true;
        } else if (std::strcmp(arg, "--type") == 0) {
            // An empty value is refused here because strtol would read it as 0 with nothing left
            // over.
            if (i + 1 >= argc || !*argv[i + 1]) return usageError("--type needs a number");
            const char* value = argv[++i];
            char* end = nullptr;
            const long n = std::strtol(value, &end, 10);
            // *end is non-zero for leftovers, as in "12x". A number too big for long is clamped by
            // strtol and so fails the range test.
            if (*end || n < -1000000 || n > 1000000)
                return usageError(std::string("--type ") + value + ": must be -1000000..1000000");
            type = int(n);
            typeGiven = true;
        } else if (arg[0] == '-' && arg[1]) {
            return usageError(std::string("unknown option ") + arg);
        } else {
            // A lone "-" also arrives here and is taken as a file name.
            path = arg;
        }
    }
    if (!path) return usageError("needs a FILE");
    if (!typeGiven) type = fileTypeForName(path);
    // An explicit --type -1 is let through to the loader; only a -1 derived from the name is an
    // error.
    if (type == -1 && !typeGiven)
        return usageError(std::string(path) +
                          ": its name gives no file type; give --type N");
    // Without a dumpMap function, map files end with status 1 and no message.
    if (type == FILE_MAP || type == FILE_MAP_QUICK) return dumpMap ? dumpMap(path) : 1;

    resetStores();
    const intptr_t result = loadGameFile(path, type, paletteOnly);
    // The stores are described before the result is checked, so a failed load still prints its
    // lines, ending in "result 0".
    out += describeStores(result);
    if (result == 0) {
        err += "tervala-tool dump: " + couldNotRead(path) + "\n";
        return 1;
    }
    return 0;
}

}  // namespace formats
