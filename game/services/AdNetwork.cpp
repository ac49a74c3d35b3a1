/*
 * Holds the network in a static made on first use; Set swaps null for a default, so Current need
 * not test it.
 */
#include "game/services/AdNetwork.h"

#include "game/services/HouseAdNetwork.h"

namespace game {

std::unique_ptr<AdNetwork>& AdNetwork::Slot() {
    static std::unique_ptr<AdNetwork> network = HouseAdNetwork::FromBuildSettings();
    return network;
}

AdNetwork& AdNetwork::Current() {
    return *Slot();
}

void AdNetwork::Set(std::unique_ptr<AdNetwork> network) {
    Slot() = network ? std::move(network) : HouseAdNetwork::FromBuildSettings();
}

}  // namespace game
