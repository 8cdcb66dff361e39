#pragma once
#include <cstdint>

// The "Bitte warten" window around long operations; -6 closes it.
constexpr int32_t WAIT_WINDOW_CLOSE = -6;
int32_t waitWindow(int32_t code);
