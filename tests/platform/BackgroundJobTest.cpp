// The helper thread for presents: jobs run one at a time in the order given, and what a job did
// is seen once it is waited for or the next one starts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/BackgroundJob.h"

namespace zn {
namespace {

using namespace std::chrono_literals;

TEST(BackgroundJob, JobsRunOneAtATimeInOrder) {
    std::vector<int> order;  // written by the jobs only; read after wait()
    std::atomic<int> running{0};
    bool overlapped = false;
    BackgroundJob job;
    for (int k = 0; k < 20; ++k) {
        job.start([&, k] {
            overlapped = overlapped || running.fetch_add(1) != 0;
            std::this_thread::sleep_for(1ms);
            order.push_back(k);
            running.fetch_sub(1);
        });
    }
    job.wait();
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 20u);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(order[k], k);
}

TEST(BackgroundJob, WaitReturnsOnlyOnceTheJobIsDone) {
    BackgroundJob job;
    bool done = false;
    job.start([&] {
        std::this_thread::sleep_for(20ms);
        done = true;
    });
    job.wait();
    EXPECT_TRUE(done);
    job.wait();  // nothing in hand: returns at once
}

TEST(BackgroundJob, EndingWaitsForTheJobInHand) {
    bool done = false;
    {
        BackgroundJob job;
        job.start([&] {
            std::this_thread::sleep_for(20ms);
            done = true;
        });
    }
    EXPECT_TRUE(done);
}

TEST(BackgroundJob, TheCallerGoesOnWhileTheJobRuns) {
    BackgroundJob job;
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    job.start([&] {
        while (!release)
            std::this_thread::yield();
        finished = true;
    });
    // start returned although the job cannot end before this line lets it.
    EXPECT_FALSE(finished);
    release = true;
    job.wait();
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace zn
