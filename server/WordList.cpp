/*
 * Reads a word file line by line into a list without repeats, adding a note to the caller's
 * problems for each line it rejects; notes can therefore be present even when loading succeeds.
 */
#include "server/WordList.h"

#include <fstream>
#include <set>

#include "server/GameWord.h"

namespace server {

std::optional<WordList> WordList::Load(const std::filesystem::path& path,
                                       std::vector<std::string>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back("cannot read the word list " + path.string());
        return std::nullopt;
    }
    std::vector<std::string> words;
    std::set<std::string> seen;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines count too, so the number in a note matches the line in an editor.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        const std::string where = path.string() + " line " + std::to_string(number) + ": ";
        if (!GameWord::IsValid(line)) {
            problems.push_back(where + "not five letters of the game's keyboard; skipped");
        } else if (!seen.insert(line).second) {
            problems.push_back(where + "repeats an earlier word; skipped");
        } else {
            words.push_back(line);
        }
    }
    // WordSchedule divides by the number of words, so an empty list must not get through.
    if (words.empty()) {
        problems.push_back("the word list " + path.string() + " holds no word");
        return std::nullopt;
    }
    return WordList(std::move(words));
}

}  // namespace server
