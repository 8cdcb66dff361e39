// SPDX-License-Identifier: GPL-3.0-or-later
// The main loop at rest: a pass draws a frame only when something on screen may change, and
// between passes the loop waits on the fake clock for the next event or the next moment a
// frame is due. A resting loop draws, at every clock it draws, the frame a loop that draws in
// every pass draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "editor/Minimap.h"
#include "render/Seam.h"
#include "render/TerrainRenderer.h"
#include "screens/DebugConsole.h"
#include "screens/StartMenu.h"
#include "support/AppHarness.h"
#include "support/RecoverySupport.h"
#include "ui/UiTextField.h"
#include "ui/UiWindow.h"

namespace {

constexpr uint8_t TREE_INFO = 0xC4, TREE_TYPE = 0x30;

int32_t ignoreCalls(int32_t) { return 0; }

// One pass and the rest after it, as run() makes them. A pass the fake clock sees take no time
// takes a millisecond, as drawing a frame does.
void pass(EditorApp& app) {
    const uint32_t before = seam::ticks();
    app.step();
    app.rest();
    if (seam::ticks() == before) seam::advanceTicks(1);
}

SDL_Event key(SDLKey symbol, bool down) { return makeKeyEvent(down ? SDL_KEYDOWN : SDL_KEYUP, symbol); }

// The stand-in data on a 320 x 240 display and a 32 x 32 map: meadow inside a border of water
// four vertices wide. The view at (600, 300) shows meadow alone, with trees right of it (two
// arrow keys to the right bring them in) and the water further down (three down; more trees
// stand right of there too).
struct MeadowScene {
    AppHarness h{320, 240};
    MapEditorView* view = nullptr;
    bool load() {
        if (h.loadGameData() != AppHarness::GameData::Loaded) return false;
        h.clearSplash();
        view = h.openMap(32, 32);
        if (!view) return false;
        view->scrollX = 600;
        view->scrollY = 300;
        for (int row : {12, 13, 14, 15, 16, 22, 23, 24}) {
            view->map->at(18, row).objectInfo = TREE_INFO;
            view->map->at(18, row).objectType = uint8_t(TREE_TYPE + row % 8);
        }
        h.app().mouseX = 160;
        h.app().mouseY = 120;
        terrainAnimation = TerrainAnimation();
        return true;
    }
    void scroll(SDLKey direction, int times) {
        for (int k = 0; k < times; ++k) {
            h.push(key(direction, true));
            h.push(key(direction, false));
        }
    }
};

#define LOAD_SCENE_OR_SKIP(scene)                                                                         \
    do {                                                                                                  \
        if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";                \
        ASSERT_TRUE((scene).load());                                                                      \
    } while (0)

}  // namespace

TEST(WaitEvent, ScheduledInputEndsTheWaitAndASignalEndsItAtOnce) {
    AppHarness h;
    seam::pushEventAt(140, key(SDLK_a, true));
    EXPECT_FALSE(seam::waitEvent(100));
    EXPECT_EQ(seam::ticks(), 100u);
    EXPECT_TRUE(seam::waitEvent(100)) << "the key scheduled at 140";
    EXPECT_EQ(seam::ticks(), 140u);
    SDL_Event event;
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    EXPECT_EQ(event.key.keysym.sym, SDLK_a);
    EXPECT_FALSE(seam::waitEvent(1000, [] { return true; }));
    EXPECT_EQ(seam::ticks(), 140u) << "a wait given up still slept";
    EXPECT_EQ(seam::waitRequests().count, 3);
    EXPECT_EQ(seam::waitRequests().timeoutMs, 1000u);

    seam::pushEventAt(150, key(SDLK_b, true));
    seam::advanceTicks(20);
    EXPECT_EQ(SDL_PollEvent(&event), 1) << "the clock passed the key while the program slept";
}

// Nothing changes on screen: after the first frame no pass draws one, and every rest waits as
// long as it may, on the frames of the limit (60 of them make exactly a second).
TEST(IdleLoop, WithNothingDueNoFrameIsDrawnAndEachRestWaitsASecond) {
    enum class Screen { Splash, StartMenu, Meadow, MeadowWithMinimap, Dialog };
    const struct {
        const char* name;
        Screen screen;
    } screens[] = {{"the splash", Screen::Splash},
                   {"the start menu", Screen::StartMenu},
                   {"the map view with nothing moving in view", Screen::Meadow},
                   {"the minimap over it", Screen::MeadowWithMinimap},
                   {"a window without a caret", Screen::Dialog}};
    for (int32_t limit : {0, 60}) {
        for (const auto& s : screens) {
            SCOPED_TRACE(std::string(s.name) + (limit ? ", 60 frames a second" : ", no frame limit"));
            MeadowScene scene;
            LOAD_SCENE_OR_SKIP(scene);
            EditorApp& app = scene.h.app();
            app.framerateLimit = limit;
            if (s.screen == Screen::Splash || s.screen == Screen::StartMenu) {
                delete app.mapView;
                app.mapView = nullptr;
                startMenu(Open);
                app.splashShown = s.screen == Screen::Splash;
            }
            if (s.screen == Screen::MeadowWithMinimap) minimap(Open);
            if (s.screen == Screen::Dialog) {
                ASSERT_TRUE(app.registerWindow(
                    new UiWindow(ignoreCalls, 0, 20, 20, 200, 100, "Fenster", PIC_WINDOW_BACKGROUND, 0)));
            }
            pass(app);
            const uint32_t frames = app.framesDrawn;
            ASSERT_GE(frames, 1u);
            EXPECT_FALSE(terrainAnimation.shown.water || terrainAnimation.shown.trees);
            for (int k = 0; k < 5; ++k) {
                app.step();
                const uint32_t before = seam::ticks();
                app.rest();
                EXPECT_EQ(seam::ticks() - before, REST_MAX_MS) << "rest " << k;
            }
            EXPECT_EQ(app.framesDrawn, frames) << "drawn with nothing due";
            EXPECT_EQ(seam::waitRequests().timeoutMs, REST_MAX_MS);
        }
    }
}

// With water or trees in view a frame comes for each step of their counter, at the pass that
// shows the step, and the rest before it waits exactly until then; what is out of view wakes
// nothing.
TEST(IdleLoop, WaterAndTreesInViewWakeTheLoopForEachOfTheirSteps) {
    const struct {
        const char* name;
        int right, down;
        bool water, trees;
    } views[] = {{"nothing moving", 0, 1, false, false},
                 {"trees", 2, 0, false, true},
                 {"water", 0, 3, true, false},
                 {"water and trees", 2, 3, true, true}};
    for (int32_t limit : {0, 60}) {
        for (const auto& v : views) {
            SCOPED_TRACE(std::string(v.name) + (limit ? ", 60 frames a second" : ", no frame limit"));
            MeadowScene scene;
            LOAD_SCENE_OR_SKIP(scene);
            EditorApp& app = scene.h.app();
            app.framerateLimit = limit;
            scene.scroll(SDLK_RIGHT, v.right);
            scene.scroll(SDLK_DOWN, v.down);
            pass(app);
            ASSERT_EQ(terrainAnimation.shown.water, v.water);
            ASSERT_EQ(terrainAnimation.shown.trees, v.trees);

            int waits = 0;
            std::vector<uint32_t> drawn;
            const uint32_t end = seam::ticks() + 2000;
            while (int32_t(seam::ticks() - end) < 0) {
                const TerrainAnimation before = terrainAnimation;
                const uint32_t frames = app.framesDrawn;
                const uint32_t start = seam::ticks();
                app.step();
                const bool shownStepped = (v.water && terrainAnimation.terrainFrame != before.terrainFrame) ||
                                          (v.trees && terrainAnimation.objectFrame != before.objectFrame);
                if (app.framesDrawn != frames) {
                    drawn.push_back(start);
                    EXPECT_TRUE(shownStepped) << "a frame at " << start << " that shows no step";
                } else {
                    EXPECT_FALSE(shownStepped) << "a step in view not drawn at " << start;
                }
                // The rest waits for the first pass at which a counter in view steps.
                uint32_t next = 0;
                const bool due = terrainAnimation.nextShownStep(next);
                const uint32_t restStart = seam::ticks();
                const int waitsBefore = seam::waitRequests().count;
                app.rest();
                const uint32_t waited = seam::ticks() - restStart;
                const bool waitedForEvent = seam::waitRequests().count != waitsBefore;
                if (!due) {
                    EXPECT_TRUE(waitedForEvent);
                    EXPECT_EQ(waited, REST_MAX_MS);
                    continue;
                }
                const uint32_t lateBy = seam::ticks() - next;
                EXPECT_GE(int32_t(lateBy), 0) << "woke before the step was due";
                EXPECT_LT(lateBy, limit ? 17u : 1u) << "woke after the pass that shows it";
                EXPECT_EQ(waitedForEvent ? seam::waitRequests().timeoutMs : 0u, waited);
                if (waitedForEvent) ++waits;
            }
            // Under the limit a tree step is shown every second frame, 33 or 34 ms apart.
            const size_t terrainSteps = 2000 / 171, objectSteps = limit ? 2000 * 60 / 2 / 1000 : 2000 / 31;
            if (v.trees) {
                EXPECT_GE(drawn.size() + 1, objectSteps) << "frames in two seconds";
                EXPECT_LE(drawn.size(), objectSteps + (v.water ? terrainSteps : 0) + 1);
            } else {
                EXPECT_NEAR(double(drawn.size()), double(v.water ? terrainSteps : 0), 1.0) << "frames in two seconds";
            }
            EXPECT_EQ(waits == 0, !v.water && !v.trees) << "never waited for a step";
        }
    }
}

namespace {

std::vector<uint8_t> displayBytes(const EditorApp& app) {
    const SDL_Surface* d = app.display;
    const uint8_t* pixels = static_cast<const uint8_t*>(d->pixels);
    return std::vector<uint8_t>(pixels, pixels + size_t(d->pitch) * size_t(d->h));
}

// The pointer moves at 10 ms; after more than a second with nothing moving in view, trees
// come into view at 1250 ms, water at 1500, and the pointer moves again at 1800.
void scheduleInput() {
    seam::pushEventAt(10, makeMotionEvent(170, 125, 10, 5, 0));
    for (uint32_t at : {1250, 1263}) {
        seam::pushEventAt(at, key(SDLK_RIGHT, true));
        seam::pushEventAt(at + 5, key(SDLK_RIGHT, false));
    }
    for (uint32_t at : {1500, 1520, 1540}) {
        seam::pushEventAt(at, key(SDLK_DOWN, true));
        seam::pushEventAt(at + 5, key(SDLK_DOWN, false));
    }
    seam::pushEventAt(1800, makeMotionEvent(100, 80, -60, -40, 0));
}

constexpr uint32_t RUN_MS = 2100;

}  // namespace

// The loop at rest draws at some of the clocks the loop drawing in every pass draws at, each
// time the same pixels, and between its frames the one it drew last is the one the drawing
// loop draws: through a run that scrolls trees and then water into view and moves the pointer,
// no change is missed and the counters of what is out of view keep up while the loop rests.
TEST(IdleLoop, EachFrameAtRestIsTheFrameTheLoopDrawingEveryPassDrawsAtThatClock) {
    for (int32_t limit : {0, 60}) {
        SCOPED_TRACE(limit ? "60 frames a second" : "no frame limit");
        std::map<uint32_t, std::vector<uint8_t>> rested;
        {
            MeadowScene scene;
            LOAD_SCENE_OR_SKIP(scene);
            EditorApp& app = scene.h.app();
            app.framerateLimit = limit;
            scheduleInput();
            while (seam::ticks() < RUN_MS) {
                const uint32_t at = seam::ticks(), frames = app.framesDrawn;
                pass(app);
                if (app.framesDrawn != frames) rested[at] = displayBytes(app);
            }
            EXPECT_TRUE(terrainAnimation.shown.water && terrainAnimation.shown.trees) << "the run ends with both in view";
        }
        size_t compared = 0, drawn = 0;
        {
            MeadowScene scene;
            LOAD_SCENE_OR_SKIP(scene);
            EditorApp& app = scene.h.app();
            app.framerateLimit = limit;
            app.restWhenIdle = false;
            scheduleInput();
            while (seam::ticks() < RUN_MS) {
                const uint32_t at = seam::ticks();
                app.step();
                if (!limit) seam::advanceTicks(1);
                ++drawn;
                // What the resting loop shows at this clock: the frame it drew last.
                auto shown = rested.upper_bound(at);
                ASSERT_TRUE(shown != rested.begin()) << "nothing on screen at " << at << " ms";
                --shown;
                if (shown->first == at) ++compared;
                const std::vector<uint8_t> pixels = displayBytes(app);
                ASSERT_EQ(pixels.size(), shown->second.size());
                const auto differs = std::mismatch(pixels.begin(), pixels.end(), shown->second.begin());
                ASSERT_TRUE(differs.first == pixels.end())
                    << "the frame at " << at << " ms differs from the one drawn at rest at " << shown->first
                    << " ms from byte " << (differs.first - pixels.begin()) << " (pixel "
                    << (differs.first - pixels.begin()) / 4 << ")";
            }
        }
        EXPECT_EQ(compared, rested.size()) << "frames at rest at clocks the drawing loop does not draw at";
        EXPECT_LT(rested.size() * (limit ? 1 : 8), drawn) << "the loop hardly rested";
    }
}

// Input at rest is drawn in the pass that takes it: at once without a limit, under the limit
// in its next frame, as when the loop sleeps out a frame's share of the second.
TEST(IdleLoop, InputAtRestIsDrawnInThePassThatTakesIt) {
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    constexpr int BUTTON_X = 60, BUTTON_Y = 165;  // "Editor starten", away from the cursor
    const struct {
        const char* name;
        SDL_Event event;
        bool changesButton;
    } inputs[] = {{"the pointer onto a button", makeMotionEvent(240, 175, 40, 5, 0), true},
                  {"a key nothing takes", key(SDLK_k, true), false}};
    for (int32_t limit : {0, 60}) {
        for (const auto& input : inputs) {
            SCOPED_TRACE(std::string(input.name) + (limit ? ", 60 frames a second" : ", no frame limit"));
            AppHarness h;
            ASSERT_EQ(h.loadGameData(), AppHarness::GameData::Loaded);
            h.clearSplash();
            h.app().framerateLimit = limit;
            startMenu(Open);
            h.app().mouseX = 600;
            h.app().mouseY = 500;
            pass(h.app());
            const uint32_t before = h.displayPixel(BUTTON_X, BUTTON_Y), frames = h.app().framesDrawn;
            const uint32_t comes = seam::ticks() + 137;
            seam::pushEventAt(comes, input.event);
            h.app().rest();
            // The limit's frames have begun k * 1000 / 60 ms after the first one, at 0.
            const uint32_t nextFrame = limit ? (comes * 60 + 999) / 1000 * 1000 / 60 : comes;
            EXPECT_EQ(seam::ticks(), nextFrame) << "the pass that takes it";
            h.app().step();
            EXPECT_EQ(h.app().framesDrawn, frames + 1);
            EXPECT_EQ(h.displayPixel(BUTTON_X, BUTTON_Y) != before, input.changesButton);
            EXPECT_EQ(h.app().mouseX, input.event.type == SDL_MOUSEMOTION ? 240 : 600);
        }
    }
}

// The caret blinks in a resting loop on its own clock, and a notice over the map goes when its
// time is up: the rest waits for each, and the frame then drawn shows the change.
TEST(IdleLoop, TheCaretBlinksAndANoticeGoesAtTheirTime) {
    MeadowScene scene;
    LOAD_SCENE_OR_SKIP(scene);
    EditorApp& app = scene.h.app();
    auto* window = new UiWindow(ignoreCalls, 0, 20, 20, 200, 100, "Fenster", PIC_WINDOW_BACKGROUND, 0);
    UiTextField* field = window->addTextField(10, 10, 8, 1, 5, -1, true);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(app.registerWindow(window));
    field->setFocus(true);
    app.step();
    for (int k = 0; k < 4; ++k) {
        const bool blink = UiTextField::blinkOn;
        const uint32_t frames = app.framesDrawn, due = UiTextField::nextBlink();
        app.rest();
        EXPECT_EQ(seam::ticks(), due) << "blink " << k;
        app.step();
        EXPECT_EQ(app.framesDrawn, frames + 1) << "blink " << k;
        EXPECT_NE(UiTextField::blinkOn, blink) << "blink " << k;
    }

    field->setFocus(false);
    window->needsRedraw = true;
    scene.view->showNotice("Gespeichert");
    const uint32_t gone = scene.view->noticeUntil;
    pass(app);
    ASSERT_FALSE(UiTextField::caretDrawn);
    uint32_t frames = app.framesDrawn;
    while (int32_t(seam::ticks() - gone) < 0) {
        EXPECT_EQ(app.framesDrawn, frames) << "drawn before the notice goes, at " << seam::ticks();
        EXPECT_NE(scene.view->notice, nullptr);
        pass(app);
    }
    EXPECT_EQ(seam::ticks(), gone) << "the rests overslept the notice's time";
    app.step();
    EXPECT_EQ(app.framesDrawn, frames + 1);
    EXPECT_EQ(scene.view->notice, nullptr);
}

// While something may change in any pass every pass draws, and there is no rest.
TEST(IdleLoop, EveryPassDrawsWhileSomethingMayChangeInIt) {
    enum class Busy { Tool, Callback, DebugConsole, DebugWait, MovingWindow, NoRest };
    const struct {
        const char* name;
        Busy busy;
    } cases[] = {{"a tool held on the map", Busy::Tool},
                 {"a callback ticking", Busy::Callback},
                 {"the debug console", Busy::DebugConsole},
                 {"the debug wait", Busy::DebugWait},
                 {"a window being moved", Busy::MovingWindow},
                 {"resting switched off", Busy::NoRest}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeadowScene scene;
        LOAD_SCENE_OR_SKIP(scene);
        EditorApp& app = scene.h.app();
        switch (c.busy) {
        case Busy::Tool:
            editortest::primeToolClock(*scene.view);
            scene.h.buttonDown(SDL_BUTTON_LEFT, 160, 120);
            break;
        case Busy::Callback: ASSERT_TRUE(app.registerCallback(ignoreCalls)); break;
        case Busy::DebugConsole: debugConsole(Open); break;
        case Busy::DebugWait: app.frameDelayMs = 2; break;
        case Busy::MovingWindow: {
            auto* window = new UiWindow(ignoreCalls, 0, 20, 20, 200, 100, "Fenster", PIC_WINDOW_BACKGROUND,
                                        WINDOW_MOVABLE);
            ASSERT_TRUE(app.registerWindow(window));
            window->moving = true;
            break;
        }
        case Busy::NoRest: app.restWhenIdle = false; break;
        }
        pass(app);
        const uint32_t frames = app.framesDrawn;
        const int waits = seam::waitRequests().count;
        for (int k = 0; k < 5; ++k) pass(app);
        EXPECT_EQ(app.framesDrawn, frames + 5);
        EXPECT_EQ(seam::waitRequests().count, waits) << "a pass rested";
        if (c.busy == Busy::Tool) scene.h.buttonUp(SDL_BUTTON_LEFT, 160, 120);
    }
}

// An unsaved change waits two minutes for its copy: the rests before it end in time for the
// pass that writes it.
TEST(IdleLoop, RestsEndInTimeForTheAutosave) {
    StateFolder state;
    MeadowScene scene;
    LOAD_SCENE_OR_SKIP(scene);
    EditorApp& app = scene.h.app();
    scene.h.mouseMotion(160, 120);
    pass(app);
    editortest::primeToolClock(*scene.view);
    scene.h.buttonDown(SDL_BUTTON_LEFT, 160, 120);
    for (int k = 0; k < 10; ++k) pass(app);  // the tool acts every 5 ms
    scene.h.buttonUp(SDL_BUTTON_LEFT, 160, 120);
    pass(app);
    ASSERT_TRUE(scene.view->modified());
    const uint32_t changed = seam::ticks();
    seam::advanceTicks(377);  // the rests of a second from here on miss the copy's moment
    uint32_t longest = 0;
    while (state.names().empty() && seam::ticks() - changed < 2 * AUTOSAVE_INTERVAL_MS) {
        const uint32_t before = seam::ticks();
        pass(app);
        longest = std::max(longest, seam::ticks() - before);
        autosaveFinish();
    }
    EXPECT_EQ(state.names().size(), 1u);
    EXPECT_LE(seam::ticks() - changed, AUTOSAVE_INTERVAL_MS + 1) << "the copy came late";
    EXPECT_EQ(longest, REST_MAX_MS);
}
