/*
 * Turns the program's arguments, without the program name, into a checked CommandLine, or into one
 * error message at the first argument that does not fit. A leading "export" switches the mode and
 * takes the next argument as the folder; what follows is read as pairs of name and value, with
 * some names accepted in one mode only. No file is opened here: paths are stored as given, while
 * numbers, dates and times are parsed at once.
 */
#include "server/CommandLine.h"

#include <charconv>

#include "server/ServerClock.h"

namespace server {

namespace {

// The whole text must be the number: "80x" stops before the end and is refused, as are empty text,
// a leading '+' or space, and a value too large for int. Both bounds are inclusive.
std::optional<int> ReadInt(const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: tirvandel-server [--host H] [--port N] [--config FILE] [--words FILE]\n"
           "                        [--schedule FILE] [--now \"yyyy-MM-dd HH:mm:ss\"] "
           "[--web-root DIR]\n"
           "       tirvandel-server export DIR --from yyyy-MM-dd --days N [--config FILE]\n"
           "                        [--words FILE] [--schedule FILE]\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine line;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "export") {
        line.mode = Mode::Export;
        if (args.size() < 2 || args[1].starts_with("--")) {
            error = "export needs a folder";
            return std::nullopt;
        }
        line.exportDir = args[1];
        i = 2;
    }
    bool haveFrom = false;
    for (; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Each option takes a value, so a name in last place fails before it is even looked up.
        if (i + 1 >= args.size()) {
            error = "\"" + name + "\" is not an option with a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        const bool serving = line.mode == Mode::Serve;
        if (name == "--config") {
            line.configPath = value;
        } else if (name == "--words") {
            line.wordsPath = value;
        } else if (name == "--schedule") {
            line.schedulePath = value;
        } else if (serving && name == "--host") {
            if (value.empty()) {
                error = "--host needs a host name or address";
                return std::nullopt;
            }
            line.host = value;
        } else if (serving && name == "--port") {
            const auto port = ReadInt(value, 0, 65535);
            if (!port) {
                error = "--port must be a number from 0 to 65535";
                return std::nullopt;
            }
            line.port = *port;
        } else if (serving && name == "--now") {
            line.nowMicros = ServerClock::ParseUtc(value);
            if (!line.nowMicros) {
                error = "--now must be a real UTC time written \"yyyy-MM-dd HH:mm:ss\"";
                return std::nullopt;
            }
        } else if (serving && name == "--web-root") {
            line.webRoot = value;
        } else if (!serving && name == "--from") {
            const auto date = CivilDate::Parse(value);
            if (!date) {
                error = "--from must be a real date written yyyy-MM-dd";
                return std::nullopt;
            }
            line.from = *date;
            haveFrom = true;
        } else if (!serving && name == "--days") {
            // The upper bound equals Exporter::kMaxDays, against which Write checks the count
            // again; change the two together.
            const auto days = ReadInt(value, 1, 36'600);
            if (!days) {
                error = "--days must be a number from 1 to 36600";
                return std::nullopt;
            }
            line.days = *days;
        } else {
            error = "unknown option \"" + name + "\"";
            return std::nullopt;
        }
    }
    // days is 0 only when --days was absent, because ReadInt refuses 0 for it. from has no such
    // marker, its default 1970-01-01 being a date a user may ask for, hence haveFrom.
    if (line.mode == Mode::Export && (!haveFrom || line.days == 0)) {
        error = "export needs --from and --days";
        return std::nullopt;
    }
    return line;
}

}  // namespace server
