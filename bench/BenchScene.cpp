// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchScene.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/StartupData.h"
#include "data/GameFile.h"
#include "datakit/DataKit.h"
#include "editor/Undo.h"
#include "map/MapFile.h"
#include "map/NewMap.h"
#include "render/Seam.h"

namespace bench {

namespace {

constexpr int SIDE = 1024;
constexpr int SAMPLE_SIDE = 256;  // the sample continent, repeated 4 x 4 times
constexpr uint8_t HEADQUARTERS = 0x80;
constexpr int VIEW_WIDTH = 1024, VIEW_HEIGHT = 768;
constexpr int SCROLL_X = 20000, SCROLL_Y = 14000;  // near the middle of the map

// Game folders are named after the process that made them: a run ended by a signal or a
// crash cannot remove its own, so the next run removes those whose process is gone.
constexpr char FOLDER_PREFIX[] = "tervala-bench-";

// With the error code, a base folder that cannot be opened gives a loop with no entries instead of
// an exception.
void removeAbandonedFolders(const std::string& base) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(base, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, sizeof FOLDER_PREFIX - 1, FOLDER_PREFIX) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + sizeof FOLDER_PREFIX - 1, &end, 10);
        // The number has to be followed by the dash that the constructor of Editor puts there:
        // "tervala-bench-4711-Ab12Cd" gives 4711, while "tervala-bench-maps-Ab12Cd" gives 0 and is
        // left alone.
        if (pid <= 0 || *end != '-' || pid == long(getpid())) continue;
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone proves
        // that it is gone; another error, such as EPERM for another user's process, keeps the
        // folder.
        if (kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to ask
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

// A file that cannot be opened gives the same empty result as an empty one, so callers notice the
// failure only when the bytes do not parse as a map.
std::vector<uint8_t> fileContents(const char* path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

bool openLargeMap(MapEditorView& view) {
    if (!view.openView(nullptr, SIDE, SIDE, 0, 8, 4, 5)) return false;
    MapData& m = *view.map;
    if (!fillWithSample(m)) return false;
    // The fill has just replaced the file bytes of every vertex, so the derived values and the
    // headquarters are worked out after it, and the file image last.
    view.computeDerivedValues();
    view.scanHeadquarters();
    // The file's bytes as the map now stands, as opening such a file would have made them.
    view.fileImage.rebuild(m);
    return true;
}

}  // namespace

bool fillWithSample(MapData& m) {
    // The path is relative: the game folder must be the working directory already, here and in
    // everything that calls this.
    const std::vector<uint8_t> bytes = fileContents("WORLDS/kontinent.swd");
    const std::unique_ptr<MapData> sample(readMapFile(bytes.data(), bytes.size()));
    if (!sample || sample->width != SAMPLE_SIDE || sample->height != SAMPLE_SIDE) return false;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            MapVertex& v = m.at(x, y);
            // Coordinates wrap at the sample's side: vertex (700, 300) takes the bytes of sample
            // vertex (188, 44). A map smaller than the sample gets just its upper left part.
            setFileBytes(v, fileBytes(sample->at(x % SAMPLE_SIDE, y % SAMPLE_SIDE)));
            // Without this a map of 1024 a side would hold each headquarters 16 times. One at
            // sample vertex (44, 10) stays there, but its repeat at (300, 10) loses both object
            // bytes.
            if (v.objectInfo == HEADQUARTERS && (x >= SAMPLE_SIDE || y >= SAMPLE_SIDE)) v.objectType = v.objectInfo = 0;
        }
    return true;
}

bool writeSampleMap(int side, const std::string& path) {
    std::unique_ptr<MapData> map(createNewMap(side, side, 0, 8, 4, 5));
    if (!map || !fillWithSample(*map)) return false;
    // Deriving the values and finding the headquarters are methods of the view, so a short-lived
    // view takes ownership of the map and frees it after the file is written.
    MapEditorView view;
    view.map = std::move(map);
    view.computeDerivedValues();
    view.scanHeadquarters();
    return writeMapFile(path.c_str(), FILE_MAP, view.map.get());
}

std::string sampleMapFile(int side) {
    Editor& e = editor();
    if (!e.ready) return "";
    const std::string path = e.folder + "/WORLDS/sample-" + std::to_string(side) + ".swd";
    if (std::filesystem::exists(path)) return path;
    return writeSampleMap(side, path) ? path : "";
}

bool writeProcessFolder(const std::string& folder) {
    // The folder is entered before the maps are made, since the sample is read and the maps are
    // written by relative paths.
    if (!writeGameFolder(folder) || chdir(folder.c_str()) != 0) return false;
    for (int side : {256, 512, 1024})
        if (!writeSampleMap(side, "WORLDS/sample-" + std::to_string(side) + ".swd")) return false;
    return true;
}

Silence::Silence() {
    // Text buffered so far belongs to the real output and has to leave before the descriptor is
    // redirected.
    std::fflush(stdout);
    saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    // Redirecting the descriptor rather than the stream also catches output that bypasses stdio.
    // When dup failed there would be no way back, so the output then stays as it is.
    if (saved >= 0 && null >= 0) dup2(null, STDOUT_FILENO);
    if (null >= 0) close(null);
}

Silence::~Silence() {
    // Flushed while the descriptor still points at /dev/null; otherwise the text buffered during
    // the silence would appear once the output is restored.
    std::fflush(stdout);
    if (saved >= 0) dup2(saved, STDOUT_FILENO), close(saved);
}

bool silenced(const std::function<bool()>& fn) {
    Silence quiet;
    return fn();
}

Editor::Editor() {
    const char* tmp = std::getenv("TMPDIR");
    // A relative TMPDIR is passed over, because the folder's path is used again after the working
    // directory has changed.
    const std::string base = tmp && *tmp == '/' ? tmp : "/tmp";
    removeAbandonedFolders(base);
    std::string dir = base + "/" + FOLDER_PREFIX + std::to_string(getpid()) + "-XXXXXX";
    // mkdtemp replaces the six X in place. On failure `folder` stays empty, which tells the
    // destructor that there is nothing to remove; this and every later early return leave `ready`
    // false.
    if (!mkdtemp(&dir[0])) return;
    folder = dir;
    char* here = getcwd(nullptr, 0);
    if (here) previousFolder = here;
    std::free(here);
    // The game's files are opened by paths relative to the game folder.
    if (!writeGameFolder(folder) || chdir(dir.c_str()) != 0) return;
    SDL_Init(SDL_INIT_TIMER);
    ready = silenced([] { return loadStartupData(); });
}

Editor::~Editor() {
    view.closeView();
    if (folder.empty()) return;
    // Out of the folder before it goes; it is removed all the same when that fails.
    if (!previousFolder.empty() && chdir(previousFolder.c_str()) != 0) std::perror("chdir");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

Editor& editor() {
    // Built at the first call and destroyed at exit. A failed set-up is not tried again: later
    // calls get the same object with `ready` still false.
    static Editor e;
    return e;
}

MapEditorView* viewWith(const std::string& name, const std::function<bool(MapEditorView&)>& open) {
    Editor& e = editor();
    if (!e.ready) return nullptr;
    if (e.openMap != name) {
        // The name is forgotten before opening, so that after a failure the next call opens its
        // map again instead of taking a half-changed view for the old one. On a match the view
        // keeps the scroll position and depth of its last user, so callers set their own.
        e.openMap.clear();
        if (!silenced([&] { return open(e.view); })) return nullptr;
        e.openMap = name;
    }
    return &e.view;
}

MapEditorView* largeMap(benchmark::State& state) {
    Editor& e = editor();
    e.app.screenWidth = VIEW_WIDTH;
    e.app.screenHeight = VIEW_HEIGHT;
    MapEditorView* view = viewWith("large", openLargeMap);
    if (!view) {
        state.SkipWithError("the stand-in game data or the sample map could not be loaded");
        return nullptr;
    }
    // Another benchmark may have left the shared view at 8 bits; the surface is marked stale only
    // when the depth really changes.
    if (view->colourDepth != 32) view->surfaceStale = true;
    view->colourDepth = 32;
    view->scrollX = SCROLL_X;
    view->scrollY = SCROLL_Y;
    view->clearHistory();
    view->render();
    return view;
}

void moveCursor(MapEditorView& view, int32_t x, int32_t y) {
    view.cursorVertexX = x;
    view.cursorVertexY = y;
    view.vertexScreenPosition(x, y, view.cursorScreenX, view.cursorScreenY);
    view.placeCursor();
}

void applyToolNow(MapEditorView& view) {
    static uint32_t ticks = 0;
    // The fake time moves on by a second with each call (1000, 2000, 3000), because a repeated
    // value would look to the tool like no time passed. The real clock is back as soon as the tool
    // has acted.
    ticks += 1000;
    seam::installFake(ticks);
    view.applyTool();
    seam::removeFake();
}

double millisecondsOf(const std::function<void()>& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
