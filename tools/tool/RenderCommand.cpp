// render: the whole map drawn by the editor's terrain renderer into one PNG picture.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Seam.h"
#include "app/StartupData.h"
#include "data/GameFile.h"
#include "data/PictureStore.h"
#include "map/MapEditorView.h"
#include "map/MapFile.h"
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

}  // namespace

int renderCommand(int argc, char** argv) {
    RenderOptions options;
    const std::string wrong = parseOptions(argc, argv, options);
    if (!wrong.empty()) return usageError("render", wrong);
    const std::string mapPath = absolutePath(options.mapPath), outPath = absolutePath(options.outPath);
    if (chdir(options.dataDir.c_str()) != 0) {
        std::fprintf(stderr, "tervala-tool render: no game folder %s: %s\n", options.dataDir.c_str(),
                     std::strerror(errno));
        return 1;
    }
    seam::installFake(0);  // one animation frame for the whole picture

    if (!quietly([] { return loadStartupData(); })) {
        std::fprintf(stderr, "tervala-tool render: could not load the pictures of the game folder %s (the log above "
                     "names the file)\n", options.dataDir.c_str());
        return 1;
    }
    MapEditorView view;
    installMapFileReader();
    view.map.reset(reinterpret_cast<MapData*>(loadGameFile(mapPath.c_str(), FILE_MAP, false)));
    if (!view.map || view.map->vertices.empty()) {
        if (view.map) setLoadError(LoadFailure::Damaged, "the map has no vertices");
        std::fprintf(stderr, "tervala-tool render: %s\n", couldNotRead(options.mapPath.c_str()).c_str());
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
