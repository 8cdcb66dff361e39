// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/CheckReport.h"

#include "data/Formatted.h"

namespace {

// Words the result of a map check as English lines. checkReportText prints the size line and the
// players' figures, then passes each problem to checkProblemText, which words unreachable and
// unfair players itself and leaves the rest to headquartersText. No state is kept between calls;
// the map travels along because some headquarters messages quote its records and vertices.
struct FigureWords {
    const char* one;   // after the number 1
    const char* many;  // after any other, and before a player's figure
};

// The deposit kinds by resource value (0x41.. gold, 0x49.. iron, 0x51.. coal, 0x59.. granite),
// as the editor's resource markers show them.
const FigureWords FIGURE_WORDS[CHECK_FIGURES] = {
    {"large site", "large sites"}, {"tree", "trees"}, {"stone pile", "stone piles"}, {"water", "water"},
    {"gold", "gold"},              {"iron", "iron"},  {"coal", "coal"},              {"granite", "granite"},
};

// A vertex whose objectInfo has this value holds a headquarters, and its objectType is then the
// owner's number, counted from 0.
constexpr uint8_t HEADQUARTERS_OBJECT = 0x80;

// Players are numbered from 1 for the user.
int shown(int player) { return player + 1; }

std::string headquartersText(const MapData& map, const MapProblem& p) {
    switch (p.fault) {
    // Here p.value is the recorded player count and p.largest the number of headquarters; in an
    // unfairness problem the same fields hold a player's figure and the best one.
    case HeadquartersFault::PlayerCount:
        return formatted("the player count is %d, but the map holds %d headquarters", p.value, p.largest);
    case HeadquartersFault::RecordWithout:
        // A negative x marks a record that points outside the map. There is no vertex to look at,
        // so the raw record is quoted and map.at is not reached.
        if (p.x < 0)
            return formatted("the record of player %d names %u,%u, outside the map", shown(p.player),
                             unsigned(map.headquarterX[p.player]), unsigned(map.headquarterY[p.player]));
        // The owner comes from the vertex, not from the record: an objectType of 2 is shown as
        // player 3.
        if (map.at(p.x, p.y).objectInfo == HEADQUARTERS_OBJECT)
            return formatted("the record of player %d names %d,%d, which holds the headquarters of player %d",
                             shown(p.player), p.x, p.y, shown(map.at(p.x, p.y).objectType));
        return formatted("the record of player %d names %d,%d, which holds no headquarters", shown(p.player), p.x, p.y);
    case HeadquartersFault::NotRecorded:
        return formatted("the headquarters of player %d at %d,%d is missing from the records", shown(p.player),
                         p.x, p.y);
    case HeadquartersFault::BeyondRecords:
        return formatted("player %d has a headquarters at %d,%d, but a map records only %d players", shown(p.player),
                         p.x, p.y, MAP_PLAYER_SLOTS);
    case HeadquartersFault::Twice:
        return formatted("player %d has a second headquarters at %d,%d", shown(p.player), p.x, p.y);
    case HeadquartersFault::NoLargeSite:
        return formatted("the headquarters of player %d at %d,%d has no room for a large building", shown(p.player),
                         p.x, p.y);
    case HeadquartersFault::None: break;
    }
    // Reached for None, so that even a problem without a fault gets a text.
    return "the headquarters disagree with their records";
}

}  // namespace

// An index outside the table gives a neutral word instead of a read past its end.
const char* checkFigureName(int figure) {
    return figure >= 0 && figure < CHECK_FIGURES ? FIGURE_WORDS[figure].many : "figure";
}

std::string checkProblemText(const MapData& map, const MapProblem& p) {
    switch (p.kind) {
    case ProblemKind::Unreachable:
        return formatted("player %d cannot reach player %d", shown(p.player), shown(p.other));
    case ProblemKind::Unfair: {
        // The singular needs a figure inside the table, since FIGURE_WORDS is indexed directly for
        // it. One tree against a best of 10, with a share of 0.8, reads "has 1 tree, below 0.8 x
        // 10".
        const bool one = p.value == 1 && p.figure >= 0 && p.figure < CHECK_FIGURES;
        return formatted("player %d has %d %s, below %g x %d", shown(p.player), p.value,
                         one ? FIGURE_WORDS[p.figure].one : checkFigureName(p.figure),
                         double(FAIR_SHARE_NUMERATOR) / FAIR_SHARE_DENOMINATOR, p.largest);
    }
    case ProblemKind::Headquarters: break;
    }
    return headquartersText(map, p);
}

std::string checkReportText(const MapData& map, const MapCheckReport& report) {
    std::string out = formatted("map %u x %u vertices, player count %u, %zu players with a headquarters\n",
                                unsigned(map.width), unsigned(map.height), unsigned(map.playerCount),
                                report.players.size());
    for (const PlayerReport& r : report.players) {
        const int* f = r.figures;
        out += formatted("player %d at %d,%d: ", shown(r.player), r.x, r.y);
        // Figures before FigureDeposit0 are printed by name, so a new one has to be placed before
        // it to appear here.
        for (int figure = FigureLargeSites; figure < FigureDeposit0; ++figure)
            out += formatted("%s %d, ", checkFigureName(figure), f[figure]);
        out += formatted("deposits %d %d %d %d\n", f[FigureDeposit0], f[FigureDeposit1], f[FigureDeposit2],
                         f[FigureDeposit3]);
    }
    for (const MapProblem& p : report.problems) out += "problem: " + checkProblemText(map, p) + "\n";
    if (report.ok()) out += "no problems\n";
    return out;
}
