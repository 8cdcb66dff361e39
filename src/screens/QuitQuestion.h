// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The "Beenden?" question when leaving the editor.
int32_t quitQuestion(int32_t code);

// The question for the window's close button: yes leaves the editor and ends the program.
// False when the program should end at once: the close button's question was already
// showing (pressed twice), or it could not be shown.
bool askBeforeQuitting();
