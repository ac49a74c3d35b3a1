/*
 * Shows one tile, with its letter in a text and its verdict as the colour behind. The text is the
 * tile's only record of the letter: HasLetter and GetLetter read it back, and Initialize empties
 * it. Verdicts are painted but not stored, so the latest setter wins, with no precedence as on a
 * keyboard key.
 */
#include "game/core/LetterContainer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/TilePalette.h"

namespace game {

void LetterContainer::Awake() {
    if (!letterContainer) {
        letterContainer = GetComponent<engine::Image>();
    }
    if (!letter) {
        letter = gameObject().GetComponentInChildren<engine::Text>(true);
    }
    if (!letterContainer || !letter) {
        engine::Log::Warning("LetterContainer '" + gameObject().Path() +
                             "' lacks its background image or letter text");
    }
}

void LetterContainer::Initialize() {
    if (letter) {
        letter->SetText(u"");
    }
    Paint(TilePalette::kFresh);
}

void LetterContainer::SetLetter(char16_t character, bool isHint) {
    if (!letter) {
        return;
    }
    // Set on each call, because a tile that last showed a hint would otherwise keep the hint
    // colour under a typed letter.
    letter->SetColor(isHint ? TilePalette::kHintLetter : TilePalette::kTypedLetter);
    letter->SetText(std::u16string(1, character));
}

void LetterContainer::SetValid() {
    Paint(TilePalette::ColorOf(Validity::Valid));
}
void LetterContainer::SetPotential() {
    Paint(TilePalette::ColorOf(Validity::Potential));
}
void LetterContainer::SetInvalid() {
    Paint(TilePalette::ColorOf(Validity::Invalid));
}

bool LetterContainer::HasLetter() const {
    return letter && !letter->text().empty();
}

char16_t LetterContainer::GetLetter() const {
    if (!HasLetter()) {
        engine::Log::Warning("LetterContainer '" + gameObject().Path() + "' read while empty");
        return u'\0';
    }
    return letter->text().front();
}

void LetterContainer::Paint(engine::Color color) {
    if (letterContainer) {
        letterContainer->SetColor(color);
    }
}

}  // namespace game
