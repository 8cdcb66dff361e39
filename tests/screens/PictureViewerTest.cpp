// SPDX-License-Identifier: GPL-3.0-or-later
// The picture viewer of F4: stepping through the picture store within its limits.
#include "ScreenDrawing.h"
#include "ScreenFixture.h"

#include "data/PictureIndex.h"
#include "data/PictureStore.h"
#include "screens/PictureViewer.h"

using namespace screentest;

namespace {

constexpr int32_t FORWARD_100 = 5;

// The tests read the viewer's state from the info text in its window, so a step counts only once
// it is shown there.
class PictureViewerTest : public ScreenTest {
protected:
    void pressF4() {
        h.keyDown(SDLK_F4);
        h.keyUp(SDLK_F4);
        h.step();
    }
    UiWindow* viewer() { return window("Viewer"); }
    // Slots in the window's text list can be null. The two fallback strings do not begin with
    // "index=", so shownIndex turns them into -1, and a failed comparison prints which of the two
    // was missing.
    std::string info() {
        UiWindow* w = viewer();
        if (!w) return "(no viewer)";
        for (const UiFont* t : w->texts)
            if (t && std::strncmp(t->text, "index=", 6) == 0) return t->text;
        return "(no info)";
    }
    int shownIndex() {
        // atoi stops at the comma: "index=4999, w=12" gives 4999. -1 keeps a missing viewer apart
        // from picture 0.
        const std::string shown = info();
        return shown.compare(0, 6, "index=") == 0 ? std::atoi(shown.c_str() + 6) : -1;
    }
    // Steps forward by 100 (id 5), then by 1 (id 3), a frame after each step.
    void stepTo(int index) {
        // Only goes forward: from 0 to 4999 it takes 49 steps of 100 and 99 of 1, and with an
        // index already past the target it does nothing. The assertions also end the loops when a
        // step fails to move the index.
        while (shownIndex() + 100 <= index) {
            const int before = shownIndex();
            pictureViewer(FORWARD_100);
            h.step();
            ASSERT_EQ(before + 100, shownIndex());
        }
        while (shownIndex() < index) {
            const int before = shownIndex();
            pictureViewer(3);
            h.step();
            ASSERT_EQ(before + 1, shownIndex());
        }
    }
};

TEST_F(PictureViewerTest, OpensWithItsStepButtonsAtTheFirstPicture) {
    pressF4();
    // The second press must add neither a window nor a frame callback.
    pressF4();
    EXPECT_EQ(1, windowsTitled("Viewer"));
    UiWindow* w = viewer();
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(0, w->x);
    EXPECT_EQ(0, w->y);
    EXPECT_EQ(250, w->width);
    EXPECT_EQ(140, w->height);
    EXPECT_EQ(PIC_WINDOW_BACKGROUND, w->background);
    // The same id that StepButtonsKeepTheIndexInsideTheStore passes to pictureViewer to close it.
    EXPECT_EQ(6, w->closeParam);
    EXPECT_EQ(1, app().callbackCount);

    struct Step {
        const char* caption;
        int x;
        int32_t id;
    };
    // The ids count outward from the middle on each side, 0 to 2 back and 3 to 5 forward. Each
    // button starts where the one before ends, and the row ends at 210, ahead of the info line at
    // 220.
    const Step steps[] = {{"100<-", 0, 2}, {"10<-", 35, 1}, {"1<-", 70, 0},
                          {"->1", 105, 3}, {"->10", 140, 4}, {"->100", 175, 5}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.caption);
        UiButton* b = button(w, s.caption);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(UiWindow::clientX() + s.x, b->x);
        EXPECT_EQ(UiWindow::clientY(), b->y);
        EXPECT_EQ(35, b->width);
        EXPECT_EQ(20, b->height);
        EXPECT_EQ(s.id, b->clickParam);
        EXPECT_EQ(-1, b->picture);
    }

    const PictureEntry& splash = PictureStore[0];
    EXPECT_EQ("index=0, w=" + std::to_string(splash.width) + ", h=" + std::to_string(splash.height) +
                  ", nx=" + std::to_string(splash.nx) + ", ny=" + std::to_string(splash.ny),
              info());
    const UiFont* t = text(w, info().c_str());
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(UiWindow::clientX() + 220, t->x);
    EXPECT_EQ(UiWindow::clientY() + 3, t->y);
    EXPECT_EQ(14, t->fontSize);
    EXPECT_EQ(1, t->colour);
}

