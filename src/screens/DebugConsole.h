// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "ui/UiCallback.h"

class UiWindow;
class UiFont;
class MapEditorView;
struct MapData;

constexpr int DEBUG_CONSOLE_LINES = 30;
constexpr int DEBUG_LINE_LENGTH = 100;
// The window's close parameter; F3 opens the console with Open.
constexpr int32_t DEBUG_CONSOLE_CLOSE = -4;

// The "Debugger" window: frame timing, mouse state, registry use and, with a map open, the
// map header and the record of the vertex under the cursor, refreshed every frame.
struct DebugConsole {
    UiCallback callback = nullptr;
    UiWindow* window = nullptr;  // owned by the window registry
    UiFont* lines[DEBUG_CONSOLE_LINES] = {};
    // One buffer per line rather than one shared: a text object keeps its string's pointer,
    // so each line's pointer stays true to what it shows.
    char lineBuffer[DEBUG_CONSOLE_LINES][DEBUG_LINE_LENGTH] = {};
    int32_t fontSize = 9;
    MapEditorView* view = nullptr;
    MapData* map = nullptr;
    // Frame rate: a new figure on every eleventh refresh of this console, from the frames
    // drawn since the previous figure (ten for the first, eleven for every later one).
    float fpsFrames = 0;
    uint32_t fpsStart = 0;
    bool fpsStarted = false;
    int32_t fpsIntervals = 0;
};

int32_t debugConsole(int32_t code);

// The open console, none while it is closed.
const DebugConsole* openDebugConsole();
