#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Facts about the running app and the screen, set by the platform.
class Application {
public:
    static std::string Version();  // from the build
    static int ScreenWidth() { return screenWidth_; }
    static int ScreenHeight() { return screenHeight_; }
    static float ScreenDpi() { return screenDpi_; }
    static void SetScreen(int width, int height, float dpi);

    // Opens a link in the platform's browser; the headless platform only records it.
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    static const std::vector<std::string>& OpenedUrls() { return openedUrls_; }

    static bool IsPaused() { return paused_; }
    static void SetPaused(bool paused) { paused_ = paused; }
    static void Quit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

private:
    static inline int screenWidth_ = 1080;
    static inline int screenHeight_ = 2400;
    static inline float screenDpi_ = 400;
    static inline bool paused_ = false;
    static inline bool quitRequested_ = false;
    static inline std::vector<std::string> openedUrls_;
    static inline std::function<void(const std::string&)> urlOpener_;
};

}  // namespace engine
