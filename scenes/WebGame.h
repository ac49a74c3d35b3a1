#pragma once

#include <string>
#include <vector>

namespace scenes {

// The game in a web page: preferences in the page's saved data, the page's platform, the first
// scene, then the browser's frame loop (main returns while the page plays on). It also answers
// the page's hooks for tests and tools, `window.tirvandel` in web/index.html: the headless
// driver's `state` and `prefs`, setting a preference, and where a button or a key is.
class WebGame {
public:
    // Takes --scene N, as the window does. Returns 0 at once when the game has started; on a
    // bad option (status 2) or without a way to draw (1) the program ends there.
    static int Main(const std::vector<std::string>& args);
};

}  // namespace scenes
