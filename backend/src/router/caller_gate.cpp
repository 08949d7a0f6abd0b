#include "router/caller_gate.hpp"

namespace kelvora::router {

CallerGate::CallerGate(WorkQueue& queue, size_t per_caller, size_t line_limit)
    : queue_(queue), per_caller_(per_caller), line_limit_(line_limit) {}

WorkQueue::Job CallerGate::wrap(const std::string& caller, WorkQueue::Job job) {
    return [this, caller, job = std::move(job)] {
        struct Done {
            CallerGate* gate;
            const std::string& caller;
            ~Done() { gate->finished(caller); }
        } done{this, caller};
        job();
    };
}

bool CallerGate::submit(const std::string& caller, WorkQueue::Job job,
                        WorkQueue::Clock::time_point not_before) {
    {
        std::lock_guard lock(mutex_);
        Line& line = lines_[caller];
        if (line.running >= per_caller_) {
            if (line.waiting.size() >= line_limit_) return false;
            line.waiting.push_back({std::move(job), not_before});
            return true;
        }
        ++line.running;
    }
    if (queue_.submit(wrap(caller, std::move(job)), not_before)) return true;
    std::lock_guard lock(mutex_);
    auto it = lines_.find(caller);
    if (--it->second.running == 0 && it->second.waiting.empty()) lines_.erase(it);
    return false;
}

void CallerGate::clear() {
    std::unordered_map<std::string, Line> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(lines_);
    }
}

void CallerGate::finished(const std::string& caller) {
    Waiting next;
    {
        std::lock_guard lock(mutex_);
        auto it = lines_.find(caller);
        if (it == lines_.end()) return;
        Line& line = it->second;
        if (line.waiting.empty()) {
            if (--line.running == 0) lines_.erase(it);
            return;
        }
        next = std::move(line.waiting.front());
        line.waiting.pop_front();
    }
    // Admitted already: it takes the finished job's place whatever the queue's bound.
    queue_.submit(wrap(caller, std::move(next.job)), next.not_before, true);
}

} // namespace kelvora::router
