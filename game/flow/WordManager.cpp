/*
 * Picks the record mode's secret word from a text whose words sit at a fixed stride. OnCreated
 * copies the text and, if a line break is out of place, rebuilds it from the usable lines.
 * WordCount and SetNewSecretWord then index the result by arithmetic alone, so OnCreated has to
 * run before them.
 */
#include "game/flow/WordManager.h"

#include "engine/core/Random.h"
#include "engine/core/Utf.h"
#include "game/flow/GameManager.h"
#include "game/flow/WordManagerT.inl"

namespace game {

template class WordManagerT<RecordMode, WordManager>;

void WordManager::OnCreated() {
    words = wordsText;
    if (words.size() < kWordLength) {
        engine::Log::Error("WordManager: the record-mode word list holds no word");
        return;
    }
    // The choice trusts the stride; say so once if the list breaks it.
    std::size_t misplaced = 0;
    // Line breaks are due at units 5, 12, 19 and so on; a last word without one ends the loop
    // before its check.
    for (std::size_t at = kWordLength; at < words.size(); at += kStride) {
        const bool lineBreak =
            words[at] == u'\r' && at + 1 < words.size() && words[at + 1] == u'\n';
        misplaced += lineBreak ? 0 : 1;
    }
    if (misplaced == 0) {
        return;
    }
    // Only whole five-unit lines are words: rebuilt at the stride, the choice stays right.
    std::u16string kept;
    std::size_t count = 0;
    std::size_t lineStart = 0;
    // Runs one step past the end so that a last line without a break is closed too. Between CR and
    // LF lies an empty line, which the length test drops.
    for (std::size_t i = 0; i <= wordsText.size(); ++i) {
        if (i < wordsText.size() && wordsText[i] != u'\r' && wordsText[i] != u'\n') {
            continue;
        }
        if (i - lineStart == kWordLength) {
            kept.append(wordsText, lineStart, kWordLength).append(u"\r\n");
            ++count;
        }
        lineStart = i + 1;
    }
    words = std::move(kept);
    engine::Log::Warning("WordManager: the word list breaks the 7-unit stride at " +
                         std::to_string(misplaced) + " places; only its " + std::to_string(count) +
                         " lines of five letters are used");
    if (words.empty()) {
        engine::Log::Error("WordManager: the record-mode word list holds no word");
    }
}

std::size_t WordManager::WordCount() const {
    // Adding 2 makes up for a missing last line break: 12 units give 14 / 7 = 2 words, and 14
    // units give 16 / 7 = 2.
    return (words.size() + 2) / kStride;
}

void WordManager::SetNewSecretWord() {
    const std::size_t count = WordCount();
    if (count == 0) {
        engine::Log::Error("WordManager: no word to choose; the secret word stays \"" +
                           engine::Utf::ToUtf8(secretWord) + "\"");
        return;
    }
    const std::size_t k =
        static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(count)));
    // k < (size + 2) / 7 keeps all five units of word k inside the text.
    secretWord = words.substr(k * kStride, kWordLength);
    shouldReset = false;
}

}  // namespace game
