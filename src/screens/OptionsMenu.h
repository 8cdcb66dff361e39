#pragma once
#include <cstdint>

// Resolution, full screen and the frame rate.
int32_t optionsMenu(int32_t code);

// The display went back to the mode in use after the requested one was refused: an open
// options screen, built for the refused mode, is built again for the one in use. Nothing
// happens while the screen is closed.
void optionsMenuFollowDisplay();
