#include "app/window_state.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace kelvora::app;

namespace {

const WindowState kSample{1400, 900, 120, -30, true, true, true, false};

TEST(WindowState, RoundTripsThroughText) {
    const WindowStates states{{"main", kSample},
                              {"outra", WindowState{1024, 700, 0, 0, false, false, false, true}}};
    EXPECT_EQ(parse_window_states(serialize_window_states(states)), states);
}

TEST(WindowState, BadTextOrEntriesGiveNothingForThem) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0},
        {"lixo", 0},
        {"[1,2]", 0},
        {"{\"main\": 3}", 0},
        {"{\"main\": {\"width\": 10}}", 0},
        {R"({"main": {"width":0,"height":700,"x":0,"y":0,"maximized":false,"visible":true,"decorated":true,"fullscreen":false}})",
         0},
        {R"({"main": {"width":"1280","height":700,"x":0,"y":0,"maximized":false,"visible":true,"decorated":true,"fullscreen":false}})",
         0},
        {R"({"main": {"width":1e12,"height":700,"x":0,"y":0,"maximized":false,"visible":true,"decorated":true,"fullscreen":false}})",
         0},
        {R"({"main": {"width":1280,"height":700,"x":0,"y":0,"maximized":1,"visible":true,"decorated":true,"fullscreen":false}})",
         0},
        {R"({"main": {"width":1280,"height":700,"x":0,"y":0,"maximized":false,"visible":true,"decorated":true,"fullscreen":false}, "x": null})",
         1},
        {R"({"main": {"width":1280,"height":700,"x":0,"y":0,"maximized":false,"visible":true,"decorated":true,"fullscreen":false)",
         0},
    };
    for (const auto& [text, count] : cases)
        EXPECT_EQ(parse_window_states(text).size(), count) << text;
}

TEST(WindowState, FileRoundTripAndMissingOrUnreadableFile) {
    const fs::path dir = fs::temp_directory_path() / ("kelvora-ws-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const auto path = (dir / "com.ostrevin.os" / ".window-state.json").string();
    EXPECT_TRUE(load_window_states(path).empty());

    ASSERT_EQ(save_window_states(path, {{"main", kSample}}), std::nullopt);
    EXPECT_EQ(load_window_states(path).at("main"), kSample);

    std::ofstream(path, std::ios::trunc) << "{\"main\": tru";
    EXPECT_TRUE(load_window_states(path).empty());

    fs::remove(path);
    fs::create_directory(path); // a folder where the file should be cannot be read as one
    EXPECT_TRUE(load_window_states(path).empty());
    EXPECT_NE(save_window_states(path, {{"main", kSample}}), std::nullopt);
    fs::remove_all(dir);
}

TEST(WindowState, SavedPositionIsUsedOnlyWhereItCanBeReached) {
    const std::vector<Rect> one{{0, 0, 1920, 1080}};
    const std::vector<Rect> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        int x, y;
        const std::vector<Rect>& monitors;
        bool reachable;
    } cases[] = {
        {100, 100, one, true},    {1800, 100, one, true},  {1900, 100, one, false}, {-1200, 100, one, true},
        {-1250, 100, one, false}, {100, 1070, one, false}, {100, -10, one, true},   {100, -60, one, false},
        {2200, 300, one, false},  {2200, 300, two, true},  {100, 100, {}, false},
    };
    for (const auto& c : cases) {
        const WindowState s{1280, 800, c.x, c.y, false, true, true, false};
        EXPECT_EQ(reachable_on(s, c.monitors), c.reachable) << c.x << "," << c.y;
    }
}

} // namespace
