// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-map passes over a large map split into bands of rows, taken by the threads of the
// process's worker pool (map/WorkerPool.h). Only for work whose result does not depend on the
// order the vertices are visited in: every vertex reads what an earlier pass (or nothing of
// this one) wrote, so the bytes come out the same on any number of threads. Small maps stay
// on the calling thread.
#include <algorithm>
#include <cstddef>

#include "map/WorkerPool.h"

// From how many vertices a pass pays for its threads: below it, waking the pool and the
// caches the bands leave on other cores cost more than the split saves. Measured per kind of
// pass on the development machine (BM_Bands in bench/, figures in bench/README.md).
enum class PassCost {
    Derive,   // every derived value: positions, vectors, build help, shading, resources
    Placing,  // a vertex placed or created: the reader, the new map
    Encode,   // a vertex's 14 bytes into the file's blocks
    Scan,     // one byte of each vertex looked at: the headquarters scan
    Pages,    // the first touch of the vertex array's pages
};
constexpr int PASS_COSTS = 5;
constexpr size_t bandedVertices(PassCost cost) {
    switch (cost) {
    case PassCost::Derive: return 96 * 96;
    case PassCost::Placing: return 160 * 160;
    case PassCost::Encode: return 64 * 64;
    case PassCost::Scan: return 192 * 192;
    case PassCost::Pages: return 128 * 128;
    }
    return 0;
}
// The whole-map pass's, which its test makes sure to reach.
constexpr size_t BANDED_VERTICES = bandedVertices(PassCost::Derive);
// A pass is split into more bands than it has threads, so that a thread the system holds up
// keeps back only a small part of it.
constexpr unsigned MAX_BANDS = 4 * POOL_THREADS;

// Bench seam: every pass of kind `cost` split (Threaded) or none (Single) whatever its size;
// Measured is the threshold above.
enum class BandMode { Measured, Single, Threaded };
void setBandModeForBench(PassCost cost, BandMode mode);

// How many bands a pass of kind `cost` over `vertices` vertices in `rows` rows is split into.
unsigned bandCount(size_t vertices, int rows, PassCost cost);

// Which of `bands` bands starts at row `firstRow`, for passes that keep a result per band.
inline unsigned bandStartingAt(int firstRow, int rows, unsigned bands) {
    for (unsigned k = 0; k < bands; ++k)
        if (int(size_t(rows) * k / bands) == firstRow) return k;
    return 0;
}

// fn(firstRow, endRow) for `bands` bands covering rows 0..rows-1; returns when all are done.
template <typename Fn>
void forEachBand(int rows, unsigned bands, const Fn& fn) {
    if (bands <= 1) return fn(0, rows);
    WorkerPool::shared().run(bands, POOL_THREADS, [&](unsigned k, unsigned) {
        fn(int(size_t(rows) * k / bands), int(size_t(rows) * (k + 1) / bands));
    });
}
