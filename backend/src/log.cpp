/*
 * Writes timestamped lines to stderr, escaping control characters first and holding one
 * process-wide mutex just for the write and flush.
 */
#include "log.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace kelvora::log {

std::string printable(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (char ch : text) {
        // Without the cast, where char is signed, UTF-8 bytes above 127 would be negative, pass
        // the < 0x20 test and be escaped.
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            safe += esc;
        } else {
            safe.push_back(ch);
        }
    }
    return safe;
}

void line(const std::string& text) {
    static std::mutex mutex;
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::string safe = printable(text);
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "%s %s\n", stamp, safe.c_str());
    std::fflush(stderr);
}

} // namespace kelvora::log
