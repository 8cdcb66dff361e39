// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/DebugConsole.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

#include "editor/MapEditorView.h"
#include "render/Seam.h"
#include "screens/ScreenHost.h"
#include "ui/ScreenKit.h"
#include "ui/UiFont.h"

namespace {

enum ConsoleId : int32_t {
    DelayUp = 2,
    DelayDown = 3,
    DelayReset = 4,
};

constexpr int FONT_SIZE = 9;
constexpr int TEXT_COLOUR = 5;
constexpr int LINE_FRAME = 0;
constexpr int LINE_RATE = 1;
constexpr int LINE_MAP_NAME = 7;
constexpr int LINE_VERTEX_DATA = 13;
constexpr int LINE_VERTEX_LAST = 28;
constexpr int LINE_EDITOR = 29;
constexpr int RIGHT_COLUMN_X = 260;
// Refreshes counted before the next one shows a new frame-rate figure.
constexpr float RATE_FRAMES = 10;

struct Position {
    int16_t x, y;
};

// Lines 0 to 6 sit in the left column; the map lines from 7 on run down the right column.
constexpr Position LEFT_COLUMN[LINE_MAP_NAME] = {{0, 10}, {0, 20}, {0, 35}, {0, 50},
                                                 {0, 60}, {0, 70}, {0, 80}};

Position linePosition(int line) {
    if (line < LINE_MAP_NAME) return LEFT_COLUMN[line];
    return {RIGHT_COLUMN_X, static_cast<int16_t>(10 + 10 * (line - LINE_MAP_NAME))};
}

// The single-byte vertex fields shown in hexadecimal, lines 16 to 28.
struct ByteField {
    const char* format;
    uint8_t MapVertex::*field;
};

const ByteField BYTE_FIELDS[] = {
    {"RSU-Texture: %#04x", &MapVertex::rsuTexture}, {"USD-Texture: %#04x", &MapVertex::usdTexture},
    {"road: %#04x", &MapVertex::road},              {"objectType: %#04x", &MapVertex::objectType},
    {"objectInfo: %#04x", &MapVertex::objectInfo},  {"animal: %#04x", &MapVertex::animal},
    {"unknown1: %#04x", &MapVertex::unknown1},      {"build: %#04x", &MapVertex::build},
    {"unknown2: %#04x", &MapVertex::unknown2},      {"unknown3: %#04x", &MapVertex::unknown3},
    {"resource: %#04x", &MapVertex::resource},      {"shading: %#04x", &MapVertex::shading},
    {"unknown5: %#04x", &MapVertex::unknown5},
};
constexpr int LINE_FIRST_BYTE_FIELD = 16;

const char* landscapeName(uint8_t type) {
    switch (type) {
    case 0: return "Greenland";
    case 1: return "Wasteland";
    case 2: return "Winterland";
    default: return "Unknown";
    }
}

const char* mouseText(const ScreenHost& app) {
    if (!app.mouseDown) return "unclicked";
    if (app.leftButtonDown) return "LMB clicked";
    if (app.rightButtonDown) return "RMB clicked";
    return "clicked";
}

// The map's name and author fill their 20 bytes without a terminator when they are that long.
struct FieldText {
    char text[21];
    explicit FieldText(const char (&field)[20]) {
        std::memcpy(text, field, sizeof field);
        text[sizeof field] = '\0';
    }
};

DebugConsole* console = nullptr;

void removeLine(int line) {
    if (!console->lines[line]) return;
    console->window->removeText(console->lines[line]);
    console->lines[line] = nullptr;
}

// Formats into the line's own buffer, cut at its end, and shows it in place of the old text.
__attribute__((format(printf, 2, 3))) void setLine(int line, const char* format, ...) {
    char* buffer = console->lineBuffer[line];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, DEBUG_LINE_LENGTH, format, arguments);
    va_end(arguments);
    removeLine(line);
    const Position at = linePosition(line);
    console->lines[line] = console->window->addText(buffer, at.x, at.y, console->fontSize, TEXT_COLOUR);
}

// The figure divides the frames actually drawn since fpsStart by the time they took: the
// refresh that shows a figure starts the next period without counting in it, so a count of
// ten refreshes would make every figure after the first one eleventh too low.
void refreshFrameRate() {
    const uint32_t now = seam::ticks();
    if (!console->fpsStarted) {
        console->fpsStart = now;
        console->fpsStarted = true;
    } else {
        ++console->fpsIntervals;
    }
    if (console->fpsFrames != RATE_FRAMES) {
        console->fpsFrames += 1;
        return;
    }
    const float seconds = static_cast<float>(now - console->fpsStart) / 1000.0f;
    const float frames = static_cast<float>(console->fpsIntervals);
    const float rate = seconds > 0 ? frames / seconds : std::numeric_limits<float>::infinity();
    setLine(LINE_RATE, "Frames per Sec: %.2f", static_cast<double>(rate));
    console->fpsFrames = 0;
    console->fpsStart = now;
    console->fpsIntervals = 0;
}

// The vertex under the cursor, none when the cursor lies outside the vertex array.
const MapVertex* cursorVertex(const MapEditorView& view, const MapData& map) {
    if (view.cursorVertexX < 0 || view.cursorVertexY < 0) return nullptr;
    if (view.cursorVertexX >= map.width) return nullptr;
    const size_t index = size_t(view.cursorVertexY) * map.width + size_t(view.cursorVertexX);
    return index < map.vertices.size() ? &map.vertices[index] : nullptr;
}

