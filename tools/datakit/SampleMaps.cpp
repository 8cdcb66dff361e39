// SPDX-License-Identifier: GPL-3.0-or-later
// Sample maps for a new user: procedural landscapes made with the editor's own map code.
// Everything comes from a fixed seed and integer arithmetic, so the bytes never change.
#include "datakit/SampleMaps.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "data/FileAccess.h"
#include "data/GameFile.h"
#include "editor/BuildHelp.h"
#include "editor/MapDocument.h"
#include "map/MapData.h"
#include "map/MapFile.h"
#include "map/MapGrid.h"
#include "map/NewMap.h"
#include "map/TextureGroups.h"
#include "render/VertexGeometry.h"

namespace {

// xorshift64*: small, fast and the same everywhere.
struct Random {
    // Must not be zero, or next() would return zero forever; the added 1 makes seed 0 start at 1.
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return uint32_t((state * 0x2545F4914F6CDD1Dull) >> 32);
    }
    // n must be positive, as it is the divisor. The result lies in 0..n-1.
    int below(int n) { return int(next() % uint32_t(n)); }
    // Uses up one number whatever the percentage, so an added or removed call shifts all later
    // random choices on the map.
    bool chance(int percent) { return below(100) < percent; }
};

// Depends only on its arguments and not on a running state, so noise can be computed for vertices
// in any order.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    return h ^ (h >> 15);
}

// Value noise that tiles over the map (the map is a torus): 0..1023.
int tiledNoise(int x, int y, int width, int height, int cellsX, int cellsY, uint32_t seed) {
    // Positions in noise cells with 8 fractional bits. For width 64 and 4 cells, x = 10 gives 160:
    // cell 0, fraction 160 of 256.
    const int gx = x * cellsX * 256 / width, gy = y * cellsY * 256 / height;
    const int ix = gx >> 8, iy = gy >> 8;
    // The last cell blends into cell 0, which makes the noise continue across the map's edge. Both
    // cell counts must be at least 1.
    const int ix1 = (ix + 1) % cellsX, iy1 = (iy + 1) % cellsY;
    auto smooth = [](int f) { return f * f * (768 - 2 * f) / 65536; };  // 0..256
    const int fx = smooth(gx & 255), fy = smooth(gy & 255);
    auto corner = [&](int cx, int cy) { return int(hash(uint32_t(cx), uint32_t(cy), seed) & 1023); };
    const int top = corner(ix, iy) * (256 - fx) + corner(ix1, iy) * fx;
    const int bottom = corner(ix, iy1) * (256 - fx) + corner(ix1, iy1) * fx;
    // Two blends, each with weights adding up to 256, have scaled the value by 65536; the shift
    // takes that out again.
    return (top * (256 - fy) + bottom * fy) >> 16;
}

// Three octaves: broad shapes with some detail, 0..1023.
int fractal(int x, int y, int width, int height, int cells, uint32_t seed) {
    // Keeps the cells roughly square on oblong maps: 5 cells across an 80 by 64 map give 4 down.
    // Very flat maps still get one row.
    const int cellsY = cells * height / width > 0 ? cells * height / width : 1;
    // The weights 4, 2 and 1 add up to the divisor 7, which keeps the range of a single octave.
    // Each octave has its own seed so that their grids do not share corner values.
    return (4 * tiledNoise(x, y, width, height, cells, cellsY, seed) +
            2 * tiledNoise(x, y, width, height, cells * 2, cellsY * 2, seed + 1) +
            tiledNoise(x, y, width, height, cells * 4, cellsY * 4, seed + 2)) / 7;
}

// The values index the rows of the texture tables, so a change of order or a new kind must be
// repeated in each table.
enum class Ground { Water, Shore, Lowland, Meadow, Forest, Upland, Mountain, Peak, Special };

struct Place {
    int x, y;  // in 1/1000 of the map's width and height
};

