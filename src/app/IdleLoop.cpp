// SPDX-License-Identifier: GPL-3.0-or-later
// The main loop at rest: which passes draw a frame, and the waits between passes while the
// frame on screen is the one the loop would draw.
//
// A frame drawn at rest is the frame the loop drawing every pass draws at the same clock: the
// picture changes by the clock alone only through the animation counters, the caret's blink
// and a notice running out, and the loop wakes on the pass the drawing loop would show each
// change in. The counters step in every drawn frame, whatever is in view, so the passes a
// rest stands for step them as those frames would have, out of sight.
#include <algorithm>

#include "app/EditorApp.h"
#include "app/Recovery.h"
#include "app/Termination.h"
#include "editor/MapEditorView.h"
#include "editor/Minimap.h"
#include "render/Seam.h"
#include "render/TerrainRenderer.h"
#include "ui/UiMenu.h"
#include "ui/UiSelectBox.h"
#include "ui/UiTextField.h"
#include "ui/UiWindow.h"

namespace {

// The passes of the loop from the one starting now (pass 0), as the loop makes them with no
// frame to draw. Under a limit of L frames a second, frame k of each second starts
// k * 1000 / L ms into it (16, 17, 17 ms apart at 60); without a limit a pass comes round
// in no time, which a pass every millisecond stands for.
struct PassGrid {
    uint32_t perSecond;
    uint32_t first;  // the index of pass 0 within its second

    uint64_t startOf(uint64_t index) const { return index * 1000 / perSecond; }
    uint32_t offset(uint32_t pass) const { return uint32_t(startOf(uint64_t(first) + pass) - startOf(first)); }
    // The first pass that starts at least `ms` from now.
    uint32_t passesUntil(uint32_t ms) const {
        const uint64_t target = startOf(first) + ms;
        return uint32_t((target * perSecond + 999) / 1000 - first);
    }
};

template <size_t N>
bool listHeld(UiSelectBox* const (&boxes)[N]) {
    for (const UiSelectBox* box : boxes)
        if (box && box->holding()) return true;
    return false;
}

// Passes 0 .. passes-1 of the rest draw nothing, but each would have stepped the counters of
// what is out of view, at its own clock.
void keepUpWithClock(uint32_t now, const PassGrid& grid, uint32_t passes) {
    if (!terrainAnimation.shown.triangles) return;
    for (;;) {
        const int32_t ahead = int32_t(terrainAnimation.nextStep() - now);
        const uint32_t pass = ahead <= 0 ? 0 : grid.passesUntil(uint32_t(ahead));
        if (pass >= passes) return;
        terrainAnimation.advance(now + grid.offset(pass));
    }
}

}  // namespace

bool EditorApp::frameDiffers() const {
    if (screenStale || !display || display != shownFrame.display || splashShown != shownFrame.splash) return true;
    if (display->w != screenWidth || display->h != screenHeight ||
        ((display->flags & SDL_FULLSCREEN) != 0) != fullscreen || reassertVideoMode)
        return true;
    if (splashShown) return false;  // the splash frame shows nothing else
    if (mouseX != shownFrame.cursorX || mouseY != shownFrame.cursorY || cursorPicture() != shownFrame.cursorPicture)
        return true;
    // The debug console, the picture viewer and the test screen change their windows in every
    // tick, and the debug wait stands for slow frames; the minimap draws the same picture
    // until the map or the view changes.
    if (frameDelayMs > 0) return true;
    for (UiCallback callback : callbacks)
        if (callback && callback != minimap) return true;
    if (mapView != shownFrame.view) return true;
    if (mapView && (mapView->surfaceStale || mapView->toolHeld || mapView->viewWidth != screenWidth ||
                    mapView->viewHeight != screenHeight))
        return true;
    for (const UiMenu* menu : menus)
        if (menu && menu->active && (menu->needsRedraw || menu->needsSurface || listHeld(menu->selectBoxes)))
            return true;
    for (const UiWindow* window : windows)
        if (window && window->priority >= 0 && (window->needsRedraw || window->needsSurface || window->moving || window->resizing ||
                       listHeld(window->selectBoxes)))
            return true;
    return false;
}

uint32_t EditorApp::untilFrameDue(uint32_t now) const {
    if (frameDiffers()) return 0;
    if (splashShown) return NO_CHANGE_DUE;
    uint32_t wait = NO_CHANGE_DUE;
    auto dueAt = [&](uint32_t at) {
        const int32_t ahead = int32_t(at - now);
        wait = std::min(wait, ahead <= 0 ? 0u : uint32_t(ahead));
    };
    uint32_t step;
    if (terrainAnimation.nextShownStep(step)) dueAt(step);
    if (UiTextField::caretDrawn) dueAt(UiTextField::nextBlink());
    if (mapView && mapView->notice) dueAt(mapView->noticeUntil);
    return wait;
}

void EditorApp::skipFrame() {
    updateCaption();
    if (terrainAnimation.shown.triangles) terrainAnimation.advance(seam::ticks());
}

void EditorApp::rest() {
    if (!restWhenIdle || !running || windowHidden) return;
    const uint32_t now = seam::ticks();
    uint32_t wait = std::min(untilFrameDue(now), REST_MAX_MS);
    uint32_t autosave;
    if (autosaveWait(mapView, now, autosave)) wait = std::min(wait, autosave);
    if (wait == 0) return;

    const uint32_t limit = framerateLimit > 0 ? uint32_t(framerateLimit) : 0;
    const PassGrid grid{limit ? limit : 1000, limit ? cappedFrames % limit : 0};
    uint32_t passes = grid.passesUntil(wait);
    const uint32_t planned = grid.offset(passes);
    seam::waitEvent(planned, terminationRequested);
    const uint32_t waited = seam::ticks() - now;
    if (waited < planned) {
        // Input came first: the pass that takes it is the next one, as when the loop sleeps
        // through the rest of a frame. A signal is taken at once.
        passes = grid.passesUntil(waited);
        const uint32_t next = grid.offset(passes);
        if (next > waited && !terminationRequested()) seam::delay(next - waited);
    }
    keepUpWithClock(now, grid, passes);
    if (limit) cappedFrames = (grid.first + passes) % limit;
}
