/*
 * Stores what a label shows and asks for a redraw on changes, while a held string takes precedence
 * over the live one in shownText.
 */
#include "engine/ui/Text.h"

#include "engine/core/Redraw.h"

namespace engine {

void Text::SetText(std::u16string text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    Redraw::Request();
}

void Text::HoldLook(float seconds) {
    Graphic::HoldLook(seconds);
    // Takes the string as it stands, so the hold has to be placed before SetText brings in the new
    // one.
    textHolds_.Add(text_, seconds);
}

const std::u16string& Text::shownText() const {
    const std::u16string* held = textHolds_.InForce();
    return held ? *held : text_;
}

void Text::SetFontSize(float size) {
    fontSize_ = size;
    Redraw::Request();
}
void Text::SetAlignment(Alignment alignment) {
    alignment_ = alignment;
    Redraw::Request();
}
void Text::SetBold(bool bold) {
    bold_ = bold;
    Redraw::Request();
}

}  // namespace engine
