// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process's one set of worker threads for whole-map work (passes over bands of rows,
// tiles of the whole-map picture). Made at the first job that wants more than one thread and
// kept until the process ends, so that a pass costs a wake-up instead of a thread start per
// band. Workers compute only: they never draw through SDL's display and never call rand().
// A job's tasks are taken in turn by the calling thread and whichever workers are awake, so a
// worker the system has not run yet delays nothing; the caller returns when every task is done.
// One job runs at a time: a second caller (another thread, or a task itself) meanwhile runs its
// tasks on its own thread, one after another.
#include <cstddef>

// Threads of the pool with the caller's: whole-map passes are limited by memory more than by
// cores past this, and each thread more is one more that spins for the next job on a shared
// machine.
constexpr unsigned POOL_THREADS = 8;

class WorkerPool {
public:
    // The pool, made with its threads at the first call.
    static WorkerPool& shared();
    // Threads the machine offers, without making the pool; a job gets at most POOL_THREADS.
    static unsigned machineThreads();

    // task(context, k, slot) for k in 0..tasks-1, each once, on at most `slots` threads at a
    // time: `slot` (0 on the calling thread, below `slots` everywhere) says which, so a task may
    // use scratch kept per slot. Returns when all are done.
    using Task = void (*)(void* context, unsigned task, unsigned slot);
    void run(unsigned tasks, unsigned slots, Task task, void* context);

    template <typename Fn>
    void run(unsigned tasks, unsigned slots, const Fn& fn) {
        run(tasks, slots, [](void* c, unsigned k, unsigned slot) { (*static_cast<const Fn*>(c))(k, slot); },
            const_cast<void*>(static_cast<const void*>(&fn)));
    }

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

private:
    struct State;
    WorkerPool();
    ~WorkerPool();
    State* state_;
};
