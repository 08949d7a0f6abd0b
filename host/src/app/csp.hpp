#pragma once

#include <string>
#include <string_view>

namespace kelvora::app {

// The Content-Security-Policy header of every page file: own files only, plus the backend's origin
// over http(s) and ws(s) for requests and images. A backend URL that is not http(s) adds nothing.
std::string content_security_policy(std::string_view backend_url);

} // namespace kelvora::app
