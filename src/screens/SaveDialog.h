// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The "Speichern" dialog.
int32_t saveDialog(int32_t code);
