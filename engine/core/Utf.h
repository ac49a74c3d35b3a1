#pragma once

#include <string>
#include <string_view>

namespace engine {

// Game text is UTF-16; files, JSON, logs and rendering speak UTF-8. Bad input never fails: each
// broken sequence becomes U+FFFD.
class Utf {
public:
    static std::u16string ToUtf16(std::string_view utf8);
    static std::string ToUtf8(std::u16string_view utf16);
};

}  // namespace engine
