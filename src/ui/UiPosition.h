// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// A pointer position relative to a widget's container. Unsigned 16 bits on purpose: a
// position left of or above the container wraps to a large value and so hits nothing.
struct UiPosition {
    uint16_t x = 0;
    uint16_t y = 0;
};
