// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of tervala-tool with the usage each one prints for `COMMAND --help` and names in
// its usage errors; main() looks commands up here, the commands report their errors through it.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formats/StoreDump.h"
#include "tool/Commands.h"

namespace {

// Holds the table of subcommands and the helpers that turn its rows into usage text and usage
// errors. A command that rejects its arguments calls usageError, which finds the row by name, lets
// usageLine lay out the synopsis and returns the exit status for the caller to pass on. usageLine
// and wrappedSynopsis split a synopsis into its forms at newlines, and usageForm breaks each form
// to this width. parseNumber and parseInt check number arguments before the commands use them. The
// table is constant, so the calls need no order.
constexpr size_t COLUMNS = 80;
// Its 20 characters count toward the 80 columns. usageLine builds the prefix of later forms to the
// same length, so a change here needs one there.
constexpr char USAGE_PREFIX[] = "usage: tervala-tool ";

// Every line below fits 80 columns, as `tervala-tool COMMAND --help` prints it.
const ToolCommand COMMANDS[] = {
    {"dump", dumpCommand, formats::DUMP_USAGE,
     "Loads FILE into empty stores and prints every picture, shadow, palette and\n"
     "shading table with a CRC-32; map files print their header and block checksums.\n"
     "  --type N        read FILE as the loader's file type N (0 LST, 2 IDX, 3 BBM,\n"
     "                  4 LBM, 5 and 6 maps, 7 GOU) instead of the type its name gives\n"
     "  --palette-only  read only its palettes\n"},
    {"export", exportCommand, "export FILE DIR",
     "Writes every picture FILE holds as a PNG file into the folder DIR, named by its\n"
     "index (shadows as shadowNNNN.png).\n"},
    {"new", newMapCommand, "new W H TYPE BASE BORDERWIDTH BORDERTEXTURE OUT",
     "Writes the map the editor makes for a new world into OUT: W x H vertices\n"
     "(1..65535 each), landscape TYPE (0..255: 0 greenland, 1 wasteland, 2 winter),\n"
     "base texture BASE (0..255) and a border BORDERWIDTH vertices wide (0..65535)\n"
     "of texture BORDERTEXTURE (0..255).\n"},
    {"generate", generateCommand,
     "generate [--seed N] [--size WxH] [--type greenland|wasteland|winter] [--players N] [--water P] "
     "[--mountains P] [--forest P] [--deposits sparse|normal|rich] [--animals yes|no] "
     "[--symmetry none|mirror|turn] OUT",
     "Writes a random world from the generator into OUT and prints its seed, the\n"
     "generator's revision and the map check. The same options, seed and revision\n"
     "give the same file on every machine.\n"
     "  --seed N          0..4294967295 (default: a fresh one, printed)\n"
     "  --size WxH        each side even, 32..1024 (default: 128x128)\n"
     "  --type T          the landscape (default: greenland)\n"
     "  --players N       0..7: 1 on every size, 2 from 64x64, 4 from 96x96, 7 from\n"
     "                    128x128 (default: 2)\n"
     "  --water P         percent of the land outside the starts (0..80, default 20)\n"
     "  --mountains P     percent of what the water leaves (0..80, default 15)\n"
     "  --forest P        percent of what the mountains leave (0..80, default 30)\n"
     "  --deposits D      ore in the mountains (default: normal)\n"
     "  --animals yes|no  (default: yes)\n"
     "  --symmetry S      every player a twin with his surroundings mirrored or turned\n"
     "                    by half; for an even number of players (default: none)\n"},
    {"refresh", refreshCommand, "refresh IN OUT",
     "Opens the map IN as the editor does (headquarters, build help, shading and\n"
     "resources recomputed) and writes it to OUT.\n"},
    {"info", infoCommand, "info FILE",
     "Prints a summary of the map FILE: name, author, size, landscape, players and\n"
     "headquarters, textures and objects, counted from the file's blocks as stored.\n"},
    {"check", checkCommand, "check MAP",
     "Checks whether the map MAP is playable and fair, reading it as the file holds it\n"
     "(headquarters records and derived values as written), and prints each player's\n"
     "figures and every problem: a player who cannot walk to another, headquarters\n"
     "that disagree with the records, a figure below 0.8 x the best player's. Large\n"
     "sites, trees, stone piles and water count within 16 steps of a headquarters,\n"
     "the deposits (gold, iron, coal, granite) within 28. Exits with 0 when there\n"
     "are no problems, 1 when there are.\n"},
    {"render", renderCommand, "render [--data DIR] [--depth 8|32] [--zoom 1..10] [--build-help] MAP OUT.png",
     "Draws the whole map MAP with the editor's renderer into the PNG file OUT.png.\n"
     "  --data DIR    the game folder whose pictures are used (default: the working\n"
     "                directory)\n"
     "  --depth 8|32  the colour depth of the drawing (default: 32)\n"
     "  --zoom 1..10  the zoom level (default: 5, the editor's normal zoom)\n"
     "  --build-help  draw the build help marks\n"},
    {"transform", transformCommand, "transform OP IN OUT",
     "Changes the map IN as the editor's keys do and writes it to OUT. OP is\n"
     "mirror-x (the key X), mirror-y (Y), rotate (a half turn, R), or landscape-0,\n"
     "landscape-1, landscape-2 (greenland, wasteland, winter: G, O, W).\n"},
    {"crop", cropCommand, "crop IN C R W H OUT",
     "Writes the W x H vertices of the map IN from column C, row R on (wrapping\n"
     "around its edges) as a map of their own to OUT: every stored byte as it is,\n"
     "headquarters left out. R must be even (the grid's rows shift by half a cell);\n"
     "W and H are at most the map's size.\n"},
    {"paste", pasteCommand, "paste IN STAMP C R OUT [--layers LIST]",
     "Opens the map IN as the editor does, pastes the map file STAMP into it with its\n"
     "first vertex at column C, row R (wrapping; R even), as the editor's paste does,\n"
     "and writes it to OUT. A stamp larger than the map covers it once.\n"
     "  --layers LIST  what is pasted, a comma-separated list of heights,\n"
     "                 relative-heights (moved by the difference at C, R), textures,\n"
     "                 objects (with the animals), resources (default: all, heights\n"
     "                 as stored)\n"},
    {"resize", resizeCommand, "resize IN [--left N] [--right N] [--top N] [--bottom N] [--texture T] OUT",
     "Writes the map IN grown on each side by N vertices (a negative N crops) to OUT.\n"
     "Vertices and what stands on them move along; what lies outside a crop goes,\n"
     "a headquarters with its player. New vertices have height 10 and texture T\n"
     "(0..255), by default that of the nearest old vertex. Rows at the top come and\n"
     "go in pairs (odd rows sit half a cell to the right), and the result is 32 to\n"
     "65535 vertices on each side with an even height.\n"},
    {"heightmap", heightmapCommand,
     "heightmap export MAP OUT.png\n"
     "heightmap import [--low H] [--high H] [--stretch] [--blur R] MAP IN.png OUT\n"
     "heightmap import [OPTIONS] --new W H TYPE IN.png OUT",
     "export writes the heights of MAP as a 16-bit grey PNG, one pixel per vertex:\n"
     "height 0 black, 0x3C and above white; odd rows are drawn without their shift.\n"
     "import takes the heights of MAP from the picture IN.png (any PNG), resampled to\n"
     "the map's size, and writes the map to OUT; everything else on it stays.\n"
     "  --low H, --high H  the heights black and full white become (0..60;\n"
     "                     default 0 and 60)\n"
     "  --stretch          black and white are the picture's darkest and brightest\n"
     "  --blur R           smooth the heights over R vertices around (0..64)\n"
     "  --new W H TYPE     make a new map of W x H vertices and landscape TYPE (0\n"
     "                     greenland, 1 wasteland, 2 winter) instead of reading MAP,\n"
     "                     its ground chosen by height: water, meadow, mountain, top\n"},
};

}  // namespace

