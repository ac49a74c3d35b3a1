/*
 * Cuts a text into five-unit words, keeps them sorted and answers lookups by binary search.
 * BuildAsync fills the list in the background and Ensure on the spot; a worker's result stays in
 * building_ until Wait moves it to words_, which is why Contains and Size call Wait first. The
 * worker reads source_, so it must be finished before source_ is replaced or the object goes away.
 */
#include "game/core/WordDictionary.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace game {

WordDictionary::~WordDictionary() {
    if (building_.valid()) {
        building_.wait();  // the worker reads source_
    }
}

WordDictionary::Words WordDictionary::Build(const std::u16string& text) {
    Words words;
    std::size_t runStart = 0;
    // Goes one step past the last unit so that a final line without a break is closed too. The
    // empty run inside a CR LF pair fails the length test.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool lineEnd = i == text.size() || text[i] == u'\n' || text[i] == u'\r';
        if (!lineEnd) {
            continue;
        }
        // Only whole lines of a word's length count: a huge line must not fill the memory.
        if (i - runStart == kWordLength) {
            Word& word = words.emplace_back();
            std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(runStart), kWordLength,
                        word.begin());
        }
        runStart = i + 1;
    }
    if (!std::is_sorted(words.begin(), words.end())) {
        std::sort(words.begin(), words.end());
    }
    words.erase(std::unique(words.begin(), words.end()), words.end());
    words.shrink_to_fit();
    return words;
}

void WordDictionary::BuildAsync(std::u16string text, std::function<void()> beforeBuild) {
    Wait();
    source_ = std::move(text);
    started_ = true;
#ifdef __EMSCRIPTEN__
    // A page has no threads: the list is built at once.
    if (beforeBuild) {
        beforeBuild();
    }
    words_ = Build(source_);
    return;
#endif
    building_ = std::async(std::launch::async, [this, beforeBuild = std::move(beforeBuild)] {
        if (beforeBuild) {
            beforeBuild();
        }
        return Build(source_);
    });
}

void WordDictionary::Ensure(const std::u16string& text) {
    // A build of the same text that is still running also counts, so this can return before the
    // list is ready.
    if (started_ && source_ == text) {
        return;
    }
    Wait();
    source_ = text;
    words_ = Build(source_);
    started_ = true;
}

bool WordDictionary::IsReady() const {
    if (!started_) {
        return false;
    }
    return !building_.valid() ||
           building_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void WordDictionary::Wait() {
    if (building_.valid()) {
        // get leaves the future invalid, so the result is taken once and later calls pass straight
        // through. An exception thrown on the worker, by beforeBuild too, comes out here.
        words_ = building_.get();
    }
}

bool WordDictionary::Contains(std::u16string_view word) {
    Wait();
    if (word.size() != kWordLength) {
        return false;
    }
    Word key;
    std::copy(word.begin(), word.end(), key.begin());
    return std::binary_search(words_.begin(), words_.end(), key);
}

std::size_t WordDictionary::Size() {
    Wait();
    return words_.size();
}

}  // namespace game
