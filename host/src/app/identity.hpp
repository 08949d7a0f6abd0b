#pragma once

namespace kelvora::app {

inline constexpr const char* kProductName = "Kelvora";
inline constexpr const char* kVersion = "0.1.0";
inline constexpr const char* kMaker = "Ostrevin";
inline constexpr const char* kIdentifier = "com.ostrevin.os";
inline constexpr const char* kAboutComments = "Gestão de ordens de serviço para assistência técnica.";

// The page's origin: the host's own scheme and host name.
inline constexpr const char* kScheme = "kelvora";
inline constexpr const char* kOrigin = "kelvora://app";
inline constexpr const char* kStartUrl = "kelvora://app/index.html";

// The main window as it opens on a clean profile.
inline constexpr const char* kMainLabel = "main";
inline constexpr const char* kWindowTitle = "Kelvora";
inline constexpr int kInitialWidth = 1280;
inline constexpr int kInitialHeight = 800;
inline constexpr int kMinWidth = 1024;
inline constexpr int kMinHeight = 700;
inline constexpr const char* kBackgroundColour = "#F4F5F7";

inline constexpr const char* kWindowStateFile = ".window-state.json";

} // namespace kelvora::app
