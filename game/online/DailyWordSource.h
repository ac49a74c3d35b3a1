#pragma once

#include <functional>
#include <optional>
#include <string>

namespace game {

// Where the daily mode's word comes from. The daily word service installs a provider; without
// one the daily word source keeps the word its scene gave it.
class DailyWordSource {
public:
    // Today's word, or nothing while it is not known.
    using Provider = std::function<std::optional<std::u16string>()>;

    static std::optional<std::u16string> TodayWord();
    // An empty provider removes the current one.
    static void SetProvider(Provider provider);

private:
    static Provider& Slot();
};

}  // namespace game
