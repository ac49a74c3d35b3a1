#pragma once

#include "game/economy/RewardManagerT.h"

namespace game {

// The coin pile and counting label of a solved level.
class RewardManager : public RewardManagerT<RewardManager> {};

extern template class RewardManagerT<RewardManager>;

}  // namespace game
