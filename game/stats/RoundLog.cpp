/*
 * Keeps the tiles opened by hints and one judged row for each guess, in the order the guesses were
 * added, until Clear empties both.
 */
#include "game/stats/RoundLog.h"

#include <string>

#include "engine/core/Log.h"
#include "game/core/WordContainer.h"

namespace game {

void RoundLog::Clear() {
    revealed_ = {};
    rows_.clear();
}

void RoundLog::Reveal(std::int32_t position) {
    if (position < 0 || position >= kTiles) {
        engine::Log::Warning("round log: a hint at position " + std::to_string(position) +
                             " is outside the word");
        return;
    }
    // Affects only guesses added later; rows already stored keep their given flags.
    revealed_[static_cast<std::size_t>(position)] = true;
}

void RoundLog::AddGuess(std::u16string_view secretWord, std::u16string_view guess) {
    const std::vector<Validity> verdicts = WordContainer::Verdicts(secretWord, guess);
    Row row;
    for (std::size_t i = 0; i < row.verdicts.size(); ++i) {
        // A short guess leaves its missing tiles judged absent.
        row.verdicts[i] = i < verdicts.size() ? verdicts[i] : Validity::Invalid;
        // With a hint at position 2, a guess that is right there marks the tile as given, while a
        // wrong one does not.
        row.given[i] = revealed_[i] && row.verdicts[i] == Validity::Valid;
    }
    rows_.push_back(row);
}

}  // namespace game
