#include "server/GameWord.h"

#include <cstdint>
#include <optional>

namespace server {

namespace {

// The keyboard's 33 letters: 32 Persian letters and alef-madda as a key of its own.
constexpr std::u16string_view kKeyLetters = u"آابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی";

// One code point of the Arabic block (two bytes of UTF-8), or nullopt.
std::optional<char32_t> NextTwoByte(std::string_view text, std::size_t& at) {
    if (at + 1 >= text.size()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    if ((lead & 0xE0) != 0xC0 || (trail & 0xC0) != 0x80) {
        return std::nullopt;
    }
    at += 2;
    const char32_t cp = ((lead & 0x1F) << 6) | (trail & 0x3F);
    return cp >= 0x80 ? std::optional<char32_t>(cp) : std::nullopt;
}

}  // namespace

bool GameWord::IsValid(std::string_view utf8) {
    std::size_t at = 0;
    for (int i = 0; i < kLength; ++i) {
        // Every key letter lies in U+0600..U+06FF, which UTF-8 writes in two bytes.
        const auto cp = NextTwoByte(utf8, at);
        if (!cp || kKeyLetters.find(static_cast<char16_t>(*cp)) == std::u16string_view::npos) {
            return false;
        }
    }
    return at == utf8.size();
}

}  // namespace server
