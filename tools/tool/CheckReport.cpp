// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/CheckReport.h"

#include <cstdarg>
#include <cstdio>

namespace {

const char* const FIGURE_NAMES[CHECK_FIGURES] = {"large sites", "trees", "stone piles", "water",
                                                 "deposit 0x41", "deposit 0x49", "deposit 0x51", "deposit 0x59"};

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Players are numbered from 1 for the user.
int shown(int player) { return player + 1; }

std::string headquartersText(const MapData& map, const MapProblem& p) {
    switch (p.fault) {
    case HeadquartersFault::PlayerCount:
        return formatted("the player count is %d, but the map holds %d headquarters", p.value, p.largest);
    case HeadquartersFault::RecordWithout:
        if (p.x < 0)
            return formatted("the record of player %d names %u,%u, outside the map", shown(p.player),
                             unsigned(map.headquarterX[p.player]), unsigned(map.headquarterY[p.player]));
        return formatted("the record of player %d names %d,%d, which holds no headquarters of his", shown(p.player),
                         p.x, p.y);
    case HeadquartersFault::NotRecorded:
        return formatted("the headquarters of player %d at %d,%d is missing from the records", shown(p.player), p.x, p.y);
    case HeadquartersFault::BeyondRecords:
        return formatted("player %d has a headquarters at %d,%d, but a map records only %d players", shown(p.player), p.x,
                         p.y, MAP_PLAYER_SLOTS);
    case HeadquartersFault::Twice:
        return formatted("player %d has a second headquarters at %d,%d", shown(p.player), p.x, p.y);
    case HeadquartersFault::NoLargeSite:
        return formatted("the headquarters of player %d at %d,%d has no room for a large building", shown(p.player), p.x,
                         p.y);
    case HeadquartersFault::None: break;
    }
    return "the headquarters disagree with their records";
}

}  // namespace

const char* checkFigureName(int figure) { return figure >= 0 && figure < CHECK_FIGURES ? FIGURE_NAMES[figure] : "figure"; }

std::string checkProblemText(const MapData& map, const MapProblem& p) {
    switch (p.kind) {
    case ProblemKind::Unreachable: return formatted("player %d cannot reach player %d", shown(p.player), shown(p.other));
    case ProblemKind::Unfair:
        return formatted("player %d has %d %s, below %d/%d of the largest, %d", shown(p.player), p.value,
                         checkFigureName(p.figure), FAIR_SHARE_NUMERATOR, FAIR_SHARE_DENOMINATOR, p.largest);
    case ProblemKind::Headquarters: break;
    }
    return headquartersText(map, p);
}

std::string checkReportText(const MapData& map, const MapCheckReport& report) {
    std::string out = formatted("map %u x %u vertices, player count %u, %zu players with a headquarters\n",
                                unsigned(map.width), unsigned(map.height), unsigned(map.playerCount), report.players.size());
    for (const PlayerReport& r : report.players) {
        const int* f = r.figures;
        out += formatted("player %d at %d,%d: ", shown(r.player), r.x, r.y);
        for (int figure = FigureLargeSites; figure < FigureDeposit0; ++figure)
            out += formatted("%s %d, ", checkFigureName(figure), f[figure]);
        out += formatted("deposits %d %d %d %d\n", f[FigureDeposit0], f[FigureDeposit1], f[FigureDeposit2], f[FigureDeposit3]);
    }
    for (const MapProblem& p : report.problems) out += "problem: " + checkProblemText(map, p) + "\n";
    if (report.ok()) out += "no problems\n";
    return out;
}
