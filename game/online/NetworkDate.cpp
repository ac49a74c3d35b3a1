/*
 * Holds one replaceable date provider for the whole program, asks it on each call and falls back
 * to a fixed date without one.
 */
#include "game/online/NetworkDate.h"

namespace game {

NetworkDate::Provider& NetworkDate::Slot() {
    static Provider provider;
    return provider;
}

std::string NetworkDate::CurrentDateString() {
    const Provider& provider = Slot();
    return provider ? provider() : std::string(kNotFetchedDate);
}

void NetworkDate::SetProvider(Provider provider) {
    Slot() = std::move(provider);
}

bool NetworkDate::HasProvider() {
    return static_cast<bool>(Slot());
}

}  // namespace game
