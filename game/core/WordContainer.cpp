/*
 * Runs one guess row: gathers its tiles, fills them from typing or hints, reads the word back and
 * scores it. Typing and deleting move currentLetterIndex, while a hint writes into a tile and
 * leaves the index alone. Colorize collects the tiles' letters, has Verdicts judge them as plain
 * text, then paints the tiles by position; Verdicts itself touches no tile. Awake has to come
 * first, because until the tiles are gathered every letter is refused with a warning.
 */
#include "game/core/WordContainer.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"

namespace game {

namespace {

// Takes out one copy only, so a letter the secret holds twice can be matched a second time. An
// absent letter changes nothing.
void EraseFirst(std::vector<char16_t>& letters, char16_t letter) {
    auto found = std::find(letters.begin(), letters.end(), letter);
    if (found != letters.end()) {
        letters.erase(found);
    }
}

}  // namespace

void WordContainer::Awake() {
    letterContainers.clear();
    for (LetterContainer* tile : gameObject().GetComponentsInChildren<LetterContainer>(true)) {
        letterContainers.emplace_back(tile);
    }
    // A wrong count is reported but not fatal, since Tile checks against the real size. IsComplete
    // goes by kWordLength, so a row of four tiles stops at index 4 and does not count as complete.
    if (letterContainers.size() != static_cast<std::size_t>(kWordLength)) {
        engine::Log::Warning("WordContainer '" + gameObject().Path() + "' has " +
                             std::to_string(letterContainers.size()) + " tiles instead of " +
                             std::to_string(kWordLength));
    }
}

// Null stands both for an index outside the row and for a tile that is gone, so callers need a
// single check.
LetterContainer* WordContainer::Tile(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= letterContainers.size()) {
        return nullptr;
    }
    return letterContainers[static_cast<std::size_t>(index)].get();
}

void WordContainer::Initialize() {
    currentLetterIndex = 0;
    for (const auto& tile : letterContainers) {
        if (tile) {
            tile->Initialize();
        }
    }
}

void WordContainer::Add(char16_t letter) {
    // IsComplete is asked first so that a row with more than five tiles still stops at five
    // letters. The index moves only once a tile has taken the letter.
    LetterContainer* tile = IsComplete() ? nullptr : Tile(currentLetterIndex);
    if (!tile) {
        engine::Log::Warning("WordContainer '" + gameObject().Path() + "': no tile at " +
                             std::to_string(currentLetterIndex) + " for a typed letter");
        return;
    }
    tile->SetLetter(letter, false);
    ++currentLetterIndex;
}

void WordContainer::AddAsHint(std::int32_t letterIndex, char16_t letter) {
    LetterContainer* tile = Tile(letterIndex);
    if (!tile) {
        engine::Log::Warning("WordContainer '" + gameObject().Path() + "': no tile at " +
                             std::to_string(letterIndex) + " for a hint letter");
        return;
    }
    tile->SetLetter(letter, true);
}

bool WordContainer::RemoveLetter() {
    if (currentLetterIndex <= 0) {
        return false;
    }
    // The index names the next free tile, so it steps back before the tile is looked up: with
    // three letters typed it is 3, and the last letter sits in tile 2.
    --currentLetterIndex;
    if (LetterContainer* tile = Tile(currentLetterIndex)) {
        tile->Initialize();
    }
    return true;
}

// Gaps close up, so a position in the result need not be a tile index: letters in tiles 0 and 2
// alone give a string of two.
std::u16string WordContainer::GetWord() const {
    std::u16string word;
    for (const auto& tile : letterContainers) {
        if (tile && tile->HasLetter()) {
            word.push_back(tile->GetLetter());
        }
    }
    return word;
}

void WordContainer::Colorize(std::u16string_view secretWord,
                             std::vector<std::int32_t>* knownPlaces) {
    if (secretWord.size() < letterContainers.size()) {
        engine::Log::Error("WordContainer: secret word '" + engine::Utf::ToUtf8(secretWord) +
                           "' is shorter than the row; the missing places match nothing");
    }
    // A tile the row lost reads as a letter no word has; it is judged but not painted.
    std::u16string guess;
    // Each tile adds exactly one unit, even an empty or lost one, so that index i means the same
    // tile in guess, verdicts and letterContainers. GetWord would close the gaps and shift the
    // verdicts.
    for (const auto& tile : letterContainers) {
        guess.push_back(tile ? tile->GetLetter() : u'\0');
    }
    const std::vector<Validity> verdicts = Verdicts(secretWord, guess);
    for (std::size_t i = 0; i < letterContainers.size(); ++i) {
        LetterContainer* tile = letterContainers[i].get();
        if (!tile) {
            continue;
        }
        switch (verdicts[i]) {
            case Validity::Valid:
                // Appended without a look at what the list already holds, so a place found by two
                // guesses is listed twice.
                if (knownPlaces) {
                    knownPlaces->push_back(static_cast<std::int32_t>(i));
                }
                tile->SetValid();
                break;
            case Validity::Potential:
                tile->SetPotential();
                break;
            case Validity::Invalid:
            // Verdicts starts from Invalid and never gives None; the case only completes the
            // switch.
            case Validity::None:
                tile->SetInvalid();
                break;
        }
    }
}

