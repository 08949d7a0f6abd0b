#pragma once
#include <string>
#include <string_view>

namespace kelvora::log {

// `text` with control characters written as \xNN: a request can't forge a log line or hide the
// end of one.
std::string printable(std::string_view text);

// One line to stderr (printable), with a UTC timestamp; lines from several threads never interleave.
void line(const std::string& text);

} // namespace kelvora::log
