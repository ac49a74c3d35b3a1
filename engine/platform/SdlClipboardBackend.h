#pragma once

#include "engine/core/ClipboardBackend.h"

namespace engine {

// The window's clipboard through SDL: what other programs paste.
class SdlClipboardBackend : public ClipboardBackend {
public:
    bool SetText(const std::string& utf8) override;
    std::optional<std::string> Text() override;
};

}  // namespace engine
