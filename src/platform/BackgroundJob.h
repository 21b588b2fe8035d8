// One job at a time on a helper thread, for work that mostly waits (on the display server) and
// can overlap the computing that follows it.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zn {

class BackgroundJob {
  public:
    BackgroundJob();
    // Waits for the job in hand, then ends the thread.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Waits for the job in hand, then hands this one over and returns at once. The job must not
    // throw.
    void start(std::function<void()> job);
    // Returns once no job is in hand; everything the last job did is then visible here.
    void wait();

  private:
    void serve();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool busy_ = false;
    bool ending_ = false;
    std::thread thread_;  // last, so it starts after the members it reads
};

}  // namespace zn
