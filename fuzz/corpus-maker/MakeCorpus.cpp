// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpora of the fuzz targets: small files made by the format writers, the
// small files of a stand-in game folder, and cut-down copies of its big ones. Every seed
// carries the option bytes its target expects in front of the file.
//
//   tervala-fuzz-corpus <corpus folder> <stand-in game folder>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/GameFile.h"
#include "data/GreyPng.h"
#include "formats/GameFormats.h"
#include "map/MapData.h"
#include "map/MapFile.h"
#include "map/NewMap.h"

namespace fs = std::filesystem;
using formats::Bytes;

namespace {

// Turns generated and sampled game data into seed files, one folder per fuzz target. The functions
// ending in Seeds build bytes with the format writers, or read a file of the game folder, and pass
// them to seed, which joins prefix and content, writes the result and counts it. The prefixes must
// follow the input layout that the named target decodes, so a change there has to be repeated
// here. main sets the two root folders before the first of these calls, as seed and readGameFile
// depend on them.
constexpr size_t MAX_SEED = 64 * 1024 - 1;

fs::path corpusRoot;
fs::path gameRoot;
int written = 0;

void seed(const std::string& target, const std::string& name, const Bytes& prefix, const Bytes& file) {
    Bytes bytes = prefix;
    bytes.insert(bytes.end(), file.begin(), file.end());
    // Cuts the tail, prefix included in the count, so the option bytes survive and no seed passes
    // 65535 bytes.
    if (bytes.size() > MAX_SEED) bytes.resize(MAX_SEED);
    const fs::path dir = corpusRoot / target;
    fs::create_directories(dir);
    if (!formats::writeFile((dir / name).string(), bytes)) {
        std::fprintf(stderr, "cannot write %s\n", (dir / name).c_str());
        std::exit(1);
    }
    ++written;
}

// False means the file could not be opened. Callers then skip its seeds, so the game folder may
// lack some of the files; bytes is left as it was.
bool readGameFile(const std::string& relative, Bytes& bytes) {
    FILE* f = std::fopen((gameRoot / relative).c_str(), "rb");
    if (!f) return false;
    bytes.clear();
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(f);
    return true;
}

formats::Palette rampPalette() {
    formats::Palette p;
    // The cast wraps the third value: entry 37 becomes 37, 218 and 259 - 256 = 3.
    for (int i = 0; i < 256; ++i) p[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
    return p;
}

// A picture with a transparent border (index 0), player-colour pixels in the middle.
formats::Picture patternPicture(uint16_t w, uint16_t h, bool withPlayer) {
    formats::Picture p;
    p.nx = int16_t(w / 2);
    p.ny = int16_t(-1);
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The top row and the left and right columns get index 0; the bottom row keeps its
            // colours. Inner pixels lie in 1..200, so they never become 0 by accident: at x 2, y 1
            // the value is 1 + 11 = 12.
            const bool border = x == 0 || y == 0 || x == w - 1;
            p.pixels.push_back(border ? 0 : uint8_t(1 + (x * 3 + y * 5) % 200));
            if (withPlayer) p.player.push_back(!border && (x + y) % 3 == 0);
        }
    }
    return p;
}

std::vector<formats::Item> everyItemType() {
    std::vector<formats::Picture> glyphs;
    // Widths run 1, 2, 3 and repeat. The first two are all border, so every third glyph has one
    // coloured pixel, at x 1, y 1.
    for (int g = 0; g < formats::FONT_GLYPH_COUNT; ++g) glyphs.push_back(patternPicture(uint16_t(1 + g % 3), 2, false));
    return {
        formats::paletteItem(rampPalette()),
        formats::rleItem(patternPicture(7, 4, false), 0),
        formats::playerColourItem(patternPicture(6, 5, true), 0),
        formats::shadowItem(patternPicture(5, 3, false), 0),
        formats::rawItem(patternPicture(4, 3, false)),
        formats::unknownItem(9),
        formats::fontItem(glyphs, 0),
    };
}

