/*
 * Connects the settings buttons to the saved preferences, the button sprites and the audio. Start
 * marks the colour scheme in use, then loads both switches and applies them. After that, each
 * switch press flips its flag, applies it and saves it, while a colour button redraws all three
 * marks and hands the choice to TilePalette.
 */
#include "game/economy/SettingsManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsBatch.h"
#include "game/core/Data.h"
#include "game/core/PrefsKeys.h"
#include "game/core/TilePalette.h"
#include "game/economy/SoundsManager.h"

namespace game {

using engine::PlayerPrefs;

namespace {

void Show(const engine::Ref<engine::Image>& image, const engine::SpritePtr& sprite) {
    if (image) {
        image->SetSprite(sprite);
    }
}

}  // namespace

void SettingsManager::Start() {
    // Contrast is tested first, so it wins whatever kWordColor holds. Only the chosen mark is
    // drawn here; the other two keep the sprites the scene gave them.
    if (TilePalette::Current() == TilePalette::Scheme::Contrast) {
        Show(hcBtn, tooPorSprite);
    } else if (PlayerPrefs::GetInt(PrefsKeys::kWordColor, PrefsKeys::kWordColorDefault) != 0) {
        Show(acBtn, tooPorSprite);
    } else {
        Show(ncBtn, tooPorSprite);
    }
    // The flags must be loaded before the two Apply calls, which read nothing else to choose their
    // state.
    LoadStates();
    ApplySounds();
    ApplyHaptics();
}

void SettingsManager::LoadStates() {
    // Only a stored 1 means on; any other number reads as off.
    soundsState = PlayerPrefs::GetInt(PrefsKeys::kSounds, PrefsKeys::kSoundsDefault) == 1;
    hapticsState = PlayerPrefs::GetInt(PrefsKeys::kHaptics, PrefsKeys::kHapticsDefault) == 1;
}

void SettingsManager::SaveStates() {
    // Both switches are written on each save, even when just one was pressed.
    engine::PrefsBatch batch;
    PlayerPrefs::SetInt(PrefsKeys::kSounds, soundsState ? 1 : 0);
    PlayerPrefs::SetInt(PrefsKeys::kHaptics, hapticsState ? 1 : 0);
}

void SettingsManager::SoundsButtonCallback() {
    soundsState = !soundsState;
    ApplySounds();
    SaveStates();
}

void SettingsManager::HapticsButtonCallback() {
    hapticsState = !hapticsState;
    ApplyHaptics();
    SaveStates();
}

void SettingsManager::ApplySounds() {
    if (SoundsManager* sounds = SoundsManager::instance.get()) {
        if (soundsState) {
            sounds->EnableSounds();
        } else {
            sounds->DisableSounds();
        }
    } else {
        // Without the menu's sounds controller the choice still has to reach the other scenes.
        engine::Log::Warning("SettingsManager: no SoundsManager in this scene");
        // Data::soundOff has the opposite sense to soundsState, hence the negation.
        Data::soundOff = !soundsState;
    }
    Show(soundsImage, soundsState ? soundsSpriteOn : soundsSpriteOff);
}

void SettingsManager::ApplyHaptics() {
    // The sprite is set before the early return below, so the button shows the right state even
    // without a music object.
    Show(hapticsImage, hapticsState ? hepticsSpriteOn : hepticsSpriteOff);
    engine::GameObject* music = backgroundMusic.get();
    if (!music) {
        engine::Log::Warning("SettingsManager: no backgroundMusic object");
        return;
    }
    music->SetActive(hapticsState);
    // Hiding the object does not silence its source by itself.
    if (auto* source = music->GetComponent<engine::AudioSource>()) {
        // Start also comes through here, perhaps with the music already running; a source that is
        // playing is left alone.
        if (hapticsState && !source->isPlaying()) {
            source->Play();
        } else if (!hapticsState) {
            source->Stop();
        }
    }
}

void SettingsManager::EnableNC() {
    // All three marks are set on each choice, so exactly one is filled whichever scheme was in use
    // before. EnableAC and EnableHC follow the same pattern.
    Show(ncBtn, tooPorSprite);
    Show(acBtn, tooKhaliprite);
    Show(hcBtn, tooKhaliprite);
    TilePalette::Choose(TilePalette::Scheme::Normal);
}

void SettingsManager::EnableAC() {
    Show(acBtn, tooPorSprite);
    Show(ncBtn, tooKhaliprite);
    Show(hcBtn, tooKhaliprite);
    TilePalette::Choose(TilePalette::Scheme::Alternative);
}

void SettingsManager::EnableHC() {
    Show(hcBtn, tooPorSprite);
    Show(ncBtn, tooKhaliprite);
    Show(acBtn, tooKhaliprite);
    TilePalette::Choose(TilePalette::Scheme::Contrast);
}

}  // namespace game
