/*
 * Decides once, on Start, whether the screen is a tablet's, and if so scales and repositions the
 * keyboard panel. The decision needs pixel size and density together, and lives in static methods
 * that take plain numbers.
 */
#include "game/flow/AdaptiveLayout.h"

#include <cmath>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace game {

// Pixels divided by dots per inch give inches, then Pythagoras gives the diagonal. The density
// must not be 0; both callers test it first.
float AdaptiveLayout::Diagonal(int width, int height, float dpi) {
    const float w = static_cast<float>(width) / dpi;
    const float h = static_cast<float>(height) / dpi;
    return std::sqrt(w * w + h * h);
}

bool AdaptiveLayout::IsTablet(int width, int height, float dpi) {
    if (!(dpi > 0) || height <= 0) {
        return false;
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // 1536 x 2048 at 264 dpi has aspect 0.75 and a diagonal of about 9.7 inches: a tablet. 1080 x
    // 1920 at 400 dpi measures about 5.5 inches and is not.
    return aspect < kTabletAspect && Diagonal(width, height, dpi) > kTabletDiagonal;
}

void AdaptiveLayout::Start() {
    const int w = engine::Application::ScreenWidth();
    const int h = engine::Application::ScreenHeight();
    const float d = engine::Application::ScreenDpi();
    const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 0.0f;
    std::ostringstream line;
    line << "Diagonal Size: " << (d > 0 ? Diagonal(w, h, d) : INFINITY)
         << " inches, Aspect Ratio: " << aspect;
    engine::Log::Debug(line.str());
    if (!(d > 0)) {
        engine::Log::Warning("the screen reports no density; keeping the phone layout");
        return;
    }
    if (!IsTablet(w, h, d)) {
        return;
    }
    engine::Log::Debug("Adjusting layout for tablet...");
    if (!keyboardPanel) {
        return;
    }
    engine::RectTransform& rect = keyboardPanel->transform();
    rect.SetLocalScale({0.8f, 0.8f, 1});
    // Only the vertical position and the height are replaced; x and width keep the scene's values.
    rect.SetAnchoredPosition({rect.anchoredPosition().x, 429});
    rect.SetSizeDelta({rect.sizeDelta().x, 430.8781f});
}

}  // namespace game