// Low byte first, as the IDX target reads its length: 300 becomes 44, 1.
Bytes le16(size_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }

void lstSeeds() {
    const std::string t = "LstArchiveFuzz";
    std::vector<formats::Item> items = everyItemType();
    items.insert(items.begin() + 2, formats::emptySlot());
    const Bytes lst = formats::writeLst(items);
    // Bit 0 of the prefix asks for the palette-only pass and bits 1-2 pick the store start, so 2,
    // 4 and 6 select starts 1, 2 and 3: pictures, shadows and palettes nearly full.
    seed(t, "every-item", {0}, lst);
    seed(t, "every-item-palette-only", {1}, lst);
    seed(t, "every-item-pictures-nearly-full", {2}, lst);
    seed(t, "every-item-shadows-nearly-full", {4}, lst);
    seed(t, "every-item-palettes-nearly-full", {6}, lst);
    seed(t, "empty-slots", {0}, formats::writeLst({formats::emptySlot(), formats::emptySlot()}));
    for (int k = 0; k <= 5; ++k) {
        const std::string name = "MIS" + std::to_string(k) + "BOBS.LST";
        Bytes bytes;
        // Strictly below the limit, which leaves room for the option byte, so these archives are
        // stored whole.
        if (readGameFile("DATA/" + name, bytes) && bytes.size() < MAX_SEED) seed(t, name, {0}, bytes);
    }
}

void idxSeeds() {
    const std::string t = "IdxArchiveFuzz";
    const formats::IdxDat pair = formats::writeIdxDat(everyItemType());
    // The length must come before the IDX bytes, because the target splits the rest into IDX and
    // DAT by it.
    Bytes file = le16(pair.idx.size());
    file.insert(file.end(), pair.idx.begin(), pair.idx.end());
    file.insert(file.end(), pair.dat.begin(), pair.dat.end());
    seed(t, "every-item", {0}, file);
    seed(t, "every-item-palette-only", {1}, file);
    seed(t, "every-item-pictures-nearly-full", {2}, file);
    seed(t, "every-item-no-dat", {8}, file);
    const formats::IdxDat one = formats::writeIdxDat({formats::rleItem(patternPicture(3, 3, false), 0)});
    Bytes single = le16(one.idx.size());
    single.insert(single.end(), one.idx.begin(), one.idx.end());
    single.insert(single.end(), one.dat.begin(), one.dat.end());
    seed(t, "one-picture", {0}, single);
    // Length 4, then four zero bytes as the IDX and one zero byte as the DAT.
    seed(t, "header-only", {0}, Bytes{4, 0, 0, 0, 0, 0, 0});
}

void lbmSeeds() {
    const std::string t = "LbmPictureFuzz";
    const formats::Picture picture = patternPicture(9, 6, false);
    formats::LbmOptions packed;
    packed.compression = formats::LbmCompression::ByteRun1;
    formats::LbmOptions extraChunk;
    extraChunk.chunksBeforeCmap.push_back({"DPPS", Bytes(6, 0x11)});
    seed(t, "plain", {0}, formats::writeLbm(picture, rampPalette()));
    seed(t, "byterun1", {0}, formats::writeLbm(picture, rampPalette(), packed));
    seed(t, "byterun1-texture", {1}, formats::writeLbm(picture, rampPalette(), packed));
    // 3 sets both bits: a texture path, which can add two entries, with one entry left in the
    // store.
    seed(t, "texture-last-entry", {3}, formats::writeLbm(picture, rampPalette()));
    seed(t, "chunk-before-cmap", {0}, formats::writeLbm(picture, rampPalette(), extraChunk));
    Bytes bytes;
    if (readGameFile("GFX/PICS/WORLDMSK.LBM", bytes) && bytes.size() < MAX_SEED) {
        seed(t, "WORLDMSK.LBM", {0}, bytes);
        seed(t, "WORLDMSK.LBM-as-texture", {1}, bytes);
    }
}

