/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Each direction reads a code
 * point from its input, hands it to the append helper of the other encoding and puts U+FFFD where
 * nothing valid can be read. Replacements are counted along the way, so a badly damaged text still
 * logs a single warning. No state is kept between calls.
 */
#include "engine/core/Utf.h"

#include <cstddef>
#include <cstdint>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Expects a code point up to U+10FFFF that is no surrogate; the decoder in ToUtf16 lets nothing
// else through.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    // The subtraction leaves 20 bits, ten for each half: U+1F600 becomes 0xF600, which gives
    // 0xD83D and 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// The lead byte tells the length and holds the top bits, and each further byte holds six more:
// U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

// Decodes by the Unicode "maximal subpart" rule: a lead byte followed by fewer valid
// continuation bytes than it needs yields one U+FFFD, and decoding resumes at the first byte
// that broke the sequence. The narrowed second-byte ranges reject overlong forms, encoded
// surrogates and code points above U+10FFFF.
std::u16string Utf::ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, since no byte yields more than one unit and a four-byte sequence
    // yields two.
    out.reserve(utf8.size());
    std::size_t badSequences = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            if (lead == 0xE0) {
                low = 0xA0;
            } else if (lead == 0xED) {
                high = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;
            }
        }
        // The lead is consumed before anything is judged, so every pass moves forward even on bad
        // bytes.
        ++i;
        if (length == 0) {
            // A stray continuation byte or a byte that never starts a sequence.
            out.push_back(static_cast<char16_t>(kReplacement));
            ++badSequences;
            continue;
        }
        std::size_t taken = 1;
        while (taken < length && i < utf8.size()) {
            const auto byte = static_cast<std::uint8_t>(utf8[i]);
            // The offending byte is not consumed: E2 82 41 gives one U+FFFD, then 41 is read
            // afresh as the letter A.
            if (byte < low || byte > high) {
                break;
            }
            cp = (cp << 6) | (byte & 0x3F);
            // Only the second byte can have a narrowed range; later ones take the full 80 to BF.
            low = 0x80;
            high = 0xBF;
            ++taken;
            ++i;
        }
        // Also reached when the text ends in the middle of a sequence.
        if (taken < length) {
            out.push_back(static_cast<char16_t>(kReplacement));
            ++badSequences;
            continue;
        }
        AppendUtf16(out, cp);
    }
    if (badSequences > 0) {
        engine::Log::Warning("Utf: replaced " + std::to_string(badSequences) +
                             " ill-formed UTF-8 sequence(s) with U+FFFD in a text of " +
                             std::to_string(utf8.size()) + " bytes");
    }
    return out;
}

std::string Utf::ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Three bytes per unit is the upper bound: a single unit needs at most three, and a surrogate
    // pair needs four for its two units.
    out.reserve(utf16.size() * 3);
    std::size_t loneSurrogates = 0;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        // A high surrogate as the last unit fails the bounds test and is counted as unpaired
        // below.
        if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            const char32_t cp =
                0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            // The low half has been used up with the high one.
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, kReplacement);
            ++loneSurrogates;
        } else {
            AppendUtf8(out, unit);
        }
    }
    if (loneSurrogates > 0) {
        engine::Log::Warning("Utf: replaced " + std::to_string(loneSurrogates) +
                             " unpaired UTF-16 surrogate(s) with U+FFFD in a text of " +
                             std::to_string(utf16.size()) + " units");
    }
    return out;
}

}  // namespace engine
