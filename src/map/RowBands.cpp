// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/RowBands.h"

#include <atomic>

namespace {

// Decides how many bands a pass is split into, with one mode per kind of pass that can override
// the size threshold.
std::atomic<BandMode> bandModes[PASS_COSTS];  // zero: Measured

}  // namespace

void setBandModeForBench(PassCost cost, BandMode mode) { bandModes[int(cost)].store(mode); }

unsigned bandCount(size_t vertices, int rows, PassCost cost) {
    const BandMode mode = bandModes[int(cost)].load(std::memory_order_relaxed);
    if (rows < 2 || mode == BandMode::Single) return 1;
    if (mode == BandMode::Measured && vertices < bandedVertices(cost)) return 1;
    const unsigned threads = std::min(WorkerPool::machineThreads(), POOL_THREADS);
    if (threads < 2) return 1;
    // With 8 usable threads, 20 rows give 20 bands and 100 rows give 32.
    return std::min({MAX_BANDS, 4 * threads, unsigned(rows)});
}
