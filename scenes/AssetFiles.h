#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace scenes {

// The scenes' text assets (word lists), read from the engine's assets folder.
class AssetFiles {
public:
    static std::filesystem::path PathOf(std::string_view relativePath);
    // The file's text as UTF-16; a missing or unreadable file logs an error and gives nothing.
    static std::optional<std::u16string> ReadText(std::string_view relativePath);
    // As ReadText, an empty text when the file cannot be read (a scene still builds without it).
    static std::u16string ReadTextOrEmpty(std::string_view relativePath);
};

}  // namespace scenes
