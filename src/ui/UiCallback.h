// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// A screen is one plain function: negative parameters are protocol codes,
// non-negative ones identifiers the screen picked for its own widgets.
using UiCallback = int32_t (*)(int32_t);

enum UiCallbackCode : int32_t {
    Open = -1,
    Tick = -2,
    Close = -3,
    WindowTouched = -5,
};
