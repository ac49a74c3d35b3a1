#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace scenes {

// The scenes' text assets (word lists), read from the engine's assets folder.
class AssetFiles {
public:
    // Far above any real word list (the accepted words are about 180 KB): a bigger file is
    // damaged or not ours, and decoding it would take the memory of the device.
    static constexpr std::uintmax_t kMaxTextBytes = 8u << 20;

    static std::filesystem::path PathOf(std::string_view relativePath);
    // The file's text as UTF-16; a missing, unreadable or oversized file logs an error and gives
    // nothing.
    static std::optional<std::u16string> ReadText(std::string_view relativePath);
    // As ReadText, an empty text when the file cannot be read (a scene still builds without it).
    static std::u16string ReadTextOrEmpty(std::string_view relativePath);
};

}  // namespace scenes
