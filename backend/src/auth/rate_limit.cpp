#include "auth/rate_limit.hpp"

namespace kelvora::auth {

bool RateLimiter::allow(const std::string& key, long limit, std::chrono::seconds window) {
    auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    // Now and then forget the windows that are over, so the map stays small.
    if (++calls_ % 1024 == 0)
        for (auto it = slots_.begin(); it != slots_.end();)
            it = now - it->second.start > std::chrono::hours(24) ? slots_.erase(it) : std::next(it);
    auto& slot = slots_[key];
    if (slot.count == 0 || now - slot.start >= window) {
        slot.start = now;
        slot.count = 0;
    }
    return ++slot.count <= limit;
}

} // namespace kelvora::auth
