#pragma once
#include <cstdint>

// Resolution and full screen.
int32_t optionsMenu(int32_t code);
