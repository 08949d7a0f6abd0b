/*
 * Counts each failed sign-in twice in one map, under the e-mail alone and under the e-mail with
 * its address. refused reads the pair's count and delay reads the e-mail's, while succeeded clears
 * both. The public methods take the mutex; failures and count expect it to be held already.
 */
#include "auth/signin_throttle.hpp"

#include <algorithm>

namespace kelvora::auth {

namespace {
std::string pair_key(const std::string& email, const std::string& address) {
    return email + "\n" + address;
}
} // namespace

long SignInThrottle::failures(const std::string& key, Clock::time_point now) {
    auto it = counts_.find(key);
    if (it == counts_.end() || now - it->second.start >= limits_.window) return 0;
    return it->second.failures;
}

void SignInThrottle::count(const std::string& key, Clock::time_point now) {
    // Now and then, forget the windows that are over: the map stays as small as the recent traffic.
    if (++calls_ % 1024 == 0)
        std::erase_if(counts_, [&](auto& kv) { return now - kv.second.start >= limits_.window; });
    auto& c = counts_[key];
    // A window starts at its first failure and does not slide with later ones.
    if (c.failures == 0 || now - c.start >= limits_.window) c = {now, 0};
    ++c.failures;
}

bool SignInThrottle::refused(const std::string& email, const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    return failures(pair_key(email, address), now) >= limits_.per_address;
}

std::chrono::milliseconds SignInThrottle::delay(const std::string& email, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    long over = failures(email, now) - limits_.free_failures;
    if (over <= 0) return std::chrono::milliseconds(0);
    // With the default limits the 6th failure gives 250 ms, the 7th 500 ms and the 12th 16 s, cut
    // to 10 s below. Capping the shift at 20 keeps a long run of failures from overflowing it.
    auto d = limits_.first_delay * (1L << std::min(over - 1, 20L));
    return std::min(d, limits_.max_delay);
}

void SignInThrottle::failed(const std::string& email, const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    count(email, now);
    count(pair_key(email, address), now);
}

void SignInThrottle::succeeded(const std::string& email, const std::string& address) {
    std::lock_guard lock(mutex_);
    counts_.erase(email);
    counts_.erase(pair_key(email, address));
}

} // namespace kelvora::auth
