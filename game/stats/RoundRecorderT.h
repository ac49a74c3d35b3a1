#pragma once

#include "engine/core/Event.h"
#include "game/flow/ModeTraits.h"
#include "game/stats/RoundRecorder.h"

namespace game {

// The round recorder of one mode: listens to the mode's state machine, guess input and hints.
// Definitions and the three instantiations live in the source file.
template <class Mode>
class RoundRecorderT : public RoundRecorder {
public:
    using Traits = ModeTraits<Mode>;
    using State = typename Traits::State;

    RoundRecorderT();

protected:
    void Start() override;

private:
    void StateChanged(State state);
    // The level (1 to 144) or the night shown in the result; nothing in the record mode.
    std::optional<std::int32_t> Number() const;

    engine::ScopedConnection stateConnection_;
    engine::ScopedConnection guessConnection_;
    engine::ScopedConnection hintConnection_;
};

using RoundRecorderRecord = RoundRecorderT<RecordMode>;
using RoundRecorderLevels = RoundRecorderT<LevelsMode>;
using RoundRecorderDaily = RoundRecorderT<DailyMode>;

extern template class RoundRecorderT<RecordMode>;
extern template class RoundRecorderT<LevelsMode>;
extern template class RoundRecorderT<DailyMode>;

}  // namespace game
