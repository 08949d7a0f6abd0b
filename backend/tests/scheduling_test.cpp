#include "router/caller_gate.hpp"
#include "router/work_queue.hpp"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace kelvora;
using namespace std::chrono_literals;

namespace {
// A latch the test opens: jobs block on it, so "running" is a state the test controls.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    int waiting = 0;
    void pass() {
        std::unique_lock l(m);
        ++waiting;
        cv.notify_all();
        cv.wait(l, [&] { return open; });
    }
    void wait_for_waiting(int n) {
        std::unique_lock l(m);
        cv.wait(l, [&] { return waiting >= n; });
    }
    void release() {
        std::lock_guard l(m);
        open = true;
        cv.notify_all();
    }
};

template <class F> void eventually(F done) {
    for (int i = 0; i < 5000 && !done(); ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(done());
}
} // namespace

TEST(WorkQueue, RefusesPastItsBoundButTakesAdmittedJobs) {
    Gate g;
    router::WorkQueue q(1, 2);
    std::atomic<int> ran{0};
    ASSERT_TRUE(q.submit([&] {
        g.pass();
        ++ran;
    }));
    g.wait_for_waiting(1); // the one thread is busy
    EXPECT_TRUE(q.submit([&] { ++ran; }));
    EXPECT_TRUE(q.submit([&] { ++ran; }));
    EXPECT_FALSE(q.submit([&] { ++ran; }));                                       // full
    EXPECT_TRUE(q.submit([&] { ++ran; }, router::WorkQueue::Clock::now(), true)); // admitted earlier
    g.release();
    eventually([&] { return ran == 4; });
}

TEST(WorkQueue, AJobWaitsForItsStartTimeWithoutHoldingOthers) {
    router::WorkQueue q(1, 0);
    std::atomic<int> order{0}, late{0}, early{0};
    q.submit([&] { late = ++order; }, router::WorkQueue::Clock::now() + 200ms);
    q.submit([&] { early = ++order; });
    eventually([&] { return late != 0; });
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 2);
}

TEST(CallerGate, OneCallerCannotTakeEveryThread) {
    Gate slow;
    router::WorkQueue q(2, 0);
    router::CallerGate gate(q, 1, 3);
    std::atomic<int> done_a{0}, done_b{0};
    // Caller a sends four slow jobs: one runs, three wait in a's own line, a fifth is refused.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(gate.submit("a", [&] {
            slow.pass();
            ++done_a;
        }));
    EXPECT_FALSE(gate.submit("a", [&] { ++done_a; }));
    slow.wait_for_waiting(1);
    // Caller b still gets the other thread while a's first job is stuck.
    ASSERT_TRUE(gate.submit("b", [&] { ++done_b; }));
    eventually([&] { return done_b == 1; });
    EXPECT_EQ(done_a, 0);
    slow.release();
    eventually([&] { return done_a == 4; });
    // The line emptied: a is welcome again.
    EXPECT_TRUE(gate.submit("a", [&] { ++done_a; }));
    eventually([&] { return done_a == 5; });
}
