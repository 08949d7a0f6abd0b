#include "rest/range.hpp"

#include <algorithm>
#include <charconv>

namespace kelvora::rest {

namespace {
std::optional<long> number(std::string_view s) {
    long n = 0;
    if (s.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size() || n < 0) return std::nullopt;
    return n;
}
} // namespace

std::optional<RowWindow> parse_range_header(std::string_view value) {
    auto dash = value.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    auto first = number(value.substr(0, dash));
    if (!first) return std::nullopt;
    std::string_view rest = value.substr(dash + 1);
    if (rest.empty()) return RowWindow{*first, std::nullopt};
    auto last = number(rest);
    if (!last) return std::nullopt;
    if (*last < *first) return RowWindow{*first, 0};
    return RowWindow{*first, *last - *first + 1};
}

std::optional<RowWindow> intersect(const RowWindow& a, const RowWindow& b) {
    long from = std::max(a.offset, b.offset);
    std::optional<long> end; // one past the last row
    if (a.limit) end = a.offset + *a.limit;
    if (b.limit) end = end ? std::min(*end, b.offset + *b.limit) : b.offset + *b.limit;
    if (end && *end <= from) return std::nullopt;
    return RowWindow{from, end ? std::optional<long>(*end - from) : std::nullopt};
}

} // namespace kelvora::rest
