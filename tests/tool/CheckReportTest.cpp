// SPDX-License-Identifier: GPL-3.0-or-later
// The map check in English: each problem's line, the report's layout, and `tervala-tool check`
// on hand-made map files, read as the file holds them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/GameFile.h"
#include "map/MapCheck.h"
#include "map/MapFile.h"
#include "support/AppHarness.h"
#include "support/CheckFixtures.h"
#include "support/ProgramRun.h"
#include "tool/CheckReport.h"

using namespace checkfixture;

namespace {

// Splits at each newline and drops it, so a blank line comes back as an empty string and empty
// text gives no lines. Text after the last newline is kept but marked: "a\nb" gives "a" and "b (no
// newline)". A report whose last line is not terminated therefore fails every comparison with the
// plain line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    if (start < text.size()) out.push_back(text.substr(start) + " (no newline)");
    return out;
}

// Compares whole lines, not substrings: a longer line that merely contains the wanted words does
// not count, nor does an unterminated last line, because of the mark added by lines().
bool holdsLine(const std::string& text, const std::string& line) {
    for (const std::string& l : lines(text))
        if (l == line) return true;
    return false;
}

}  // namespace

// Players are shown one higher than their number, as the editor shows them.
TEST(CheckReport, EveryProblemIsOneEnglishLine) {
    // The problems below are built by hand, not found by checkMap, so they need not be true of
    // this map. The map matters only where the text has to look something up in it.
    auto map = meadow({{0, 10, 10}, {1, 42, 42}});
    // A headquarters object of player number 4 at 30,30, so that the record case naming that
    // vertex has an owner to report: player 5 in the text.
    map->at(30, 30).objectInfo = 0x80;
    map->at(30, 30).objectType = 4;
    // The RecordWithout case for player number 3 carries -1,-1 as its position, so the 600,7 in
    // its text can only come from this record. On a map 64 vertices wide, 600 lies outside.
    map->headquarterX[3] = 600;
    map->headquarterY[3] = 7;
    // The players in the problems count from 0 and those in the lines from 1. The figures also pin
    // the wording: one stone pile is singular, and the right-hand number is the compared figure
    // before scaling, so 31 trees against 64 means below 51.2.
    const struct {
        MapProblem problem;
        const char* line;
    } cases[] = {
        {unreachableProblem(2, 0), "player 3 cannot reach player 1"},
        {unfairProblem(1, FigureTrees, 31, 64), "player 2 has 31 trees, below 0.8 x 64"},
        {unfairProblem(0, FigureStonePiles, 1, 9), "player 1 has 1 stone pile, below 0.8 x 9"},
        {unfairProblem(6, FigureDeposit0, 0, 28), "player 7 has 0 gold, below 0.8 x 28"},
        {unfairProblem(1, FigureDeposit3, 5, 12), "player 2 has 5 granite, below 0.8 x 12"},
        {headquartersProblem(HeadquartersFault::PlayerCount, -1, -1, -1, 3, 2),
         "the player count is 3, but the map holds 2 headquarters"},
        {headquartersProblem(HeadquartersFault::RecordWithout, 1, 12, 20),
         "the record of player 2 names 12,20, which holds no headquarters"},
        {headquartersProblem(HeadquartersFault::RecordWithout, 2, 30, 30),
         "the record of player 3 names 30,30, which holds the headquarters of player 5"},
        {headquartersProblem(HeadquartersFault::RecordWithout, 3, -1, -1),
         "the record of player 4 names 600,7, outside the map"},
        {headquartersProblem(HeadquartersFault::NotRecorded, 1, 42, 42),
         "the headquarters of player 2 at 42,42 is missing from the records"},
        {headquartersProblem(HeadquartersFault::BeyondRecords, 9, 26, 26),
         "player 10 has a headquarters at 26,26, but a map records only 7 players"},
        {headquartersProblem(HeadquartersFault::Twice, 0, 10, 10), "player 1 has a second headquarters at 10,10"},
        {headquartersProblem(HeadquartersFault::NoLargeSite, 1, 42, 42),
         "the headquarters of player 2 at 42,42 has no room for a large building"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.line, checkProblemText(*map, c.problem));
}

TEST(CheckReport, TheMapThenEachPlayerThenEachProblem) {
    auto fair = meadow({{0, 10, 10}, {1, 42, 42}});
    // The large sites counted in the report rest on derived build values, so these must be
    // computed before checkMap runs.
    derive(*fair);
    // Both players have equal figures, and a zero against a zero is not below 0.8 of it, so the
    // missing trees, stone piles and deposits raise no problem.
    EXPECT_EQ("map 64 x 64 vertices, player count 2, 2 players with a headquarters\n"
              "player 1 at 10,10: large sites 799, trees 0, stone piles 0, water 817, deposits 0 0 0 0\n"
              "player 2 at 42,42: large sites 799, trees 0, stone piles 0, water 817, deposits 0 0 0 0\n"
              "no problems\n",
              checkReportText(*fair, checkMap(*fair)));

    auto island = meadow({{0, 10, 10}, {1, 42, 42}});
    // The moat cuts player 2 off. It changes the terrain, so the derived values are computed after
    // it, not before.
    moat(*island, 42, 42, 5, 9);
    derive(*island);
    const MapCheckReport report = checkMap(*island);
    const std::vector<std::string> shown = lines(checkReportText(*island, report));
    // One line for the map, one for each player, one for each problem. This must be an ASSERT,
    // since the loop and the check after it index into `shown`. It also fails if no problem was
    // found, because the "no problems" line would then be one too many.
    ASSERT_EQ(1 + report.players.size() + report.problems.size(), shown.size());
    for (size_t k = 0; k < report.problems.size(); ++k)
        EXPECT_EQ("problem: " + checkProblemText(*island, report.problems[k]), shown[1 + report.players.size() + k]);
    // Index 3 is the first problem: the map's line and two player lines come before it.
    EXPECT_EQ("problem: player 1 cannot reach player 2", shown[3]);
}

// The command reads the file and nothing else: the records, the player count and the derived
// bytes are checked as written, where opening the map would have recomputed them.
TEST(CheckCommand, ChecksTheMapAsItsFileHoldsIt) {
    struct Case {
        const char* what;
        // Runs last, so a change to terrain or deposits has to call derive again itself, while a
        // spoiled record is left as it is.
        std::function<void(MapData&)> spoil;  // after the derived values
        // False writes the map without calling derive, which leaves the headquarters without room
        // for a large building.
        bool derived;
        // The exit status: 0 for a map without problems, 1 as soon as there is one.
        int status;
        const char* line;  // a line the command prints
    };
    const Case cases[] = {
        {"two players far apart on meadow", [](MapData&) {}, true, 0, "no problems"},
        {"an island cut off", [](MapData& m) { moat(m, 42, 42, 5, 9), derive(m); }, true, 1,
         "problem: player 1 cannot reach player 2"},
        {"a headquarters record pointing at grass", [](MapData& m) { m.headquarterX[1] = m.headquarterY[1] = 30; },
         true, 1, "problem: the record of player 2 names 30,30, which holds no headquarters"},
        {"a deposit only one player has", [](MapData& m) { deposit(m, 10, 30, 0x49), derive(m); }, true, 1,
         "problem: player 2 has 0 iron, below 0.8 x 28"},
        {"build values never computed", [](MapData&) {}, false, 1,
         "problem: the headquarters of player 1 at 10,10 has no room for a large building"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto map = meadow({{0, 10, 10}, {1, 42, 42}});
        if (c.derived) derive(*map);
        c.spoil(*map);
        ProgramRun run;
        const std::string path = run.home() + "/karte.swd";
        // The file is written from the map in memory after spoiling, so the same map can serve
        // below as the reference for what the command prints.
        ASSERT_TRUE(writeMapFile(path.c_str(), FILE_MAP, map.get()));
        EXPECT_EQ(c.status, run.run(toolPath(), {"check", path})) << run.err();
        EXPECT_TRUE(holdsLine(run.out(), c.line)) << run.out();
        // Compares the complete output with a check made in this process. If the command
        // recomputed records or build values on loading, the spoiled cases would differ here.
        EXPECT_EQ(checkReportText(*map, checkMap(*map)), run.out());
        // Problems belong to the report on standard output; even with status 1 nothing goes to
        // standard error.
        EXPECT_EQ("", run.err());
    }
}

// What `refresh` recomputes, `check` does not: the record pointing at grass is a problem of
// the file until the map has been opened and written again.
TEST(CheckCommand, AMapRefreshedHasItsRecordsFromItsHeadquarters) {
    auto map = meadow({{0, 10, 10}, {1, 42, 42}});
    derive(*map);
    // Only the record moves to 30,30; the headquarters itself still stands at 42,42, which is
    // where refresh can find it again.
    map->headquarterX[1] = map->headquarterY[1] = 30;
    ProgramRun run;
    const std::string path = run.home() + "/karte.swd", refreshed = run.home() + "/neu.swd";
    ASSERT_TRUE(writeMapFile(path.c_str(), FILE_MAP, map.get()));
    EXPECT_EQ(1, run.run(toolPath(), {"check", path})) << run.out();
    // An ASSERT, because the check that follows needs the refreshed file.
    ASSERT_EQ(0, run.run(toolPath(), {"refresh", path, refreshed})) << run.err();
    EXPECT_EQ(0, run.run(toolPath(), {"check", refreshed})) << run.out();
    EXPECT_TRUE(holdsLine(run.out(), "no problems")) << run.out();
}
