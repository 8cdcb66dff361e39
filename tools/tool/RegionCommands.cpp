// SPDX-License-Identifier: GPL-3.0-or-later
// crop and paste: the editor's copy and paste of a block of vertices, between map files.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/FileAccess.h"
#include "data/GameFile.h"
#include "editor/Region.h"
#include "editor/MapDocument.h"
#include "editor/RegionEdit.h"
#include "map/MapData.h"
#include "map/MapFile.h"
#include "tool/Commands.h"

namespace {

// Cuts a block of vertices out of one map into a map file of its own, and lays such a stamp into
// another map at a given column and row. Both commands check the arguments before loading anything
// and write OUT as the last step, so a refusal on the way leaves it untouched. The starting row is
// tested twice: as typed, and again once the map's height is known. Crop copies from the map as
// loaded, while paste edits a MapDocument in place.
constexpr uint8_t HEIGHT_CEILING = 60;  // the editor's height range, which relative heights keep to

int failure(const char* command, const std::string& message) {
    std::fprintf(stderr, "tervala-tool %s: %s\n", command, message.c_str());
    return 1;
}

bool writeOut(const char* command, const char* path, const MapData& map) {
    if (writeMapFile(path, FILE_MAP, &map)) return true;
    failure(command, std::string("could not write ") + path + ": " + writeErrorText(lastWriteError()));
    return false;
}

std::unique_ptr<MapData> readMap(const char* path) {
    installMapFileReader();
    return std::unique_ptr<MapData>(reinterpret_cast<MapData*>(loadGameFile(path, FILE_MAP, false)));
}

// Column and row of a block's first vertex; empty when they are right.
std::string parsePlace(const char* columnText, const char* rowText, int& column, int& row) {
    // The column is tested first, so when both are wrong the message names the column alone.
    if (!parseInt(columnText, 0, 0xFFFF, column)) return std::string("C ") + columnText + ": must be 0..65535";
    if (!parseInt(rowText, 0, 0xFFFF, row)) return std::string("R ") + rowText + ": must be 0..65535";
    // An even offset keeps even rows on even rows and odd on odd, so the block's half-cell shifts
    // still line up.
    if (row % 2 != 0) return std::string("R ") + rowText + ": must be even (the grid's rows shift by half a cell)";
    return "";
}

// A row even as given can wrap to an odd one on a map of an odd number of rows.
std::string oddWrappedRow(int row, const MapData& map) {
    // Row 66 on a map of 65 rows lands on 66 % 65 = 1, which is odd; on 64 rows it lands on 2.
    // This needs the map's height, so it can't be part of parsePlace.
    if (regionRowAllowed(row, map.height)) return "";
    return "R " + std::to_string(row) + " wraps to row " + std::to_string(row % map.height) + " of the map's " +
           std::to_string(map.height) + " rows, which is odd";
}

// A name can stand for several layer bits at once, as relative-heights does.
struct LayerName {
    const char* name;
    unsigned layers;
};
const LayerName LAYER_NAMES[] = {
    {"heights", LAYER_HEIGHTS},
    {"relative-heights", LAYER_HEIGHTS | LAYER_RELATIVE_HEIGHTS},
    {"textures", LAYER_TEXTURES},
    {"objects", LAYER_OBJECTS},
    {"resources", LAYER_RESOURCES},
};

// The layers a comma-separated list names; empty when it is right.
std::string parseLayers(const std::string& list, unsigned& layers) {
    // Clears the caller's default, so the list replaces it instead of adding to it; a second
    // --layers likewise replaces the first.
    layers = 0;
    bool absolute = false, relative = false;
    size_t start = 0;
    for (;;) {
        const size_t end = list.find(',', start);
        // Empty names are kept and match no layer, so "heights,,objects" and "heights," are
        // refused. After a trailing comma, start equals the list's length, which substr accepts.
        const std::string name = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const LayerName* known = nullptr;
        for (const LayerName& l : LAYER_NAMES)
            if (name == l.name) known = &l;
        if (!known) {
            std::string names;
            for (const LayerName& l : LAYER_NAMES) names += std::string(names.empty() ? "" : ", ") + l.name;
            return "--layers " + list + ": unknown layer \"" + name + "\" (the layers are " + names + ")";
        }
        layers |= known->layers;
        // The relative bit has to be tested first, because relative-heights carries LAYER_HEIGHTS
        // too and would otherwise count as absolute.
        if (known->layers & LAYER_RELATIVE_HEIGHTS)
            relative = true;
        else if (known->layers & LAYER_HEIGHTS)
            absolute = true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The mask alone can't show this conflict: "heights,relative-heights" gives the same bits as
    // "relative-heights", hence the two flags. Repeating one name is harmless.
    if (absolute && relative) return "--layers " + list + ": heights and relative-heights exclude each other";
    return "";
}

}  // namespace

int cropCommand(int argc, char** argv) {
    if (argc != 6) return wrongArgumentCount("crop", argc, "IN, C, R, W, H and OUT");
    int column = 0, row = 0, width = 0, height = 0;
    // The first complaint is kept: each later test runs just while this string is empty.
    std::string wrong = parsePlace(argv[1], argv[2], column, row);
    if (wrong.empty() && !parseInt(argv[3], 1, 0xFFFF, width)) wrong = std::string("W ") + argv[3] + ": must be 1..65535";
    if (wrong.empty() && !parseInt(argv[4], 1, 0xFFFF, height)) wrong = std::string("H ") + argv[4] + ": must be 1..65535";
    if (!wrong.empty()) return usageError("crop", wrong);

    // The bytes as stored, derived ones included: nothing is computed.
    std::unique_ptr<MapData> map = readMap(argv[0]);
    if (!map) return failure("crop", couldNotRead(argv[0]));
    // The block may be as large as the map but no larger: on a map 64 wide, W 64 passes and W 65
    // is refused.
    if (width > map->width)
        return failure("crop", "W " + std::to_string(width) + ": the map is " + std::to_string(map->width) +
                                   " vertices wide");
    if (height > map->height)
        return failure("crop", "H " + std::to_string(height) + ": the map is " + std::to_string(map->height) +
                                   " vertices high");
    wrong = oddWrappedRow(row, *map);
    if (!wrong.empty()) return failure("crop", wrong);
    // The source map is lent by plain pointer and stays owned here, so it must live until this
    // call returns.
    std::unique_ptr<MapData> cropped = mapOfRegion(copyRegion(*map, column, row, width, height), map.get());
    if (!cropped) return failure("crop", "out of memory");
    return writeOut("crop", argv[5], *cropped) ? 0 : 1;
}

// Options may stand before, between or after the five positional arguments.
int pasteCommand(int argc, char** argv) {
    std::vector<const char*> positional;
    unsigned layers = LAYERS_ALL;
    for (int k = 0; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--layers") {
            if (k + 1 >= argc) return usageError("paste", "--layers needs a value");
            // Stepping k past the value keeps the list from being taken for a positional argument.
            const std::string wrong = parseLayers(argv[++k], layers);
            if (!wrong.empty()) return usageError("paste", wrong);
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" counts as positional, while a negative number such as -2 ends up here as
            // an unknown option.
            return usageError("paste", "unknown option " + arg);
        } else {
            // Stores the argv pointer and not arg's text, since arg is destroyed at the end of
            // each pass.
            positional.push_back(argv[k]);
        }
    }
    // The count leaves out --layers and its value.
    if (positional.size() != 5) return wrongArgumentCount("paste", int(positional.size()), "IN, STAMP, C, R and OUT");
    int column = 0, row = 0;
    const std::string wrong = parsePlace(positional[2], positional[3], column, row);
    if (!wrong.empty()) return usageError("paste", wrong);

