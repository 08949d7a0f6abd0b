#pragma once
#include <string>

namespace kelvora::log {

// One line to stderr, with a UTC timestamp; lines from several threads never interleave.
void line(const std::string& text);

} // namespace kelvora::log
