/*
 * Copies go to the backend, if any, and to memory as well, so Text has something to fall back on
 * when the platform cannot answer.
 */
#include "engine/core/Clipboard.h"

#include "engine/core/Log.h"

namespace engine {

bool Clipboard::SetText(const std::string& utf8) {
    if (backend_ && !backend_->SetText(utf8)) {
        Log::Warning("Clipboard: the platform refused " + std::to_string(utf8.size()) +
                     " bytes of text");
        // Leaves before memory_ and copied_ change, so the earlier copy still stands.
        return false;
    }
    memory_ = utf8;
    copied_ = true;
    return true;
}

std::string Clipboard::Text() {
    if (backend_) {
        if (std::optional<std::string> text = backend_->Text()) {
            return *text;
        }
    }
    return memory_;
}

void Clipboard::SetBackend(std::unique_ptr<ClipboardBackend> backend) {
    backend_ = std::move(backend);
}

void Clipboard::Reset() {
    backend_.reset();
    memory_.clear();
    copied_ = false;
}

}  // namespace engine
