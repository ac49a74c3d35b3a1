#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/core/Validity.h"

namespace game {

// What a shared result shows of one puzzle: the verdicts of every scored guess and which of its
// tiles the player was given (a free letter or a hint) rather than found. The letters are not
// kept, so nothing built from the log can give the word away.
class RoundLog {
public:
    static constexpr int kTiles = 5;

    struct Row {
        std::array<Validity, kTiles> verdicts{};  // tile 0 first
        std::array<bool, kTiles> given{};         // right in place, and shown by a hint before
    };

    void Clear();
    // A hint or free letter showed the secret word's letter at `position` (0 to 4).
    void Reveal(std::int32_t position);
    // A scored guess, judged as the board judges it.
    void AddGuess(std::u16string_view secretWord, std::u16string_view guess);

    const std::vector<Row>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }

private:
    std::array<bool, kTiles> revealed_{};
    std::vector<Row> rows_;
};

}  // namespace game
