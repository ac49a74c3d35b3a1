#pragma once

#include <array>
#include <string_view>

namespace game {

// One level: its secret word and the aids that ease the first levels.
struct LevelRow {
    std::u16string_view word;
    int freeLetters = 0;        // letters revealed for free when the level starts
    int greyedKeys = 0;         // absent-letter keys greyed when the level starts
    int attributionEvent = -1;  // index into BuildSettings::AttributionEvents(), -1 for none
};

// The levels mode's fixed table, indexed by the saved level (the number of levels solved).
// Keep the words in step with the word-list builder's level-words file: every one of them must
// be an accepted guess.
class LevelTable {
public:
    static constexpr int kLevelCount = 144;
    static constexpr int kLastLevel = kLevelCount - 1;
    // Our own choice for the first level, which the table leaves open.
    static constexpr std::u16string_view kLevelZeroWord = u"لبخند";

    // The row of a level, or null for an index outside the table.
    static const LevelRow* Row(int level);
    static const std::array<LevelRow, kLevelCount>& Rows();
};

}  // namespace game
