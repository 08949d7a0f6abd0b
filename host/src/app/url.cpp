#include "app/url.hpp"

#include "app/identity.hpp"

#include <algorithm>
#include <cctype>

namespace kelvora::app {

namespace {

bool has_control_or_space(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

std::optional<std::string> url_scheme(std::string_view url) {
    if (url.empty() || has_control_or_space(url)) return std::nullopt;
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const auto scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme.front()))) return std::nullopt;
    const bool valid = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
    if (!valid) return std::nullopt;
    return lower(scheme);
}

bool opens_externally(std::string_view url) {
    const auto scheme = url_scheme(url);
    if (!scheme) return false;
    if (*scheme == "mailto" || *scheme == "tel") return url.size() > scheme->size() + 1;
    if (*scheme == "http" || *scheme == "https") return http_origin(url).has_value();
    return false;
}

bool stays_in_window(std::string_view url) {
    const std::string own = std::string(kOrigin) + "/";
    if (url.substr(0, own.size()) == own) return true;
    return url == "about:blank" || url == "about:srcdoc";
}

std::optional<std::string> http_origin(std::string_view url) {
    const auto scheme = url_scheme(url);
    if (!scheme || (*scheme != "http" && *scheme != "https")) return std::nullopt;
    const auto rest = url.substr(scheme->size() + 1);
    if (rest.substr(0, 2) != "//") return std::nullopt;
    auto authority = rest.substr(2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    if (authority.empty() || authority.front() == ':') return std::nullopt;
    const bool plain = std::all_of(authority.begin(), authority.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' ||
               c == ']';
    });
    if (!plain) return std::nullopt;
    return *scheme + "://" + lower(authority);
}

} // namespace kelvora::app
