#pragma once
#include <string>
#include <string_view>

namespace kelvora::http {

// A header value safe to write: control characters (CR and LF above all, which would start a new
// header or the body) become spaces; tabs stay.
std::string clean_header_value(std::string_view value);

} // namespace kelvora::http
