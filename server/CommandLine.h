#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/CivilDate.h"

namespace server {

// The options of tirvandel-server, checked but not yet acted upon.
class CommandLine {
public:
    enum class Mode { Serve, Export };

    // nullopt, with the reason in `error`, on anything it does not understand.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    static const char* Usage();

    static constexpr int kDefaultPort = 47310;

    Mode mode = Mode::Serve;
    std::string host = "127.0.0.1";
    int port = kDefaultPort;
    std::optional<std::filesystem::path> configPath;
    std::optional<std::filesystem::path> wordsPath;
    std::optional<std::filesystem::path> schedulePath;
    std::optional<std::int64_t> nowMicros;  // a frozen clock, UTC
    std::optional<std::filesystem::path> webRoot;
    // export
    std::filesystem::path exportDir;
    CivilDate from;
    int days = 0;
};

}  // namespace server
