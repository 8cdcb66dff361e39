// SPDX-License-Identifier: GPL-3.0-or-later
// `tervala-tool generate` as a user runs it: the file it writes is generateWorld's map of the
// options given, byte for byte, `refresh` gives it back unchanged, and what it prints is the
// seed, the revision and the map check's report; options the generator does not offer are
// usage errors that name the rule, the smallest size for a player count among them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/WorldGenerator.h"
#include "map/MapCheck.h"
#include "map/MapFile.h"
#include "support/AppHarness.h"
#include "support/FileBytes.h"
#include "support/ProgramRun.h"
#include "tool/CheckReport.h"

TEST(GenerateCommand, WritesTheGeneratorsMapAndPrintsItsCheck) {
    // These parameters and the command line below describe the same map and must be changed
    // together. Type 2 is spelled "winter", Turned is "turn", and animals false is "no".
    GeneratorParams p;
    p.seed = 977;
    p.width = 96;
    p.height = 128;
    p.type = 2;
    p.players = 4;
    p.water = 35;
    p.mountains = 25;
    p.forest = 50;
    p.deposits = DepositRichness::Rich;
    p.animals = false;
    p.symmetry = WorldSymmetry::Turned;
    // The comparison works only because generateWorld gives the same map for the same parameters,
    // here and in the tool's own process.
    const std::unique_ptr<MapData> expected = generateWorld(p);
    ASSERT_TRUE(expected);
    const std::vector<uint8_t> bytes = encodeMap(*expected);

    ProgramRun run;
    const std::string out = run.home() + "/zufall.swd", refreshed = run.home() + "/again.swd";
    ASSERT_EQ(0, run.run(toolPath(), {"generate", "--seed", "977", "--size", "96x128", "--type", "winter", "--players",
                                      "4", "--water", "35", "--mountains", "25", "--forest", "50", "--deposits", "rich",
                                      "--animals", "no", "--symmetry", "turn", out}))
        << run.err();
    EXPECT_TRUE(bytes == readBytes(out));
    // The whole of standard output: the seed and revision line, then the report of a check made
    // here on the expected map.
    EXPECT_EQ("seed 977 revision " + std::to_string(GENERATOR_REVISION) + "\n" +
                  checkReportText(*expected, checkMap(*expected)),
              run.out());
    // Needed beside the comparison above, which would also hold if both reports listed the same
    // problems.
    EXPECT_NE(std::string::npos, run.out().find("no problems\n"));
    EXPECT_EQ("", run.err());

    // The derived values and records in the generated file must already be what refresh computes,
    // otherwise the rewritten file would differ.
    ASSERT_EQ(0, run.run(toolPath(), {"refresh", out, refreshed})) << run.err();
    EXPECT_TRUE(bytes == readBytes(refreshed)) << "opening and saving the generated map changed it";

    // Without --seed a fresh one is taken and printed: the file is that seed's.
    ASSERT_EQ(0, run.run(toolPath(), {"generate", "--size", "64x64", out})) << run.err();
    unsigned seed = 0;
    // The printed seed is the test's only way to learn which one was taken; sscanf returns 1 when
    // it has read the number.
    ASSERT_EQ(1, std::sscanf(run.out().c_str(), "seed %u", &seed)) << run.out();
    // Only the seed and the size are set. Equal bytes therefore also show that the command's
    // defaults for all other options match those of GeneratorParams.
    GeneratorParams fresh;
    fresh.seed = seed;
    fresh.width = fresh.height = 64;
    const std::unique_ptr<MapData> made = generateWorld(fresh);
    ASSERT_TRUE(made);
    EXPECT_TRUE(encodeMap(*made) == readBytes(out));
}

TEST(GenerateCommand, RefusesWhatTheGeneratorDoesNotOffer) {
    struct Case {
        std::vector<std::string> arguments;
        std::string says;  // the first line on standard error
    };
    // Many cases sit just past a bound: 4294967296 is one more than 32 bits hold, 81 is one above
    // the most water, 33 is in range but odd. With 124x1024 the long side does not make up for the
    // short one, as 124 is below 128. In "64x64x" a valid size followed by one more character is
    // still refused.
    const Case cases[] = {
        {{"--players", "7", "--size", "124x1024", "o.swd"},
         "tervala-tool generate: --players 7 needs a map of at least 128x128"},
        {{"--players", "2", "--size", "32x32", "o.swd"},
         "tervala-tool generate: --players 2 needs a map of at least 64x64"},
        {{"--players", "3", "--size", "96x96", "--symmetry", "mirror", "o.swd"},
         "tervala-tool generate: --symmetry mirror needs an even number of players"},
        {{"--players", "8", "o.swd"}, "tervala-tool generate: --players 8: must be 0..7"},
        {{"--water", "81", "o.swd"}, "tervala-tool generate: --water 81: must be 0..80"},
        {{"--seed", "4294967296", "o.swd"}, "tervala-tool generate: --seed 4294967296: must be 0..4294967295"},
        {{"--seed", "-1", "o.swd"}, "tervala-tool generate: --seed -1: must be 0..4294967295"},
        {{"--size", "33x64", "o.swd"}, "tervala-tool generate: --size 33x64: must be WxH, each even and 32..1024"},
        {{"--size", "64x64x", "o.swd"}, "tervala-tool generate: --size 64x64x: must be WxH, each even and 32..1024"},
        {{"--type", "moon", "o.swd"}, "tervala-tool generate: --type moon: must be greenland, wasteland or winter"},
        {{"--deposits", "lots", "o.swd"}, "tervala-tool generate: --deposits lots: must be sparse, normal or rich"},
        {{"--animals", "maybe", "o.swd"}, "tervala-tool generate: --animals maybe: must be yes or no"},
        {{"--frob", "1", "o.swd"}, "tervala-tool generate: unknown option --frob"},
        {{"o.swd", "--seed"}, "tervala-tool generate: --seed needs a value"},
        {{}, "tervala-tool generate: needs OUT"},
        {{"a.swd", "b.swd"}, "tervala-tool generate: needs only OUT, got also b.swd"},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        std::vector<std::string> arguments = {"generate"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(c.says);
        // Status 2 marks a usage error, apart from the 1 for a file that could not be written.
        EXPECT_EQ(2, run.run(toolPath(), arguments, run.home()));
        EXPECT_EQ(c.says, run.err().substr(0, run.err().find('\n')));
        // The newline in front requires the usage text to start a line of its own after the
        // message.
        EXPECT_NE(std::string::npos, run.err().find("\nusage: tervala-tool generate"));
        // No seed line may appear for refused options.
        EXPECT_EQ("", run.out());
    }
    ProgramRun run;
    // The options are valid but the folder "fehlt" was never created, so the failure comes from
    // writing the file: status 1, and the exact text below leaves no place for a usage message.
    EXPECT_EQ(1, run.run(toolPath(), {"generate", "--seed", "3", run.home() + "/fehlt/o.swd"}));
    EXPECT_EQ("tervala-tool generate: could not write " + run.home() + "/fehlt/o.swd: No such file or directory\n",
              run.err());
}
