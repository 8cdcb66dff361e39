// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "ui/UiCallback.h"

class UiWindow;

// The "Bitte warten" window around long operations. Open shows it at once, outside the frame
// loop; -6 or Tick close it (Tick also takes it out of the callback registry).
constexpr int32_t WAIT_WINDOW_CLOSE = -6;
int32_t waitWindow(int32_t code);

// The same window for an operation that must leave every window's focus and typing as they
// are (a wheel turn is no click): shown at once, never registered, so nothing to close.
void showWaitMessage();

// The open wait window, or none.
UiWindow* currentWaitWindow();

// Runs a long operation inside the wait window.
template <typename Op>
void withWaitWindow(Op op) {
    waitWindow(Open);
    op();
    waitWindow(WAIT_WINDOW_CLOSE);
}
