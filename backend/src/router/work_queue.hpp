#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvora::router {

// A fixed set of threads taking jobs in order of their start time, with a bound on the jobs waiting.
// Request handlers block on the database or on password hashing, so they run here, never on the
// threads that read and write sockets.
class WorkQueue {
  public:
    using Clock = std::chrono::steady_clock;
    using Job = std::function<void()>;

    // `capacity`: most jobs waiting to start (0: no bound).
    WorkQueue(size_t threads, size_t capacity);
    ~WorkQueue() { stop(); }
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // False when the queue is full (unless `admitted`: the job was let in earlier and was waiting
    // elsewhere). A job does not start before `not_before`.
    bool submit(Job job, Clock::time_point not_before = Clock::now(), bool admitted = false);
    // Waits for the running jobs; jobs not yet started are dropped.
    void stop();

  private:
    void work();
    std::mutex mutex_;
    std::condition_variable changed_;
    std::multimap<Clock::time_point, Job> jobs_; // equal times keep their order
    size_t capacity_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace kelvora::router
