// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The world generator: a whole playable map from a seed and a few choices, made by a pipeline
// of stages in editor/Generator/ (sites, land, water, mountains, relief, surface, deposits,
// forests, starts, bridges, headquarters, derived values, balance), each a plain function of
// the map, the parameters and a random stream of its own. It needs no video and no
// application: the "Zufallswelt" window, `tervala-tool generate`, the tests and the sweep call
// generateWorld and present what it made.
//
// The same parameters, seed and GENERATOR_REVISION give the same bytes on every machine,
// compiler and thread count: the stages use their own random generator and integer arithmetic
// only, and their threaded passes write each vertex from what earlier passes left.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "map/MapData.h"

// Raised whenever the map of any seed changes; shown with the seed.
constexpr int GENERATOR_REVISION = 1;

constexpr int GENERATOR_MIN_SIDE = 32;  // the sizes world creation offers: even, 32..1024
constexpr int GENERATOR_MAX_SIDE = 1024;
constexpr int GENERATOR_MAX_PLAYERS = MAP_PLAYER_SLOTS;
constexpr int GENERATOR_MAX_SHARE = 80;  // percent

enum class DepositRichness : uint8_t { Sparse, Normal, Rich };
// Mirrored or turned worlds give every player a twin whose surroundings are the mirror image
// (or the half turn) of his own.
enum class WorldSymmetry : uint8_t { None, Mirrored, Turned };

struct GeneratorParams {
    uint32_t seed = 1;
    int width = 128, height = 128;
    int type = 0;  // 0 greenland, 1 wasteland, 2 winter
    int players = 2;
    // Shares in percent, each of what the one before leaves: water of the land outside the
    // reserved starts, mountains of what the water leaves, forest of what the mountains leave.
    int water = 20, mountains = 15, forest = 30;
    DepositRichness deposits = DepositRichness::Normal;
    bool animals = true;
    WorldSymmetry symmetry = WorldSymmetry::None;
};

// The side a map needs at least, in both directions, for `players` headquarters: 32 for 0
// and 1, 64 for 2, 96 for 3 and 4, 128 for 5 to 7; 0 for a count no size holds.
int smallestSizeFor(int players);
// Symmetry needs twins: it is offered for even player counts.
bool symmetryOffered(int players);

enum class ParamsFault : uint8_t { None, Size, Type, Players, PlayersForSize, Share, Symmetry };
// What keeps the generator from offering `params`; None when it makes a map of them.
ParamsFault paramsFault(const GeneratorParams& params);

// What a stage could not give and the next ones made up for, or could not: one line each,
// in English. A map made of offered parameters meets every guarantee, so this stays empty;
// the tests and the sweep read it.
struct GeneratorNotes {
    std::vector<std::string> lines;
};

// The map, its derived values computed as opening it computes them and its headquarters
// records set; null when the parameters are not offered or memory ran out.
std::unique_ptr<MapData> generateWorld(const GeneratorParams& params, GeneratorNotes* notes = nullptr);

// What a map generated of `params` breaks of the generator's promises, judged by the map check
// and the walking distances alone: a player who cannot reach another, headquarters that
// disagree with their records or are not `params.players`, a figure below its minimum (40
// large sites, 60 trees, 8 stone piles, 20 water, 12 units of each deposit kind) or below the
// fair share of the best, with a symmetry a player without a twin of equal figures, nearest
// neighbours not within 0.7 of each other, a height above 0x3C. One clause each, in English;
// empty when it keeps them all. The tests and the sweep judge every map by it.
std::vector<std::string> brokenPromises(const GeneratorParams& params, const MapData& map);

// A seed from the system's entropy, for "Neuer Zufall" and a command line without --seed.
uint32_t freshSeed();
