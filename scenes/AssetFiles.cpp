/*
 * Loads text assets as UTF-16 under a size limit. ReadText resolves the path, checks the file,
 * reads it in chunks, drops a byte-order mark and converts the rest; the failures it finds are
 * logged and give nullopt. ReadTextOrEmpty turns those into an empty string, so its callers cannot
 * tell them from an empty asset.
 */
#include "scenes/AssetFiles.h"

#include <fstream>
#include <string>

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
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        // If the size cannot be had, the file is still opened and the loop below applies the
        // limit.
        if (!error && size > kMaxTextBytes) {
            engine::Log::Error("asset " + path.string() + " is " + std::to_string(size) +
                               " bytes, over the limit of " + std::to_string(kMaxTextBytes) +
                               "; not read");
            return std::nullopt;
        }
        in.open(path, std::ios::binary);
    }
    // A stream never opened (no such file) reports no failure of its own.
    if (!in.is_open() || !in) {
        engine::Log::Error("cannot read asset " + path.string());
        return std::nullopt;
    }
    // Bounded even if the file grows while it is read.
    std::string bytes;
    std::string chunk(std::size_t{1} << 16, '\0');
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last chunk is usually short, so gcount tells how many bytes to keep.
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxTextBytes) {
            engine::Log::Error("asset " + path.string() + " is over the limit of " +
                               std::to_string(kMaxTextBytes) + " bytes; not read");
            return std::nullopt;
        }
    }
    // Reaching the end also sets the fail bit, so only the bad bit is taken as a read error.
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
