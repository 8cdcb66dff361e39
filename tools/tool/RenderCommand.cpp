// SPDX-License-Identifier: GPL-3.0-or-later
// render: the whole map drawn by the editor's terrain renderer into one PNG picture.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "data/FilePath.h"
#include "data/GameFile.h"
#include "data/GameFileReaders.h"
#include "data/LoadOrder.h"
#include "data/PictureStore.h"
#include "editor/MapDocument.h"
#include "map/MapFile.h"
#include "render/MapView.h"
#include "render/Seam.h"
#include "tool/Commands.h"
#include "tool/WholeMapPicture.h"

namespace {

struct RenderOptions {
    std::string dataDir = ".";
    int depth = 32;
    int zoom = 5;
    bool buildHelp = false;
    std::string mapPath;
    std::string outPath;
};

// Accepts a whole decimal number within low..high; text without digits, trailing characters and
// overflow are refused, and `value` then keeps its default.
bool numberInRange(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || n < low || n > high) return false;
    value = int(n);
    return true;
}

// What is wrong with the arguments; empty when they are right.
std::string parseOptions(int argc, char** argv, RenderOptions& options) {
    std::vector<std::string> positional;
    for (int k = 0; k < argc; ++k) {
        const std::string arg = argv[k];
        const bool valued = arg == "--data" || arg == "--depth" || arg == "--zoom";
        if (valued && k + 1 >= argc) return arg + " needs a value";
        if (arg == "--data") {
            options.dataDir = argv[++k];
        } else if (arg == "--depth") {
            const char* value = argv[++k];
            if (!numberInRange(value, 8, 32, options.depth) || (options.depth != 8 && options.depth != 32))
                return arg + " " + value + ": must be 8 or 32";
        } else if (arg == "--zoom") {
            const char* value = argv[++k];
            if (!numberInRange(value, 1, 10, options.zoom)) return arg + " " + value + ": must be 1..10";
        } else if (arg == "--build-help") {
            options.buildHelp = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option " + arg;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty()) return "needs MAP and OUT.png";
    if (positional.size() == 1) return "needs OUT.png after " + positional[0];
    if (positional.size() > 2) return "needs only MAP and OUT.png, got also " + positional[2];
    options.mapPath = positional[0];
    options.outPath = positional[1];
    return "";
}

// Runs `load` with standard output (the loaders' log) sent to a temporary file; the log is
// shown on standard error only when loading fails.
template <typename Load>
bool quietly(Load load) {
    // Text already buffered belongs to the real standard output and must leave before the
    // descriptor is switched.
    std::fflush(stdout);
    std::FILE* log = std::tmpfile();
    const int saved = dup(STDOUT_FILENO);
    // If any part of the redirection fails, the load still runs, with its log going to standard
    // output as usual.
    if (!log || saved < 0 || dup2(fileno(log), STDOUT_FILENO) < 0) {
        if (log) std::fclose(log);
        if (saved >= 0) close(saved);
        return load();
    }
    const bool ok = load();
    // Pushes the rest of the log into the temporary file while the descriptor still points there;
    // after the switch back it would land on the real standard output.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    if (!ok) {
        std::rewind(log);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, log)) > 0) std::fwrite(buffer, 1, n, stderr);
        std::fputc('\n', stderr);
    }
    std::fclose(log);
    return ok;
}

struct MapRead {
    std::unique_ptr<MapData> map;
    LoadError error;  // why there is none, as the reader says
};

// The map file as loadGameFile reads it, with its reasons for refusing one, but touching none
// of the picture stores, which the start-up loading fills meanwhile.
MapRead readMap(const std::string& path) {
    MapRead read;
    setLoadError(LoadFailure::None);
    try {
        std::vector<uint8_t> bytes;
        if (readWholeFile(path.c_str(), bytes)) read.map.reset(readMapFile(bytes.data(), bytes.size()));
    } catch (const std::bad_alloc&) {
        setLoadError(LoadFailure::OutOfMemory, "out of memory");
    }
    if (!read.map && lastLoadError().kind == LoadFailure::None)
        setLoadError(LoadFailure::Damaged, notReadableAs(FILE_MAP));
    read.error = lastLoadError();
    return read;
}

}  // namespace

int renderCommand(int argc, char** argv) {
    RenderOptions options;
    const std::string wrong = parseOptions(argc, argv, options);
    if (!wrong.empty()) return usageError("render", wrong);
    // The paths are given relative to where the tool was started; loading runs inside the game folder.
    const std::string mapPath = absolutePath(options.mapPath), outPath = absolutePath(options.outPath);
    if (chdir(options.dataDir.c_str()) != 0) {
        std::fprintf(stderr, "tervala-tool render: no game folder %s: %s\n", options.dataDir.c_str(),
                     std::strerror(errno));
        return 1;
    }
    seam::installFake(0);  // one animation frame for the whole picture

    // The map is read on a thread of its own while the game folder's pictures load.
    MapRead read;
    std::thread reader;
    try {
        reader = std::thread([&read, &mapPath] { read = readMap(mapPath); });
    } catch (const std::system_error&) {
        read = readMap(mapPath);
    }
    const bool loaded = quietly([] { return loadStartupFiles(); });
    if (reader.joinable()) reader.join();
    if (!loaded) {
        std::fprintf(stderr, "tervala-tool render: could not load the pictures of the game folder %s (the log above "
                     "names the file)\n", options.dataDir.c_str());
        return 1;
    }
    MapDocument document;
    document.map = std::move(read.map);
    if (!document.map || document.map->vertices.empty()) {
        setLoadError(read.error.kind, read.error.message);  // the reader's, for this thread
        if (document.map) setLoadError(LoadFailure::Damaged, "the map has no vertices");
        std::fprintf(stderr, "tervala-tool render: %s\n", couldNotRead(options.mapPath.c_str()).c_str());
        return 1;
    }
    MapData& map = *document.map;
    quietly([&map] {
        loadLandscapeFiles(drawnLandscape(map.type));
        return true;
    });
    MapView view;
    view.colourDepth = options.depth;
    view.buildHelpVisible = options.buildHelp;
    setPictureZoom(map, options.zoom);
    document.computeDerivedValues();

    WriteError refusal = WriteError::None;
    if (!writeWholeMap(map, view, outPath, refusal)) {
        const WriteError why = refusal != WriteError::None ? refusal : lastWriteError();
        std::fprintf(stderr, "tervala-tool render: could not write %s%s%s\n", options.outPath.c_str(),
                     why != WriteError::None ? ": " : "", why != WriteError::None ? writeErrorText(why) : "");
        return 1;
    }
    return 0;
}
