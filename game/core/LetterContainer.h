#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// One letter tile of a guess row: a coloured square with one letter on it.
class LetterContainer : public engine::Component {
public:
    // Set by the scene; when left empty, the image on the tile's own object and the first text
    // under it are taken when the tile is created.
    engine::Ref<engine::Image> letterContainer;
    engine::Ref<engine::Text> letter;

    // Empty text, white background.
    void Initialize();
    // Black letter, or grey when it is a hint; the background is left alone.
    void SetLetter(char16_t character, bool isHint);
    void SetValid();
    void SetPotential();
    void SetInvalid();
    // The first character of the letter text; U+0000 (and a warning) for an empty tile.
    char16_t GetLetter() const;
    bool HasLetter() const;

protected:
    void Awake() override;

private:
    void Paint(engine::Color color);
};

}  // namespace game
