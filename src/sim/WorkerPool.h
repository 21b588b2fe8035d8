// A small pool of threads that run the parts of one pass together with the calling thread and
// wait, first spinning briefly and then asleep, for the next pass.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zn {

class WorkerPool {
  public:
    using Task = std::function<void(std::size_t part)>;

    // `parts` threads in all, the calling one included; fewer if the system gives no more.
    explicit WorkerPool(std::size_t parts);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    std::size_t parts() const { return workers_.size() + 1; }
    // Runs task(0) .. task(parts() - 1), part 0 on the calling thread, and returns when every
    // part is done. What one part wrote is visible to the caller and to the parts of the next
    // run.
    void run(const Task& task);

  private:
    void work(std::size_t part);

    std::vector<std::thread> workers_;
    const Task* task_ = nullptr;
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<std::size_t> pending_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
};

}  // namespace zn
