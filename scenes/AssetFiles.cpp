#include "scenes/AssetFiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"

namespace scenes {

std::filesystem::path AssetFiles::Root() {
    if (const char* overridden = std::getenv("TIRVANDEL_ASSETS"); overridden && *overridden) {
        return overridden;
    }
    return std::filesystem::path(engine::build::kSourceDir) / "assets";
}

std::filesystem::path AssetFiles::PathOf(std::string_view relativePath) {
    return Root() / std::filesystem::path(relativePath);
}

std::optional<std::u16string> AssetFiles::ReadText(std::string_view relativePath) {
    const std::filesystem::path path = PathOf(relativePath);
    std::error_code error;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, error)) {
        in.open(path, std::ios::binary);
    }
    if (!in) {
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
