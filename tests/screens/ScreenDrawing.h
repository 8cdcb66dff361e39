// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the tests that look at drawn screens: enlarging a window by its resize handle, checking
// that a text reached the display at its place, and writing the display as a PNG for looking
// at when TERVALA_SCREENSHOT_DIR is set.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "support/AppHarness.h"
#include "support/PngFiles.h"
#include "ui/UiWindow.h"

namespace screentest {

// Drags the handle in the window's lower right corner by (dx, dy), then moves the pointer to
// the display's far corner, out of the way, and draws two frames.
inline void dragResizeHandle(AppHarness& h, const UiWindow& w, int dx, int dy) {
    const int hx = w.x + w.width - 4, hy = w.y + w.height - 4;
    h.mouseMotion(hx, hy);
    h.buttonDown(SDL_BUTTON_LEFT, hx, hy);
    h.mouseMotion(hx, hy);  // held on the handle: the resize begins
    h.mouseMotion(hx + dx, hy + dy, dx, dy);
    h.buttonUp(SDL_BUTTON_LEFT, hx + dx, hy + dy);
    h.mouseMotion(1023, 767);
    h.steps(2);
}

// The first pixel of a text surface that is not its transparent black must show on the
// display at the surface's display position plus its offset.
inline void expectTextShown(const AppHarness& h, SDL_Surface* surface, int displayX, int displayY,
                            const std::string& what) {
    ASSERT_NE(nullptr, surface) << what << " has no surface";
    ASSERT_EQ(32, surface->format->BitsPerPixel);
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t rgb = rgbPixel(surface, x, y);
            if (rgb == 0) continue;
            EXPECT_EQ(hexColour(rgb), hexColour(h.displayPixel(displayX + x, displayY + y)))
                << what << ": glyph pixel " << x << ", " << y << " of its surface";
            return;
        }
    }
    ADD_FAILURE() << what << " draws no glyph";
}

inline void saveDisplayIfAsked(SDL_Surface* display, const char* name) {
    EXPECT_TRUE(saveScreenshotIfAsked(display, name)) << "screenshot " << name;
}

}  // namespace screentest
