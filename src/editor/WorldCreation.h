#pragma once
#include <cstdint>

// The "Welt erschaffen" window.
int32_t worldCreation(int32_t code);
