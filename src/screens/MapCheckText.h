// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map check in the editor's German: the figures' names and one line per problem, for the
// "Karte prüfen" window and the warning after a save. Latin-1, as every shown text; players
// one higher than their number, as the players window shows them.
#include <string>

#include "map/MapCheck.h"

// The column heading of a figure: "Bauplätze", "Bäume", "Steine", "Wasser" and the deposit
// kinds "Gold", "Eisen", "Kohle", "Granit".
const char* germanFigureName(int figure);
// "Spieler 3 erreicht Spieler 1 nicht", "Spieler 2: 31 Bäume, weniger als 0,8 x 64", ...
std::string germanProblemLine(const MapProblem& problem);
// "Ein Problem", "12 Probleme", "Keine Probleme".
std::string germanProblemCount(size_t count);
