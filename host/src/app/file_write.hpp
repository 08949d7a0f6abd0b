#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvora::app {

// The system's text for an error number, followed by the number: "Permission denied (os error 13)".
std::string os_error_text(int error_number);

// Writes `bytes` as the whole content of `path`: into a new file beside it, then renamed over it, so a
// failure never leaves the target emptied or half written. An existing target keeps its permissions.
// Returns the error text on failure; nothing on success.
std::optional<std::string> write_file_replacing(const std::string& path, std::string_view bytes);

} // namespace kelvora::app
