#include "game/flow/WordManagerDaily.h"

#include "engine/core/Utf.h"
#include "game/flow/GameManagerDaily.h"
#include "game/flow/WordManagerT.inl"
#include "game/online/DailyWordSource.h"

namespace game {

template class WordManagerT<DailyMode, WordManagerDaily>;

void WordManagerDaily::SetNewSecretWord() {
    if (auto word = DailyWordSource::TodayWord()) {
        secretWord = std::move(*word);
    } else if (secretWord.empty()) {
        engine::Log::Warning("WordManagerDaily: no daily word source and no word from the scene");
    }
    engine::Log::Debug("Secret Word: " + engine::Utf::ToUtf8(secretWord));
}

}  // namespace game
