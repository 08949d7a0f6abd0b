/*
 * Turns the remembered windows into JSON text and back, reads and writes that text on disk, and
 * judges whether a remembered position can still be used. Loading reads the whole file and hands
 * it to the parser, which checks entries one by one, so a damaged entry costs its own window and
 * not the others. Saving serializes first and then passes the text to the file writer. Reading
 * problems end in an empty map, while saving problems come back as text for the caller.
 */
#include "app/window_state.hpp"

#include "app/file_write.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace kelvora::app {

namespace {

using Json = nlohmann::json;

// Bounds sizes and, in both directions, positions. Sums such as x + width in reachable_on then
// stay within 200000 for parsed states, far from overflowing an int.
constexpr int kMaxExtent = 100000;

// Accepts JSON integers only: 800 passes, while 800.5 and "800" give nothing. The range is tested
// on the long long, before narrowing, so 3000000000 is refused instead of wrapping into a
// plausible int.
std::optional<int> int_field(const Json& o, const char* key, int min, int max) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<long long>();
    if (v < min || v > max) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<bool> bool_field(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

// All or nothing: one absent, mistyped or out-of-range field rejects the entry, so no state is
// half saved values and half defaults.
std::optional<WindowState> parse_one(const Json& o) {
    if (!o.is_object()) return std::nullopt;
    const auto w = int_field(o, "width", 1, kMaxExtent);
    const auto h = int_field(o, "height", 1, kMaxExtent);
    const auto x = int_field(o, "x", -kMaxExtent, kMaxExtent);
    const auto y = int_field(o, "y", -kMaxExtent, kMaxExtent);
    const auto maximized = bool_field(o, "maximized");
    const auto visible = bool_field(o, "visible");
    const auto decorated = bool_field(o, "decorated");
    const auto fullscreen = bool_field(o, "fullscreen");
    if (!w || !h || !x || !y || !maximized || !visible || !decorated || !fullscreen) return std::nullopt;
    return WindowState{*w, *h, *x, *y, *maximized, *visible, *decorated, *fullscreen};
}

} // namespace

WindowStates parse_window_states(const std::string& text) {
    WindowStates states;
    // The false argument turns off exceptions; malformed text yields a discarded value, tested
    // next.
    const auto root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return states;
    for (const auto& [label, entry] : root.items())
        if (auto s = parse_one(entry)) states.emplace(label, *s);
    return states;
}

std::string serialize_window_states(const WindowStates& states) {
    // Starting from an object makes an empty map serialize as "{}", which parse_window_states
    // accepts, rather than as null.
    Json root = Json::object();
    for (const auto& [label, s] : states)
        root[label] = {{"width", s.width},
                       {"height", s.height},
                       {"x", s.x},
                       {"y", s.y},
                       {"maximized", s.maximized},
                       {"visible", s.visible},
                       {"decorated", s.decorated},
                       {"fullscreen", s.fullscreen}};
    return root.dump(2) + "\n";
}

WindowStates load_window_states(const std::string& path) {
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return {};
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) return {};
        return parse_window_states(text);
    } catch (const std::exception&) {
        return {}; // the stream reports some read errors (a folder, for one) by throwing
    }
}

std::optional<std::string> save_window_states(const std::string& path, const WindowStates& states) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Without the folder the write could not succeed, so the folder's error is the one reported.
    if (ec) return ec.message();
    return write_file_replacing(path, serialize_window_states(states));
}

bool reachable_on(const WindowState& s, const std::vector<Rect>& monitors) {
    // The piece of the title strip a person needs to drag the window back.
    constexpr int kGripWidth = 48;
    constexpr int kGripHeight = 24;
    // One monitor must show enough by itself; parts on two monitors are not added up. With a
    // monitor spanning 0 to 1920, a window at x = -900 and 1000 wide shows 100 columns and passes
    // the width test, but at x = -960 it shows 40 and fails.
    return std::any_of(monitors.begin(), monitors.end(), [&](const Rect& m) {
        const int left = std::max(s.x, m.x);
        const int right = std::min(s.x + s.width, m.x + m.width);
        const int top = std::max(s.y, m.y);
        const int bottom = std::min(s.y + kGripWidth, m.y + m.height);
        return right - left >= kGripWidth && bottom - top >= kGripHeight;
    });
}

} // namespace kelvora::app
