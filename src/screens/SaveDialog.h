#pragma once
#include <cstdint>

// The "Speichern" dialog.
int32_t saveDialog(int32_t code);
