#pragma once
#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace kelvora::auth {

// Wrong passwords slow sign-in down without locking the owner out. Failures for one e-mail from one
// address are refused past a limit (that address is guessing); failures for an e-mail from anywhere
// only delay its next attempts, doubling up to a ceiling, so the right password still gets in.
class SignInThrottle {
  public:
    using Clock = std::chrono::steady_clock;
    struct Limits {
        std::chrono::seconds window{300};
        long per_address = 30;                      // failures of one (e-mail, address) per window
        long free_failures = 5;                     // failures of an e-mail before any delay
        std::chrono::milliseconds first_delay{250}; // then doubling...
        std::chrono::milliseconds max_delay{10000}; // ...up to this
    };
    explicit SignInThrottle(Limits limits) : limits_(limits) {}

    bool refused(const std::string& email, const std::string& address, Clock::time_point now);
    std::chrono::milliseconds delay(const std::string& email, Clock::time_point now);
    void failed(const std::string& email, const std::string& address, Clock::time_point now);
    void succeeded(const std::string& email, const std::string& address);

  private:
    struct Count {
        Clock::time_point start;
        long failures = 0;
    };
    long failures(const std::string& key, Clock::time_point now);
    void count(const std::string& key, Clock::time_point now);

    Limits limits_;
    std::mutex mutex_;
    std::map<std::string, Count> counts_;
    size_t calls_ = 0;
};

} // namespace kelvora::auth
