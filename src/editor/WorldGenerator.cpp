#include "editor/WorldGenerator.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <random>
#include <chrono>
#include <cstdlib>

#include "editor/Generator/Stages.h"
#include "editor/WholeMapPass.h"
#include "map/NewMap.h"

int smallestSizeFor(int players) {
    if (players < 0 || players > GENERATOR_MAX_PLAYERS) return 0;
    if (players <= 1) return 32;
    if (players == 2) return 64;
    if (players <= 4) return 96;
    return 128;
}

bool symmetryOffered(int players) { return players >= 0 && players <= GENERATOR_MAX_PLAYERS && players % 2 == 0; }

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

void deriveValues(World& world) { computeWholeMap(world.map, WholeMapPositions::Computed); }

}  // namespace generator

std::unique_ptr<MapData> generateWorld(const GeneratorParams& params, GeneratorNotes* notes) {
    using namespace generator;
    if (paramsFault(params) != ParamsFault::None) return nullptr;
    std::unique_ptr<MapData> map(createNewMap(params.width, params.height, params.type, 0x08, 0, 0x08));
    if (!map) return nullptr;
    std::memset(map->name, 0, sizeof map->name);
    std::snprintf(map->name, sizeof map->name, "Zufall %u", unsigned(params.seed));
    try {
        World world(params, *map);
        const uint32_t seed = params.seed;
        auto T0 = std::chrono::steady_clock::now();
        auto lap = [&](const char* what) { if (!getenv("GENPROF")) return; auto t = std::chrono::steady_clock::now(); fprintf(stderr, "%s %.1f\n", what, std::chrono::duration<double, std::milli>(t - T0).count()); T0 = t; };
        placeSites(world, Stream(seed, "sites")); lap("sites");
        reserveStarts(world, Stream(seed, "starts")); lap("starts");
        shapeLand(world, Stream(seed, "land")); lap("land");
        floodWater(world, Stream(seed, "water")); lap("water");
        raiseMountains(world, Stream(seed, "mountains")); lap("mountains");
        shapeRelief(world, Stream(seed, "relief")); lap("relief");
        paintSurface(world, Stream(seed, "surface")); lap("surface");
        placeDeposits(world, Stream(seed, "deposits")); lap("deposits");
        plantForests(world, Stream(seed, "forests")); lap("forests");
        connectStarts(world, Stream(seed, "bridges")); lap("bridges");
        placeHeadquarters(world);
        deriveValues(world); lap("derive");
        balanceStarts(world, Stream(seed, "balance")); lap("balance");
        if (notes) *notes = std::move(world.notes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return map;
}

uint32_t freshSeed() {
    try {
        std::random_device device;
        return uint32_t(device());
    } catch (...) {
        // No entropy source: the clock and the process will do for a seed shown to the user.
        return uint32_t(std::time(nullptr)) * 2654435761u ^ uint32_t(getpid());
    }
}