struct Sample {
    const char* file;
    const char* name;  // Latin-1
    int type;
    int width, height;
    uint32_t seed;
    int cells;  // noise cells across the map: fewer makes larger features
    // Elevation 0..1023 at a vertex from the noise value there (water below 300).
    int (*shape)(int noise, int x, int y, int width, int height);
    const uint8_t (*textures)[3];  // per Ground: three variants
    // Forest vertices use twice this chance, Meadow and Lowland a fifth of it: 35 means 70% and
    // 7%.
    int treePercent;
    const uint8_t (*trees)[2];  // objectType base, objectInfo; ends with {0, 0}
    const uint8_t (*objects)[3];  // objectType first, variant count, objectInfo; ends with {0, 0, 0}
    int players;
    // Needs at least `players` entries; makeSample reads one per player, in this order.
    const Place* headquarters;
};

constexpr int SEA = 300;

// The shorter way round the torus: on a size of 64, positions 2 and 60 are 6 apart. Both positions
// must lie within the size.
int toroidalDistance(int a, int b, int size) {
    int d = a > b ? a - b : b - a;
    return d < size - d ? d : size - d;
}

// 0 in the middle to 1000 at the edges of an ellipse filling the map.
int radial(int x, int y, int width, int height, int cx, int cy) {
    // Half the map's size scales to 1000, and squaring makes the value grow slowly near the
    // middle: a quarter of the width away gives 250. Corners reach about 2000, beyond the ellipse.
    const int dx = toroidalDistance(x, cx, width) * 2000 / width;
    const int dy = toroidalDistance(y, cy, height) * 2000 / height;
    return dx * dx / 1000 + dy * dy / 1000;
}

int islandShape(int noise, int x, int y, int width, int height) {
    // With noise 512 the middle reaches 744 and the middle of an edge 144, which is under water.
    // In the corners even the highest noise stays below SEA.
    const int e = noise * 3 / 4 + 360 - radial(x, y, width, height, width / 2, height / 2) * 6 / 10;
    return e < 0 ? 0 : e > 1023 ? 1023 : e;
}

int winterShape(int noise, int x, int y, int width, int height) {
    // Land everywhere but a ring of lakes, mountains in the north.
    const int north = (height - y) * 250 / height;
    // The drop of 350 applies to a filled ellipse reaching about 13% of the map's width and height
    // from its centre. At that centre, with noise 512 and height 64, the result is 187 instead of
    // 537.
    const int e = noise + north - 60 + (radial(x, y, width, height, width / 3, height * 2 / 3) < 70 ? -350 : 0);
    return e < 0 ? 0 : e > 1023 ? 1023 : e;
}

int canyonShape(int noise, int x, int y, int width, int height) {
    // A winding lava canyon from the top to the bottom of the map splits two plateaus,
    // with two passes across.
    const int centre = width / 2 + (noise - 512) * width / 3000 + toroidalDistance(y, height / 2, height) / 4;
    const int d = toroidalDistance(x, centre, width);
    const int plateau = 560;
    // The floor is three vertices wide (d of 0 or 1), then the wall climbs 120 per vertex and is
    // capped at 560 from d = 6 on.
    const int wall = d < 1 ? 0 : (d - 1) * 120 < plateau ? (d - 1) * 120 : plateau;
    const bool pass = toroidalDistance(y, height / 4, height) < 3 || toroidalDistance(y, height * 3 / 4, height) < 3;
    // A pass lies between 480 and 821, above SEA for every noise value, so it always crosses as
    // land. Nothing here can go negative, so only the upper limit is checked.
    const int e = pass ? 480 + noise / 3 : wall + (wall < plateau ? noise / 8 : noise / 3);
    return e > 1023 ? 1023 : e;
}

int continentShape(int noise, int x, int y, int width, int height) {
    // Falls off more gently than the island, from 654 in the middle to 254 at an edge for noise
    // 512. The corners still end up as water for every noise value.
    const int e = noise * 3 / 4 + 270 - radial(x, y, width, height, width / 2, height / 2) * 4 / 10;
    return e < 0 ? 0 : e > 1023 ? 1023 : e;
}

// Texture variants by ground kind (Water, Shore, Lowland, Meadow, Forest, Upland, Mountain,
// Peak, Special).
const uint8_t GREEN_TEXTURES[9][3] = {{0x05, 0x05, 0x05}, {0x04, 0x04, 0x00}, {0x0A, 0x08, 0x03},
                                      {0x08, 0x09, 0x0F}, {0x09, 0x0A, 0x08}, {0x0E, 0x0E, 0x12},
                                      {0x01, 0x0B, 0x0C}, {0x02, 0x02, 0x0D}, {0x03, 0x03, 0x0A}};
