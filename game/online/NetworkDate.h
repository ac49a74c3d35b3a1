#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

// Today's network date for the daily mode's attempt key, as "MM/dd/yyyy". The network-time
// component installs a provider; until one is installed the answer is the date of a network
// time that was never fetched.
class NetworkDate {
public:
    using Provider = std::function<std::string()>;

    static constexpr std::string_view kNotFetchedDate = "01/01/0001";

    static std::string CurrentDateString();
    // An empty provider restores kNotFetchedDate.
    static void SetProvider(Provider provider);
    static bool HasProvider();

private:
    static Provider& Slot();
};

}  // namespace game
