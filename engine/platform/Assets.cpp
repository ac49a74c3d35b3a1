/*
 * Finds the assets folder and builds paths inside it. Path asks Directory on every call; Directory
 * reads the environment variable each time, while the search of the disk runs at most once and its
 * result is kept in a static.
 */
#include "engine/platform/Assets.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/BuildInfo.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// An assets folder is recognised by its fonts, which every build needs.
bool LooksLikeAssets(const fs::path& dir) {
    std::error_code error;
    return fs::is_directory(dir / "fonts", error);
}

std::string FindBesideExecutable() {
    char* base = SDL_GetBasePath();
    if (!base) {
        return {};
    }
    fs::path dir = base;
    SDL_free(base);
    std::error_code error;
    // On an error this gives an empty path, so the loop is skipped and Discover falls back to the
    // source tree.
    dir = fs::weakly_canonical(dir, error);
    for (; !dir.empty(); dir = dir.parent_path()) {
        if (LooksLikeAssets(dir / "assets")) {
            return (dir / "assets").string();
        }
        // The root is its own parent, so without this stop the walk would never end. From
        // /src/build/bin it tries /src/build/bin/assets, /src/build/assets, /src/assets and last
        // /assets.
        if (dir == dir.parent_path()) {
            break;
        }
    }
    return {};
}

std::string Discover() {
    std::string found = FindBesideExecutable();
    if (!found.empty()) {
        return found;
    }
    const fs::path source = fs::path(build::kSourceDir) / "assets";
    if (!LooksLikeAssets(source)) {
        Log::Error("Assets: no assets folder beside the executable nor at " + source.string() +
                   "; set TIRVANDEL_ASSETS");
    }
    // Returned even after the error above, so the discovered directory is never empty.
    return source.string();
}

}  // namespace

std::string Assets::Directory() {
    if (const char* env = std::getenv("TIRVANDEL_ASSETS"); env && *env) {
        std::string dir = env;
        // "/data/assets//" becomes "/data/assets", while a lone "/" is kept.
        while (dir.size() > 1 && dir.back() == '/') {
            dir.pop_back();
        }
        return dir;
    }
    static const std::string discovered = Discover();
    return discovered;
}

std::string Assets::Path(std::string_view relative) {
    std::string path = Directory();
    path += '/';
    path += relative;
    return path;
}

}  // namespace engine
