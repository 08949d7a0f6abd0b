#pragma once

namespace kelvora::app {

inline constexpr const char* kProductName = "Kelvora";
inline constexpr const char* kVersion = "0.1.0";
inline constexpr const char* kMaker = "Ostrevin";
inline constexpr const char* kIdentifier = "com.ostrevin.os";

} // namespace kelvora::app
