// SPDX-License-Identifier: GPL-3.0-or-later
// The map subcommands: dump, new, refresh, info and check.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/FileAccess.h"
#include "data/GameFile.h"
#include "data/GameFileReaders.h"
#include "editor/MapDocument.h"
#include "map/MapCheck.h"
#include "map/MapData.h"
#include "map/MapFile.h"
#include "map/MapSummary.h"
#include "map/NewMap.h"
#include "tool/CheckReport.h"
#include "tool/Commands.h"

namespace {

// Turns command arguments into map reports and new map files. Commands that work on vertices hold
// the map in a unique_ptr, which is empty when loading or making it failed and is tested before
// use. The commands that write a map send it through prepareAsOpened first, while dump and check
// show it as loaded. Reports go to standard output and reasons for failure to standard error; a
// failed load, write or check returns 1.
std::unique_ptr<MapData> readMap(const char* path) {
    installMapFileReader();
    // The cast relies on FILE_MAP being the kind asked for. The unique_ptr takes ownership of the
    // result.
    return std::unique_ptr<MapData>(reinterpret_cast<MapData*>(loadGameFile(path, FILE_MAP, false)));
}

// Everything an opened map gets in the editor, without any graphics.
void prepareAsOpened(std::unique_ptr<MapData>& map) {
    // The document owns the map just for these steps: it is moved in and moved back, so the
    // caller's pointer is null in between and the map outlives the document.
    MapDocument document;
    document.map = std::move(map);
    document.computeDerivedValues();
    document.scanHeadquarters();
    map = std::move(document.map);
}

int failure(const char* command, const std::string& message) {
    std::fprintf(stderr, "tervala-tool %s: %s\n", command, message.c_str());
    return 1;
}

// All 20 bytes are turned into 40 digits, those after a terminating zero included, so names that
// differ just in leftover bytes still dump differently.
std::string hex(const char (&text)[20]) {
    std::string out;
    char digits[3];
    for (char c : text) {
        // Without the uint8_t step a signed char of 0xE4 would widen to ffffffe4 and be cut to
        // "ff" by the three-byte buffer.
        std::snprintf(digits, sizeof digits, "%02x", unsigned(uint8_t(c)));
        out += digits;
    }
    return out;
}

// Stops at the first zero byte or after 20 bytes, because a full field has no terminator.
std::string text(const char (&field)[20]) {
    size_t n = 0;
    while (n < sizeof field && field[n]) ++n;
    return std::string(field, n);
}

const char* landscapeName(int type) {
    switch (type) {
    case 0: return "Greenland";
    case 1: return "Wasteland";
    case 2: return "Winterland";
    default: return "Unknown";
    }
}

// The label comes without a trailing space, as the first value brings its own: 12 and 40 print as
// "hqx 12,40".
void printPositions(const char* label, const uint16_t (&values)[MAP_PLAYER_SLOTS]) {
    std::printf("%s", label);
    for (int p = 0; p < MAP_PLAYER_SLOTS; ++p) std::printf("%c%u", p ? ',' : ' ', unsigned(values[p]));
    std::printf("\n");
}

// On false the reason has been printed already, so callers just turn it into an exit status.
bool writeOut(const char* command, const char* path, const MapData& map) {
    if (writeMapFile(path, FILE_MAP, &map)) return true;
    failure(command, std::string("could not write ") + path + ": " + writeErrorText(lastWriteError()));
    return false;
}

}  // namespace

// Standard output ends in a result line either way, "result 0" or "result map", so the outcome
// shows there without standard error.
int dumpMapCommand(const char* path) {
    std::unique_ptr<MapData> map = readMap(path);
    if (!map) {
        std::printf("result 0\n");
        return failure("dump", couldNotRead(path));
    }
    std::printf("map %ux%u header %ux%u type %u players %u\n", unsigned(map->width), unsigned(map->height),
                unsigned(map->headerWidth), unsigned(map->headerHeight), unsigned(map->type),
                unsigned(map->playerCount));
    std::printf("name %s\nauthor %s\n", hex(map->name).c_str(), hex(map->author).c_str());
    printPositions("hqx", map->headquarterX);
    printPositions("hqy", map->headquarterY);
    std::vector<uint8_t> block(map->vertices.size());
    for (int k = 0; k < MAP_BLOCK_COUNT; ++k) {
        // Gathers one field of every vertex into a contiguous run, so the checksum covers that
        // field's bytes and not the memory layout of a vertex.
        for (size_t v = 0; v < block.size(); ++v) block[v] = map->vertices[v].*MAP_BLOCK_FIELDS[k];
        uLong crc = crc32(crc32(0L, Z_NULL, 0), block.data(), uInt(block.size()));
        std::printf("block %d crc %08lx\n", k + 1, crc);
    }
    std::printf("result map\n");
    return 0;
}