// Repeating a texture within a row makes it more frequent. The Water rows hold one texture three
// times, so water looks uniform.
const uint8_t WINTER_TEXTURES[9][3] = {{0x05, 0x05, 0x05}, {0x03, 0x03, 0x04}, {0x0E, 0x0E, 0x08},
                                       {0x08, 0x09, 0x0A}, {0x09, 0x0E, 0x08}, {0x0F, 0x12, 0x0A},
                                       {0x01, 0x0B, 0x0D}, {0x02, 0x04, 0x02}, {0x04, 0x04, 0x03}};
const uint8_t WASTE_TEXTURES[9][3] = {{0x10, 0x10, 0x10}, {0x04, 0x04, 0x02}, {0x00, 0x0A, 0x04},
                                      {0x08, 0x09, 0x08}, {0x09, 0x08, 0x00}, {0x0E, 0x04, 0x0F},
                                      {0x0B, 0x0C, 0x0D}, {0x01, 0x0C, 0x0D}, {0x05, 0x05, 0x03}};

// The tree kinds each landscape offers: objectType base (plus 0..7), objectInfo.
const uint8_t GREEN_TREES[][2] = {{0x30, 0xC4}, {0x70, 0xC4}, {0xB0, 0xC4}, {0x30, 0xC5}, {0x70, 0xC5}, {0, 0}};
const uint8_t WINTER_TREES[][2] = {{0x30, 0xC4}, {0x70, 0xC4}, {0xB0, 0xC5}, {0, 0}};
// The base plus 7 must still fit a byte: 0xF0 reaches 0xF7.
const uint8_t WASTE_TREES[][2] = {{0x70, 0xC4}, {0x30, 0xC4}, {0x70, 0xC5}, {0xF0, 0xC5}, {0, 0}};

// Landscape objects: first objectType, number of variants, objectInfo.
const uint8_t GREEN_OBJECTS[][3] = {{0x01, 6, 0xCC}, {0x01, 6, 0xCD}, {0x05, 2, 0xC8}, {0x02, 3, 0xC8},
                                    {0x0C, 2, 0xC8}, {0x25, 3, 0xC8}, {0, 0, 0}};
const uint8_t WINTER_OBJECTS[][3] = {{0x01, 6, 0xCC}, {0x05, 2, 0xC8}, {0x25, 3, 0xC8}, {0x07, 2, 0xC8}, {0, 0, 0}};
const uint8_t WASTE_OBJECTS[][3] = {{0x01, 6, 0xCC}, {0x01, 6, 0xCD}, {0x18, 7, 0xC8}, {0x02, 3, 0xC8}, {0, 0, 0}};

const Place ISLAND_HQ[] = {{320, 330}, {680, 330}, {320, 680}, {680, 680}};
const Place WINTER_HQ[] = {{250, 400}, {750, 750}, {750, 300}};
const Place CANYON_HQ[] = {{180, 300}, {820, 700}};
const Place CONTINENT_HQ[] = {{500, 500}, {300, 300}, {700, 300}, {300, 700}, {700, 700}, {500, 220}, {500, 780}};

// The \xfc escape ends at the n because n is no hex digit; a following digit or letter a to f
// would be read as part of it.
const Sample SAMPLES[] = {
    {"insel.swd", "Gr\xfcne Insel", 0, 64, 64, 11, 4, islandShape, GREEN_TEXTURES, 35, GREEN_TREES,
     GREEN_OBJECTS, 4, ISLAND_HQ},
    {"winter.swd", "Eisige Seen", 2, 80, 64, 23, 5, winterShape, WINTER_TEXTURES, 25, WINTER_TREES,
     WINTER_OBJECTS, 3, WINTER_HQ},
    {"canyon.swd", "Der Canyon", 1, 72, 60, 37, 3, canyonShape, WASTE_TEXTURES, 30, WASTE_TREES,
     WASTE_OBJECTS, 2, CANYON_HQ},
    {"kontinent.swd", "Der Kontinent", 0, 256, 256, 51, 8, continentShape, GREEN_TEXTURES, 40, GREEN_TREES,
     GREEN_OBJECTS, 7, CONTINENT_HQ},
};

