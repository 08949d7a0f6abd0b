#pragma once
#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace kelvora::auth {

// Fixed-window counters kept in memory: enough for one local server process.
class RateLimiter {
  public:
    // Counts one hit for `key`; false when it goes over `limit` within `window`.
    bool allow(const std::string& key, long limit, std::chrono::seconds window);

  private:
    struct Slot {
        std::chrono::steady_clock::time_point start;
        long count = 0;
    };
    std::mutex mutex_;
    std::map<std::string, Slot> slots_;
    size_t calls_ = 0;
};

} // namespace kelvora::auth
