// SPDX-License-Identifier: GPL-3.0-or-later
// generator-sweep: the generator's guarantees over many seeds, sizes, player counts and
// symmetries, run by hand (it takes minutes; bench/README.md has the figures). Every map is
// judged by brokenPromises (the map check, the minimum figures, twins with equal figures, even
// nearest-neighbour walking distances, heights within 0..0x3C) and must leave no note from a
// stage. Prints each failure, the failure count and the slowest case.
//
//   generator-sweep [--seeds N] [--first SEED] [--threads T] [--sizes WxH,...] [--players A..B]
//                   [--quick]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "editor/WorldGenerator.h"

namespace {

// Builds the full list of cases first, then lets a pool of threads work through it. main reads the
// options, crosses sizes, player counts, symmetries and seeds into Case records, and starts
// workers that share an atomic index into that list. A worker turns its Case into GeneratorParams,
// times generateWorld and passes the map and notes to judge, where an empty string means a pass.
// Results are reported under one mutex. The exit status is 0 when no case failed, 1 when some did
// and 2 for bad options.
struct Size {
    int w, h;
};

struct Case {
    uint32_t seed;
    Size size;
    int players;
    WorldSymmetry symmetry;
    int water, mountains, forest;
    DepositRichness deposits;
    int type;
};

const char* symmetryName(WorldSymmetry s) {
    return s == WorldSymmetry::None ? "none" : s == WorldSymmetry::Mirrored ? "mirror" : "turn";
}

// Holds what is needed to repeat a case: --first with this seed, --seeds 1, and the same size and
// player count derive the same settings again, provided --quick is given or left out as before.
std::string describe(const Case& c) {
    char text[160];
    std::snprintf(text, sizeof text, "seed %u %dx%d players %d symmetry %s water %d mountains %d forest %d deposits %d type %d",
                  unsigned(c.seed), c.size.w, c.size.h, c.players, symmetryName(c.symmetry), c.water, c.mountains, c.forest,
                  int(c.deposits), c.type);
    return text;
}

// What is wrong with the map of `params`; empty when nothing is.
std::string judge(const GeneratorParams& params, const MapData* map, const GeneratorNotes& notes) {
    if (!map) return "no map";
    std::string out;
    for (const std::string& line : notes.lines) out += "note: " + line + "; ";
    for (const std::string& clause : brokenPromises(params, *map)) out += clause + "; ";
    return out;
}

// Replaces the list, so the defaults are gone once --sizes is given. In "64x64,100x132" the first
// piece ends at 5 and the next starts at 6. A comma at the very end is accepted; an empty piece
// between two commas fails.
bool parseSizes(const char* text, std::vector<Size>& sizes) {
    sizes.clear();
    std::string s = text;
    size_t at = 0;
    while (at < s.size()) {
        size_t end = s.find(',', at);
        if (end == std::string::npos) end = s.size();
        Size size{};
        if (std::sscanf(s.substr(at, end - at).c_str(), "%dx%d", &size.w, &size.h) != 2) return false;
        sizes.push_back(size);
        at = end + 1;
    }
    return !sizes.empty();
}

}  // namespace

