// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The "Laden" dialog.
int32_t loadDialog(int32_t code);
