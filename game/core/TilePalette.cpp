/*
 * Turns the verdict on a letter into a colour by way of one of three schemes, which are read from
 * two integer preferences. The contrast preference is read first and decides alone when it is not
 * 0; the word colour is read only otherwise. Nothing is cached, so a call without a scheme reads
 * the preferences again, while a caller that already has a scheme can pass it in.
 */
#include "game/core/TilePalette.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsBatch.h"
#include "game/core/PrefsKeys.h"

namespace game {

TilePalette::Scheme TilePalette::Current() {
    if (engine::PlayerPrefs::GetInt(PrefsKeys::kContrastTiles, PrefsKeys::kContrastTilesDefault) !=
        0) {
        return Scheme::Contrast;
    }
    const auto value =
        engine::PlayerPrefs::GetInt(PrefsKeys::kWordColor, PrefsKeys::kWordColorDefault);
    return value == 0 ? Scheme::Normal : Scheme::Alternative;
}

engine::Color TilePalette::ColorOf(Validity validity) {
    return ColorOf(validity, Current());
}

void TilePalette::Choose(Scheme scheme) {
    // Declared ahead of the branches so that it is alive across both writes of the non-contrast
    // path.
    engine::PrefsBatch batch;
    if (scheme == Scheme::Contrast) {
        // "WordColor" keeps the player's last palette, for when the contrast scheme goes off.
        engine::PlayerPrefs::SetInt(PrefsKeys::kContrastTiles, 1);
        return;
    }
    // The contrast flag has to be cleared as well: left at 1, it would make Current return
    // Contrast whatever the word colour says.
    engine::PlayerPrefs::SetInt(PrefsKeys::kContrastTiles, 0);
    engine::PlayerPrefs::SetInt(PrefsKeys::kWordColor, scheme == Scheme::Normal ? 0 : 1);
}

engine::Color TilePalette::ColorOf(Validity validity, Scheme scheme) {
    if (scheme == Scheme::Contrast) {
        switch (validity) {
            case Validity::None:
                return kFresh;
            case Validity::Valid:
                return kContrastValid;
            case Validity::Potential:
                return kContrastPotential;
            case Validity::Invalid:
                return kContrastInvalid;
        }
        return kFresh;
    }
    const bool normal = scheme == Scheme::Normal;
    switch (validity) {
        case Validity::None:
            return kFresh;
        case Validity::Valid:
            return normal ? engine::Color{0, 1, 0, 1} : engine::Color::Rgb8(127, 186, 39);
        case Validity::Potential:
            return normal ? engine::Color::Rgb8(255, 235, 4) : engine::Color::Rgb8(244, 152, 25);
        case Validity::Invalid:
            // The normal grey is exactly one half, not 128/255.
            return normal ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color::Rgb8(185, 30, 30);
    }
    return kFresh;
}

}  // namespace game
