// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The "Hilfe" window with the key list.
int32_t helpWindow(int32_t code);
