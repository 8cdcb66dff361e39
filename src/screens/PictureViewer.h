// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The picture viewer (F4).
int32_t pictureViewer(int32_t code);
