#include "router/work_queue.hpp"

namespace kelvora::router {

WorkQueue::WorkQueue(size_t threads, size_t capacity) : capacity_(capacity) {
    for (size_t i = 0; i < threads; ++i)
        threads_.emplace_back([this] { work(); });
}

void WorkQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    changed_.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
}

bool WorkQueue::submit(Job job, Clock::time_point not_before, bool admitted) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || (!admitted && capacity_ > 0 && jobs_.size() >= capacity_)) return false;
        jobs_.emplace(not_before, std::move(job));
    }
    changed_.notify_one();
    return true;
}

void WorkQueue::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        if (stopping_) return;
        if (jobs_.empty()) {
            changed_.wait(lock);
            continue;
        }
        auto first = jobs_.begin();
        if (first->first > Clock::now()) {
            changed_.wait_until(lock, first->first);
            continue;
        }
        Job job = std::move(first->second);
        jobs_.erase(first);
        lock.unlock();
        try {
            job();
        } catch (...) {
            // A job answers its own request; nothing may take the thread down with it.
        }
        lock.lock();
    }
}

} // namespace kelvora::router
