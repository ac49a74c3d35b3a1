/*
 * Maps a request path to a regular file under one root folder and gives its reply, version tag or
 * content type. Serve and Version both start with Resolve, so a path refused there yields no reply
 * and an empty version. The constructor stores the root in canonical form because Resolve later
 * compares it with the canonical path of the file it found. No file data is cached, so a changed
 * file shows up at the next call.
 */
#include "server/StaticFiles.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

namespace server {

namespace {

// Refusing a leading dot rules out "." and ".." along with hidden names. '%' is not in the set
// either, so an escape left in the path is refused.
bool IsPlainSegment(std::string_view segment) {
    if (segment.empty() || segment.size() > 255 || segment.front() == '.') {
        return false;
    }
    for (char c : segment) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace

StaticFiles::StaticFiles(std::filesystem::path root) {
    std::error_code error;
    root_ = std::filesystem::canonical(root, error);
    // An empty root_ marks a folder that could not be resolved; Resolve then refuses every path.
    if (error) {
        root_.clear();
    }
}

std::optional<std::filesystem::path> StaticFiles::Resolve(std::string_view urlPath) const {
    if (root_.empty() || urlPath.empty() || urlPath.front() != '/' || urlPath.size() > 2048) {
        return std::nullopt;
    }
    std::filesystem::path file = root_;
    std::string_view rest = urlPath.substr(1);
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        // For "/docs/" the first pass appends "docs" and the second finds nothing left, so
        // index.html is added. In "/docs//a" the empty segment still has a slash after it and is
        // refused below.
        if (slash == std::string_view::npos && segment.empty()) {
            file /= "index.html";
            break;
        }
        if (!IsPlainSegment(segment)) {
            return std::nullopt;
        }
        file /= std::string(segment);
        if (slash == std::string_view::npos) {
            break;
        }
        rest = rest.substr(slash + 1);
    }
    std::error_code error;
    // canonical fails on a missing file and follows links, so the root check below works on the
    // real location.
    const std::filesystem::path real = std::filesystem::canonical(file, error);
    if (error || !std::filesystem::is_regular_file(real, error)) {
        return std::nullopt;
    }
    // Compares whole path components, not characters: under root /srv/web, the file /srv/web2/a
    // differs at "web2" and is refused.
    const auto [rootEnd, unused] =
        std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    if (rootEnd != root_.end()) {
        return std::nullopt;  // a link that leads out of the folder
    }
    return real;
}

std::optional<Reply> StaticFiles::Serve(std::string_view urlPath) const {
    const auto file = Resolve(urlPath);
    if (!file) {
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The type comes from the resolved path, so for a link the target's extension decides.
    return Reply{200, ContentType(*file),
                 std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

std::string StaticFiles::Version(std::string_view urlPath) const {
    const auto file = Resolve(urlPath);
    if (!file) {
        return {};
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(*file, error);
    if (error) {
        return {};
    }
    const auto modified = std::filesystem::last_write_time(*file, error);
    if (error) {
        return {};
    }
    // The epoch of file_clock differs between standard libraries, so the time is converted to the
    // system clock before it goes into the tag.
    const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::file_clock::to_sys(modified).time_since_epoch());
    return "\"" + std::to_string(size) + "-" + std::to_string(since1970.count()) + "\"";
}

// With the header W/"a", "b" and the etag "b", the first candidate becomes "a" and fails, then the
// second is trimmed to "b" and matches.
bool StaticFiles::Matches(std::string_view ifNoneMatch, std::string_view etag) {
    while (!ifNoneMatch.empty()) {
        const std::size_t comma = ifNoneMatch.find(',');
        std::string_view candidate = ifNoneMatch.substr(0, comma);
        while (!candidate.empty() && candidate.front() == ' ') {
            candidate.remove_prefix(1);
        }
        while (!candidate.empty() && candidate.back() == ' ') {
            candidate.remove_suffix(1);
        }
        if (candidate.substr(0, 2) == "W/") {
            candidate.remove_prefix(2);  // a weak comparison is enough to skip a download
        }
        if (candidate == "*" || (!etag.empty() && candidate == etag)) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        ifNoneMatch.remove_prefix(comma + 1);
    }
    return false;
}

std::string StaticFiles::ContentType(const std::filesystem::path& file) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ttf", "font/ttf"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
    };
    const std::string extension = file.extension().string();
    for (const auto& [ext, type] : kTypes) {
        // The comparison is case-sensitive, so ".PNG" falls through to the generic type.
        if (extension == ext) {
            return type;
        }
    }
    return "application/octet-stream";
}

}  // namespace server
