// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// Resolution, full screen and the frame rate.
int32_t optionsMenu(int32_t code);

// The display mode asked for changed outside the screen (the window was resized), or went back
// to the mode in use after the requested one was refused: an open options screen built for
// another mode is built again for this one. Nothing happens while the screen is closed.
void optionsMenuFollowDisplay();
// The display refused this mode and kept the one in use: an open options screen is built again
// for the mode in use with a line that says so, shown until the next choice on the screen.
void optionsMenuModeRefused(int32_t width, int32_t height, bool fullscreen);
