#include "server/WordSchedule.h"

#include <algorithm>

namespace server {

namespace {

// A fixed generator (splitmix64) so the shuffle never changes with the standard library.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

// Changing it reshuffles every date: never change it on a live server.
constexpr std::uint64_t kShuffleSeed = 0x546972'76616e64ull;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

WordSchedule::WordSchedule(const WordList& words, const PinnedWords& pins, CivilDate epoch)
    : words_(words.words()), epochDays_(epoch.Days()) {
    const std::size_t n = words_.size();
    order_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        order_[i] = i;
    }
    SplitMix random(kShuffleSeed);
    for (std::size_t i = n; i > 1; --i) {
        std::swap(order_[i - 1], order_[random.Next() % i]);
    }

    const auto period = static_cast<std::int64_t>(n);
    for (const auto& [date, word] : pins.pins()) {
        auto found = std::find(words_.begin(), words_.end(), word);
        if (found == words_.end()) {
            words_.push_back(word);
            found = words_.end() - 1;
        }
        const std::int64_t day = date.Days() - epochDays_;
        const std::int64_t run = FloorDiv(day, period);
        pinsByRun_[run].push_back(
            {day - run * period, static_cast<std::size_t>(found - words_.begin())});
    }
}

std::string WordSchedule::WordFor(CivilDate date) const {
    const auto period = static_cast<std::int64_t>(order_.size());
    const std::int64_t day = date.Days() - epochDays_;
    const std::int64_t run = FloorDiv(day, period);
    const std::int64_t slot = day - run * period;
    const auto pinned = pinsByRun_.find(run);
    if (pinned == pinsByRun_.end()) {
        return words_[order_[slot]];
    }

    // Replay this run's pins in date order on a copy of the run.
    std::vector<std::size_t> runOrder = order_;
    std::vector<std::int64_t> slotOf(words_.size(), -1);
    for (std::int64_t s = 0; s < period; ++s) {
        slotOf[runOrder[s]] = s;
    }
    std::vector<bool> fixed(order_.size(), false);
    for (const Pin& pin : pinned->second) {
        const std::int64_t from = slotOf[pin.word];
        const std::size_t displaced = runOrder[pin.slot];
        if (from >= 0 && !fixed[from]) {
            // Swap: the pinned word's own day of this run takes the displaced word.
            runOrder[from] = displaced;
            slotOf[displaced] = from;
        } else if (displaced != pin.word) {
            // The word is not in this run, or is already pinned to another of its days: the
            // displaced word drops out of the run.
            slotOf[displaced] = -1;
        }
        runOrder[pin.slot] = pin.word;
        slotOf[pin.word] = pin.slot;
        fixed[pin.slot] = true;
    }
    return words_[runOrder[slot]];
}

}  // namespace server
