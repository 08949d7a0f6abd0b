#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelvora::app {

// What is remembered of a window between runs. Size and position are those of the window when it was
// last neither maximised nor full screen, so un-maximising after a restart gives them back.
struct WindowState {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool maximized = false;
    bool visible = true;
    bool decorated = true;
    bool fullscreen = false;

    bool operator==(const WindowState&) const = default;
};

// By window label ("main").
using WindowStates = std::map<std::string, WindowState>;

// Entries that are not well formed are left out; text that is not JSON gives nothing.
WindowStates parse_window_states(const std::string& text);
std::string serialize_window_states(const WindowStates& states);

// A missing or unreadable file means nothing is saved.
WindowStates load_window_states(const std::string& path);
// Creates the folder when needed; the error text on failure.
std::optional<std::string> save_window_states(const std::string& path, const WindowStates& states);

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Whether enough of the window (its top strip) lies on one of the monitors to be grabbed and moved;
// a saved position that fails this (a monitor unplugged since) is not used.
bool reachable_on(const WindowState& state, const std::vector<Rect>& monitors);

} // namespace kelvora::app