// The end is recognised by a zero objectInfo, so a real entry must not have one. The list needs at
// least one entry, because the count goes to Random::below.
int countEntries(const uint8_t (*list)[2]) {
    int n = 0;
    while (list[n][1]) ++n;
    return n;
}
int countEntries(const uint8_t (*list)[3]) {
    int n = 0;
    while (list[n][2]) ++n;
    return n;
}

// Fills a map in four steps that build on each other: ground kinds need the final heights, objects
// need the ground kinds, and deposits need the painted textures. One random sequence runs through
// painting and planting, so reordering them changes the map. The sample and the map are held by
// reference and must outlive the builder.
class SampleBuilder {
public:
    SampleBuilder(const Sample& s, MapData& map) : s_(s), map_(map), random_(s.seed) {}

    void build() {
        shapeHeights();
        paintGround();
        plantAndPlace();
        placeDeposits();
    }

    // One entry per vertex, row by row as in index().
    std::vector<Ground> ground;

private:
    int index(int x, int y) const { return y * map_.width + x; }

    void shapeHeights() {
        const int w = map_.width, h = map_.height;
        elevation_.resize(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                elevation_[index(x, y)] = s_.shape(fractal(x, y, w, h, s_.cells, s_.seed), x, y, w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // 662 becomes height 30, and the highest elevation 1023 becomes 49.
                const int e = elevation_[index(x, y)];
                // Water lies flat at ground level; land rises up to 40 units above it.
                map_.at(x, y).h = uint8_t(e < SEA ? 10 : 10 + (e - SEA) * 40 / (1024 - SEA));
            }
        }
        // Limit every slope to four units, the steepest the game still walks comfortably.
        for (bool changed = true; changed;) {
            changed = false;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    MapVertex& v = map_.at(x, y);
                    for (int k = NB_UL; k <= NB_LR; ++k) {
                        GridPos n = neighbourAt(w, h, x, y, k);
                        const int limit = map_.at(n.x, n.y).h + 4;
                        if (v.h > limit) {
                            v.h = uint8_t(limit);
                            changed = true;
                        }
                    }
                }
            }
        }
    }

    // The largest height difference to a neighbour: cliffs are bare rock.
    int steepness(int x, int y) const {
        // shapeHeights has limited slopes to four units, so classify's test for 4 or more finds
        // the vertices right at that limit.
        int most = 0;
        const int h0 = map_.at(x, y).h;
        for (int k = NB_UL; k <= NB_LR; ++k) {
            GridPos n = neighbourAt(map_.width, map_.height, x, y, k);
            const int d = std::abs(int(map_.at(n.x, n.y).h) - h0);
            if (d > most) most = d;
        }
        return most;
    }

    Ground classify(int x, int y) const {
        const int w = map_.width, h = map_.height;
        // The raw elevation, not the map height: it has finer steps and is not changed by the
        // slope limit.
        const int e = elevation_[index(x, y)];
        if (e < SEA) return Ground::Water;
        // The bound is the size of the radius 2 neighbourhood, so the shore can be two vertices
        // deep. It is tested before the height, so steep ground by the water is still Shore.
        for (int k = NB_UL; k < NEIGHBOURHOOD_RADIUS2; ++k) {
            GridPos n = neighbourAt(w, h, x, y, k);
            if (elevation_[index(n.x, n.y)] < SEA) return Ground::Shore;
        }
        // A seed of its own keeps moisture unrelated to height. The added 1 ensures at least one
        // row of cells.
        const int moisture = tiledNoise(x, y, w, h, s_.cells * 3, s_.cells * 3 * h / w + 1, s_.seed + 17);
        if (e > 900) return Ground::Peak;
        if (e > 740 || steepness(x, y) >= 4) return Ground::Mountain;
        if (e > 640) return Ground::Upland;
        // Must precede the Forest test, which would also accept this moisture. At moisture 800,
        // elevation 420 becomes Special and 500 Forest.
        if (moisture > 760 && e < 450) return Ground::Special;
        if (moisture > 600) return Ground::Forest;
        if (e < 380) return Ground::Lowland;
        return Ground::Meadow;
    }

    void paintGround() {
        const int w = map_.width, h = map_.height;
        ground.resize(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ground[index(x, y)] = classify(x, y);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* variants = s_.textures[int(ground[index(x, y)])];
                // Mostly the first variant, with patches of the others.
                const int patch = tiledNoise(x, y, w, h, s_.cells * 6, s_.cells * 6 * h / w + 1, s_.seed + 29);
                const int pick = patch > 700 ? 1 : patch < 200 ? 2 : 0;
                MapVertex& v = map_.at(x, y);
                v.rsuTexture = variants[pick];
                // In about 15% of cases the second texture is the next variant, wrapping from 2 to
                // 0, which roughens the patch edges.
                v.usdTexture = random_.chance(85) ? variants[pick] : variants[(pick + 1) % 3];
            }
        }
    }

    void plantAndPlace() {
        const int trees = countEntries(s_.trees), objects = countEntries(s_.objects);
        // Walks the vertices by plain index, which relies on map_.vertices having the same row
        // order as `ground`.
        for (size_t k = 0; k < ground.size(); ++k) {
            MapVertex& v = map_.vertices[k];
            const Ground g = ground[k];
            // A failed chance falls through to the later branches, so a Meadow vertex can draw for
            // a tree, then an object, then an animal. Forest matches no later branch and stays
            // empty on failure.
            if (g == Ground::Forest && random_.chance(s_.treePercent * 2)) {
                const uint8_t* kind = s_.trees[random_.below(trees)];
                v.objectType = uint8_t(kind[0] + random_.below(8));
                v.objectInfo = kind[1];
            } else if ((g == Ground::Meadow || g == Ground::Lowland) && random_.chance(s_.treePercent / 5)) {
                const uint8_t* kind = s_.trees[random_.below(trees)];
                v.objectType = uint8_t(kind[0] + random_.below(8));
                v.objectInfo = kind[1];
            } else if ((g == Ground::Upland || g == Ground::Meadow) && random_.chance(3)) {
                // The object's second byte is the number of consecutive types: {0x18, 7, 0xC8}
                // yields 0x18 to 0x1E.
                const uint8_t* kind = s_.objects[random_.below(objects)];
                v.objectType = uint8_t(kind[0] + random_.below(kind[1]));
                v.objectInfo = kind[2];
            } else if (g == Ground::Meadow && random_.chance(1)) {
                v.animal = uint8_t(1 + random_.below(6));
            }
        }
    }

    // Uses noise only and no random numbers, so changes here leave the plants and objects as they
    // are.
    void placeDeposits() {
        static const uint8_t KINDS[4] = {0x41, 0x49, 0x51, 0x59};
        const int w = map_.width, h = map_.height;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                MapVertex& v = map_.at(x, y);
                // Goes by the painted first texture rather than the Ground kind, so deposits
                // follow the texture tables.
                if (!isMiningTexture(v.rsuTexture)) continue;
                // Veins in about half of the rock, each region one kind of ore, richest inside.
                const int vein = tiledNoise(x, y, w, h, s_.cells * 8, s_.cells * 8 * h / w + 1, s_.seed + 43);
                if (vein < 520) continue;
                // This noise has a quarter as many cells across as the vein noise, so neighbouring
                // veins tend to share one ore.
                const int region = tiledNoise(x, y, w, h, s_.cells * 2, s_.cells * 2 * h / w + 1, s_.seed + 41);
                const int amount = 1 + (vein - 520) * 7 / 504;
                // The kinds are 8 apart and the amount adds 0 to 6, so it never runs into the next
                // kind. Vein 772 and region 600 give amount 4 of kind 0x51, stored as 0x54.
                v.resource = uint8_t(KINDS[region * 4 / 1024] + (amount > 7 ? 6 : amount - 1));
            }
        }
    }

    const Sample& s_;
    MapData& map_;
    Random random_;
    std::vector<int> elevation_;
};

