// SPDX-License-Identifier: GPL-3.0-or-later
// How the main loop spends the time between frames: it sleeps while the window is minimised
// or hidden and draws as soon as it is back, and under the frame-rate limit it sleeps what is
// left of each frame's share of a second. All sleeping goes through the fake clock, which a
// delay only moves on: the time a step takes on it is the time it asked to sleep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/Seam.h"
#include "editor/EditorFixture.h"
#include "render/TerrainRenderer.h"
#include "support/AppHarness.h"

namespace {

// A frame's work on the fake clock: the Tick of a registered callback takes this long.
uint32_t workMs = 0;
int ticksSeen = 0;
int32_t work(int32_t code) {
    if (code == Tick) {
        seam::advanceTicks(workMs);
        ++ticksSeen;
    }
    return 0;
}

class FramePacingTest : public AppTest {
protected:
    void SetUp() override {
        h.clearSplash();
        workMs = 0;
        ticksSeen = 0;
        ASSERT_TRUE(app().registerCallback(work));
    }
    // One pass of the loop straight after the last: the milliseconds it took on the clock.
    uint32_t timedStep() {
        const uint32_t before = seam::ticks();
        app().step();
        return seam::ticks() - before;
    }
    void pushActive(uint8_t state, bool gain) {
        SDL_Event event = {};
        event.type = SDL_ACTIVEEVENT;
        event.active.type = SDL_ACTIVEEVENT;
        event.active.state = state;
        event.active.gain = gain ? 1 : 0;
        h.push(event);
    }
};

TEST_F(FramePacingTest, AHiddenWindowSleepsATenthOfASecondAndDrawsAtOnceWhenItIsBack) {
    for (int32_t limit : {0, 60}) {
        SCOPED_TRACE(limit ? "at most 60 frames a second" : "no frame limit");
        app().framerateLimit = limit;
        pushActive(SDL_APPACTIVE, false);
        const uint32_t frames = app().frameCounter;
        const int ticks = ticksSeen;
        EXPECT_EQ(timedStep(), 100u) << "the pass that learns of it";
        EXPECT_TRUE(app().windowHidden);
        workMs = 30;
        EXPECT_EQ(timedStep(), 130u) << "the work, then the whole wait: nothing is drawn to wait for";
        workMs = 0;
        EXPECT_EQ(app().frameCounter, frames) << "drawn while hidden";
        EXPECT_EQ(ticksSeen, ticks + 2) << "the callbacks still run while hidden";

        pushActive(SDL_APPACTIVE, true);
        const uint32_t back = timedStep();
        EXPECT_FALSE(app().windowHidden);
        EXPECT_EQ(app().frameCounter, frames + 1) << "the pass that brings it back draws";
        EXPECT_EQ(back, limit ? 16u : 0u) << "the wait goes on after the window is back";
        app().framerateLimit = 0;
        timedStep();  // the limit's next budget starts afresh in the next case
    }
}

TEST_F(FramePacingTest, OnlyLosingTheAppActiveStateHidesTheWindow) {
    struct ActiveCase {
        const char* name;
        uint8_t state;
        bool gain;
        bool hidden;
    } cases[] = {
        {"input focus lost", SDL_APPINPUTFOCUS, false, false},
        {"pointer left the window", SDL_APPMOUSEFOCUS, false, false},
        {"minimised", SDL_APPACTIVE, false, true},
        {"focus back while minimised", SDL_APPINPUTFOCUS, true, true},
        {"minimised with the focus", SDL_APPACTIVE | SDL_APPINPUTFOCUS, false, true},
        {"restored", SDL_APPACTIVE, true, false},
    };
    for (const ActiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t frames = app().frameCounter;
        pushActive(c.state, c.gain);
        EXPECT_EQ(timedStep(), c.hidden ? 100u : 0u);
        EXPECT_EQ(app().windowHidden, c.hidden);
        EXPECT_EQ(app().frameCounter, frames + (c.hidden ? 0 : 1));
    }
}

TEST(WaitEvent, ReturnsAtOnceForAQueuedEventAndSleepsTheTimeoutOtherwise) {
    AppHarness h;
    EXPECT_FALSE(seam::waitEvent(100));
    EXPECT_EQ(seam::ticks(), 100u);
    EXPECT_FALSE(seam::waitEvent(25));
    EXPECT_EQ(seam::ticks(), 125u) << "looking every 10 ms must not oversleep the timeout";
    h.keyDown(SDLK_a);
    EXPECT_TRUE(seam::waitEvent(100));
    EXPECT_EQ(seam::ticks(), 125u);
    SDL_Event event;
    EXPECT_EQ(SDL_PollEvent(&event), 1) << "the event stays queued";
}

// 1000 ms make 60 frames of 16, 17 and 17 ms: the delay is what the frame's work left of that.
TEST(FramePacing, SixtyFramesASecondSleepTheRestOfEachFramesShare) {
    struct BudgetCase {
        const char* name;
        int32_t limit;
        uint32_t work;
        int32_t debugWait;
        std::vector<uint32_t> frames;  // the time each of the first frames takes
    } cases[] = {
        {"no limit, idle", 0, 0, 0, {0, 0, 0}},
        {"no limit, busy", 0, 12, 0, {12, 12, 12}},
        {"no limit, the debug wait only", 0, 0, 7, {7, 7, 7}},
        {"60, idle", 60, 0, 0, {16, 17, 17, 16, 17, 17}},
        {"60, some work", 60, 10, 0, {16, 17, 17, 16}},
        {"60, the debug wait counts as work", 60, 0, 7, {16, 17, 17}},
        {"60, a frame just within", 60, 16, 0, {16, 17, 17}},
        {"60, frames too long", 60, 40, 0, {40, 40, 40}},
        {"30", 30, 5, 0, {33, 33, 34, 33}},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness fresh;
        fresh.clearSplash();
        ASSERT_TRUE(fresh.app().registerCallback(work));
        fresh.app().framerateLimit = c.limit;
        fresh.app().frameDelayMs = c.debugWait;
        workMs = c.work;
        for (size_t k = 0; k < c.frames.size(); ++k) {
            const uint32_t before = seam::ticks();
            fresh.app().step();
            EXPECT_EQ(seam::ticks() - before, c.frames[k]) << "frame " << k;
        }
    }
    workMs = 0;
}

TEST_F(FramePacingTest, ASecondAtSixtyFramesIsOneThousandMilliseconds) {
    app().framerateLimit = 60;
    const uint32_t start = seam::ticks();
    for (int k = 0; k < 60; ++k) app().step();
    EXPECT_EQ(seam::ticks() - start, 1000u);
    EXPECT_EQ(app().frameCounter, 60u);
}

// What a frame does depends on the clock alone: a limited run and an unlimited one that sees
// the same frame times raise the ground and step the animations alike. Under the limit every
// frame is more than 5 ms after the last, so a held tool acts in each.
TEST(FramePacing, TheToolsAndAnimationsKeepTheirTimingUnderTheLimit) {
    struct Frame {
        uint32_t at;
        int height, terrainFrame, objectFrame;
    };
    auto run = [](int32_t limit, const std::vector<uint32_t>& replay) {
        std::vector<Frame> frames;
        editortest::MapHarness m;
        m.h.clearSplash();
        m.view->cursorSize = 0;
        m.view->shapeCursor();
        m.h.frameMs = 0;
        m.h.mouseMotion(500, 300);
        m.h.step();
        const int x = m.view->cursorVertexX, y = m.view->cursorVertexY;
        editortest::primeToolClock(*m.view);
        terrainAnimation = TerrainAnimation();
        m.h.app().framerateLimit = limit;
        m.h.buttonDown(SDL_BUTTON_LEFT, 500, 300);
        for (size_t k = 0; k < 40; ++k) {
            if (!replay.empty()) seam::setTicks(replay[k]);
            const uint32_t at = seam::ticks();
            m.h.step();
            frames.push_back({at, m.view->map->at(x, y).h, terrainAnimation.terrainFrame, terrainAnimation.objectFrame});
        }
        m.h.buttonUp(SDL_BUTTON_LEFT, 500, 300);
        m.h.step();
        return frames;
    };
    const std::vector<Frame> limited = run(60, {});
    std::vector<uint32_t> times;
    for (const Frame& f : limited) times.push_back(f.at);
    const std::vector<Frame> unlimited = run(0, times);
    ASSERT_EQ(limited.size(), unlimited.size());
    for (size_t k = 0; k < limited.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k) + " at " + std::to_string(limited[k].at) + " ms");
        EXPECT_EQ(limited[k].height, unlimited[k].height);
        // The first frame comes in the millisecond the tool's clock was primed in.
        EXPECT_EQ(limited[k].height, 10 + int(k)) << "once a frame from height 10";
        EXPECT_EQ(limited[k].terrainFrame, unlimited[k].terrainFrame);
        EXPECT_EQ(limited[k].objectFrame, unlimited[k].objectFrame);
    }
    EXPECT_EQ(limited.back().at - limited.front().at, 650u) << "39 frames at 60 a second";
    EXPECT_EQ(limited.back().terrainFrame, 3) << "650 ms hold 3 terrain steps of more than 170 ms";
}

}  // namespace
