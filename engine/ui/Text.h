#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A text label. Characters are drawn strictly left to right in the order given, with no shaping
// or reordering: Persian text arrives already shaped.
class Text final : public Graphic {
public:
    enum class Alignment { Left, Center, Right };

    Text() {
        SetRaycastTarget(false);
        SetColor(Color::Black());
    }

    const std::u16string& text() const { return text_; }
    void SetText(std::u16string text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    Alignment alignment() const { return alignment_; }
    void SetAlignment(Alignment alignment);
    bool bold() const { return bold_; }
    void SetBold(bool bold);

    // Holds the string with the colour (see Graphic::HoldLook).
    void HoldLook(float seconds) override;
    // The string to draw now.
    const std::u16string& shownText() const;

private:
    std::u16string text_;
    Holds<std::u16string> textHolds_;
    float fontSize_ = 48;
    Alignment alignment_ = Alignment::Center;
    bool bold_ = false;
};

}  // namespace engine
