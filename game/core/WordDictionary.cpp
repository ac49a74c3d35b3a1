#include "game/core/WordDictionary.h"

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
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool lineEnd = i == text.size() || text[i] == u'\n' || text[i] == u'\r';
        if (!lineEnd) {
            continue;
        }
        // Only whole lines of a word's length count: a huge line must not fill the memory.
        if (i - runStart == kWordLength) {
            words.emplace(text, runStart, kWordLength);
        }
        runStart = i + 1;
    }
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
        words_ = building_.get();
    }
}

bool WordDictionary::Contains(std::u16string_view word) {
    Wait();
    return words_.contains(std::u16string(word));
}

std::size_t WordDictionary::Size() {
    Wait();
    return words_.size();
}

}  // namespace game
