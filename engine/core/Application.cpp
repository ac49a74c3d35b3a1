/*
 * Holds the screen facts and passes links to the platform's opener, if one is set.
 */
#include "engine/core/Application.h"

#include "engine/core/BuildInfo.h"
#include "engine/core/Log.h"

namespace engine {

std::string Application::Version() {
    return build::kVersion;
}

void Application::SetScreen(int width, int height, float dpi) {
    screenWidth_ = width;
    screenHeight_ = height;
    screenDpi_ = dpi;
}

void Application::OpenURL(const std::string& url) {
    // Recorded before the opener runs, so the link is listed with or without one.
    openedUrls_.push_back(url);
    Log::Debug("OpenURL " + url);
    if (urlOpener_) {
        urlOpener_(url);
    }
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    urlOpener_ = std::move(opener);
}

}  // namespace engine
