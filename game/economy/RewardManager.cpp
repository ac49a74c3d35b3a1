/*
 * Instantiates the shared coin animation for the solved-level reward, declared extern in its
 * header.
 */
#include "game/economy/RewardManager.h"

#include "game/economy/RewardManagerT.inl"

namespace game {

template class RewardManagerT<RewardManager>;

}  // namespace game
