#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The accepted five-letter words: every line of a text that is exactly five units long. Built on
// a worker thread while the first screens draw; a question asked before it is ready waits for it,
// so the answer is always the full dictionary's.
class WordDictionary {
public:
    static constexpr std::size_t kWordLength = 5;

    WordDictionary() = default;
    WordDictionary(const WordDictionary&) = delete;
    WordDictionary& operator=(const WordDictionary&) = delete;
    ~WordDictionary();

    // Starts building from `text` on a worker thread. `beforeBuild`, when set, runs there first.
    void BuildAsync(std::u16string text, std::function<void()> beforeBuild = {});
    // Builds from `text` now, unless it is already built or being built from the same text.
    void Ensure(const std::u16string& text);
    // True once the worker has finished (or a build ran here).
    bool IsReady() const;
    bool Contains(std::u16string_view word);
    std::size_t Size();

private:
    using Word = std::array<char16_t, kWordLength>;
    // Sorted, without repeats: a seventh of a hash set's memory, one block to free, and the
    // shipped list, already in order, is read in one pass.
    using Words = std::vector<Word>;
    static Words Build(const std::u16string& text);
    void Wait();

    std::u16string source_;
    std::future<Words> building_;
    Words words_;
    bool started_ = false;
};

}  // namespace game
