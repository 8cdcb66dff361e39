// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The "Welt erschaffen" window.
int32_t worldCreation(int32_t code);

// The name the editor gives landscape `type` (Latin-1); unknown types are drawn as greenland.
const char* landscapeName(int type);