// The vertex nearest to `target` (within a search radius) where a headquarters may stand
// and that is far enough from the others.
bool findHeadquartersSite(const MapData& map, GridPos target, const std::vector<GridPos>& taken, GridPos& site) {
    const int w = map.width, h = map.height;
    // A fifth of the shorter side, compared with the horizontal and vertical distances added
    // together: 12 on a 64 by 64 map.
    const int spacing = (w < h ? w : h) / 5;
    for (int radius = 0; radius < (w > h ? w : h) / 2; ++radius) {
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                // Visits only the border of the square, as its inside was covered by smaller
                // radii. Radius 0 tests the target itself.
                if (dx != -radius && dx != radius && dy != -radius && dy != radius) continue;
                const int x = wrapIndex(target.x + dx, w), y = wrapIndex(target.y + dy, h);
                // Relies on up-to-date build values. Vertices that already carry an object are
                // passed over.
                if (map.at(x, y).build != BUILD_LARGE || map.at(x, y).objectInfo != 0) continue;
                bool free = true;
                for (const GridPos& t : taken)
                    free &= toroidalDistance(t.x, x, w) + toroidalDistance(t.y, y, h) >= spacing;
                if (!free) continue;
                site = GridPos{x, y};
                return true;
            }
        }
    }
    return false;
}

