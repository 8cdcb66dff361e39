#pragma once
#include <cstdint>

// The "Übersicht" window.
int32_t minimap(int32_t code);
