#pragma once
#include <cstdint>

// The "Beenden?" question when leaving the editor.
int32_t quitQuestion(int32_t code);

// Whether the question is showing and not yet answered.
bool quitQuestionShowing();

// The question for the window's close button: yes leaves the editor and ends the program.
// False when it could not be shown.
bool askBeforeQuitting();