// Returns null if the map cannot be created or if some player finds no site, so a sample never
// ends up with fewer headquarters than planned.
std::unique_ptr<MapData> makeSample(const Sample& s) {
    std::unique_ptr<MapData> map(createNewMap(s.width, s.height, s.type, 0x08, 0, 0x08));
    if (!map) return nullptr;
    std::memset(map->name, 0, sizeof map->name);
    // Copying one byte less than the field after clearing it guarantees a terminating zero, even
    // for a name that is too long.
    std::strncpy(map->name, s.name, sizeof map->name - 1);
    std::memset(map->author, 0, sizeof map->author);
    std::strncpy(map->author, "Tervala", sizeof map->author - 1);
    SampleBuilder(s, *map).build();

    MapDocument document;  // for the computations an opened map gets
    // From here on `map` is empty and the map is reached through the document.
    document.map = std::move(map);
    for (int r = 0; r < s.height; ++r)
        for (int c = 0; c < s.width; ++c) vertexPosition(*document.map, c, r);
    document.computeDerivedValues();

    std::vector<GridPos> taken;
    for (int p = 0; p < s.players; ++p) {
        // On the 64 by 64 island, {320, 330} becomes vertex (20, 21).
        const GridPos target{s.headquarters[p].x * s.width / 1000, s.headquarters[p].y * s.height / 1000};
        GridPos site;
        if (!findHeadquartersSite(*document.map, target, taken, site)) return nullptr;
        MapVertex& v = document.map->at(site.x, site.y);
        v.objectInfo = 0x80;
        v.objectType = uint8_t(p);
        taken.push_back(site);
        // Later players keep their distance; build values around this one follow.
        GridPos around[NEIGHBOURHOOD_RADIUS2];
        neighbourhoodPositions(s.width, s.height, site.x, site.y, 2, around);
        // Must follow the writing of the headquarters, so that the search for the next player sees
        // its effect on nearby building sites.
        for (const GridPos& a : around) computeBuildValue(*document.map, a.x, a.y);
    }
    document.computeDerivedValues();
    document.scanHeadquarters();
    // The explicit move is needed because a member, unlike a local variable, is not moved from
    // automatically on return.
    return std::move(document.map);
}

}  // namespace

bool writeSampleMaps(const std::string& worldsDir, std::string* failure) {
    std::string why;
    // Creates only the last directory of the path. A failure is accepted if the directory already
    // exists.
    if (mkdir(worldsDir.c_str(), 0777) != 0) {
        // Saved at once, because stat may overwrite errno and the message should give the reason
        // mkdir failed.
        const int error = errno;
        struct stat st;
        if (stat(worldsDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) why = worldsDir + ": " + std::strerror(error);
    }
    for (const Sample& s : SAMPLES) {
        // The first failure ends the run; maps written before it stay on disk.
        if (!why.empty()) break;
        const std::string path = worldsDir + "/" + s.file;
        std::unique_ptr<MapData> map = makeSample(s);
        if (!map)
            why = path + ": the map could not be made";
        else if (!writeMapFile(path.c_str(), FILE_MAP, map.get()))
            why = path + ": " + writeErrorText(lastWriteError());
    }
    // The caller may pass null. On success the string is set to empty, which clears any earlier
    // message.
    if (failure) *failure = why;
    return why.empty();
}
