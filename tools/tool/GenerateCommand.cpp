// SPDX-License-Identifier: GPL-3.0-or-later
// generate: a random world from the generator, written durably, with its seed, the generator's
// revision and the map check printed.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/WorldGenerator.h"
#include "map/MapCheck.h"
#include "data/GameFile.h"
#include "map/MapFile.h"
#include "tool/CheckReport.h"
#include "tool/Commands.h"

namespace {

// Makes a random world from command line options and writes it to a map file. parse fills an
// Options from the arguments and returns a text for the first thing wrong, which generateCommand
// reports as a usage error before any work is done. After that the seed is settled, the world
// generated and written, and the seed, the notes and the map check are printed.
constexpr char COMMAND[] = "generate";

// Like parseNumber but unsigned, so that seeds up to 4294967295 fit where long has 32 bits. A
// leading sign is refused because strtoul accepts "-1" and wraps it to a huge number. value
// changes only on success.
bool number(const char* text, unsigned long high, unsigned long& value) {
    if (!text || !*text || *text == '-' || *text == '+') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long n = std::strtoul(text, &end, 10);
    if (*end || errno == ERANGE || n > high) return false;
    value = n;
    return true;
}

// The index of `text` among `names`, or -1.
int choice(const std::string& text, std::initializer_list<const char*> names) {
    int k = 0;
    for (const char* name : names) {
        if (text == name) return k;
        ++k;
    }
    return -1;
}

// seeded tells a seed given as 0 from no seed at all. An option that is not given leaves its field
// in params as it was.
struct Options {
    GeneratorParams params;
    bool seeded = false;
    std::string out;
};

// The end of a message that starts with the option and its value, as in "--water 90: must be
// 0..80".
std::string range(long low, long high) { return ": must be " + std::to_string(low) + ".." + std::to_string(high); }

// What is wrong with the arguments; empty when they are right.
std::string parse(int argc, char** argv, Options& o) {
    GeneratorParams& p = o.params;
    std::vector<std::string> positional;
    for (int k = 0; k < argc; ++k) {
        const std::string arg = argv[k];
        // Only two dashes make an option; an argument such as "-x" is taken as a file name.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            positional.push_back(arg);
            continue;
        }
        // Every option takes a value, so this is checked before the name: an unknown option at the
        // very end is told that it needs a value.
        if (k + 1 >= argc) return arg + " needs a value";
        const std::string value = argv[++k];
        const std::string said = arg + " " + value;
        unsigned long n = 0;
        int c = -1;
        if (arg == "--seed") {
            if (!number(value.c_str(), 0xFFFFFFFFul, n)) return said + range(0, 4294967295l);
            p.seed = uint32_t(n);
            o.seeded = true;
        } else if (arg == "--size") {
            int w = 0, h = 0;
            char rest = 0;
            // The final %c catches trailing text: "128x128" fills two fields and passes,
            // "128x128k" fills three and "128" only one.
            if (std::sscanf(value.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < GENERATOR_MIN_SIDE || h < GENERATOR_MIN_SIDE ||
                w > GENERATOR_MAX_SIDE || h > GENERATOR_MAX_SIDE || w % 2 || h % 2)
                return said + ": must be WxH, each even and " + std::to_string(GENERATOR_MIN_SIDE) + ".." +
                       std::to_string(GENERATOR_MAX_SIDE);
            p.width = w;
            p.height = h;
        } else if (arg == "--type") {
            // The position in the list becomes the landscape number, so the names must stay in
            // this order: winter gives 2.
            if ((c = choice(value, {"greenland", "wasteland", "winter"})) < 0)
                return said + ": must be greenland, wasteland or winter";
            p.type = c;
        } else if (arg == "--players") {
            if (!number(value.c_str(), GENERATOR_MAX_PLAYERS, n)) return said + range(0, GENERATOR_MAX_PLAYERS);
            p.players = int(n);
        } else if (arg == "--water" || arg == "--mountains" || arg == "--forest") {
            if (!number(value.c_str(), GENERATOR_MAX_SHARE, n)) return said + range(0, GENERATOR_MAX_SHARE);
            (arg == "--water" ? p.water : arg == "--mountains" ? p.mountains : p.forest) = int(n);
        } else if (arg == "--deposits") {
            // The index is cast straight to DepositRichness, so the words must follow the order of
            // its values. The same holds for WorldSymmetry below.
            if ((c = choice(value, {"sparse", "normal", "rich"})) < 0) return said + ": must be sparse, normal or rich";
            p.deposits = DepositRichness(c);
        } else if (arg == "--animals") {
            // "no" comes first so that index 1 means yes.
            if ((c = choice(value, {"no", "yes"})) < 0) return said + ": must be yes or no";
            p.animals = c == 1;
        } else if (arg == "--symmetry") {
            if ((c = choice(value, {"none", "mirror", "turn"})) < 0) return said + ": must be none, mirror or turn";
            p.symmetry = WorldSymmetry(c);
        } else {
            return "unknown option " + arg;
        }
    }
    if (positional.empty()) return "needs OUT";
    if (positional.size() > 1) return "needs only OUT, got also " + positional[1];
    o.out = positional[0];
    // Checked after the loop because --players and --size may come in either order and either may
    // be left at its default. The shorter side decides: 4 players need 96, so 64x128 is refused.
    const int least = smallestSizeFor(p.players);
    if (std::min(p.width, p.height) < least)
        return "--players " + std::to_string(p.players) + " needs a map of at least " + std::to_string(least) + "x" +
               std::to_string(least);
    if (p.symmetry != WorldSymmetry::None && !symmetryOffered(p.players))
        return "--symmetry " + std::string(p.symmetry == WorldSymmetry::Mirrored ? "mirror" : "turn") +
               " needs an even number of players";
    return "";
}

}  // namespace

int generateCommand(int argc, char** argv) {
    Options o;
    const std::string wrong = parse(argc, argv, o);
    if (!wrong.empty()) return usageError(COMMAND, wrong);
    // Only a missing seed is replaced; the one chosen is printed below, so the world can be made
    // again.
    if (!o.seeded) o.params.seed = freshSeed();
    GeneratorNotes notes;
    std::unique_ptr<MapData> map = generateWorld(o.params, &notes);
    if (!map) {
        std::fprintf(stderr, "tervala-tool %s: could not make a %dx%d map\n", COMMAND, o.params.width, o.params.height);
        return 1;
    }
    if (!writeMapFile(o.out.c_str(), FILE_MAP, map.get())) {
        std::fprintf(stderr, "tervala-tool %s: could not write %s: %s\n", COMMAND, o.out.c_str(),
                     writeErrorText(lastWriteError()));
        return 1;
    }
    // Printed only once the file is written, so a failed run shows no seed on standard output.
    std::printf("seed %u revision %d\n", unsigned(o.params.seed), GENERATOR_REVISION);
    for (const std::string& line : notes.lines) std::printf("note: %s\n", line.c_str());
    // The check is information only: the status stays 0 even when it lists problems, unlike that
    // of the check command.
    std::fputs(checkReportText(*map, checkMap(*map)).c_str(), stdout);
    return 0;
}
