// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Karte prüfen": the map check of the open map in a window, a table of each player's figures
// above the problems, whose lines scroll the map view to the place they name. It shows the
// check made when it was opened; "Neu prüfen" (and opening it again) checks anew. It is no
// dialog: with it open the keys go to the map, as with the tool windows. Opened from the main
// menu and from the warning after a save; it closes itself when another map replaces the one
// it checked.
#include <cstdint>

int32_t mapCheckWindow(int32_t code);