TEST_F(PictureViewerTest, StepButtonsKeepTheIndexInsideTheStore) {
    pressF4();
    struct Case {
        int from;
        const char* caption;
        int to;
    };
    // Ordered by rising start index, so each case steps on from the one before.
    const Case cases[] = {
        {0, "1<-", 0},        {0, "10<-", 0},      {0, "100<-", 0},      {0, "->10", 10},
        {10, "1<-", 9},       {9, "10<-", 0},      {150, "100<-", 50},   {50, "100<-", 0},
        {4888, "->10", 4898}, {4898, "->100", 4998}, {4900, "->100", 4900}, {4989, "->10", 4989},
        {4988, "->10", 4998}, {4998, "->10", 4998}, {4998, "->1", 4999},  {4999, "->1", 4999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " at " + std::to_string(c.from));
        // stepTo cannot go back. This happens before 4900 and before 4988, where the previous case
        // ended higher.
        if (shownIndex() > c.from) {
            pictureViewer(6);  // back to 0 through closing
            pressF4();
        }
        stepTo(c.from);
        // A failed assertion inside stepTo returns only from stepTo, so the start is checked again
        // here.
        ASSERT_EQ(c.from, shownIndex());
        clickButton(viewer(), c.caption);
        h.step();
        EXPECT_EQ(c.to, shownIndex());
    }
}

TEST_F(PictureViewerTest, ShowsThePictureWithoutHotspotAndItsSizes) {
    const int index = 4999;
    // A hotspot other than 0, 0 is needed, or drawing with and without it would look the same.
    h.setPicture(index, 12, 9, 0x30c060, 4, -3);
    pressF4();
    stepTo(index);
    EXPECT_EQ("index=4999, w=12, h=9, nx=4, ny=-3", info());
    UiWindow* w = viewer();
    ASSERT_NE(nullptr, w);
    int shown = 0;
    for (const StaticPicture& s : w->staticPictures) {
        // A negative picture number marks an empty slot.
        if (s.picture < 0) continue;
        ++shown;
        EXPECT_EQ(index, s.picture);
        EXPECT_EQ(UiWindow::clientX() + 5, s.x);
        EXPECT_EQ(UiWindow::clientY() + 30, s.y);
    }
    EXPECT_EQ(1, shown) << "the previous picture is taken away";
    // The hotspot is not applied: the picture's corner is at (5, 30) of the client area.
    const int left = w->x + UiWindow::clientX() + 5, top = w->y + UiWindow::clientY() + 30;
    // At 12 x 9 the last pixel is 11 right and 8 down; the one at 12 must already be something
    // else. A shift by the hotspot would uncover one of the corners.
    EXPECT_EQ(hexColour(0x30c060), hexColour(h.displayPixel(left, top)));
    EXPECT_EQ(hexColour(0x30c060), hexColour(h.displayPixel(left + 11, top + 8)));
    EXPECT_NE(hexColour(0x30c060), hexColour(h.displayPixel(left + 12, top + 8)));
}

TEST_F(PictureViewerTest, RightClickClosesItAndTheIndexStartsAgain) {
    pressF4();
    stepTo(12);
    UiWindow* w = viewer();
    ASSERT_NE(nullptr, w);
    // Inside the window and below its row of buttons.
    rightClick(w->x + 120, w->y + 100);
    EXPECT_EQ(nullptr, viewer());
    EXPECT_EQ(0, app().callbackCount);
    EXPECT_EQ(0, app().windowCount);

    pressF4();
    EXPECT_EQ(0, shownIndex());
    EXPECT_EQ(1, app().callbackCount);
}

TEST_F(PictureViewerTest, WidenedItShowsTheInfoLine) {
    pressF4();
    stepTo(PIC_TEST_PICTURE);
    UiWindow* w = viewer();
    ASSERT_NE(nullptr, w);
    // The info line starts at the right edge until the window is widened.
    dragResizeHandle(h, *w, 300, 60);
    // 250 wide at opening plus the 300 dragged.
    ASSERT_EQ(550, w->width);
    const UiFont* t = text(w, info().c_str());
    ASSERT_NE(nullptr, t);
    // The text's position is relative to the window, the display's is not, so the window's corner
    // is added.
    expectTextShown(h, t->surface, w->x + t->x, w->y + t->y, info());
    saveDisplayIfAsked(app().display, "devscreens-viewer");
}

}  // namespace
