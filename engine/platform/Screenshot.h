#pragma once

#include <string>

namespace engine {

// Draws the current World as the window would, at the Application's screen size, with a
// software renderer (no display needed), and saves it as a PNG.
class Screenshot {
public:
    // False, with a log line, when the picture cannot be drawn or written.
    static bool Capture(const std::string& path);
};

}  // namespace engine
