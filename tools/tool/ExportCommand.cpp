// SPDX-License-Identifier: GPL-3.0-or-later
// export FILE DIR: every picture (and shadow) one load stores, as RGBA PNG files named by
// store index, transparent where the surface's colour key is.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/FileAccess.h"
#include "data/GameFile.h"
#include "data/PictureStore.h"
#include "formats/StoreDump.h"
#include "tool/Commands.h"
#include "tool/PngWriter.h"

namespace {

// Exports the pictures and shadows of one game file as PNG files. exportCommand checks the
// arguments, loads the file into the shared stores and runs exportStore over each of them; that
// calls writePng for every filled entry, which gets its pixels from rgbaRows. The stores are
// global, so they are reset before the load and again after the last picture is written.
std::vector<uint8_t> rgbaRows(SDL_Surface* s) {
    std::vector<uint8_t> rgba(size_t(s->w) * s->h * 4);
    const bool locked = SDL_MUSTLOCK(s);
    if (locked && SDL_LockSurface(s) != 0) return rgba;
    const bool keyed = (s->flags & SDL_SRCCOLORKEY) != 0;
    uint8_t* out = rgba.data();
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x, out += 4) {
            // The raw pixel value is kept for the colour key test: in a paletted surface two
            // entries can share one colour, and only the key's own entry may become transparent.
            const uint32_t value = pixelValue(s, x, y);
            SDL_GetRGB(value, s->format, &out[0], &out[1], &out[2]);
            out[3] = keyed && value == s->format->colorkey ? 0 : 255;
        }
    if (locked) SDL_UnlockSurface(s);
    return rgba;
}

// Why the picture could not be written (WriteError::None when it was).
WriteError writePng(const std::string& path, SDL_Surface* s) {
    // Such a picture counts as written, so it does not make the export fail.
    if (s->w == 0 || s->h == 0) return WriteError::None;  // PNG has no empty images
    const std::vector<uint8_t> rgba = rgbaRows(s);
    PngWriter png(path, s->w, s->h, true);
    for (int y = 0; y < s->h; ++y) png.writeRow(rgba.data() + size_t(y) * s->w * 4);
    if (png.finish()) return WriteError::None;
    // A refusal is returned as it is. Other failures are recorded first, with Failed when no
    // closer reason is known, and read back through lastWriteError.
    if (png.refusal() != WriteError::None) return png.refusal();
    noteFailedWrite(png.failure() != WriteError::None ? png.failure() : WriteError::Failed, png.failureErrno());
    return lastWriteError();
}

bool exportStore(const std::string& dir, const char* prefix, const PictureEntry* store, long count) {
    bool ok = true;
    for (long i = 0; i < count; ++i) {
        // Empty entries are skipped but still counted, so a file's number stays the store index.
        // Index 7 gives "/0007.png", or "/shadow0007.png" for a shadow.
        if (!store[i].surface) continue;
        char name[32];
        std::snprintf(name, sizeof name, "/%s%04ld.png", prefix, i);
        const WriteError error = writePng(dir + name, store[i].surface);
        if (error != WriteError::None) {
            std::fprintf(stderr, "tervala-tool export: could not write %s%s: %s\n", dir.c_str(), name,
                         writeErrorText(error));
            // One failed picture does not stop the rest; it only turns the result false.
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int exportCommand(int argc, char** argv) {
    if (argc != 2) return wrongArgumentCount("export", argc, "FILE and DIR");
    const int type = formats::fileTypeForName(argv[0]);
    if (type < 0)
        return usageError("export", std::string(argv[0]) + ": its name gives no file type (.LST, .IDX, .BBM, .LBM, "
                                                           "GOU*.DAT)");
    if (type == FILE_MAP) return usageError("export", std::string(argv[0]) + ": a map file holds no pictures");
    struct stat folder;
    const bool found = stat(argv[1], &folder) == 0;
    if (!found || !S_ISDIR(folder.st_mode)) {
        // errno means something only when stat failed; a path that exists but is no folder needs
        // its own words.
        const std::string why = found ? "not a folder" : std::strerror(errno);
        std::fprintf(stderr, "tervala-tool export: could not write into %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    resetStores();
    const bool loaded = loadGameFile(argv[0], type, false) != 0;
    if (!loaded) std::fprintf(stderr, "tervala-tool export: %s\n", couldNotRead(argv[0]).c_str());
    // The single & runs both exports even when the first fails; && would skip the shadows. A
    // failed load gets here too, so whatever it stored is still written, though the status is 1.
    const bool written = exportStore(argv[1], "", PictureStore, nextPicture - PictureStore) &
                         exportStore(argv[1], "shadow", ShadowStore, nextShadow - ShadowStore);
    resetStores();
    return loaded && written ? 0 : 1;
}
