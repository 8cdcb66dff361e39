// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process's one set of worker threads for whole-map work (passes over bands of rows,
// tiles of the whole-map picture, the slices of a PNG being deflated). Made at the first job
// that wants more than one thread and kept until the process ends, so that a pass costs a
// wake-up instead of a thread start per band. Workers compute only: they never draw through
// SDL's display and never call rand().
//
// Two kinds of job. `run` is synchronous: its tasks are taken in turn by the calling thread and
// whichever workers are awake, so a worker the system has not run yet delays nothing; the
// caller returns when every task is done. One such job runs at a time: a second caller (another
// thread, or a task itself) meanwhile runs its tasks on its own thread, one after another.
// `submit` queues a job that runs beside its caller: workers take its tasks whenever they have
// no synchronous job to help with, and the ticket's `wait` returns once all are done, the
// waiting thread taking those no worker has started itself. So a queued job finishes even when
// every worker is busy, and may be submitted and waited for from inside any task.
#include <cstddef>
#include <functional>

// Threads of a synchronous job with the caller's: whole-map passes are limited by memory more
// than by cores past this, and each thread more is one more that spins for the next job on a
// shared machine. Queued jobs also have the machine's further threads, which sleep between
// tasks: theirs are long (a megabyte deflated) and mostly run while a synchronous job holds
// the others.
constexpr unsigned POOL_THREADS = 8;

class WorkerPool {
    struct Queued;  // a submitted job's tasks and how far they are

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

    // A submitted job; waits for it when it goes, unless waited for already.
    class Ticket {
    public:
        Ticket() = default;
        Ticket(Ticket&& other) noexcept : job_(other.job_) { other.job_ = nullptr; }
        Ticket& operator=(Ticket&& other) noexcept;
        ~Ticket() { wait(); }
        // Returns when every task of the job is done, running those not started yet.
        void wait();

    private:
        friend class WorkerPool;
        explicit Ticket(Queued* job) : job_(job) {}
        Queued* job_ = nullptr;  // owned; null once waited for
    };

    // fn(k, slot) for k in 0..tasks-1, each once, at most `slots` at a time, `slot` below
    // `slots` and not shared by two tasks at once. The job keeps `fn`; what it refers to must
    // outlive the wait.
    Ticket submit(unsigned tasks, unsigned slots, std::function<void(unsigned task, unsigned slot)> fn);

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

private:
    struct State;
    WorkerPool();
    ~WorkerPool();
    State* state_;
};
