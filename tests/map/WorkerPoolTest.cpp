// SPDX-License-Identifier: GPL-3.0-or-later
// The worker pool runs every task of a job exactly once, never two at a time on one slot,
// returns only when all are done, and copes with jobs started from inside a task and from
// several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "map/RowBands.h"
#include "map/WorkerPool.h"

namespace {

struct Job {
    unsigned tasks, slots;
};

// Runs one job and checks it: each task's count, the slots used and their exclusive use.
std::string runAndCheck(const Job& job) {
    std::vector<std::atomic<int>> runs(job.tasks);
    std::vector<std::atomic<int>> onSlot(POOL_THREADS);
    std::atomic<bool> badSlot{false}, sharedSlot{false};
    WorkerPool::shared().run(job.tasks, job.slots, [&](unsigned k, unsigned slot) {
        if (slot >= job.slots || slot >= POOL_THREADS) {
            badSlot = true;
            return;
        }
        if (onSlot[slot].fetch_add(1) != 0) sharedSlot = true;
        for (volatile int spin = 0; spin < 200; spin = spin + 1) {
        }
        runs[k].fetch_add(1);
        onSlot[slot].fetch_sub(1);
    });
    if (badSlot) return "a task ran on a slot past the job's";
    if (sharedSlot) return "two tasks ran at once on one slot";
    for (unsigned k = 0; k < job.tasks; ++k)
        if (runs[k] != 1) return "task " + std::to_string(k) + " ran " + std::to_string(runs[k].load()) + " times";
    return "";
}

const Job JOBS[] = {{0, 8}, {1, 8}, {2, 1}, {3, 8}, {8, 8}, {32, 8}, {32, 3}, {200, 8}, {5, 100}};

}  // namespace

TEST(WorkerPool, RunsEveryTaskOnceOnItsOwnSlot) {
    // Back to back, so that workers still watching for work join, and after pauses, so that
    // sleeping ones are woken.
    for (int round = 0; round < 200; ++round)
        for (const Job& job : JOBS) {
            SCOPED_TRACE(testing::Message() << round << ": " << job.tasks << " tasks on " << job.slots << " slots");
            ASSERT_EQ(runAndCheck(job), "");
        }
    for (int round = 0; round < 5; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(runAndCheck({32, 8}), "");
    }
}

TEST(WorkerPool, AJobStartedInsideATaskRunsOnThatTasksThread) {
    std::atomic<int> inner{0}, outer{0};
    std::atomic<bool> innerElsewhere{false};
    WorkerPool::shared().run(16, 8, [&](unsigned, unsigned) {
        const std::thread::id here = std::this_thread::get_id();
        WorkerPool::shared().run(4, 8, [&](unsigned, unsigned slot) {
            if (std::this_thread::get_id() != here || slot != 0) innerElsewhere = true;
            ++inner;
        });
        ++outer;
    });
    EXPECT_EQ(outer, 16);
    EXPECT_EQ(inner, 64);
    EXPECT_FALSE(innerElsewhere);
}

TEST(WorkerPool, CallersOnSeveralThreadsAllFinish) {
    std::vector<std::thread> callers;
    std::atomic<int> failures{0};
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&] {
            for (int round = 0; round < 100; ++round)
                if (!runAndCheck({24, 8}).empty()) ++failures;
        });
    for (std::thread& t : callers) t.join();
    EXPECT_EQ(failures, 0);
}

// Bands cover every row once, in as many bands as asked, whatever the rows and band count.
TEST(WorkerPool, BandsCoverTheRowsOnce) {
    for (int rows : {2, 3, 31, 32, 33, 1000})
        for (unsigned bands : {1u, 2u, 7u, 32u}) {
            if (bands > unsigned(rows)) continue;
            SCOPED_TRACE(testing::Message() << rows << " rows in " << bands << " bands");
            std::vector<std::atomic<int>> seen(static_cast<size_t>(rows));
            std::atomic<int> calls{0};
            forEachBand(rows, bands, [&](int first, int end) {
                ++calls;
                for (int r = first; r < end; ++r) seen[size_t(r)].fetch_add(1);
            });
            EXPECT_EQ(calls, int(bands));
            for (int r = 0; r < rows; ++r) ASSERT_EQ(seen[size_t(r)], 1) << "row " << r;
        }
}
