// SPDX-License-Identifier: GPL-3.0-or-later
// heightmap export MAP OUT.png, heightmap import [...] MAP IN.png OUT and heightmap import
// [...] --new W H TYPE IN.png OUT: a map's heights as a grey picture, out and in.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/FileAccess.h"
#include "data/GameFile.h"
#include "data/GreyPng.h"
#include "editor/Heightmap.h"
#include "editor/Resize.h"
#include "map/MapData.h"
#include "editor/MapDocument.h"
#include "map/MapFile.h"
#include "tool/Commands.h"

namespace {

// Moves a map's heights out to a grey picture and back in. heightmapCommand picks the form and
// passes on the arguments after it: exportHeights reads a map and writes the picture, while
// importHeights parses its options, reads or creates a map, applies the picture and writes the
// result. Usage errors come before any file is opened, and later errors go through failure.
constexpr char COMMAND[] = "heightmap";

// Returns 1 so that a caller can print the message and leave in one statement.
int failure(const std::string& message) {
    std::fprintf(stderr, "tervala-tool heightmap: %s\n", message.c_str());
    return 1;
}

// The map reader is installed before the load, which is asked for FILE_MAP. The unique_ptr takes
// over the loaded block and is empty when the load gives 0.
std::unique_ptr<MapData> readMap(const char* path) {
    installMapFileReader();
    return std::unique_ptr<MapData>(reinterpret_cast<MapData*>(loadGameFile(path, FILE_MAP, false)));
}

// lastWriteError is read straight after the failed write, before another write could replace the
// reason.
int writeOut(const char* path, const MapData& map) {
    if (writeMapFile(path, FILE_MAP, &map)) return 0;
    return failure(std::string("could not write ") + path + ": " + writeErrorText(lastWriteError()));
}

int exportHeights(int argc, char** argv) {
    if (argc != 2) return wrongArgumentCount(COMMAND, argc, "export MAP and OUT.png");
    std::unique_ptr<MapData> map = readMap(argv[0]);
    if (!map) return failure(couldNotRead(argv[0]));
    if (!writeHeightmap(argv[1], *map))
        return failure(std::string("could not write ") + argv[1] + ": " + writeErrorText(lastWriteError()));
    return 0;
}

// What --new asked for. The numbers are long because parseNumber writes a long; they are narrowed
// to int when the map is made.
struct NewMap {
    bool wanted = false;
    long width = 0, height = 0, type = 0;
};

int importHeights(int argc, char** argv) {
    HeightmapOptions options;
    NewMap fresh;
    std::vector<std::string> positional;
    for (int k = 0; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--stretch") {
            options.stretch = true;
        } else if (arg == "--low" || arg == "--high" || arg == "--blur") {
            if (k + 1 >= argc) return usageError(COMMAND, arg + " needs a value");
            const char* value = argv[++k];
            long n = 0;
            // These wide bounds only make sure that the number fits an int;
            // heightmapOptionsProblem judges the real limits after the loop, when all options are
            // known.
            if (!parseNumber(value, -1000000, 1000000, n))
                return usageError(COMMAND, arg + " " + value + ": must be a number");
            (arg == "--low" ? options.low : arg == "--high" ? options.high : options.blur) = int(n);
        } else if (arg == "--new") {
            // Three more arguments must follow. With --new at k = 0 the last one is argv[3], so
            // argc has to be at least 4.
            if (k + 3 >= argc) return usageError(COMMAND, "--new needs W, H and TYPE");
            const char* w = argv[++k];
            const char* h = argv[++k];
            const char* type = argv[++k];
            const std::string given = std::string("--new ") + w + " " + h + " " + type;
            if (!parseNumber(w, 1, RESIZE_FILE_MAX_SIDE, fresh.width) || !parseNumber(h, 1, RESIZE_FILE_MAX_SIDE, fresh.height))
                return usageError(COMMAND, given + ": W and H must be 32..65535");
            if (!parseNumber(type, 0, 2, fresh.type))
                return usageError(COMMAND, given + ": TYPE must be 0 (greenland), 1 (wasteland) or 2 (winter)");
            // The parsing above only keeps both sides within 1 and the largest side; the remaining
            // rules for a map's size are tested here.
            const std::string size = mapSizeProblem(fresh.width, fresh.height, RESIZE_FILE_MAX_SIDE);
            if (!size.empty()) return usageError(COMMAND, given + ": " + size);
            fresh.wanted = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A single "-" is too short to count as an option and is kept as a file name.
            return usageError(COMMAND, "unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    const std::string problem = heightmapOptionsProblem(options);
    if (!problem.empty()) return usageError(COMMAND, problem);
    // --new stands in for MAP, so one file name fewer is expected. Since --new may come after the
    // names, they are counted only here.
    if (fresh.wanted && positional.size() != 2)
        return wrongArgumentCount(COMMAND, int(positional.size()), "IN.png and OUT after import --new W H TYPE");
    if (!fresh.wanted && positional.size() != 3)
        return wrongArgumentCount(COMMAND, int(positional.size()), "MAP, IN.png and OUT after import");
    // Counted from the end, the picture and the output have the same place in both forms: indexes
    // 1 and 2 of three names, or 0 and 1 of two.
    const std::string& picturePath = positional[positional.size() - 2];
    const std::string& outPath = positional.back();

    // The map first: a picture is the larger of the two to hold.
    std::unique_ptr<MapData> map;
    if (!fresh.wanted) {
        map = readMap(positional[0].c_str());
        if (!map) return failure(couldNotRead(positional[0].c_str()));
    }
    GreyPicture picture;
    const PictureDecode decoded = readGreyPngFile(picturePath.c_str(), picture);
    if (!decoded.ok()) return failure("could not read " + picturePath + ": " + decoded.message);
    if (fresh.wanted) {
        // The picture's heights go into a map made from scratch, so there are no headquarters to
        // record as in the other branch.
        map = mapFromHeightmap(int(fresh.width), int(fresh.height), int(fresh.type), picture, options);
        if (!map) return failure("out of memory");
    } else {
        if (!importHeightmap(*map, picture, options)) return failure("out of memory");
        // The rest of what opening the map derives, as refresh writes it.
        uint16_t hqX[PLAYER_NUMBERS], hqY[PLAYER_NUMBERS];
        // Called for what it does to the map; the two arrays it fills are not used afterwards.
        recordHeadquarters(*map, hqX, hqY);
    }
    // Reached only when the map and the picture were both read and combined, so an earlier failure
    // leaves OUT untouched.
    return writeOut(outPath.c_str(), *map);
}

}  // namespace

int heightmapCommand(int argc, char** argv) {
    // Must come first, because argv[0] is read below.
    if (argc < 1) return usageError(COMMAND, "needs export or import");
    // Dropping the form's name makes argv[0] the first real argument for the function called, and
    // its argument count leaves the name out.
    if (std::strcmp(argv[0], "export") == 0) return exportHeights(argc - 1, argv + 1);
    if (std::strcmp(argv[0], "import") == 0) return importHeights(argc - 1, argv + 1);
    return usageError(COMMAND, std::string("unknown form ") + argv[0] + " (export or import)");
}
