// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/WorkerPool.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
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

// A queued job, all of it under the pool's mutex.
struct WorkerPool::Queued {
    State* pool = nullptr;
    std::function<void(unsigned, unsigned)> fn;
    unsigned tasks = 0;
    unsigned next = 0;  // the next task to hand out
    unsigned done = 0;
    std::vector<unsigned> freeSlots;  // taken from the back
    bool waited = false;              // its ticket's holder waits for `finished`
};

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

    // Queued jobs with tasks not handed out yet, oldest first, under `mutex`. The workers of
    // synchronous jobs take their tasks between those jobs; the queue's own workers, started
    // at the first submit, sleep in `queueWake` when there are none. A ticket's holder waits
    // in `finished` for the job's last tasks.
    std::deque<Queued*> queue;
    std::atomic<unsigned> queuedTasks{0};        // not handed out: a look without the lock
    std::atomic<unsigned long> queueChanges{0};  // a task may have become free to take
    std::condition_variable queueWake, finished;
    unsigned queueSleeping = 0;
    unsigned queueWorkers = 0;  // to start at the first submit
    bool queueStarted = false;
    std::vector<std::thread> queueThreads;

    struct Claim {
        Queued* job;
        unsigned task, slot;
    };

    // Hands out a task of the oldest queued job (of `only` if given) with a slot free.
    bool claim(Claim& c, const Queued* only = nullptr) {
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            Queued& q = **it;
            if ((only && &q != only) || q.freeSlots.empty()) continue;
            c = {&q, q.next++, q.freeSlots.back()};
            q.freeSlots.pop_back();
            queuedTasks.fetch_sub(1);
            if (q.next == q.tasks) queue.erase(it);
            return true;
        }
        return false;
    }

    bool claimable() const {
        return std::any_of(queue.begin(), queue.end(), [](const Queued* q) { return !q->freeSlots.empty(); });
    }

    // Runs a claimed task with the lock let go; the job is not touched once it is counted done.
    void runClaimed(const Claim& c, std::unique_lock<std::mutex>& lock) {
        lock.unlock();
        c.job->fn(c.task, c.slot);
        lock.lock();
        Queued& q = *c.job;
        q.freeSlots.push_back(c.slot);
        ++q.done;
        if (q.waited) finished.notify_all();
    }

    // Tells the workers that `count` more queued tasks may be taken: the queue's own first,
    // which have nothing else to do, then sleeping workers of synchronous jobs. Under `mutex`.
    void wakeFor(unsigned count) {
        queueChanges.fetch_add(1);
        const unsigned own = std::min(count, queueSleeping);
        for (unsigned k = 0; k < own; ++k) queueWake.notify_one();
        for (unsigned k = own; k < count && k - own < sleeping.load(); ++k) wake.notify_one();
    }

    // Queued tasks, one after another while `stop()` is false and there are any to take;
    // whether one ran. A thread that stops hands what it left to another.
    template <typename Stop>
    bool serveQueue(std::unique_lock<std::mutex>& lock, const Stop& stop) {
        bool ran = false;
        for (Claim c; !stop() && claim(c); ran = true) runClaimed(c, lock);
        if (ran && claimable()) wakeFor(1);
        return ran;
    }

    void serveQueueOnly() {
        insideJob = true;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            ++queueSleeping;
            queueWake.wait(lock, [&] { return stopping || claimable(); });
            --queueSleeping;
            if (stopping) return;
            serveQueue(lock, [] { return false; });
        }
    }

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

    // A worker of synchronous jobs: joins each one published, and between them takes queued
    // tasks, one at a time so that the next job finds it soon.
    void work() {
        insideJob = true;
        unsigned long seen = generation.load();
        for (;;) {
            if (generation.load() != seen) {
                seen = generation.load();
                join(seen);
                continue;
            }
            const unsigned long changes = queueChanges.load();
            const auto jobPublished = [&] { return generation.load() != seen; };
            if (queuedTasks.load() > 0) {
                std::unique_lock<std::mutex> lock(mutex);
                if (serveQueue(lock, jobPublished)) continue;
            }
            const auto changed = [&] { return jobPublished() || queueChanges.load() != changes; };
            if (spinUntil(IDLE_SPIN, changed)) continue;
            std::unique_lock<std::mutex> lock(mutex);
            sleeping.fetch_add(1);
            wake.wait(lock, [&] { return stopping || jobPublished() || claimable(); });
            sleeping.fetch_sub(1);
            if (stopping) return;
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
    state_->queueWorkers = machineThreads() - 1 - workers;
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
    state_->queueWake.notify_all();
    for (std::thread& t : state_->threads) t.join();
    for (std::thread& t : state_->queueThreads) t.join();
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

WorkerPool::Ticket WorkerPool::submit(unsigned tasks, unsigned slots, std::function<void(unsigned, unsigned)> fn) {
    State& s = *state_;
    Queued* job = new Queued;
    job->pool = &s;
    job->fn = std::move(fn);
    job->tasks = tasks;
    const unsigned open = std::min(tasks, std::max(slots, 1u));
    for (unsigned k = open; k-- > 0;) job->freeSlots.push_back(k);  // slot 0 taken first
    Ticket ticket(job);
    if (tasks == 0) return ticket;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.queueStarted) {
        s.queueStarted = true;
        s.queueThreads.reserve(s.queueWorkers);
        for (unsigned k = 0; k < s.queueWorkers; ++k) {
            try {
                s.queueThreads.emplace_back([&s] { s.serveQueueOnly(); });
            } catch (const std::system_error&) {
                break;  // the other workers and the waiting threads take the tasks
            }
        }
    }
    s.queue.push_back(job);
    s.queuedTasks.fetch_add(tasks);
    s.wakeFor(open);
    return ticket;
}

WorkerPool::Ticket& WorkerPool::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        wait();
        job_ = other.job_;
        other.job_ = nullptr;
    }
    return *this;
}

void WorkerPool::Ticket::wait() {
    if (!job_) return;
    State& s = *job_->pool;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        job_->waited = true;
        for (State::Claim c; job_->done < job_->tasks;) {
            if (s.claim(c, job_))
                s.runClaimed(c, lock);
            else
                s.finished.wait(lock);
        }
    }
    delete job_;
    job_ = nullptr;
}
