#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/CharIntPair.h"
#include "game/core/LetterContainer.h"
#include "game/core/Validity.h"

namespace game {

// One guess row of five tiles. Tile 0 holds the first character of the word.
class WordContainer : public engine::Component {
public:
    static constexpr std::int32_t kWordLength = 5;

    // Gathered when the row is created from the tiles placed under it, in layout order.
    std::vector<engine::Ref<LetterContainer>> letterContainers;
    // Letters typed so far, also the index of the next tile to fill: 0 to 5.
    std::int32_t currentLetterIndex = 0;

    void Initialize();
    // Types a letter into the next tile. A complete row takes nothing more.
    void Add(char16_t letter);
    // Writes a grey hint letter into any tile without moving the typing position.
    void AddAsHint(std::int32_t letterIndex, char16_t letter);
    // Clears the last typed tile; false when the row is empty.
    bool RemoveLetter();
    // The letters of the tiles, tile 0 first; empty tiles give nothing.
    std::u16string GetWord() const;
    bool IsComplete() const { return currentLetterIndex > kWordLength - 1; }

    // Scores the row against the secret word: paints every tile and appends each position found
    // in place to `knownPlaces` (the mode's hint list, so hints skip them; null records nothing).
    void Colorize(std::u16string_view secretWord, std::vector<std::int32_t>* knownPlaces);
    // The verdict of each letter of `guess`, tile 0 first, as Colorize paints them. Places past
    // the end of a short secret word match nothing.
    static std::vector<Validity> Verdicts(std::u16string_view secretWord,
                                          std::u16string_view guess);

    // The second pass of scoring. -1 when no pair of potenChars shares its letter with a pair of
    // validChars, else the Number of the last such pair of potenChars.
    static std::int32_t FindMatchingInts(const std::vector<CharIntPair>& potenChars,
                                         const std::vector<CharIntPair>& validChars);
    // The Character of that same pair; only meaningful when FindMatchingInts found one.
    static char16_t FindMatchingChars(const std::vector<CharIntPair>& potenChars,
                                      const std::vector<CharIntPair>& validChars);
    // Each letter once per extra occurrence: ABACA gives A, A; ABCDE gives nothing.
    static std::vector<char16_t> FindSameElements(const std::vector<char16_t>& charList);

protected:
    void Awake() override;

private:
    LetterContainer* Tile(std::int32_t index) const;
};

}  // namespace game
