#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvora::app {

// The scheme of an absolute URL in lower case ("https"), or nothing when the text is not one.
std::optional<std::string> url_scheme(std::string_view url);

// Only these go to the system's default handler: http, https, mailto, tel.
bool opens_externally(std::string_view url);

// True for the page's own origin (kelvora://app/...) and the blank documents frames start with.
bool stays_in_window(std::string_view url);

// "scheme://host[:port]" of an http(s) URL, or nothing.
std::optional<std::string> http_origin(std::string_view url);

} // namespace kelvora::app
