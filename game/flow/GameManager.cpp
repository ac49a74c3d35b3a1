#include "game/flow/GameManager.h"

#include "game/flow/GameManagerT.inl"

namespace game {

template class GameManagerT<RecordMode, GameManager>;

void GameManager::Start() {
    for (engine::GameObject* cloud : {cloudDovaveruzB4Levels.get(), cloudVivezB4Daily.get()}) {
        if (cloud != nullptr) {
            cloud->SetActive(false);
        }
    }
}

void GameManager::GoToLevels() {
    StartCoroutine(WaifForGoToLevels());
}

engine::Task GameManager::WaifForGoToLevels() {
    if (cloudDovaveruzB4Levels) {
        cloudDovaveruzB4Levels->SetActive(true);
    }
    Data::isInLevels = true;
    co_await engine::WaitForSeconds{kTransitionSeconds};
    engine::SceneManager::LoadScene(SceneIndex::Levels);
}

void GameManager::GoToDaily() {
    engine::Log::Warning("GoToDaily: the daily mode is not available yet");
}

void GameManager::GoToShop() {
    engine::SceneManager::LoadScene(SceneIndex::Shop);
}

}  // namespace game