    installMapFileReader();
    MapDocument document;
    document.map = readMap(positional[0]);
    if (!document.map) return failure("paste", couldNotRead(positional[0]));
    // The map as the editor holds it after opening, so the paste recomputes what the editor's does.
    document.computeDerivedValues();
    document.scanHeadquarters();
    if (!oddWrappedRow(row, *document.map).empty()) return failure("paste", oddWrappedRow(row, *document.map));
    Region stamp;
    if (!readStamp(positional[1], stamp)) return failure("paste", couldNotRead(positional[1]));

    const RegionEditResult pasted = pasteIntoMap(document, stamp, column, row, layers, 0, HEIGHT_CEILING);
    // Nothing has been written yet, so a paste that wasn't done leaves no output file.
    if (!pasted.done) return failure("paste", pasted.outOfMemory ? "out of memory" : "nothing to paste");
    // Clipping is a warning and no failure: the part that fits is still saved, and the status
    // depends on the write alone.
    if (pasted.clipped)
        std::fprintf(stderr,
                     "tervala-tool paste: the stamp %s (%d x %d) is larger than the map (%u x %u): %d x %d of it "
                     "pasted, the rest dropped\n",
                     positional[1], stamp.width, stamp.height, unsigned(document.map->width), unsigned(document.map->height),
                     pasted.width, pasted.height);
    return writeOut("paste", positional[4], *document.map) ? 0 : 1;
}
