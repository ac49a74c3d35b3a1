/*
 * Keeps one replaceable provider and asks it anew on each TodayWord call, caching nothing.
 */
#include "game/online/DailyWordSource.h"

namespace game {

DailyWordSource::Provider& DailyWordSource::Slot() {
    static Provider provider;
    return provider;
}

std::optional<std::u16string> DailyWordSource::TodayWord() {
    const Provider& provider = Slot();
    // Calling an empty std::function would throw.
    if (!provider) {
        return std::nullopt;
    }
    return provider();
}

void DailyWordSource::SetProvider(Provider provider) {
    Slot() = std::move(provider);
}

}  // namespace game
