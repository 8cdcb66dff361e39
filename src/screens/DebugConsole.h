#pragma once
#include <cstdint>

// The "Debugger" window (F3).
int32_t debugConsole(int32_t code);
