/*
 * Instantiates the shared coin animation for the rewarded-ad kind, declared extern in its header.
 */
#include "game/economy/RewardManagerAd.h"

#include "game/economy/RewardManagerT.inl"

namespace game {

template class RewardManagerT<RewardManagerAd>;

}  // namespace game