void refreshVertexLines(const MapVertex* vertex) {
    if (!vertex) {
        for (int line = LINE_VERTEX_DATA; line <= LINE_VERTEX_LAST; ++line) removeLine(line);
        return;
    }
    setLine(LINE_VERTEX_DATA, "Vertex Data: x=%ld, y=%ld, z=%d i=%.2f h=%#04x", long(vertex->x),
            long(vertex->y), int(vertex->z), vertex->i / 65536.0, unsigned(vertex->h));
    const float* v = vertex->vertexVector;
    setLine(LINE_VERTEX_DATA + 1, "Vertex Vector: (%.2f, %.2f, %.2f)", double(v[0]), double(v[1]),
            double(v[2]));
    const float* f = vertex->flatVector;
    setLine(LINE_VERTEX_DATA + 2, "Flat Vector: (%.2f, %.2f, %.2f)", double(f[0]), double(f[1]),
            double(f[2]));
    int line = LINE_FIRST_BYTE_FIELD;
    for (const ByteField& field : BYTE_FIELDS) {
        setLine(line++, field.format, unsigned(vertex->*field.field));
    }
}

void refreshMapLines(const MapEditorView& view, const MapData& map) {
    setLine(LINE_MAP_NAME, "Map Name: %s", FieldText(map.name).text);
    setLine(8, "Width: %d  Height: %d", int(map.width), int(map.height));
    setLine(9, "Author: %s", FieldText(map.author).text);
    setLine(10, "Type: %d (%s)", int(map.type), landscapeName(map.type));
    setLine(11, "Player: %d", int(map.playerCount));
    setLine(12, "Vertex: %d, %d", int(view.cursorVertexX), int(view.cursorVertexY));
    refreshVertexLines(cursorVertex(view, map));
    setLine(LINE_EDITOR, "Editor --> Mode: %d Content: %#04x Content2: %#04x", int(view.mode),
            unsigned(view.content), unsigned(view.content2));
}

void refresh() {
    const ScreenHost& app = *screenHost;
    setLine(LINE_FRAME, "Actual Frame:    %ld", long(app.frameCounter));
    refreshFrameRate();
    setLine(2, "Wait: %dms", int(app.frameDelayMs));
    setLine(3, "Mouse: x=%d y=%d %s", int(app.mouseX), int(app.mouseY), mouseText(app));
    setLine(4, "Registered Menus: %d (max. %d)", int(app.menuCount), MENU_CAPACITY);
    setLine(5, "Registered Windows: %d (max. %d)", int(app.windowCount), WINDOW_CAPACITY);
    setLine(6, "Registered Callbacks: %d (max. %d)", int(app.callbackCount), CALLBACK_CAPACITY);

    console->view = app.mapView;
    console->map = console->view ? console->view->map.get() : nullptr;
    if (!console->map) {
        setLine(LINE_MAP_NAME, "No Map loaded!");
        for (int line = LINE_MAP_NAME + 1; line < DEBUG_CONSOLE_LINES; ++line) removeLine(line);
        return;
    }
    refreshMapLines(*console->view, *console->map);
}

void create() {
    auto* built = new UiWindow(debugConsole, DEBUG_CONSOLE_CLOSE, 0, 0, 540, 130, "Debugger",
                               PIC_WINDOW_BACKGROUND, WINDOW_MOVABLE | WINDOW_CLOSABLE |
                                                          WINDOW_MINIMIZABLE | WINDOW_RESIZABLE);
    UiWindow* window = registerOrDestroy(built);
    if (!window) return;
    window->addText("Debugger started", 0, 0, FONT_SIZE, TEXT_COLOUR);

    console = new DebugConsole;
    console->callback = debugConsole;
    console->window = window;
    console->fontSize = FONT_SIZE;
    console->view = screenHost->mapView;
    // With the callback registry full the console stays, only it is never refreshed.
    screenHost->registerCallback(debugConsole);

    window->addButton(debugConsole, DelayDown, 75, 30, 15, 15, colourScheme(0), "-", -1);
    window->addButton(debugConsole, DelayReset, 90, 30, 15, 15, colourScheme(0), "0", -1);
    window->addButton(debugConsole, DelayUp, 105, 30, 15, 15, colourScheme(0), "+", -1);
    for (int16_t y = 10; y <= 220; y += 10) window->addText("#", 240, y, FONT_SIZE, TEXT_COLOUR);
}

// The line texts point into the console, so they leave the closing window with it.
void close(bool windowHeld) {
    if (windowHeld) {
        for (int line = 0; line < DEBUG_CONSOLE_LINES; ++line) removeLine(line);
        console->window->closeRequested = true;
    }
    if (screenHost) screenHost->unregisterCallback(console->callback);
    delete console;
    console = nullptr;
}

bool windowRegistered(const UiWindow* window) {
    if (!screenHost) return false;
    for (const UiWindow* slot : screenHost->windows)
        if (slot == window) return true;
    return false;
}

// A console whose window went another way is given up: a window still registered but closing
// loses the line texts; one already destroyed (the application torn down) is not touched.
void forgetStaleConsole() {
    if (!console) return;
    const bool registered = windowRegistered(console->window);
    if (registered && !console->window->closeRequested) return;
    close(registered);
}

}  // namespace

int32_t debugConsole(int32_t code) {
    forgetStaleConsole();
    if (code == Open) {
        if (!console && screenHost) create();
        return 0;
    }
    if (!console) return 0;
    switch (code) {
    case DEBUG_CONSOLE_CLOSE:
    case Close: close(true); break;
    case DelayUp: ++screenHost->frameDelayMs; break;
    case DelayDown:
        if (screenHost->frameDelayMs != 0) --screenHost->frameDelayMs;
        break;
    case DelayReset: screenHost->frameDelayMs = 0; break;
    case Tick: refresh(); break;
    default: break;
    }
    return 0;
}

const DebugConsole* openDebugConsole() {
    forgetStaleConsole();
    return console;
}
