#pragma once

#include <cstddef>
#include <string>

#include "game/flow/WordManagerT.h"

namespace game {

// Scene 1: draws the record mode's secret word at random from the word list. The list holds
// words of exactly five UTF-16 units, each followed by CR LF (the last one may go without), so
// word k starts at unit 7·k.
class WordManager : public WordManagerT<RecordMode, WordManager> {
public:
    static constexpr std::size_t kWordLength = 5;
    static constexpr std::size_t kStride = kWordLength + 2;
    // The first word is there while the main menu shows.
    static constexpr bool kChooseBeforeListening = true;

    std::u16string wordsText;  // the word list, set with the scene
    std::u16string words;      // wordsText as read when the controller was created

    // The number of words the stride gives, whether or not the list ends with a line break.
    std::size_t WordCount() const;
    void SetNewSecretWord();
    void OnCreated();
    void OnStarting() {}
};

extern template class WordManagerT<RecordMode, WordManager>;

}  // namespace game
