#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Validity.h"

namespace game {

// One letter key of the on-screen keyboard. During a puzzle its verdict only becomes more
// definite: None -> Invalid -> Potential -> Valid; only Initialize and SetInvalidLevels go back.
class KeyboardKey : public engine::Component {
public:
    // Shared by every key of every mode; raised with the key's letter on each press.
    static inline engine::Event<KeyboardKey, char16_t> onKeyPressed;

    // Set by the scene; when left empty, the image on the key's own object and the first text
    // under it are taken when the key is created.
    engine::Ref<engine::Image> renderer;
    engine::Ref<engine::Text> letterText;
    Validity validity = Validity::None;

    void SendKeyPressedEvent();
    // The first character of the label; U+0000 (and a warning) for an empty label.
    char16_t GetLetter() const;
    void Initialize();
    bool IsUntouched() const { return validity == Validity::None; }
    void SetValid();
    void SetPotential();
    void SetInvalid();
    // Mid grey whatever the palette, from any state: the level keyboard setter's mark.
    void SetInvalidLevels();

protected:
    void Awake() override;

private:
    void Paint(engine::Color color);

    engine::ScopedConnection pressConnection_;
};

}  // namespace game