void bbmSeeds() {
    const std::string t = "BbmPaletteFuzz";
    const Bytes bbm = formats::writeBbm(rampPalette());
    seed(t, "ramp", {0}, bbm);
    seed(t, "ramp-store-full", {1}, bbm);
    seed(t, "short", {0}, Bytes(bbm.begin(), bbm.begin() + 100));
    Bytes bytes;
    if (readGameFile("GFX/PALETTE/PAL5.BBM", bytes)) seed(t, "PAL5.BBM", {0}, bytes);
}

void gouSeeds() {
    const std::string t = "GouTableFuzz";
    std::vector<uint8_t> table(4096);
    for (size_t k = 0; k < table.size(); ++k) table[k] = uint8_t(k * 13);
    seed(t, "short-table", {0}, formats::writeGou(table));
    // This prefix is a count of tables already loaded, not a set of option bits.
    seed(t, "fourth-table", {3}, formats::writeGou(table));
    Bytes bytes;
    if (readGameFile("DATA/TEXTURES/GOU5.DAT", bytes)) {
        bytes.resize(std::min<size_t>(bytes.size(), 16000));
        seed(t, "GOU5.DAT-cut", {1}, bytes);
    }
}

// writeMapFile writes to a path, so the map goes through a temporary file that is read back and
// removed. If writing or opening fails the result is empty, and the caller then stores an empty
// seed.
Bytes mapBytes(const MapData& map) {
    const fs::path temp = fs::temp_directory_path() / "tervala-corpus-map.swd";
    Bytes bytes;
    if (!writeMapFile(temp.c_str(), FILE_MAP, &map)) return bytes;
    FILE* f = std::fopen(temp.c_str(), "rb");
    if (f) {
        uint8_t chunk[65536];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(f);
    }
    fs::remove(temp);
    return bytes;
}

// The top-left `side` x `side` corner of a sample map, headquarters and all.
std::unique_ptr<MapData> cropMap(const MapData& source, int side) {
    // The copy carries over everything but size and vertices, which are replaced together so that
    // their count stays width times height. The side is limited by the shorter side of the source:
    // asking 14 of a 10 x 20 map gives 10 x 10.
    auto map = std::make_unique<MapData>(source);
    map->width = map->height = uint16_t(std::min<int>(side, std::min(source.width, source.height)));
    map->vertices.clear();
    for (int r = 0; r < map->height; ++r)
        for (int c = 0; c < map->width; ++c) map->vertices.push_back(source.at(c, r));
    return map;
}

void mapSeeds() {
    const std::string t = "MapFileFuzz";
    for (int side : {2, 5, 8}) {
        std::unique_ptr<MapData> map(createNewMap(side, side + 1, side % 3, 8, 1, 5));
        if (!map) continue;
        map->at(1, 1).objectInfo = 0x80;  // a headquarters of player 0
        seed(t, "new-" + std::to_string(side), {}, mapBytes(*map));
    }
    for (const char* sample : {"insel.swd", "canyon.swd", "winter.swd"}) {
        Bytes bytes;
        if (!readGameFile(std::string("WORLDS/") + sample, bytes)) continue;
        std::unique_ptr<MapData> map(readMapFile(bytes.data(), bytes.size()));
        // 14 x 14 is 196 vertices, well under the 4096 above which the target stops before its
        // view computations.
        if (map) seed(t, std::string("cut-") + sample, {}, mapBytes(*cropMap(*map, 14)));
    }
}

