#pragma once

#include <string>
#include <string_view>

namespace engine {

// Conversions at the edges of the game (files, JSON, logs, rendering); game text is UTF-16.
// Ill-formed input never fails: each bad sequence becomes U+FFFD and one warning is logged.
class Utf {
public:
    static std::u16string ToUtf16(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);

    static constexpr char32_t kReplacement = U'\uFFFD';
};

}  // namespace engine
