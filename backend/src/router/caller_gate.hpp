#pragma once
#include "router/work_queue.hpp"

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>

namespace kelvora::router {

// Lets at most `per_caller` jobs of one caller into the queue at a time; the caller's further jobs
// wait in its own line (at most `line_limit`). Ten slow reads of one shop then hold `per_caller`
// threads, and everyone else keeps the rest.
class CallerGate {
  public:
    CallerGate(WorkQueue& queue, size_t per_caller, size_t line_limit);

    // False when refused (the caller's line or the queue is full): answer "busy, try again".
    bool submit(const std::string& caller, WorkQueue::Job job,
                WorkQueue::Clock::time_point not_before = WorkQueue::Clock::now());
    // Drops the jobs still waiting (the server is stopping).
    void clear();

  private:
    struct Waiting {
        WorkQueue::Job job;
        WorkQueue::Clock::time_point not_before;
    };
    struct Line {
        size_t running = 0;
        std::deque<Waiting> waiting;
    };
    WorkQueue::Job wrap(const std::string& caller, WorkQueue::Job job);
    void finished(const std::string& caller);

    WorkQueue& queue_;
    size_t per_caller_, line_limit_;
    std::mutex mutex_;
    std::unordered_map<std::string, Line> lines_;
};

} // namespace kelvora::router
