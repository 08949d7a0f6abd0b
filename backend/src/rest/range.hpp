#pragma once
#include <optional>
#include <string_view>

namespace kelvora::rest {

// Rows asked for: from `offset`, at most `limit` (none: to the end).
struct RowWindow {
    long offset = 0;
    std::optional<long> limit;
};

// A `Range: first-last` or `first-` header (Range-Unit "items"), as PostgREST reads it; nullopt when
// the header is not one of those (and is then ignored).
std::optional<RowWindow> parse_range_header(std::string_view value);

// The rows both the header and the query's limit/offset allow; nullopt when none can (416).
std::optional<RowWindow> intersect(const RowWindow& header, const RowWindow& query);

} // namespace kelvora::rest
