// The pool's hand-over: a generation count that the caller raises for each run and the workers
// watch, spinning for a while so that the runs of one cycle follow each other without a wake-up.
#include "sim/WorkerPool.h"

#include <system_error>

namespace zn {

namespace {

// About a tenth of a millisecond of watching before a worker goes to sleep.
constexpr int spinsBeforeSleep = 20000;

void relaxCpu() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

WorkerPool::WorkerPool(std::size_t parts) {
    for (std::size_t part = 1; part < parts; ++part) {
        try {
            workers_.emplace_back([this, part] { work(part); });
        } catch (const std::system_error&) {
            break;  // the parts made so far do the work
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_.store(true, std::memory_order_release);
        generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void WorkerPool::run(const Task& task) {
    if (workers_.empty()) {
        task(0);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        task_ = &task;
        pending_.store(workers_.size(), std::memory_order_relaxed);
        generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    task(0);
    for (int spins = 0; pending_.load(std::memory_order_acquire) != 0; ++spins) {
        if (spins < spinsBeforeSleep)
            relaxCpu();
        else
            std::this_thread::yield();
    }
}

void WorkerPool::work(std::size_t part) {
    std::uint64_t seen = 0;
    while (true) {
        std::uint64_t now = generation_.load(std::memory_order_acquire);
        for (int spins = 0; now == seen && spins < spinsBeforeSleep; ++spins) {
            relaxCpu();
            now = generation_.load(std::memory_order_acquire);
        }
        if (now == seen) {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return generation_.load(std::memory_order_acquire) != seen; });
            now = generation_.load(std::memory_order_acquire);
        }
        if (stop_.load(std::memory_order_acquire))
            return;
        seen = now;
        // The caller set the task before it raised the generation and keeps it until every
        // part has reported back.
        (*task_)(part);
        pending_.fetch_sub(1, std::memory_order_release);
    }
}

}  // namespace zn
