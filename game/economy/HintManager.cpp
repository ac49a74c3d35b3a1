/*
 * Instantiates the shared hint template for this mode and decides when the given hint places are
 * forgotten: a finished round only sets shouldReset, and the next change to Game clears the list.
 */
#include "game/economy/HintManager.h"

#include "game/economy/HintManagerT.inl"

namespace game {

template class HintManagerT<RecordMode, HintManager>;

void HintManager::GameStateChangedCallback(GameState state) {
    switch (state) {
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
        case GameState::Menu:  // Back then Play continues the same puzzle
        case GameState::Idle:
            break;
    }
}

}  // namespace game
