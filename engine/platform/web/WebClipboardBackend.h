#pragma once

#include "engine/core/ClipboardBackend.h"

namespace engine {

// The page's clipboard: the browser's asynchronous clipboard, written as the player taps (a
// browser takes it only from a focused page, some only right after a touch). Reading the system
// clipboard would ask the player for permission, so Text gives nothing and the game reads back
// what it copied itself. A page without the clipboard API (not a secure origin) refuses.
class WebClipboardBackend : public ClipboardBackend {
public:
    bool SetText(const std::string& utf8) override;
    std::optional<std::string> Text() override;
};

}  // namespace engine