// Text-field commands: flags byte, key byte (see the target).
void textFieldSeeds() {
    const std::string t = "TextFieldKeysFuzz";
    auto typed = [](const char* keys, uint8_t flags) {
        Bytes out;
        for (const char* k = keys; *k; ++k) {
            out.push_back(flags);
            out.push_back(uint8_t(*k));
        }
        return out;
    };
    // Ten columns, three rows, scheme byte. The 36 characters exceed the 30 places, so typing goes
    // on against a full field.
    Bytes grid = {10, 3, 0x0D};
    for (uint8_t b : typed("abcdefghijklmnopqrstuvwxyz0123456789", 1)) grid.push_back(b);
    seed(t, "ten-by-three-full", {}, grid);

    // After the header of 21 columns and one row, 16 is the setText command and 7 its length,
    // which must match the seven characters of "WORLDS/". Flag 5 then means key down and render.
    Bytes dialog = {21, 1, 0x1B, 16, 7};
    for (char c : std::string("WORLDS/")) dialog.push_back(uint8_t(c));
    for (uint8_t b : typed("karte.swd", 5)) dialog.push_back(b);
    seed(t, "load-dialog", {}, dialog);

    Bytes editing = {6, 4, 0x2F};
    for (uint8_t b : typed("ab", 1)) editing.push_back(b);
    // Pairs of flags and key: Return twice, Backspace twice, minus with and without Shift, a
    // key-up, a comma, then 37 = 32 + 4 + 1, which moves the clock, presses "a" and renders.
    for (uint8_t b : Bytes{1, 13, 1, 13, 1, 8, 1, 8, 3, 45, 1, 45, 0, 97, 5, 44, 37, 97, 1, 13}) editing.push_back(b);
    seed(t, "return-backspace-shift", {}, editing);

    // Typed, selected with Shift, a drag and Ctrl+A, replaced, rendered between.
    Bytes selecting = {12, 2, 0x1D};
    // The 16 letters are more than one 12-column row holds. In the pointer pairs that follow, 0x89
    // with 30 is a press 8 pixels below the field's top and 2 * 30 - 16 = 44 right of its left
    // edge.
    for (uint8_t b : typed("abcdefghijklmnop", 1)) selecting.push_back(b);
    // Shift+Left twice, "x"; a press, drags and the release in the first row; Backspace, Ctrl+A
    // and "y"; a press in the second row, drags past both ends, the release; Delete.
    for (uint8_t b : Bytes{11, 20, 11, 20, 5, 120, 0x89, 30, 0x8A, 60, 0x8E, 90, 0x88, 90, 5, 8, 69, 97, 5, 121,
                           0x91, 40, 0x92, 250, 0x96, 250, 0x92, 0, 0x90, 0, 5, 127})
        selecting.push_back(b);
    seed(t, "select-drag-replace", {}, selecting);
}


// Heightmaps as the export writes them: a ramp, a picture smaller than any map, one pixel,
// and a ramp cut off half-way.
void heightmapSeeds() {
    const std::string t = "HeightmapImportFuzz";
    const struct {
        const char* name;
        uint32_t width, height;
    } pictures[] = {{"ramp-40x34", 40, 34}, {"small-5x3", 5, 3}, {"one-pixel", 1, 1}};
    for (const auto& p : pictures) {
        std::vector<uint16_t> pixels(size_t(p.width) * p.height);
        // Multiplying before dividing keeps the ramp fine. In the 40-wide picture column 20, row 2
        // gives 32767 + 194 = 32961; the cast wraps sums above 65535, as at column 39, row 33,
        // where 67097 becomes 1561.
        for (size_t k = 0; k < pixels.size(); ++k) pixels[k] = uint16_t((k % p.width) * 65535 / p.width + k / p.width * 97);
        Bytes file;
        if (!encodeGreyPng16(p.width, p.height, pixels.data(), file)) std::exit(1);
        seed(t, p.name, {}, file);
        // Half the encoded file gives the decoder a valid start with a missing end.
        if (p.width == 40) seed(t, "ramp-cut", {}, Bytes(file.begin(), file.begin() + long(file.size() / 2)));
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <corpus folder> <stand-in game folder>\n", argv[0]);
        return 2;
    }
    corpusRoot = argv[1];
    gameRoot = argv[2];
    lstSeeds();
    idxSeeds();
    lbmSeeds();
    bbmSeeds();
    gouSeeds();
    mapSeeds();
    textFieldSeeds();
    heightmapSeeds();
    std::printf("%d seeds written to %s\n", written, corpusRoot.c_str());
    return 0;
}
