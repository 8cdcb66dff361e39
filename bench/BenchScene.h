// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the benchmarks that open maps share: the stand-in game folder, written once per run into
// a temporary folder (removed at exit) with the start-up data loaded from it, the application
// object, and the one map view. The picture store holds one set of landscape graphics, so the
// benchmarks take turns with the view instead of each opening a view of its own.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

#include "app/EditorApp.h"
#include "editor/MapEditorView.h"

namespace bench {

// Standard output (the loaders' log) thrown away while this lives.
class Silence {
public:
    Silence();
    ~Silence();
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

private:
    int saved = -1;
};

// Runs `fn` inside a Silence.
bool silenced(const std::function<bool()>& fn);

struct Editor {
    EditorApp app;
    MapEditorView view;
    bool ready = false;  // the game folder is written and current, the start-up data loaded
    std::string folder, previousFolder;
    std::string openMap;  // the name the map in the view was opened under

    Editor();
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;
};
Editor& editor();

// The shared view with the map `name` open: opened by `open` unless it is the one open
// already. Null without the game data or when `open` fails.
MapEditorView* viewWith(const std::string& name, const std::function<bool(MapEditorView&)>& open);

// The shared view with a 1024 x 1024 greenland map that carries the sample continent's ground,
// trees, animals and deposits 4 x 4 times (its headquarters in the first copy only), at
// 1024 x 768, 32 bits, scrolled near its middle, with an empty history; null (the benchmark
// skipped) without the game data.
MapEditorView* largeMap(benchmark::State& state);

// Fills `map` (of any size) with the sample continent's vertex bytes, repeated, its
// headquarters in the first copy only. False without the sample.
bool fillWithSample(MapData& map);
// A side x side map file of that ground with its derived values, written into the game
// folder once per run; empty without the game data.
std::string sampleMapFile(int side);
// That map file of side x side vertices written to `path` (relative to the game folder).
bool writeSampleMap(int side, const std::string& path);
// The stand-in game folder written into `folder`, with the sample maps of 256, 512 and 1024
// vertices a side in its WORLDS/ (sample-<side>.swd), for timing whole tool processes; the
// working directory is then `folder`.
bool writeProcessFolder(const std::string& folder);

// Puts the cursor on a vertex, as pointing at it does.
void moveCursor(MapEditorView& view, int32_t x, int32_t y);
// One application of the tool at the cursor: the tool acts at most every 5 ms of the seam's
// clock, and a fake clock lets it act at once.
void applyToolNow(MapEditorView& view);

double millisecondsOf(const std::function<void()>& fn);

}  // namespace bench