int newMapCommand(int argc, char** argv) {
    if (argc != 7) return wrongArgumentCount("new", argc, "the 7 arguments W H TYPE BASE BORDERWIDTH BORDERTEXTURE OUT");
    int width, height, type, base, borderWidth, borderTexture;
    // The rows stand in argument order, since argv[k] is parsed by row k. Each value is a
    // reference to a local above, and the loop returns at the first refused number, so all six are
    // set once it ends.
    const struct {
        const char* name;
        long low, high;
        int& value;
    } numbers[] = {{"W", 1, 0xFFFF, width},          {"H", 1, 0xFFFF, height},
                   {"TYPE", 0, 255, type},            {"BASE", 0, 255, base},
                   {"BORDERWIDTH", 0, 0xFFFF, borderWidth}, {"BORDERTEXTURE", 0, 255, borderTexture}};
    for (size_t k = 0; k < sizeof numbers / sizeof numbers[0]; ++k) {
        if (!parseInt(argv[k], numbers[k].low, numbers[k].high, numbers[k].value))
            return usageError("new", std::string(numbers[k].name) + " " + argv[k] + ": must be " +
                                         std::to_string(numbers[k].low) + ".." + std::to_string(numbers[k].high));
    }
    // A map the editor and this tool could not open again is not made.
    const std::string tooLarge = overBudget(size_t(width), size_t(height));
    if (!tooLarge.empty()) return failure("new", tooLarge);
    std::unique_ptr<MapData> map(createNewMap(width, height, type, base, borderWidth, borderTexture));
    if (!map) return failure("new", "could not make a " + std::to_string(width) + "x" + std::to_string(height) + " map");
    prepareAsOpened(map);
    return writeOut("new", argv[6], *map) ? 0 : 1;
}

// Loading is complete before OUT is written, and a map that can't be read leaves OUT untouched.
int refreshCommand(int argc, char** argv) {
    if (argc != 2) return wrongArgumentCount("refresh", argc, "IN and OUT");
    std::unique_ptr<MapData> map = readMap(argv[0]);
    if (!map) return failure("refresh", couldNotRead(argv[0]));
    prepareAsOpened(map);
    return writeOut("refresh", argv[1], *map) ? 0 : 1;
}

int infoCommand(int argc, char** argv) {
    if (argc != 1) return wrongArgumentCount("info", argc, "one FILE");
    // A summary needs no vertex model: it is counted from the file's blocks.
    std::vector<uint8_t> bytes;
    MapSummary summary;
    if (!readWholeFile(argv[0], bytes)) return failure("info", couldNotRead(argv[0]));
    // A file that was read but doesn't hold a usable map gets a different reason from one that
    // couldn't be read at all.
    if (!summarizeMapFile(bytes.data(), bytes.size(), summary))
        return failure("info", std::string("could not read ") + argv[0] + ": " + notReadableAs(FILE_MAP));
    const MapData& m = summary.header;
    std::printf("name: %s\n", text(m.name).c_str());
    std::printf("author: %s\n", text(m.author).c_str());
    std::printf("size: %u x %u vertices", unsigned(m.width), unsigned(m.height));
    // The header's size appears just when it differs from the map's own. The line is left open for
    // it, and the next printf starts with the newline that ends it.
    if (m.headerWidth != m.width || m.headerHeight != m.height)
        std::printf(" (header says %u x %u)", unsigned(m.headerWidth), unsigned(m.headerHeight));
    std::printf("\nlandscape: %u %s\n", unsigned(m.type), landscapeName(m.type));

    // The header's player count and the headquarters listed below come from separate fields and
    // are printed as they are, even when they disagree.
    std::printf("players: %u in the header\n", unsigned(m.playerCount));
    for (const MapSummary::Headquarters& hq : summary.headquarters)
        std::printf("  player %u: headquarters at %u,%u\n", unsigned(hq.player), unsigned(hq.column), unsigned(hq.row));
    std::printf("textures (triangles):");
    for (int t = 0; t < 256; ++t)
        if (summary.triangles[t]) std::printf(" 0x%02x:%u", t, unsigned(summary.triangles[t]));
    std::printf("\nobjects: %u trees, %u landscape objects\n", unsigned(summary.trees), unsigned(summary.landscapeObjects));
    std::printf("animals: %u\nmining deposits: %u\n", unsigned(summary.animals), unsigned(summary.deposits));
    return 0;
}

// Status 1 stands for both an unreadable map and a map with findings; the report on standard
// output tells them apart.
int checkCommand(int argc, char** argv) {
    if (argc != 1) return wrongArgumentCount("check", argc, "one MAP");
    // The map as its file holds it: records, player count and derived bytes as written.
    std::unique_ptr<MapData> map = readMap(argv[0]);
    if (!map) return failure("check", couldNotRead(argv[0]));
    const MapCheckReport report = checkMap(*map);
    std::fputs(checkReportText(*map, report).c_str(), stdout);
    return report.ok() ? 0 : 1;
}
