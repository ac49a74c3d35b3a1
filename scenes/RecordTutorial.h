#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "scenes/ScoredRowPicture.h"
#include "scenes/UiBuilder.h"

namespace scenes {

// The record mode's tutorial panel, closed by a TutorialManagerVozarar: endless words, the
// score a guess row earns, the coins, and what a loss costs, with pictures of scored rows in
// the player's palette. Inactive until shown.
class RecordTutorial {
public:
    // A pictured row: `guess` scored against `secret` as the game scores it.
    struct Sample {
        std::u16string_view secret;
        std::u16string_view guess;
        ScoredRowPicture::Verdicts verdicts;  // tile 0 first
    };

    // The first guess and the winning second one of a word, then a wrong sixth guess.
    static const std::array<Sample, 3>& Samples();
    static engine::GameObject* Build(UiBuilder& ui, std::string name);
};

}  // namespace scenes
