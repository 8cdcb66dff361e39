// render: the whole map drawn by the editor's terrain renderer into one PNG picture.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/Seam.h"
#include "app/StartupData.h"
#include "data/GameFile.h"
#include "data/GameFileReaders.h"
#include "data/PictureStore.h"
#include "map/MapEditorView.h"
#include "map/MapFile.h"
#include "tool/Commands.h"
#include "tool/WholeMapPicture.h"

namespace {

constexpr const char* RENDER_USAGE =
    "usage: tervala-tool render [--data DIR] [--depth 8|32] [--zoom 1..10] [--build-help] MAP OUT.png\n";

struct RenderOptions {
    std::string dataDir = ".";
    int depth = 32;
    int zoom = 5;
    bool buildHelp = false;
    std::string mapPath;
    std::string outPath;
};

bool numberInRange(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || n < low || n > high) return false;
    value = int(n);
    return true;
}

bool parseOptions(int argc, char** argv, RenderOptions& options) {
    std::vector<std::string> positional;
    for (int k = 0; k < argc; ++k) {
        const std::string arg = argv[k];
        const bool hasValue = k + 1 < argc;
        if (arg == "--data" && hasValue) {
            options.dataDir = argv[++k];
        } else if (arg == "--depth" && hasValue) {
            if (!numberInRange(argv[++k], 8, 32, options.depth) || (options.depth != 8 && options.depth != 32))
                return false;
        } else if (arg == "--zoom" && hasValue) {
            if (!numberInRange(argv[++k], 1, 10, options.zoom)) return false;
        } else if (arg == "--build-help") {
            options.buildHelp = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return false;
    options.mapPath = positional[0];
    options.outPath = positional[1];
    return true;
}

// The map and output paths are given relative to where the tool was started; loading runs
// inside the game folder.
std::string absolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

// Runs `load` with standard output (the loaders' log) sent to a temporary file; the log is
// shown on standard error only when loading fails.
template <typename Load>
bool quietly(Load load) {
    std::fflush(stdout);
    std::FILE* log = std::tmpfile();
    const int saved = dup(STDOUT_FILENO);
    if (!log || saved < 0 || dup2(fileno(log), STDOUT_FILENO) < 0) {
        if (log) std::fclose(log);
        if (saved >= 0) close(saved);
        return load();
    }
    const bool ok = load();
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
    std::string reason;  // why there is none, when the reader says
};

// The map file as loadGameFile reads it, but touching none of the picture stores, which the
// start-up loading fills meanwhile.
MapRead readMap(const std::string& path) {
    MapRead read;
    setLoadError(LoadFailure::None);
    try {
        std::vector<uint8_t> bytes;
        if (readWholeFile(path.c_str(), bytes)) read.map.reset(readMapFile(bytes.data(), bytes.size()));
    } catch (const std::bad_alloc&) {
        setLoadError(LoadFailure::OutOfMemory, "out of memory");
    }
    if (!read.map) read.reason = lastLoadError().message;
    return read;
}

}  // namespace

int renderCommand(int argc, char** argv) {
    RenderOptions options;
    if (!parseOptions(argc, argv, options)) {
        std::fputs(RENDER_USAGE, stderr);
        return 2;
    }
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
    const bool loaded = quietly([] { return loadStartupData(); });
    if (reader.joinable()) reader.join();
    if (!loaded) {
        std::fprintf(stderr, "tervala-tool render: the game folder's pictures could not be loaded\n");
        return 1;
    }
    MapEditorView view;
    view.map = std::move(read.map);
    if (!view.map || view.map->vertices.empty()) {
        std::fprintf(stderr, "tervala-tool render: %s is not a readable map%s%s\n", options.mapPath.c_str(),
                     read.reason.empty() ? "" : ": ", read.reason.c_str());
        return 1;
    }
    quietly([&view] {
        view.loadLandscapeGraphics();
        return true;
    });
    view.colourDepth = options.depth;
    view.buildHelpVisible = options.buildHelp;
    setPictureZoom(*view.map, options.zoom);
    view.computeDerivedValues();

    MapWriteError refusal = MapWriteError::None;
    if (!writeWholeMap(view, outPath, refusal)) {
        const bool refused = refusal != MapWriteError::None;
        std::fprintf(stderr, "tervala-tool render: could not write %s%s%s\n", options.outPath.c_str(),
                     refused ? ": " : "", refused ? mapWriteErrorText(refusal) : "");
        return 1;
    }
    return 0;
}
