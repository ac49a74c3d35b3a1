#include "game/economy/HintManager.h"

#include "game/economy/HintManagerT.inl"

namespace game {

template class HintManagerT<RecordMode, HintManager>;

void HintManager::GameStateChangedCallback(GameState state) {
    switch (state) {
        case GameState::Menu:
            letterHintGivenIndices.clear();
            break;
        case GameState::Game:
            if (shouldReset) {
                letterHintGivenIndices.clear();
                shouldReset = false;
            }
            break;
        case GameState::LevelComplete:
        case GameState::Gameover:
            shouldReset = true;
            break;
        case GameState::Idle:
            break;
    }
}

}  // namespace game
