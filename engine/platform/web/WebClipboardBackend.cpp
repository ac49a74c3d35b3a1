#include "engine/platform/web/WebClipboardBackend.h"

#include <emscripten.h>

#include "engine/core/Log.h"

// A refusal that comes later (no focus, no permission) can only be logged by the page.
// clang-format off
EM_JS(int, WriteClipboard, (const char* utf8), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
        return 0;
    }
    navigator.clipboard.writeText(UTF8ToString(utf8)).catch(function(error) {
        err("[warning] WebClipboardBackend: the browser refused the text: " + error);
    });
    return 1;
});
// clang-format on

namespace engine {

bool WebClipboardBackend::SetText(const std::string& utf8) {
    if (!WriteClipboard(utf8.c_str())) {
        Log::Warning("WebClipboardBackend: this page has no clipboard (it needs https)");
        return false;
    }
    return true;
}

std::optional<std::string> WebClipboardBackend::Text() {
    return std::nullopt;
}

}  // namespace engine
