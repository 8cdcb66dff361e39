// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the load dialog on a map folder of 1,000 maps (the folder read one header a file,
// the list filled, the window drawn), next to one map-view frame of the sample continent at
// 1024 x 768, 32 bits: the dialog should open within 10 frames.
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "map/MapFile.h"
#include "screens/LoadDialog.h"
#include "ui/UiSelectBox.h"
#include "ui/UiWindow.h"

namespace {

constexpr int MAP_COUNT = 1000;

// A game folder holding nothing but WORLDS/ with MAP_COUNT maps of several sizes and
// landscapes, removed at exit.
class MapFolder {
public:
    MapFolder() {
        char pattern[] = "/tmp/tervala-bench-maps-XXXXXX";
        // Leaving here keeps `root` empty, so the destructor does nothing. A failure further down
        // leaves `root` set and `ready` false: the benchmark is skipped, but the partly filled
        // folder is still removed.
        if (!mkdtemp(pattern)) return;
        root = pattern;
        const std::string worlds = root + "/WORLDS";
        if (mkdir(worlds.c_str(), 0700) != 0) return;
        for (int k = 0; k < MAP_COUNT; ++k) {
            MapData map;
            // Sides of 32, 64 and 128 in turn, each always paired with the same landscape type 0,
            // 1 or 2.
            map.width = map.height = uint16_t(32 << (k % 3));
            map.type = uint8_t(k % 3);
            // 7919 and 1000 share no factor, so each number from 0 to 999 appears exactly once,
            // but out of step with the file names: map0001.swd is "Karte 0919" and map0002.swd
            // "Karte 0838".
            std::snprintf(map.name, sizeof map.name, "Karte %04d", (k * 7919) % MAP_COUNT);
            map.vertices.resize(size_t(map.width) * map.height);
            char name[32];
            std::snprintf(name, sizeof name, "/map%04d.swd", k);
            if (!writeMapFileBytes((worlds + name).c_str(), encodeMap(map))) return;
        }
        ready = true;
    }
    ~MapFolder() {
        if (root.empty()) return;
        const auto removeOne = [](const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); };
        // FTW_DEPTH visits the contents before their folder, as a folder must be empty to be
        // removed, and FTW_PHYS keeps the walk from following links out of the tree.
        if (nftw(root.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS) != 0)
            std::fprintf(stderr, "could not remove %s\n", root.c_str());
    }
    std::string root;
    bool ready = false;
};

UiWindow* registeredWindow(const char* title) {
    // A window already asked to close can still be in the list and is passed over, so that an
    // earlier dialog of the same title is not taken for the new one.
    for (UiWindow* w : bench::editor().app.windows)
        if (w && !w->closeRequested && w->title && std::strcmp(w->title, title) == 0) return w;
    return nullptr;
}

void dropClosedWindows() {
    EditorApp& app = bench::editor().app;
    for (UiWindow* w : app.windows)
        if (w && w->closeRequested) app.unregisterWindow(w);
}

void BM_LoadDialogOpen1000Maps(benchmark::State& state) {
    MapEditorView* view = bench::viewWith("kontinent", [](MapEditorView& v) {
        return v.openView("WORLDS/kontinent.swd", 32, 32, 0, 8, 4, 5) && v.map->width == 256;
    });
    // Static, because the library may call this function several times while it settles the
    // iteration count; the thousand files are written once.
    static MapFolder folder;
    if (!view || !folder.ready) {
        state.SkipWithError("the stand-in game data or the map folder could not be made");
        return;
    }
    EditorApp& app = bench::editor().app;
    app.screenWidth = 1024;
    app.screenHeight = 768;
    view->colourDepth = 32;
    view->scrollX = 3000;
    view->scrollY = 2000;
    view->render();
    std::vector<double> frames;
    for (int k = 0; k < 9; ++k) frames.push_back(bench::millisecondsOf([&] { view->render(); }));
    std::sort(frames.begin(), frames.end());
    // The median of nine frames, the fifth smallest, so that one disturbed frame does not shift
    // the yardstick. The frame drawn before them is not counted.
    const double frame = frames[frames.size() / 2];

    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(folder.root.c_str()) != 0) {
        state.SkipWithError("cannot enter the map folder");
        return;
    }
    int lines = 0;
    double opening = 0;
    for (auto _ : state) {
        // Timed separately from the library's own clock, so that the sum holds the opening alone
        // and can be divided by the frame time below.
        opening += bench::millisecondsOf([&] {
            loadDialog(Open);
            UiWindow* dialog = registeredWindow("Laden");
            if (dialog) {
                dialog->render();
                lines = dialog->selectBoxes[0] ? dialog->selectBoxes[0]->lineCount : 0;
            }
        });
        state.PauseTiming();
        loadDialog(Close);
        // Done on each round, or closed dialogs would pile up in the application's window list.
        // The pause keeps this out of the reported time.
        dropClosedWindows();
        state.ResumeTiming();
    }
    // The other benchmarks share this process and open their maps by paths relative to the game
    // folder.
    if (chdir(here) != 0) state.SkipWithError("cannot go back to the game folder");
    state.counters["lines"] = lines;
    state.counters["frame_ms"] = frame;
    // frames: how many map-view frames opening the dialog takes (target <= 10).
    state.counters["frames"] = opening / double(state.iterations()) / frame;
}

}  // namespace

BENCHMARK(BM_LoadDialogOpen1000Maps)->Unit(benchmark::kMillisecond);