// Hands out the table itself, not a copy; it lives as long as the program, so the caller must not
// free it.
const ToolCommand* toolCommands(int& count) {
    // Taken from the array's size, so a new row is counted without another edit.
    count = int(sizeof COMMANDS / sizeof COMMANDS[0]);
    return COMMANDS;
}

// Compares names exactly, upper and lower case included. A null name matches no row and gives
// nullptr, as an unknown one does.
const ToolCommand* findToolCommand(const char* name) {
    for (const ToolCommand& command : COMMANDS)
        if (name && std::strcmp(name, command.name) == 0) return &command;
    return nullptr;
}

namespace {

// One form of a command, after `prefix`: broken only between the words outside brackets,
// continued under its first argument.
std::string usageForm(const std::string& prefix, const std::string& text) {
    // The command's name ends at the first space. A form without a space has no arguments to align
    // under, so its indent is just the prefix.
    const size_t nameEnd = text.find(' ');
    // For "export FILE DIR" after the 20 characters of the usage prefix this is 20 + 6 + 1 = 27,
    // the column where FILE starts.
    const size_t indent = prefix.size() + (nameEnd == std::string::npos ? 0 : nameEnd + 1);
    std::string out = prefix;
    size_t lineLength = out.size();
    size_t start = 0;
    // Counts open square brackets, so that "[--data DIR]" stays one word although it holds a
    // space.
    int depth = 0;
    // Runs one step past the last character, because the final word has no space after it and is
    // written out by that extra step.
    for (size_t k = 0; k <= text.size(); ++k) {
        if (k < text.size()) {
            if (text[k] == '[') ++depth;
            if (text[k] == ']') --depth;
            // Reading goes on until a space outside brackets; only such a space, or the end of the
            // text, completes a word.
            if (text[k] != ' ' || depth > 0) continue;
        }
        const std::string word = text.substr(start, k - start);
        start = k + 1;
        // The 1 is the space before the word. In the render synopsis the line is 69 long after
        // "[--zoom 1..10]", and 69 + 1 + 14 = 84 moves "[--build-help]" to a new line. The first
        // test keeps the first argument beside the name and stops a word too long for any line
        // from leaving an empty line before it.
        if (lineLength > indent && lineLength + 1 + word.size() > COLUMNS) {
            out += "\n" + std::string(indent, ' ');
            lineLength = indent;
        } else if (lineLength > prefix.size()) {
            // A space goes between words only: none directly after the prefix, which brings its
            // own, and none after a break, where the indent stands in for it.
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
    }
    return out + "\n";
}

}  // namespace

// Lays out the forms one by one with usageForm. An empty result so far marks the first form, which
// works because usageForm returns at least a newline.
std::string usageLine(const char* synopsis) {
    // A command of several forms has one synopsis line for each, the later ones under the first.
    std::string out;
    const std::string text = synopsis;
    // The <= lets an empty synopsis still give one line. After the last form start is one past the
    // size, which ends the loop.
    for (size_t start = 0; start <= text.size();) {
        // Without a further newline find gives npos, which min cuts down to the end of the text.
        const size_t end = std::min(text.find('\n', start), text.size());
        // sizeof counts the terminating null, so it gives 7: the six characters of "usage:" and
        // the space after it. Later forms therefore start their "tervala-tool" exactly under the
        // first one.
        const std::string prefix = out.empty() ? USAGE_PREFIX : std::string(sizeof "usage:", ' ') + "tervala-tool ";
        out += usageForm(prefix, text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Splits as usageLine does, but puts the same prefix before every form, so the caller alone
// decides what stands in front.
std::string wrappedSynopsis(const char* prefix, const char* synopsis) {
    std::string out;
    const std::string text = synopsis;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        out += usageForm(prefix, text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Writes to value only on success, so a caller may keep a default in it. Both bounds are allowed
// values.
bool parseNumber(const char* text, long low, long high, long& value) {
    // An empty string has to be refused here: strtol would read it as 0 with end at the
    // terminating null, which looks like a complete number.
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    // Anything left after the digits refuses the text, as in "12x". ERANGE needs its own test
    // because strtol then returns the limit of long, which could lie within the bounds.
    if (*end != '\0' || errno == ERANGE || n < low || n > high) return false;
    value = n;
    return true;
}

// The command's name need not be in the table: without a row the reason is printed alone. Commands
// return this result directly as their exit status.
int usageError(const char* command, const std::string& reason) {
    const ToolCommand* known = findToolCommand(command);
    // The string from usageLine is a temporary that lives until the whole call ends, so its
    // c_str() stays valid while fprintf reads it.
    std::fprintf(stderr, "tervala-tool %s: %s\n%s", command, reason.c_str(),
                 known ? usageLine(known->synopsis).c_str() : "");
    return 2;
}

// The bounds must fit an int, since the checked number is narrowed without a further test.
bool parseInt(const char* text, long low, long high, int& value) {
    long n = 0;
    if (!parseNumber(text, low, high, n)) return false;
    value = int(n);
    return true;
}

// Builds the reason and leaves printing and status to usageError. A count of 1 gives "got 1
// argument", while 0 and 2 take the plural.
int wrongArgumentCount(const char* command, int count, const std::string& needed) {
    return usageError(command, "needs " + needed + ", got " + std::to_string(count) +
                                   (count == 1 ? " argument" : " arguments"));
}
