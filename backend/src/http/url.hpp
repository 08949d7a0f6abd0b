#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvora::http {

// Percent-decoding; `plus_is_space` for query strings (URLSearchParams writes spaces as '+').
// Returns nullopt for a malformed escape.
std::optional<std::string> percent_decode(std::string_view in, bool plus_is_space);

// RFC 3986 unreserved characters stay, everything else is %XX; '/' kept when `keep_slash`.
std::string percent_encode(std::string_view in, bool keep_slash);

std::optional<std::vector<std::pair<std::string, std::string>>> parse_query(std::string_view qs);

} // namespace kelvora::http
