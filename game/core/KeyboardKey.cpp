/*
 * Turns a press on an on-screen key into a letter event and colours the key by verdict. Awake
 * finds the image and label, hooks up the button and resets the key. The setters paint and record
 * a verdict together, and the two weaker ones consult the recorded verdict first to see whether
 * they may apply.
 */
#include "game/core/KeyboardKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/core/TilePalette.h"

namespace game {

void KeyboardKey::Awake() {
    if (!renderer) {
        renderer = GetComponent<engine::Image>();
    }
    if (!letterText) {
        letterText = gameObject().GetComponentInChildren<engine::Text>(true);
    }
    if (auto* button = GetComponent<engine::Button>()) {
        pressConnection_ = button->onClick.Subscribe([this] { SendKeyPressedEvent(); });
    } else {
        engine::Log::Warning("KeyboardKey '" + gameObject().Path() + "' has no button to press");
    }
    Initialize();
}

void KeyboardKey::SendKeyPressedEvent() {
    // Tested before the label is read, so an unlabelled key logs no warning while nobody listens.
    if (!onKeyPressed.HasListeners()) {
        return;
    }
    const char16_t letter = GetLetter();
    if (letter == u'\0') {
        return;
    }
    onKeyPressed.Raise(letter);
}

char16_t KeyboardKey::GetLetter() const {
    if (!letterText || letterText->text().empty()) {
        engine::Log::Warning("KeyboardKey '" + gameObject().Path() + "' has no letter");
        return u'\0';
    }
    return letterText->text().front();
}

void KeyboardKey::Initialize() {
    Paint(TilePalette::kFresh);
    validity = Validity::None;
}

void KeyboardKey::SetValid() {
    Paint(TilePalette::ColorOf(Validity::Valid));
    validity = Validity::Valid;
}

void KeyboardKey::SetPotential() {
    // When a guess holds a letter twice, one copy in place and one not, the key ends up Valid
    // whichever copy is painted first.
    if (validity == Validity::Valid) {
        return;
    }
    Paint(TilePalette::ColorOf(Validity::Potential));
    validity = Validity::Potential;
}

void KeyboardKey::SetInvalid() {
    if (validity == Validity::Valid || validity == Validity::Potential) {
        return;
    }
    Paint(TilePalette::ColorOf(Validity::Invalid));
    validity = Validity::Invalid;
}

void KeyboardKey::SetInvalidLevels() {
    Paint(TilePalette::kLevelsGrey);
    validity = Validity::Invalid;
}

void KeyboardKey::Paint(engine::Color color) {
    if (renderer) {
        renderer->SetColor(color);
    }
}

}  // namespace game
