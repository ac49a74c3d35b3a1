#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "server/Reply.h"

namespace server {

// Files under one folder, served as they are. Only plain names are allowed in a request path
// (letters, digits, '-', '_', '.', no segment starting with '.'), and the file found must still
// lie inside the folder once links are resolved.
class StaticFiles {
public:
    explicit StaticFiles(std::filesystem::path root);

    // The file for a decoded request path ("/" and ".../" mean index.html), or nullopt.
    std::optional<std::filesystem::path> Resolve(std::string_view urlPath) const;
    // The file's reply, or nullopt when there is no such file.
    std::optional<Reply> Serve(std::string_view urlPath) const;
    // The file's version as an ETag (quoted; size and modification time, which every new build
    // of a file changes), or empty when there is no such file.
    std::string Version(std::string_view urlPath) const;

    static std::string ContentType(const std::filesystem::path& file);
    // Whether an If-None-Match header names this version (or any, "*").
    static bool Matches(std::string_view ifNoneMatch, std::string_view etag);

private:
    std::filesystem::path root_;  // canonical
};

}  // namespace server
