// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The widget test screen "Submenu_1".
int32_t testScreen(int32_t code);
