// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map check in English for the command line: `tervala-tool check` prints it for a map
// file, and the generator's command prints it for the map it made. It only words the report
// checkMap returns.
#include <string>

#include "map/MapCheck.h"
#include "map/MapData.h"

// The figure's name as the lines print it ("large sites", "trees", ..., "granite").
const char* checkFigureName(int figure);
// One problem without the "problem: " in front ("player 3 cannot reach player 1"), players
// shown one higher than their number as the editor shows them. `map` is the map checked: a
// record that names a vertex outside it is quoted from there.
std::string checkProblemText(const MapData& map, const MapProblem& problem);
// The whole report, each line ending in a newline: the map's size and player count, one line
// per player with his figures, then one line per problem, or "no problems".
std::string checkReportText(const MapData& map, const MapCheckReport& report);
