#pragma once

#include <optional>
#include <string>

namespace engine {

// Where copied text goes: the system clipboard of the window's platform.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // False when the platform refused the text.
    virtual bool SetText(const std::string& utf8) = 0;
    // Nothing when the platform cannot say what the clipboard holds.
    virtual std::optional<std::string> Text() = 0;
};

}  // namespace engine
