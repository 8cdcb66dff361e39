// SPDX-License-Identifier: GPL-3.0-or-later
// A select box of map lines (name, size, landscape) in a window, as a map list holds them:
// filling it, and the frame after a wheel turn or a click, with 1,000 and 20,000 lines.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "data/PictureIndex.h"
#include "render/Seam.h"
#include "ui/UiDraw.h"
#include "ui/UiFont.h"
#include "ui/UiSelectBox.h"
#include "ui/UiWindow.h"

namespace {

constexpr int BOX_X = 0, BOX_Y = 20, BOX_WIDTH = 635, BOX_HEIGHT = 345;

const std::vector<std::string>& mapLines(int count) {
    static std::vector<std::string> lines;
    static const char* const landscapes[] = {"Gr\xfcnland", "\xd6" "dland", "Winterland"};
    while (static_cast<int>(lines.size()) < count) {
        const int i = static_cast<int>(lines.size());
        const int side = 32 << (i % 4);
        char line[96];
        std::snprintf(line, sizeof line, "Gro\xdf" "e Ebene %05d     %d x %d     %s", i, side, side,
                      landscapes[i % 3]);
        lines.emplace_back(line);
    }
    return lines;
}

struct Scene {
    std::unique_ptr<UiWindow> window;
    UiSelectBox* box = nullptr;
};

int32_t ignore(int32_t) { return 0; }

// A window like the help window, its list filled with `count` map lines: copied and drawn
// when shown (addLine), or held by pointer and drawn at once (addOption).
Scene listScene(int count, bool copied) {
    Scene s;
    s.window.reset(new UiWindow(ignore, 0, 0, 0, 640, 380, "Karten", PIC_WINDOW_BACKGROUND, WINDOW_MOVABLE));
    s.window->render();
    s.box = s.window->addSelectBox(BOX_X, BOX_Y, BOX_WIDTH, BOX_HEIGHT, 11, 2499);
    s.box->keepsSelection = true;
    const std::vector<std::string>& lines = mapLines(count);
    for (int i = 0; i < count; ++i) {
        if (copied) {
            s.box->addLine(lines[i].c_str(), ignore, i);
        } else {
            s.box->addOption(lines[i].c_str(), ignore, i);
        }
    }
    return s;
}

double surfaceMegabytes(const UiSelectBox& box) {
    double bytes = 0;
    for (int i = 0; i < box.lineCount; ++i) {
        const SDL_Surface* s = box.options[i]->surface;
        if (s) bytes += double(s->pitch) * s->h;
    }
    return bytes / (1024.0 * 1024.0);
}

SDL_Event wheel(uint8_t button) {
    SDL_Event e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.state = SDL_PRESSED;
    e.button.x = BOX_X + 200;
    e.button.y = BOX_Y + 100;
    return e;
}

// Filling the list; the Time column is the fill, `first_frame_ms` the render that follows it,
// `surface_mb` the line surfaces held afterwards.
void BM_SelectBoxFill(benchmark::State& state) {
    if (!bench::editor().ready) return state.SkipWithError("the stand-in game data could not be loaded");
    const int count = static_cast<int>(state.range(0));
    const bool copied = state.range(1) != 0;
    mapLines(count);
    double firstFrame = 0, megabytes = 0;
    for (auto _ : state) {
        Scene s = listScene(count, copied);
        state.PauseTiming();
        firstFrame += bench::millisecondsOf([&] { s.window->render(); });
        megabytes = surfaceMegabytes(*s.box);
        s.window.reset();
        state.ResumeTiming();
    }
    state.counters["first_frame_ms"] = firstFrame / double(state.iterations());
    state.counters["surface_mb"] = megabytes;
}

// One wheel turn over the list and the window's render after it: down until the end, then
// up. The Time column is all of it; `wheel_us`, `box_us` (the box drawing its ground and
// lines) and `window_us` (the window with its frame, copying the box in) apart. `blit_all_us` is what
// drawing every line took before the box drew only the lines on show: one blit of each
// line's surface (the lines of addOption all have one).
void BM_SelectBoxWheelFrame(benchmark::State& state) {
    if (!bench::editor().ready) return state.SkipWithError("the stand-in game data could not be loaded");
    const int count = static_cast<int>(state.range(0));
    const bool copied = state.range(1) != 0;
    Scene s = listScene(count, copied);
    s.window->render();
    uint8_t direction = SDL_BUTTON_WHEELDOWN;
    double wheelMs = 0, boxMs = 0, renderMs = 0;
    for (auto _ : state) {
        const int32_t before = s.box->scrollOffset;
        wheelMs += bench::millisecondsOf([&] { s.window->handleMouseWheel(wheel(direction)); });
        if (s.box->scrollOffset == before) {
            direction = direction == SDL_BUTTON_WHEELDOWN ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN;
            s.window->handleMouseWheel(wheel(direction));
        }
        s.box->needsRedraw = true;  // also at the ends of the list, where the turn moves nothing
        boxMs += bench::millisecondsOf([&] { s.box->render(); });
        renderMs += bench::millisecondsOf([&] { s.window->render(); });
    }
    const double n = double(state.iterations());
    state.counters["wheel_us"] = wheelMs * 1000 / n;
    state.counters["box_us"] = boxMs * 1000 / n;
    state.counters["window_us"] = renderMs * 1000 / n;
    if (!copied) {
        SDL_Surface* target = s.box->surface;
        const double all = bench::millisecondsOf([&] {
            for (int i = 0; i < s.box->lineCount; ++i) {
                const UiFont* line = s.box->options[i];
                blitSurface(target, line->surface, line->x, line->y);
            }
        });
        state.counters["blit_all_us"] = all * 1000;
    }
}

// A click on a line of the chooser (press, release, the selection's new colours) and the
// window's render after it.
void BM_SelectBoxClickFrame(benchmark::State& state) {
    if (!bench::editor().ready) return state.SkipWithError("the stand-in game data could not be loaded");
    const int count = static_cast<int>(state.range(0));
    Scene s = listScene(count, true);
    s.box->scrollToLine(count / 2);
    s.window->render();
    seam::installFake(0);
    int row = 0;
    for (auto _ : state) {
        seam::advanceTicks(1000);  // never a double click
        SDL_Event e = wheel(SDL_BUTTON_LEFT);
        e.button.y = static_cast<Uint16>(BOX_Y + 12 + 14 * (row++ % 20));
        s.window->handleMouseButton(e);
        e.type = e.button.type = SDL_MOUSEBUTTONUP;
        s.window->handleMouseButton(e);
        s.window->render();
    }
    seam::removeFake();
}

void lineCounts(benchmark::internal::Benchmark* b) {
    for (int count : {1000, 20000})
        for (int copied : {1, 0}) b->Args({count, copied});
    b->ArgNames({"lines", "copied"});
}

}  // namespace

BENCHMARK(BM_SelectBoxFill)->Apply(lineCounts)->Unit(benchmark::kMillisecond);
// With no lines: what the ground and the window cost alone.
BENCHMARK(BM_SelectBoxWheelFrame)->Args({0, 1})->Apply(lineCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectBoxClickFrame)->Arg(1000)->Arg(20000)->ArgName("lines")->Unit(benchmark::kMicrosecond);
