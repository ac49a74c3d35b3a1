#pragma once

namespace engine {

// Groups every PlayerPrefs change made while it lives into one commit, so one player action (a
// level win writes the level and the coins) is saved whole or not at all. Batches nest: only the
// outermost one commits, when it ends. Main thread only, like PlayerPrefs.
class PrefsBatch {
public:
    PrefsBatch();
    ~PrefsBatch();

    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;
};

}  // namespace engine
