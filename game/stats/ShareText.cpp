/*
 * Composes the text of a result from its log and the arguments alone, keeping no state. Build
 * writes the heading and the score line, then a line per guess, with tile symbols from Symbol and
 * digits from PersianNumber. The colour scheme is passed in by the caller.
 */
#include "game/stats/ShareText.h"

#include <string>

namespace game {

namespace {

// The coloured shapes lie above U+FFFF and take two UTF-16 units, so the symbols are string views
// rather than single char16_t values.
constexpr std::u16string_view kGreenSquare = u"\U0001F7E9";
constexpr std::u16string_view kYellowSquare = u"\U0001F7E8";
constexpr std::u16string_view kOrangeSquare = u"\U0001F7E7";
constexpr std::u16string_view kBlueSquare = u"\U0001F7E6";
constexpr std::u16string_view kWhiteSquare = u"\u2B1C";
constexpr std::u16string_view kGreenCircle = u"\U0001F7E2";
constexpr std::u16string_view kOrangeCircle = u"\U0001F7E0";
constexpr std::u16string_view kCross = u"\u2717";

}  // namespace

std::u16string ShareText::PersianNumber(std::int64_t value) {
    std::u16string digits;
    for (char c : std::to_string(value)) {
        // Persian digits run in order from U+06F0, so '7' becomes U+06F7; a minus sign passes
        // through unchanged.
        digits.push_back(c >= '0' && c <= '9' ? static_cast<char16_t>(u'\u06F0' + (c - '0'))
                                              : static_cast<char16_t>(c));
    }
    return digits;
}

std::u16string_view ShareText::Symbol(Validity verdict, bool given, TilePalette::Scheme scheme) {
    const bool contrast = scheme == TilePalette::Scheme::Contrast;
    switch (verdict) {
        // Only a valid tile can become a circle; for the other verdicts `given` changes nothing.
        case Validity::Valid:
            if (given) {
                return contrast ? kOrangeCircle : kGreenCircle;
            }
            return contrast ? kOrangeSquare : kGreenSquare;
        case Validity::Potential:
            return contrast ? kBlueSquare : kYellowSquare;
        case Validity::Invalid:
        case Validity::None:
            return kWhiteSquare;
    }
    return kWhiteSquare;
}

std::u16string ShareText::Build(const ShareWords& words, std::optional<std::int32_t> number,
                                const RoundLog& log, bool won, TilePalette::Scheme scheme) {
    std::u16string text = words.heading;
    if (number) {
        text += u' ';
        text += PersianNumber(*number);
    }
    text += u'\n';
    text += kRightToLeftMark;
    if (won) {
        text += PersianNumber(static_cast<std::int64_t>(log.rows().size()));
    } else {
        text += kCross;
    }
    text += u' ';
    text += words.of;
    text += u' ';
    text += PersianNumber(kRows);
    // Each row below opens with its own line break, so this one leaves a blank line between score
    // and squares.
    text += u'\n';
    for (const RoundLog::Row& row : log.rows()) {
        text += u'\n';
        text += kRightToLeftMark;
        for (std::size_t i = 0; i < row.verdicts.size(); ++i) {
            text += Symbol(row.verdicts[i], row.given[i], scheme);
        }
    }
    return text;
}

}  // namespace game
