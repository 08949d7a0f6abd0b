/*
 * Writes API errors as JSON and maps SQLSTATE codes to HTTP statuses, testing exact codes before
 * the class prefixes they belong to.
 */
#include "api/error.hpp"

namespace kelvora::api {

std::string ApiError::body() const {
    nlohmann::json j{{"code", code}, {"details", details}, {"hint", hint}, {"message", message}};
    // Invalid UTF-8 in a message is replaced; the default strict handler would throw while the
    // error is being reported.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int status_for_sqlstate(const std::string& s, const std::string& message, bool anon) {
    auto starts = [&](const char* p) { return s.rfind(p, 0) == 0; };
    if (s == "23505" || s == "23503") return 409;
    if (s == "42501") return anon ? 401 : 403;
    if (s == "42883" || s == "42P01") return 404;
    if (s == "25006") return 405;
    if (s == "P0001") return 400;
    // The last three characters carry the status: PT418 gives 418, while PT999 and PT4x8 give 500.
    if (starts("PT") && s.size() == 5) {
        int n = 0;
        for (size_t i = 2; i < 5; ++i) {
            if (s[i] < '0' || s[i] > '9') return 500;
            n = n * 10 + (s[i] - '0');
        }
        return n >= 100 && n <= 599 ? n : 500;
    }
    // P0001 has already returned 400, so this covers the rest of its class.
    if (starts("P0")) return 500;
    // Must precede the 53 prefix test, which would answer 503.
    if (s == "53400") return 500;
    if (starts("08") || starts("53") || s == "57P01") return 503;
    if (s == "42P17" || s == "21000") {
        if (s == "21000" && message.find("requires a WHERE clause") != std::string::npos) return 400;
        return 500;
    }
    for (const char* p : {"09", "25", "2D", "38", "39", "3B", "40", "54", "55", "57", "58", "F0", "HV", "XX"})
        if (starts(p)) return 500;
    if (starts("0L") || starts("0P") || starts("28")) return 403;
    return 400;
}

} // namespace kelvora::api
