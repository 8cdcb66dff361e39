// SPDX-License-Identifier: GPL-3.0-or-later
// The worker pool runs every task of a job exactly once, never two at a time on one slot,
// returns only when all are done, and copes with jobs started from inside a task and from
// several threads at once; the same for queued jobs, which also run beside their caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "map/RowBands.h"
#include "map/WorkerPool.h"

namespace {

struct Job {
    unsigned tasks, slots;
};

// What the tasks of one job did: each task's count, the slots used and their exclusive use.
class Tally {
public:
    explicit Tally(const Job& job) : job_(job), runs_(job.tasks), onSlot_(job.slots) {}

    void record(unsigned k, unsigned slot) {
        if (slot >= job_.slots || k >= job_.tasks) {
            badSlot_ = true;
            return;
        }
        if (onSlot_[slot].fetch_add(1) != 0) sharedSlot_ = true;
        for (volatile int spin = 0; spin < 200; spin = spin + 1) {
        }
        runs_[k].fetch_add(1);
        onSlot_[slot].fetch_sub(1);
    }

    // Empty when every task ran once, each on a slot of its own.
    std::string fault() const {
        if (badSlot_) return "a task ran on a slot past the job's";
        if (sharedSlot_) return "two tasks ran at once on one slot";
        for (unsigned k = 0; k < job_.tasks; ++k)
            if (runs_[k] != 1) return "task " + std::to_string(k) + " ran " + std::to_string(runs_[k].load()) + " times";
        return "";
    }

private:
    Job job_;
    std::vector<std::atomic<int>> runs_, onSlot_;
    std::atomic<bool> badSlot_{false}, sharedSlot_{false};
};

// Runs one job and checks it; a synchronous job has at most POOL_THREADS slots.
std::string runAndCheck(const Job& job) {
    Tally tally({job.tasks, std::min(job.slots, POOL_THREADS)});
    WorkerPool::shared().run(job.tasks, job.slots, [&](unsigned k, unsigned slot) { tally.record(k, slot); });
    return tally.fault();
}

const Job JOBS[] = {{0, 8}, {1, 8}, {2, 1}, {3, 8}, {8, 8}, {32, 8}, {32, 3}, {200, 8}, {5, 100}};

// Waits, yielding and without a lock, until `done()`; false after ten seconds.
template <typename Done>
bool becomes(const Done& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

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

TEST(WorkerPool, QueuedJobsRunEveryTaskOnceOnItsOwnSlot) {
    WorkerPool& pool = WorkerPool::shared();
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Every job of the table in flight at once, a synchronous job run meanwhile, then the
        // tickets waited for last first, or (every other job) let go, which waits too.
        std::vector<std::unique_ptr<Tally>> tallies;
        std::vector<WorkerPool::Ticket> tickets;
        for (const Job& job : JOBS) {
            tallies.push_back(std::make_unique<Tally>(job));
            Tally& tally = *tallies.back();
            tickets.push_back(pool.submit(job.tasks, job.slots, [&tally](unsigned k, unsigned slot) { tally.record(k, slot); }));
        }
        ASSERT_EQ(runAndCheck({32, 8}), "");
        for (size_t j = tickets.size(); j-- > 0;) {
            if (j % 2) tickets[j].wait();
            else tickets[j] = WorkerPool::Ticket();
            SCOPED_TRACE(testing::Message() << JOBS[j].tasks << " tasks on " << JOBS[j].slots << " slots");
            ASSERT_EQ(tallies[j]->fault(), "");
        }
        // Waiting again, or for a ticket of no job, returns at once.
        for (WorkerPool::Ticket& ticket : tickets) ticket.wait();
    }
}

TEST(WorkerPool, AQueuedJobRunsBesideItsCaller) {
    if (WorkerPool::machineThreads() < 2) GTEST_SKIP() << "one thread: queued tasks run in the wait";
    WorkerPool& pool = WorkerPool::shared();
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> ran{false};
        WorkerPool::Ticket ticket = pool.submit(1, 1, [&](unsigned, unsigned) { ran = true; });
        ASSERT_TRUE(becomes([&] { return ran.load(); })) << "no worker took the task";
        // As the whole-map picture does: submitted from a task of a synchronous job, taken by a
        // worker while that job's caller has not come back yet.
        std::atomic<bool> innerRan{false}, tookIt{true};
        pool.run(POOL_THREADS, POOL_THREADS, [&](unsigned k, unsigned) {
            if (k != 0) return;
            WorkerPool::Ticket inner = pool.submit(1, 1, [&](unsigned, unsigned) { innerRan = true; });
            tookIt = becomes([&] { return innerRan.load(); });
        });
        ASSERT_TRUE(tookIt) << "no worker took the task while the synchronous job ran";
    }
}

TEST(WorkerPool, QueuedJobsWaitedForInsideTasksFinish) {
    // More outer tasks than the pool has threads, every one waiting for a job of its own: each
    // waiting thread must take its job's tasks itself, or all would wait for one another.
    WorkerPool& pool = WorkerPool::shared();
    const unsigned outer = 2 * WorkerPool::machineThreads() + 4;
    std::atomic<unsigned> innerRuns{0}, outerRuns{0};
    const auto waitForInner = [&](unsigned, unsigned) {
        Tally tally({8, 3});
        pool.submit(8, 3, [&](unsigned k, unsigned slot) {
                tally.record(k, slot);
                ++innerRuns;
            }).wait();
        if (tally.fault().empty()) ++outerRuns;
    };
    pool.submit(outer, outer, waitForInner).wait();
    EXPECT_EQ(outerRuns, outer);
    EXPECT_EQ(innerRuns, 8 * outer);
    pool.run(outer, POOL_THREADS, waitForInner);
    EXPECT_EQ(outerRuns, 2 * outer);
    EXPECT_EQ(innerRuns, 16 * outer);
    // And a synchronous job started from a queued task runs on that task's thread.
    std::atomic<int> syncRuns{0};
    pool.submit(4, 4, [&](unsigned, unsigned) {
            pool.run(8, 8, [&](unsigned, unsigned) { ++syncRuns; });
        }).wait();
    EXPECT_EQ(syncRuns, 32);
}

TEST(WorkerPool, QueuedJobsFromSeveralThreadsAllFinish) {
    std::vector<std::thread> callers;
    std::atomic<int> failures{0};
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&, c] {
            for (int round = 0; round < 50; ++round) {
                Tally queued({12, unsigned(1 + (c + round) % 6)}), later({5, 5});
                WorkerPool::Ticket first = WorkerPool::shared().submit(
                    12, unsigned(1 + (c + round) % 6), [&](unsigned k, unsigned slot) { queued.record(k, slot); });
                WorkerPool::Ticket second =
                    WorkerPool::shared().submit(5, 5, [&](unsigned k, unsigned slot) { later.record(k, slot); });
                if (!runAndCheck({24, 8}).empty()) ++failures;
                second.wait();
                first.wait();
                if (!queued.fault().empty() || !later.fault().empty()) ++failures;
            }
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
