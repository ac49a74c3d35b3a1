#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "server/CivilDate.h"
#include "server/PinnedWords.h"
#include "server/WordList.h"

namespace server {

// The word of every date. Days are counted from `epoch`; each run of N days (N the size of the
// list, the first run starting at the epoch, earlier runs before it) plays every word of the
// list exactly once, in a fixed shuffled order that depends only on the list. A pinned date takes
// its word, and the day of that run which would have had the pinned word takes the displaced one,
// so a run still has no repeats. The same inputs give the same word for a date in every process.
class WordSchedule {
public:
    WordSchedule(const WordList& words, const PinnedWords& pins, CivilDate epoch);

    std::string WordFor(CivilDate date) const;
    std::size_t period() const { return order_.size(); }

private:
    struct Pin {
        std::int64_t slot;
        std::size_t word;  // index into words_
    };

    std::vector<std::string> words_;  // the list, then pinned words that are not in it
    std::vector<std::size_t> order_;  // the shuffled run: slot -> index into words_
    std::map<std::int64_t, std::vector<Pin>> pinsByRun_;
    std::int64_t epochDays_;
};

}  // namespace server
