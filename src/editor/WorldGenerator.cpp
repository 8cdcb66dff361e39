// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/WorldGenerator.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <random>

#include "editor/Generator/Stages.h"
#include "editor/WholeMapPass.h"
#include "map/MapCheck.h"
#include "map/NewMap.h"

// Checks generator parameters, builds a world from them and measures a finished map against what
// they promise. paramsFault guards generateWorld, which creates a new map and passes it through a
// fixed chain of stages, each drawing from a random stream of its own. brokenPromises judges only
// the map and the parameters, so it needs nothing left over from generating. The size limit here
// concerns the shorter side: three players need 96, and a player count out of range gives 0.
int smallestSizeFor(int players) {
    if (players < 0 || players > GENERATOR_MAX_PLAYERS) return 0;
    if (players <= 1) return 32;
    if (players == 2) return 64;
    if (players <= 4) return 96;
    return 128;
}

// Symmetry pairs the players, so their number must be even; 0 counts as even.
bool symmetryOffered(int players) { return players >= 0 && players <= GENERATOR_MAX_PLAYERS && players % 2 == 0; }

// Returns the first fault found, and the order matters: the player range is checked before
// smallestSizeFor, whose 0 for a bad count would let any size pass. A 128 by 64 map with three
// players fails with PlayersForSize, as 64 is below 96.
ParamsFault paramsFault(const GeneratorParams& p) {
    auto side = [](int s) { return s >= GENERATOR_MIN_SIDE && s <= GENERATOR_MAX_SIDE && s % 2 == 0; };
    auto share = [](int s) { return s >= 0 && s <= GENERATOR_MAX_SHARE; };
    if (!side(p.width) || !side(p.height)) return ParamsFault::Size;
    if (p.type < 0 || p.type > 2) return ParamsFault::Type;
    if (p.players < 0 || p.players > GENERATOR_MAX_PLAYERS) return ParamsFault::Players;
    if (std::min(p.width, p.height) < smallestSizeFor(p.players)) return ParamsFault::PlayersForSize;
    if (!share(p.water) || !share(p.mountains) || !share(p.forest)) return ParamsFault::Share;
    if (int(p.deposits) > int(DepositRichness::Rich)) return ParamsFault::Share;
    if (p.symmetry != WorldSymmetry::None && !symmetryOffered(p.players)) return ParamsFault::Symmetry;
    return ParamsFault::None;
}

namespace generator {

// Positions are computed as well, because the vectors are worked out from them.
void deriveValues(World& world) { computeWholeMap(world.map, WholeMapPositions::Computed); }

}  // namespace generator

// The caller owns the result. Null means refused parameters or too little memory, and notes is
// written only on success.
std::unique_ptr<MapData> generateWorld(const GeneratorParams& params, GeneratorNotes* notes) {
    using namespace generator;
    if (paramsFault(params) != ParamsFault::None) return nullptr;
    std::unique_ptr<MapData> map(createNewMap(params.width, params.height, params.type, 0x08, 0, 0x08));
    if (!map) return nullptr;
    // Clears the whole field, so no old bytes remain behind the terminator.
    std::memset(map->name, 0, sizeof map->name);
    std::snprintf(map->name, sizeof map->name, "Zufall %u", unsigned(params.seed));
    try {
        World world(params, *map);
        const uint32_t seed = params.seed;
        // Every stage gets a stream made from the seed and its own name, so a change in how many
        // numbers one stage draws does not shift those of the others.
        placeSites(world, Stream(seed, "sites"));
        reserveStarts(world, Stream(seed, "starts"));
        shapeLand(world, Stream(seed, "land"));
        floodWater(world, Stream(seed, "water"));
        raiseMountains(world, Stream(seed, "mountains"));
        shapeRelief(world, Stream(seed, "relief"));
        paintSurface(world, Stream(seed, "surface"));
        placeDeposits(world, Stream(seed, "deposits"));
        plantForests(world, Stream(seed, "forests"));
        connectStarts(world, Stream(seed, "bridges"));
        placeHeadquarters(world);
        // Must follow the headquarters, since build values depend on objects; balanceStarts then
        // begins with current derived values.
        deriveValues(world);
        balanceStarts(world, Stream(seed, "balance"));
        if (notes) *notes = std::move(world.notes);
    } catch (const std::bad_alloc&) {
        // The half-built map is freed by its unique_ptr, and notes stays untouched.
        return nullptr;
    }
    return map;
}

