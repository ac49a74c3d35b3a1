/*
 * Reads the hand-written schedule line by line into a map from date to word. A line that is
 * neither blank nor a comment is trimmed, split at its first run of blanks, and stored only if the
 * date parses, GameWord accepts the word and the date is new; otherwise a note is added and
 * reading goes on.
 */
#include "server/PinnedWords.h"

#include <fstream>

#include "server/GameWord.h"

namespace server {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::optional<PinnedWords> PinnedWords::Load(const std::filesystem::path& path,
                                             std::vector<std::string>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back("cannot read the schedule " + path.string());
        return std::nullopt;
    }
    std::map<CivilDate, std::string> pins;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Binary mode can leave the '\r' of Windows line ends in place, so it is trimmed here with
        // the blanks.
        while (!line.empty() && (line.back() == '\r' || IsBlank(line.back()))) {
            line.pop_back();
        }
        std::size_t start = 0;
        while (start < line.size() && IsBlank(line[start])) {
            ++start;
        }
        if (start == line.size() || line[start] == '#') {
            continue;
        }
        const std::string where = path.string() + " line " + std::to_string(number) + ": ";
        std::size_t gap = start;
        while (gap < line.size() && !IsBlank(line[gap])) {
            ++gap;
        }
        // For "  2024-05-11  WORD", start is 2, gap 12 and wordStart 14. With no word, wordStart
        // equals the line's size, substr gives an empty string and IsValid refuses it.
        std::size_t wordStart = gap;
        while (wordStart < line.size() && IsBlank(line[wordStart])) {
            ++wordStart;
        }
        const auto date = CivilDate::Parse(std::string_view(line).substr(start, gap - start));
        const std::string word = line.substr(wordStart);
        if (!date) {
            problems.push_back(where + "expected \"yyyy-MM-dd WORD\" with a real date; skipped");
        } else if (!GameWord::IsValid(word)) {
            problems.push_back(where + "the word is not five letters of the game's keyboard; " +
                               "skipped");
        } else if (!pins.emplace(*date, word).second) {
            problems.push_back(where + date->ToString() + " is already pinned; skipped");
        }
    }
    return PinnedWords(std::move(pins));
}

}  // namespace server
