#pragma once
#include <cstdint>

// The "Beenden?" question when leaving the editor.
int32_t quitQuestion(int32_t code);
