#pragma once
#include <cstdint>

// The "Laden" dialog.
int32_t loadDialog(int32_t code);
