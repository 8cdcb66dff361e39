// SPDX-License-Identifier: GPL-3.0-or-later
// resize IN [--left N] [--right N] [--top N] [--bottom N] [--texture T] OUT: the editor's
// "Größe ändern" in batch, for sizes beyond the window's.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/FileAccess.h"
#include "data/GameFile.h"
#include "editor/Resize.h"
#include "map/MapData.h"
#include "map/MapFile.h"
#include "tool/Commands.h"

namespace {

// Returns 1, the status for work that failed, so a caller can report and leave in one return
// statement.
int failure(const std::string& message) {
    std::fprintf(stderr, "tervala-tool resize: %s\n", message.c_str());
    return 1;
}

}  // namespace

int resizeCommand(int argc, char** argv) {
    ResizeSides sides;
    std::optional<uint8_t> texture;
    std::vector<std::string> positional;
    // Each entry refers to a field of `sides`, so the loop below writes a parsed amount straight
    // into it. A side that isn't given keeps its initial value, and a repeated option keeps its
    // last one.
    const struct {
        const char* name;
        int& amount;
    } sideOptions[] = {{"--left", sides.left}, {"--right", sides.right}, {"--top", sides.top}, {"--bottom", sides.bottom}};
    for (int k = 0; k < argc; ++k) {
        const std::string arg = argv[k];
        int* amount = nullptr;
        for (const auto& o : sideOptions)
            if (arg == o.name) amount = &o.amount;
        if (amount || arg == "--texture") {
            if (k + 1 >= argc) return usageError("resize", arg + " needs a value");
            // Stepping past the value here keeps it out of the option test, so in "--left -3" the
            // "-3" is taken as an amount.
            const char* value = argv[++k];
            long n = 0;
            if (arg == "--texture") {
                if (!parseNumber(value, 0, 255, n)) return usageError("resize", arg + " " + value + ": must be 0..255");
                // The optional stays empty unless the option is given, which tells an explicit 0
                // from no choice.
                texture = uint8_t(n);
                continue;
            }
            if (!parseNumber(value, -RESIZE_FILE_MAX_SIDE, RESIZE_FILE_MAX_SIDE, n))
                return usageError("resize", arg + " " + value + ": must be -65535..65535");
            *amount = int(n);
        } else if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9')) {
            return usageError("resize", "unknown option " + arg);
        } else {
            // A lone "-" and a dash followed by a digit, such as "-5", also count as positional,
            // so a stray number ends up as a wrong argument count and not as an unknown option.
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return wrongArgumentCount("resize", int(positional.size()), "IN and OUT");
    // Only the top matters: adding 3 rows there would turn row 0 into row 3 and flip the parity of
    // each kept row, while rows at the bottom move none. Comparing with 0 also catches negative
    // odd amounts, as -3 % 2 is -1.
    if (sides.top % 2 != 0)
        return usageError("resize", "--top " + std::to_string(sides.top) +
                                        ": must be even, as odd rows sit half a cell to the right of even ones");

    installMapFileReader();
    std::unique_ptr<MapData> map(reinterpret_cast<MapData*>(loadGameFile(positional[0].c_str(), FILE_MAP, false)));
    if (!map) return failure(couldNotRead(positional[0].c_str()));
    // An empty string means the sizes are allowed; this must be known before resizeMap runs.
    const std::string problem = resizeProblem(map->width, map->height, sides, RESIZE_FILE_MAX_SIDE);
    if (!problem.empty())
        return failure(positional[0] + " has " + std::to_string(map->width) + " x " + std::to_string(map->height) +
                       " vertices: " + problem);
    std::unique_ptr<MapData> resized = resizeMap(*map, sides, texture);
    if (!resized) return failure("out of memory");
    // Nothing below reads the old map, so it is freed before the write to keep only one of the two
    // in memory.
    map.reset();
    if (!writeMapFile(positional[1].c_str(), FILE_MAP, resized.get()))
        return failure("could not write " + positional[1] + ": " + writeErrorText(lastWriteError()));
    return 0;
}