std::vector<Validity> WordContainer::Verdicts(std::u16string_view secretWord,
                                              std::u16string_view guess) {
    std::vector<Validity> verdicts(guess.size(), Validity::Invalid);
    std::vector<char16_t> remaining(secretWord.begin(), secretWord.end());
    // A second copy that stays whole: `remaining` loses letters as they are matched, so repeats in
    // the secret could not be counted from it afterwards.
    const std::vector<char16_t> secretLetters(secretWord.begin(), secretWord.end());
    std::vector<CharIntPair> validChars;
    std::vector<CharIntPair> potenChars;

    for (std::size_t i = 0; i < guess.size(); ++i) {
        const char16_t c = guess[i];
        const auto index = static_cast<std::int32_t>(i);
        // A match in place needs no copy left in `remaining`, because an earlier Potential may
        // have used up the only one. The size test keeps a short secret from being read past its
        // end.
        if (i < secretWord.size() && c == secretWord[i]) {
            validChars.emplace_back(c, index);
            verdicts[i] = Validity::Valid;
            EraseFirst(remaining, c);
        } else if (std::find(remaining.begin(), remaining.end(), c) != remaining.end()) {
            potenChars.emplace_back(c, index);
            verdicts[i] = Validity::Potential;
            EraseFirst(remaining, c);
        }
    }

    // An earlier copy may have taken a letter as Potential that a later tile then matched in
    // place; when the secret holds that letter once, the last such copy is corrected.
    const std::int32_t k = FindMatchingInts(potenChars, validChars);
    if (k == -1) {
        return verdicts;
    }
    const char16_t repeatedCandidate = FindMatchingChars(potenChars, validChars);
    const std::vector<char16_t> repeated = FindSameElements(secretLetters);
    // A letter the secret repeats keeps its Potential: with secret ABCAD and guess XAXAX, tile 3
    // is Valid and tile 1 rightly points to the other A.
    if (std::find(repeated.begin(), repeated.end(), repeatedCandidate) == repeated.end()) {
        verdicts[static_cast<std::size_t>(k)] = Validity::Invalid;
    }
    return verdicts;
}

namespace {

// Later hits overwrite earlier ones, and Verdicts fills potenChars from left to right, so the
// rightmost tile wins. The result points into potenChars and is good only as long as that vector
// is unchanged.
const CharIntPair* LastMatchingPair(const std::vector<CharIntPair>& potenChars,
                                    const std::vector<CharIntPair>& validChars) {
    const CharIntPair* last = nullptr;
    for (const CharIntPair& poten : potenChars) {
        const bool shared =
            std::any_of(validChars.begin(), validChars.end(),
                        [&](const CharIntPair& v) { return v.Character == poten.Character; });
        if (shared) {
            last = &poten;
        }
    }
    return last;
}

}  // namespace

std::int32_t WordContainer::FindMatchingInts(const std::vector<CharIntPair>& potenChars,
                                             const std::vector<CharIntPair>& validChars) {
    const CharIntPair* pair = LastMatchingPair(potenChars, validChars);
    return pair ? pair->Number : -1;
}

// Uses the same search as FindMatchingInts, so with the same lists both answers describe one tile.
char16_t WordContainer::FindMatchingChars(const std::vector<CharIntPair>& potenChars,
                                          const std::vector<CharIntPair>& validChars) {
    const CharIntPair* pair = LastMatchingPair(potenChars, validChars);
    return pair ? pair->Character : u'\0';
}

std::vector<char16_t> WordContainer::FindSameElements(const std::vector<char16_t>& charList) {
    std::set<char16_t> distinct(charList.begin(), charList.end());
    std::vector<char16_t> repeated;
    for (char16_t letter : charList) {
        // erase returns 1 at a letter's first occurrence and 0 after that: in ABACA the A at 0
        // uses up the set's entry, and those at 2 and 4 are listed.
        if (distinct.erase(letter) == 0) {
            repeated.push_back(letter);
        }
    }
    return repeated;
}

}  // namespace game
