// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The warning after a save: when the map check finds problems in the map as it was written,
// "Warnung" lists the first of them, and the save stands. "OK" (Return, Escape, the close box)
// closes it, "Karte prüfen" opens the check window in its place. The save dialog and the quick
// save call warnOfMapProblems after a successful write, with the map they wrote.
#include <cstdint>

struct MapData;

void warnOfMapProblems(const MapData& map);
int32_t saveWarning(int32_t code);
