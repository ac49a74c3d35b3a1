#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Command-line options of `tirvandel --headless`.
struct HeadlessOptions {
    std::optional<std::string> prefsPath;  // default: the player's data folder
    std::optional<std::uint64_t> seed;
    int screenWidth = 1080;
    int screenHeight = 2400;
    float screenDpi = 400;
    std::optional<std::string> scriptPath;  // default: standard input
    std::optional<int> scene;               // default: the first registered scene

    // A build index: a whole number from 0 to 99.
    static std::optional<int> ParseScene(const std::string& text);
    // The device's local clock at start, in seconds since 1970-01-01 00:00:00 of that clock;
    // default: the real clock.
    std::optional<std::int64_t> deviceTime;

    // Parses everything after the program name; returns nullopt and sets `error` on bad input.
    static std::optional<HeadlessOptions> Parse(const std::vector<std::string>& args,
                                                std::string& error);
    // "yyyy-MM-dd HH:mm:ss" as seconds since 1970-01-01 00:00:00 of the same clock.
    static std::optional<std::int64_t> ParseDateTime(const std::string& text);
};

}  // namespace engine
