#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/CivilDate.h"

namespace server {

// Words fixed to dates by hand: a text file of "yyyy-MM-dd WORD" lines; blank lines and lines
// starting with '#' are ignored.
class PinnedWords {
public:
    PinnedWords() = default;
    explicit PinnedWords(std::map<CivilDate, std::string> pins) : pins_(std::move(pins)) {}

    // Bad lines (malformed or impossible date, a word the game cannot play, a date given twice)
    // are skipped, each with a note in `problems` naming the line. nullopt when the file cannot
    // be read.
    static std::optional<PinnedWords> Load(const std::filesystem::path& path,
                                           std::vector<std::string>& problems);

    const std::map<CivilDate, std::string>& pins() const { return pins_; }

private:
    std::map<CivilDate, std::string> pins_;
};

}  // namespace server
