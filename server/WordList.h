#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace server {

// The words the schedule draws from, one a line in a UTF-8 text file, in file order.
class WordList {
public:
    explicit WordList(std::vector<std::string> words) : words_(std::move(words)) {}

    // Lines that are not a game word, and repeats, are skipped with a note in `problems`.
    // nullopt (with a note) when the file cannot be read or holds no word at all.
    static std::optional<WordList> Load(const std::filesystem::path& path,
                                        std::vector<std::string>& problems);

    const std::vector<std::string>& words() const { return words_; }

private:
    std::vector<std::string> words_;
};

}  // namespace server
