// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/WorkerPool.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// A task that starts a job of its own runs it on its own thread: the pool is busy with the
// job the task belongs to.
thread_local bool insideJob = false;

// Spins until `done()` or `limit` has passed; whether `done()` came true. Between looks the
// thread yields: on a busy machine a spinning thread would otherwise hold a core that a
// thread with a task needs.
template <typename Done>
bool spinUntil(std::chrono::microseconds limit, const Done& done) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::yield();
    }
    return true;
}

// How long a worker watches for the next job before it sleeps: passes come in runs (the three
// steps of the whole-map pass, reading then deriving), and a sleeping thread costs the caller a
// system call and the worker tens of microseconds to wake.
constexpr std::chrono::microseconds IDLE_SPIN{200};
// How long the caller watches the workers finish the tasks they took before it sleeps.
constexpr std::chrono::microseconds FINISH_SPIN{2000};

}  // namespace

// A job is published and joined without a lock, so that workers watching for it join at once.
// The caller writes the job's fields only while no worker is inside (`inside` is zero) and
// then publishes a new `generation` with `open` set; a worker counts itself inside first and
// only then checks that the job it saw is still the open one, so it either reads the fields of
// that job or backs off. Sequentially consistent throughout: each side writes one variable and
// then reads the other's.
struct WorkerPool::State {
    std::vector<std::thread> threads;
    std::atomic<bool> busy{false};  // a job is running

    std::atomic<unsigned long> generation{0};
    std::atomic<bool> open{false};
    std::atomic<Task> task{nullptr};
    std::atomic<void*> context{nullptr};
    std::atomic<unsigned> tasks{0}, slots{0};
    std::atomic<unsigned> joined{0};  // slots taken by workers
    std::atomic<unsigned> next{0};    // the next task to take
    std::atomic<unsigned> inside{0};  // workers counted into the job, or backing off from it

    // Sleeping workers wait for a new generation here; the caller waits here when the last
    // tasks take long.
    std::mutex mutex;
    std::condition_variable wake, left;
    std::atomic<unsigned> sleeping{0};
    std::atomic<bool> callerWaiting{false};
    bool stopping = false;
    State* parent = nullptr;  // in a forked child, the parent's: kept, never used

    void takeTasks(unsigned slot) {
        const Task t = task.load();
        void* const c = context.load();
        const unsigned n = tasks.load();
        for (unsigned k; (k = next.fetch_add(1)) < n;) t(c, k, slot);
    }

    void leave() {
        if (inside.fetch_sub(1) == 1 && callerWaiting.load()) {
            std::lock_guard<std::mutex> lock(mutex);
            left.notify_one();
        }
    }

    // Joins the job of `seen` if it is still open and has a slot free.
    void join(unsigned long seen) {
        inside.fetch_add(1);
        if (generation.load() == seen && open.load()) {
            const unsigned slot = joined.fetch_add(1) + 1;
            if (slot < slots.load()) {
                // Each worker that joins wakes the next, so that the caller makes one system call.
                if (slot + 1 < slots.load() && sleeping.load() > 0 && next.load() < tasks.load()) {
                    std::lock_guard<std::mutex> lock(mutex);
                    wake.notify_one();
                }
                takeTasks(slot);
            }
        }
        leave();
    }

    void work() {
        insideJob = true;
        unsigned long seen = generation.load();
        for (;;) {
            const auto changed = [&] { return generation.load() != seen; };
            if (!spinUntil(IDLE_SPIN, changed)) {
                std::unique_lock<std::mutex> lock(mutex);
                sleeping.fetch_add(1);
                wake.wait(lock, [&] { return stopping || changed(); });
                sleeping.fetch_sub(1);
                if (stopping) return;
            }
            seen = generation.load();
            join(seen);
        }
    }
};

unsigned WorkerPool::machineThreads() {
    static const unsigned count = [] {
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return unsigned(CPU_COUNT(&set));
        return std::max(1u, std::thread::hardware_concurrency());
    }();
    return count;
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool;
    return pool;
}

WorkerPool::WorkerPool() : state_(new State) {
    // A child process has the forking thread only, and the pool's state may have been caught
    // in the middle of a job: the child starts with a pool of no workers and leaves the
    // parent's alone.
    pthread_atfork(nullptr, nullptr, [] {
        State* fresh = new State;
        fresh->parent = shared().state_;
        shared().state_ = fresh;
    });
    const unsigned workers = std::min(machineThreads(), POOL_THREADS) - 1;
    state_->threads.reserve(workers);
    for (unsigned k = 0; k < workers; ++k) {
        try {
            state_->threads.emplace_back([s = state_] { s->work(); });
        } catch (const std::system_error&) {
            break;  // fewer workers: the jobs' tasks are taken by those there are
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    for (std::thread& t : state_->threads) t.join();
    delete state_;
}

void WorkerPool::run(unsigned tasks, unsigned slots, Task task, void* context) {
    State& s = *state_;
    const bool alone = slots <= 1 || tasks <= 1 || s.threads.empty() || insideJob;
    if (alone || s.busy.exchange(true)) {
        for (unsigned k = 0; k < tasks; ++k) task(context, k, 0);
        return;
    }
    // No worker is inside: the last job's caller waited for all to leave.
    s.task.store(task);
    s.context.store(context);
    s.tasks.store(tasks);
    s.slots.store(std::min(slots, unsigned(s.threads.size()) + 1));
    s.joined.store(0);
    s.next.store(0);
    s.generation.fetch_add(1);
    s.open.store(true);
    if (s.sleeping.load() > 0) {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.wake.notify_one();
    }

    insideJob = true;
    s.takeTasks(0);
    insideJob = false;

    s.open.store(false);
    const auto allLeft = [&] { return s.inside.load() == 0; };
    if (!spinUntil(FINISH_SPIN, allLeft)) {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.callerWaiting.store(true);
        s.left.wait(lock, allLeft);
        s.callerWaiting.store(false);
    }
    s.busy.store(false);
}
