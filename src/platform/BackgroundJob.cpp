// The helper thread of BackgroundJob: it sleeps until a job comes, runs it, and says so.
#include "platform/BackgroundJob.h"

#include <utility>

namespace zn {

BackgroundJob::BackgroundJob() : thread_([this] { serve(); }) {}

BackgroundJob::~BackgroundJob() {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BackgroundJob::start(std::function<void()> job) {
    {
        std::unique_lock lock(mutex_);
        // A second start blocks here until the first job is done, so job_ is not overwritten
        // before serve() has taken it.
        changed_.wait(lock, [this] { return !busy_; });
        job_ = std::move(job);
        busy_ = true;
    }
    changed_.notify_all();
}

void BackgroundJob::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
}

void BackgroundJob::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || ending_; });
        // Waking without a job means ending_ is set.
        if (!busy_)
            return;
        std::function<void()> job = std::move(job_);
        // The job runs unlocked, with busy_ still true to hold back start() and wait(). The local
        // job is destroyed before the lock is next released, so its captures are gone when wait()
        // returns.
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace zn
