#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class KeyboardKey;
class LetterContainer;
class WordContainer;

// How the board shows what the guess input decides at once. Tiles and keys take their colours,
// letters and verdicts on the frame of the guess, as always; the board only holds what they show
// (engine::Graphic::HoldLook) until its motion reaches them: a scored row turns tile by tile from
// tile 0, each tile taking its colour half way, and the keys take theirs once the row has turned;
// a rejected row shakes with its letters on before it shows empty; a typed letter pops its tile;
// a solved row jumps. One per scene, on the board; without it the board shows everything at once.
class BoardMotion : public engine::Component {
public:
    static inline engine::Ref<BoardMotion> instance;

    float flipSeconds = 0.25f;  // one tile's whole turn
    float flipStagger = 0.1f;   // between the starts of neighbouring tiles
    float popSeconds = 0.12f;
    float popScale = 1.12f;
    float shakeSeconds = 0.4f;
    float shakeDistance = 24;
    float bounceSeconds = 0.24f;  // one tile's jump, up and down
    float bounceStagger = 0.05f;
    float bounceHeight = 44;

    // Call just before the row is scored and the keys coloured: each tile goes on showing what it
    // shows now until it has turned half way, the keys until the whole row has turned.
    void Reveal(WordContainer& row, const std::vector<engine::Ref<KeyboardKey>>& keys);
    // Once the row has turned, its tiles jump one after the other from tile 0.
    void Bounce(WordContainer& row);
    // Call just before a rejected row is emptied: it shakes, its letters still on.
    void Shake(WordContainer& row);
    void Pop(LetterContainer& tile);

    // A row's turn, from its first tile starting to its last one landing.
    float RevealSeconds(const WordContainer& row) const;
    // Game seconds until every motion started so far has ended; 0 when the board is still.
    float SecondsToSettle() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Until(double seconds);

    double settlesAt_ = 0;
};

}  // namespace game
