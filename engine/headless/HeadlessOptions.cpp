/*
 * Turns the command-line words into a HeadlessOptions value. Parse walks the words from left to
 * right over the defaults, and a helper takes the word after an option as its value. ParseScreen,
 * ParseScene and ParseDateTime check the text before anything is stored. The first bad word ends
 * the parse with nullopt and a message in the caller's error string, and an option given twice
 * keeps its last value.
 */
#include "engine/headless/HeadlessOptions.h"

#include <cmath>
#include <cstdio>

#include "engine/core/CivilCalendar.h"
#include "engine/core/ParseNumber.h"

namespace engine {

namespace {

// Writes to options only after all three numbers pass, so a refused text leaves the earlier size
// and dpi as they were. For 1080x2400@400, x is 4 and at is 9: the width is characters 0 to 3, the
// height the 9 - 4 - 1 = 4 characters from 5, and the dpi the rest from 10.
bool ParseScreen(const std::string& text, HeadlessOptions& options) {
    // WxH@DPI
    const auto x = text.find('x');
    const auto at = text.find('@');
    // The order test also keeps the unsigned length at - x - 1 below from wrapping round.
    if (x == std::string::npos || at == std::string::npos || at < x) {
        return false;
    }
    int w = 0, h = 0;
    float dpi = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1, at - x - 1), h) ||
        !ParseNumber(text.substr(at + 1), dpi)) {
        return false;
    }
    // NaN would slip past dpi <= 0, because every ordered comparison with it is false, so isfinite
    // has to catch it.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || !std::isfinite(dpi) || dpi <= 0) {
        return false;
    }
    options.screenWidth = w;
    options.screenHeight = h;
    options.screenDpi = dpi;
    return true;
}

}  // namespace

std::optional<int> HeadlessOptions::ParseScene(const std::string& text) {
    int index = 0;
    if (!ParseNumber(text, index) || index < 0 || index > 99) {
        return std::nullopt;
    }
    return index;
}

std::optional<std::int64_t> HeadlessOptions::ParseDateTime(const std::string& text) {
    // Exactly yyyy-MM-dd HH:mm:ss, ASCII digits.
    static constexpr char kShape[] = "dddd-dd-dd dd:dd:dd";
    // sizeof counts the terminating null, hence the minus one: the text must have 19 characters,
    // which also keeps every index below in range.
    if (text.size() != sizeof(kShape) - 1) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) {
            return std::nullopt;
        }
    }
    // The result of ParseNumber can be ignored here, since the loop above has proved that each
    // field holds only digits, four at most.
    auto field = [&](std::size_t at, std::size_t length) {
        int value = 0;
        ParseNumber(text.substr(at, length), value);
        return value;
    };
    const int year = field(0, 4), month = field(5, 2), day = field(8, 2);
    const int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
    // The month is tested before DaysInMonth is called, so that call only gets months 1 to 12.
    if (year < 1 || month < 1 || month > 12 || day < 1 ||
        day > CivilCalendar::DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    // For example, 1970-01-02 00:01:05 is 1 * 86400 + 0 * 3600 + 1 * 60 + 5 = 86465.
    return CivilCalendar::DaysFromCivil(year, static_cast<unsigned>(month),
                                        static_cast<unsigned>(day)) *
               86400 +
           hour * 3600 + minute * 60 + second;
}

std::optional<HeadlessOptions> HeadlessOptions::Parse(const std::vector<std::string>& args,
                                                      std::string& error) {
    HeadlessOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            continue;
        }
        // Moves i onto the value so the loop doesn't read it again as an option. The next word is
        // taken whatever it looks like, even if it starts with dashes.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--prefs") {
            const std::string* v = value();
            if (!v) {
                return std::nullopt;
            }
            options.prefsPath = *v;
        } else if (arg == "--seed") {
            const std::string* v = value();
            std::uint64_t seed = 0;
            if (!v || !ParseNumber(*v, seed)) {
                // With no value, the helper has already set the error, so only a value that fails
                // to parse gets this message.
                if (v) {
                    error = "--seed takes a whole number, got " + *v;
                }
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--screen") {
            const std::string* v = value();
            if (!v || !ParseScreen(*v, options)) {
                if (v) {
                    error = "--screen takes WxH@DPI (for example 1080x2400@400), got " + *v;
                }
                return std::nullopt;
            }
        } else if (arg == "--scene") {
            const std::string* v = value();
            const std::optional<int> scene = v ? ParseScene(*v) : std::nullopt;
            if (!scene) {
                if (v) {
                    error = "--scene takes a build index from 0 to 99, got " + *v;
                }
                return std::nullopt;
            }
            options.scene = scene;
        } else if (arg == "--script") {
            const std::string* v = value();
            if (!v) {
                return std::nullopt;
            }
            options.scriptPath = *v;
        } else if (arg == "--device-time") {
            const std::string* v = value();
            if (!v) {
                return std::nullopt;
            }
            options.deviceTime = ParseDateTime(*v);
            if (!options.deviceTime) {
                error = "--device-time takes \"yyyy-MM-dd HH:mm:ss\", got " + *v;
                return std::nullopt;
            }
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace engine