int main(int argc, char** argv) {
    // hardware_concurrency may return 0 when the count is unknown, and halving 1 gives 0 too, so
    // max keeps at least one worker.
    int seeds = 1000, threads = int(std::max(1u, std::thread::hardware_concurrency() / 2));
    uint32_t first = 1;
    int lowPlayers = 1, highPlayers = GENERATOR_MAX_PLAYERS;
    bool quick = false;
    std::vector<Size> sizes = {{32, 32},   {44, 68},   {64, 64},   {96, 96},   {100, 132}, {128, 128},
                               {160, 96},  {256, 256}, {128, 512}, {512, 512}, {1024, 1024}};
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        const bool more = k + 1 < argc;
        if (a == "--seeds" && more) seeds = std::atoi(argv[++k]);
        else if (a == "--first" && more) first = uint32_t(std::strtoul(argv[++k], nullptr, 10));
        else if (a == "--threads" && more) threads = std::max(1, std::atoi(argv[++k]));
        else if (a == "--players" && more) {
            // A single number such as "3" fills lowPlayers alone and sscanf returns 1, so the
            // range becomes 3..3.
            if (std::sscanf(argv[++k], "%d..%d", &lowPlayers, &highPlayers) != 2) highPlayers = lowPlayers;
        } else if (a == "--sizes" && more) {
            if (!parseSizes(argv[++k], sizes)) {
                std::fprintf(stderr, "generator-sweep: --sizes WxH,...\n");
                return 2;
            }
        } else if (a == "--quick") quick = true;
        else {
            std::fprintf(stderr, "usage: generator-sweep [--seeds N] [--first SEED] [--threads T] [--sizes WxH,...] "
                                 "[--players A..B] [--quick]\n");
            return 2;
        }
    }

    // Every offered player count and symmetry on every size; the shares, deposits and
    // landscape follow the seed, so the seeds cover the settings too.
    std::vector<Case> cases;
    for (const Size& size : sizes)
        for (int players = lowPlayers; players <= highPlayers; ++players) {
            if (std::min(size.w, size.h) < smallestSizeFor(players)) continue;
            for (WorldSymmetry symmetry : {WorldSymmetry::None, WorldSymmetry::Mirrored, WorldSymmetry::Turned}) {
                if (symmetry != WorldSymmetry::None && !symmetryOffered(players)) continue;
                for (int s = 0; s < seeds; ++s) {
                    const uint32_t seed = first + uint32_t(s);
                    // Height and symmetry stay out of the hash, so the symmetries of one seed run
                    // with equal settings. The product wraps at 32 bits. Seed 1 with 1 player and
                    // width 32 gives h = 0x9E3766BE: water 0, mountains 5, forest 0, deposits
                    // value 0 and type 1.
                    const uint32_t h = seed * 2654435761u ^ uint32_t(players * 7919 + size.w);
                    static const int SHARES[] = {0, 5, 10, 20, 30, 40, 50, 60, 70, 80};
                    Case c{seed, size, players, symmetry, SHARES[h % 10], SHARES[(h >> 4) % 10], SHARES[(h >> 8) % 10],
                           DepositRichness((h >> 12) % 3), int((h >> 14) % 3)};
                    if (quick) c.water = 20, c.mountains = 15, c.forest = 30, c.deposits = DepositRichness::Normal;
                    cases.push_back(c);
                }
            }
        }

    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex lock;
    double slowest = 0;
    std::string slowestCase;
    auto work = [&] {
        // next++ gives an index to one worker only. The list no longer changes once the threads
        // start, so it is read without the lock. A worker stops at the first index past the end.
        for (size_t k; (k = next++) < cases.size();) {
            const Case& c = cases[k];
            GeneratorParams p;
            p.seed = c.seed;
            p.width = c.size.w;
            p.height = c.size.h;
            p.type = c.type;
            p.players = c.players;
            p.water = c.water;
            p.mountains = c.mountains;
            p.forest = c.forest;
            p.deposits = c.deposits;
            p.symmetry = c.symmetry;
            GeneratorNotes notes;
            const auto start = std::chrono::steady_clock::now();
            std::unique_ptr<MapData> map = generateWorld(p, &notes);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const std::string fault = judge(p, map.get(), notes);
            // Taken after the slow work, so maps are generated in parallel. It keeps slowest and
            // slowestCase a matching pair.
            std::lock_guard<std::mutex> guard(lock);
            if (!fault.empty()) {
                ++failures;
                std::printf("FAIL %s: %s\n", describe(c).c_str(), fault.c_str());
                std::fflush(stdout);
            }
            if (ms > slowest) slowest = ms, slowestCase = describe(c);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    // The totals below are read without the lock, which needs all workers to have ended.
    for (std::thread& t : pool) t.join();
    std::printf("%zu maps, %d failures; slowest %.0f ms: %s\n", cases.size(), failures.load(), slowest, slowestCase.c_str());
    return failures ? 1 : 0;
}
