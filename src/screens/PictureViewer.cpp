// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/PictureViewer.h"

#include <cstdio>

#include "data/PictureStore.h"
#include "screens/ScreenHost.h"
#include "ui/ScreenKit.h"
#include "ui/UiFont.h"

namespace {

// Shows one entry of PictureStore at a time in a small window, with buttons that step through the
// store. A step button only changes viewerIndex; the picture and its info line are replaced on the
// next Tick, for which opening registers a callback and closing takes it back. The window pointer,
// the index and the handles of the shown widgets are shared by all these steps, so the handles
// must be dropped when their window goes.
enum ViewerId : int32_t {
    Back1 = 0,
    Back10 = 1,
    Back100 = 2,
    Forward1 = 3,
    Forward10 = 4,
    Forward100 = 5,
    CloseViewer = 6,
};

// Stepping forward stops short of the last store entry, except for the single step.
constexpr int32_t LAST_STEP_TARGET = 4998;

struct StepButton {
    const char* caption;
    uint16_t x;
    int32_t id;
};

const StepButton STEP_BUTTONS[] = {
    {"100<-", 0, Back100}, {"10<-", 35, Back10},   {"1<-", 70, Back1},
    {"->1", 105, Forward1}, {"->10", 140, Forward10}, {"->100", 175, Forward100},
};

UiWindow* window = nullptr;
int32_t viewerIndex = 0;
int staticSlot = -1;
UiFont* infoText = nullptr;
// The info text keeps this pointer; one text is shown at a time.
char infoBuffer[100];

// Both handles belong to one window and mean nothing in the next. viewerIndex is left alone, so a
// viewer that lost its window without close() reopens at the same picture.
void forgetWidgets() {
    staticSlot = -1;
    infoText = nullptr;
}

void open() {
    if (window) return;
    auto* built = new UiWindow(pictureViewer, CloseViewer, 0, 0, 250, 140, "Viewer", PIC_WINDOW_BACKGROUND,
                               WINDOW_MOVABLE | WINDOW_CLOSABLE | WINDOW_MINIMIZABLE | WINDOW_RESIZABLE);
    window = registerOrDestroy(built);
    if (!window) return;
    forgetWidgets();
    screenHost->registerCallback(pictureViewer);
    for (const StepButton& b : STEP_BUTTONS)
        window->addButton(pictureViewer, b.id, b.x, 0, 35, 20, colourScheme(0), b.caption, -1);
}

void close() {
    requestClose(window);
    if (screenHost) screenHost->unregisterCallback(pictureViewer);
    viewerIndex = 0;
    forgetWidgets();
}

// Stops at the first entry: from 7, a step of 10 gives 0.
void back(int32_t step) { viewerIndex = viewerIndex > step ? viewerIndex - step : 0; }

// A step that would go too far is dropped whole, not shortened: 4988 + 10 reaches 4998, but from
// 4990 the same step changes nothing.
void forward(int32_t step) {
    if (viewerIndex + step <= LAST_STEP_TARGET) viewerIndex += step;
}

void refresh() {
    window->removeStaticPicture(staticSlot);
    staticSlot = window->addStaticPicture(5, 30, viewerIndex);
    const PictureEntry& entry = PictureStore[viewerIndex];
    std::snprintf(infoBuffer, sizeof infoBuffer, "index=%d, w=%d, h=%d, nx=%d, ny=%d", int(viewerIndex),
                  int(entry.width), int(entry.height), int(entry.nx), int(entry.ny));
    window->removeText(infoText);
    infoText = window->addText(infoBuffer, 220, 3, 14, 1);
}

}  // namespace

int32_t pictureViewer(int32_t code) {
    forgetUnlessRegistered(window);
    switch (code) {
    case Open: open(); break;
    case Back1: back(1); break;
    case Back10: back(10); break;
    case Back100: back(100); break;
    case Forward1:
        // The test is on the index before the step, so 4998 still moves to 4999, the highest index
        // the buttons reach.
        if (viewerIndex <= LAST_STEP_TARGET) ++viewerIndex;
        break;
    case Forward10: forward(10); break;
    case Forward100: forward(100); break;
    case CloseViewer:
    case Close: close(); break;
    case Tick:
        if (window) {
            refresh();
        } else if (screenHost) {
            // The window went without our close: stop ticking for it.
            screenHost->unregisterCallback(pictureViewer);
            forgetWidgets();
        }
        break;
    default: break;
    }
    return 0;
}
