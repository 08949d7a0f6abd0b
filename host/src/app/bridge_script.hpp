#pragma once

namespace kelvora::app {

// Injected into the top frame before any page script: defines the frozen `window.kelvoraHost` over
// the message handler named kBridgeHandler, and sends external links to the system's handler.
extern const char* const kBridgeScript;
inline constexpr const char* kBridgeHandler = "kelvora";

} // namespace kelvora::app
