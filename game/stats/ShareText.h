#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/TilePalette.h"
#include "game/stats/RoundLog.h"

namespace game {

// The words of a shared result, from the scene's texts.
struct ShareWords {
    // The first line before the number: the game's name and the mode ("تیروندل · مرحله").
    std::u16string heading;
    // Between the rows used and the rows there are ("۴ از ۶").
    std::u16string of;
};

// A finished puzzle as text to paste in a chat: the heading with the level or night number, the
// rows used out of six (a cross for a loss), and a line of coloured squares per guess. Every
// line opens with a right-to-left mark, so the squares read as the board does, tile 0 on the
// right. A letter the player was given shows as a circle of its colour instead of a square.
// Plain logical text with Persian digits: a chat shapes it itself.
class ShareText {
public:
    static constexpr char16_t kRightToLeftMark = u'\u200F';
    static constexpr std::int32_t kRows = 6;

    static std::u16string Build(const ShareWords& words, std::optional<std::int32_t> number,
                                const RoundLog& log, bool won, TilePalette::Scheme scheme);
    // The square (or, when given, circle) of one tile.
    static std::u16string_view Symbol(Validity verdict, bool given, TilePalette::Scheme scheme);
    // "12" as "۱۲".
    static std::u16string PersianNumber(std::int64_t value);
};

}  // namespace game
