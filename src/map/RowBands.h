#pragma once
// Whole-map passes over a large map split into bands of rows, one thread each. Only for work
// whose result does not depend on the order the vertices are visited in: every vertex reads
// what an earlier pass (or nothing of this one) wrote, so the bytes come out the same on any
// number of threads. Small maps stay on the calling thread.
#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

// Below this many vertices starting threads costs more than it saves.
constexpr size_t BANDED_VERTICES = size_t(1) << 16;
constexpr unsigned MAX_BANDS = 8;

// How many bands a pass over `vertices` vertices in `rows` rows is split into.
inline unsigned bandCount(size_t vertices, int rows) {
    if (vertices < BANDED_VERTICES || rows < 2) return 1;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min({MAX_BANDS, cores, unsigned(rows)});
}

// Which of `bands` bands starts at row `firstRow`, for passes that keep a result per band.
inline unsigned bandStartingAt(int firstRow, int rows, unsigned bands) {
    for (unsigned k = 0; k < bands; ++k)
        if (int(size_t(rows) * k / bands) == firstRow) return k;
    return 0;
}

// fn(firstRow, endRow) for `bands` bands covering rows 0..rows-1, the first on this thread;
// returns when all are done. A band whose thread cannot be started runs here.
template <typename Fn>
void forEachBand(int rows, unsigned bands, const Fn& fn) {
    if (bands <= 1) return fn(0, rows);
    std::vector<std::thread> threads;
    threads.reserve(bands - 1);
    for (unsigned k = 1; k < bands; ++k) {
        const int first = int(size_t(rows) * k / bands), end = int(size_t(rows) * (k + 1) / bands);
        try {
            threads.emplace_back([&fn, first, end] { fn(first, end); });
        } catch (const std::system_error&) {
            fn(first, end);
        }
    }
    fn(0, int(size_t(rows) / bands));
    for (std::thread& t : threads) t.join();
}
