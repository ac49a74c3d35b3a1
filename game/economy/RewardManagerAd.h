#pragma once

#include "game/economy/RewardManagerT.h"

namespace game {

// The coin pile and counting label of a completed rewarded ad.
class RewardManagerAd : public RewardManagerT<RewardManagerAd> {};

extern template class RewardManagerT<RewardManagerAd>;

}  // namespace game
