#pragma once
#include <cstdint>

// The start menu shown after the splash.
int32_t startMenu(int32_t code);
