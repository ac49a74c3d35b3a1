#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;  // UTF-8
};

// The game's debug log. Every line is kept in a bounded capture buffer (read by tests and the
// headless driver's `log` command) and, when echo is on, also written to standard error.
class Log {
public:
    static void Debug(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns the lines captured since the previous call and empties the buffer.
    static std::vector<LogEntry> TakeCaptured();
    static void SetEcho(bool echoToStderr);
    // Called with every line as it is written, from the writing thread, outside the log's lock
    // (tests install one to fail on lines they did not expect). Null removes it.
    using Observer = void (*)(const LogEntry& entry);
    static void SetObserver(Observer observer);

    static constexpr std::size_t kCaptureLimit = 10000;
};

}  // namespace engine