// An empty list means that every check held. Players are numbered from 1 in the clauses, figures
// from 0.
std::vector<std::string> brokenPromises(const GeneratorParams& params, const MapData& map) {
    using namespace generator;
    // Indexed by figure, so the order must match that of PlayerReport's figures.
    static const int MINIMUM[CHECK_FIGURES] = {MIN_LARGE_SITES,   MIN_TREES,         MIN_STONE_PILES,   MIN_WATER,
                                               MIN_DEPOSIT_UNITS, MIN_DEPOSIT_UNITS, MIN_DEPOSIT_UNITS, MIN_DEPOSIT_UNITS};
    std::vector<std::string> out;
    auto say = [&out](std::string clause) { out.push_back(std::move(clause)); };
    const MapCheckReport report = checkMap(map);
    for (const MapProblem& p : report.problems)
        say("problem of kind " + std::to_string(int(p.kind)) + " for player " + std::to_string(p.player + 1) +
            (p.kind == ProblemKind::Unfair ? " in figure " + std::to_string(p.figure) : std::string()));
    if (int(report.players.size()) != params.players || map.playerCount != params.players)
        say(std::to_string(report.players.size()) + " headquarters, player count " + std::to_string(map.playerCount));
    for (const PlayerReport& r : report.players) {
        for (int f = 0; f < CHECK_FIGURES; ++f)
            if (r.figures[f] < MINIMUM[f])
                say("player " + std::to_string(r.player + 1) + " has " + std::to_string(r.figures[f]) + " of figure " +
                    std::to_string(f));
        if (params.symmetry == WorldSymmetry::None) continue;
        // A twin is another player with every figure equal; comparing addresses keeps a player
        // from matching himself.
        const bool twinned = std::any_of(report.players.begin(), report.players.end(), [&](const PlayerReport& o) {
            return &o != &r && std::equal(r.figures, r.figures + CHECK_FIGURES, o.figures);
        });
        if (!twinned) say("player " + std::to_string(r.player + 1) + " has no twin of his figures");
    }
    if (report.players.size() >= 2) {
        int nearest = 1 << 30, farthest = 0;
        for (const PlayerReport& a : report.players) {
            // Steps from this player's headquarters to each vertex, stored row by row, hence the
            // index y * width + x.
            const std::vector<uint16_t> d = walkingDistances(map, a.x, a.y);
            int closest = 1 << 30;
            for (const PlayerReport& b : report.players)
                if (&a != &b) closest = std::min(closest, int(d[size_t(b.y) * map.width + size_t(b.x)]));
            nearest = std::min(nearest, closest);
            farthest = std::max(farthest, closest);
        }
        // Tests nearest / farthest < 0.7 without division: 7 and 10 steps pass, as 70 is not below
        // 70, while 6 and 10 are reported.
        if (int64_t(nearest) * 10 < int64_t(farthest) * 7)
            say("nearest neighbours " + std::to_string(nearest) + " and " + std::to_string(farthest) + " steps apart");
    }
    if (std::any_of(map.vertices.begin(), map.vertices.end(), [](const MapVertex& v) { return v.h > 0x3C; }))
        say("a height above 0x3C");
    return out;
}

// Creating the device and drawing from it can both throw, so both stand inside the try.
uint32_t freshSeed() {
    try {
        std::random_device device;
        return uint32_t(device());
    } catch (...) {
        // No entropy source: the clock and the process will do for a seed shown to the user.
        return uint32_t(std::time(nullptr)) * 2654435761u ^ uint32_t(getpid());
    }
}
