#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace game {

// The player's settings in the menu scene: sound effects, background music (saved under
// "haptics"; the game has no vibration) and the colour scheme of tiles and keys: the normal or
// alternative palette, or the high-contrast scheme. The sound
// setting goes through the record mode's sounds controller, which passes it on to the other
// scenes.
class SettingsManager : public engine::Component {
public:
    engine::Ref<engine::Image> soundsImage;
    engine::Ref<engine::Image> hapticsImage;
    engine::SpritePtr soundsSpriteOn;
    engine::SpritePtr soundsSpriteOff;
    engine::SpritePtr hepticsSpriteOn;
    engine::SpritePtr hepticsSpriteOff;
    engine::Ref<engine::Image> ncBtn;  // normal colours
    engine::Ref<engine::Image> acBtn;  // alternative colours
    engine::Ref<engine::Image> hcBtn;  // high-contrast colours with shape marks
    engine::SpritePtr tooPorSprite;    // filled mark of the chosen scheme
    engine::SpritePtr tooKhaliprite;   // empty mark of the other
    // Carries the background music; shown means playing.
    engine::Ref<engine::GameObject> backgroundMusic;

    bool soundsState = true;
    bool hapticsState = true;

    void SoundsButtonCallback();
    void HapticsButtonCallback();
    void EnableNC();
    void EnableAC();
    void EnableHC();

protected:
    void Start() override;

private:
    void LoadStates();
    void SaveStates();
    void ApplySounds();
    void ApplyHaptics();
};

}  // namespace game
