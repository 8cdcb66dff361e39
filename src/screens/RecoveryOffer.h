// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The offer of the recovery copies at start-up: one window listing each map left with unsaved
// changes, with "Wiederherstellen" and "Verwerfen". Open builds it only when there is a copy
// to offer; Close takes it away and leaves the copies for the next start.
int32_t recoveryOffer(int32_t code);
