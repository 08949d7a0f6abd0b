#pragma once
#include <cstddef>
#include <string_view>

namespace kelvora::http {

// Deeper nesting than any real payload; PostgreSQL and our serializer are recursive, so a body
// nested tens of thousands of levels would exhaust a thread's stack.
constexpr size_t kMaxJsonDepth = 64;

// True when no array or object in `text` nests deeper than `max_depth`. A flat scan (strings and
// their escapes skipped): it bounds the depth before anything recursive runs, it does not validate.
bool json_depth_within(std::string_view text, size_t max_depth = kMaxJsonDepth);

} // namespace kelvora::http
