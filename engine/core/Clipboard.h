#pragma once

#include <memory>
#include <string>

#include "engine/core/ClipboardBackend.h"

namespace engine {

// Copy and read text, as a player's paste will see it. Without a platform backend (headless runs,
// tests) the text is kept in memory, so a script can read what was copied. Main thread only.
class Clipboard {
public:
    // False, with a log line, when the platform refused the text; it is then not kept either.
    static bool SetText(const std::string& utf8);
    // What the clipboard holds: the platform's text, else the last text copied in this run.
    static std::string Text();
    // Whether anything was copied in this run (a platform clipboard may hold older text).
    static bool HasCopied() { return copied_; }

    // A null backend goes back to the in-memory clipboard.
    static void SetBackend(std::unique_ptr<ClipboardBackend> backend);
    // Back to an empty in-memory clipboard (for tests).
    static void Reset();

private:
    static inline std::unique_ptr<ClipboardBackend> backend_;
    static inline std::string memory_;
    static inline bool copied_ = false;
};

}  // namespace engine
