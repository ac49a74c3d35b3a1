#include "scenes/AssetFiles.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/platform/Assets.h"

namespace scenes {

std::filesystem::path AssetFiles::PathOf(std::string_view relativePath) {
    return engine::Assets::Path(relativePath);
}

std::optional<std::u16string> AssetFiles::ReadText(std::string_view relativePath) {
    const std::filesystem::path path = PathOf(relativePath);
    std::error_code error;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, error)) {
        in.open(path, std::ios::binary);
    }
    // A stream never opened (no such file) reports no failure of its own.
    if (!in.is_open() || !in) {
        engine::Log::Error("cannot read asset " + path.string());
        return std::nullopt;
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        engine::Log::Error("cannot read asset " + path.string());
        return std::nullopt;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.erase(0, 3);  // a byte-order mark is not part of the text
    }
    return engine::Utf::ToUtf16(bytes);
}

std::u16string AssetFiles::ReadTextOrEmpty(std::string_view relativePath) {
    return ReadText(relativePath).value_or(std::u16string());
}

}  // namespace scenes
