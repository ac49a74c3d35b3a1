/*
 * Creates the objects that screens are made of, from bare nodes to buttons, counters, popups and
 * toasts. Most builders end in Node, which creates the object and lets Place turn a Box, measured
 * from the top left, into anchors and offsets; Fill stretches over the parent instead. Because
 * Fill keeps the parent chain stretched, a box directly inside a Panel is still laid out at screen
 * level and obeys its pin, while a box inside a card or button is relative to that object. Text
 * passes through Label, which shapes it, or RawLabel, which takes it as it is. Popups and toasts
 * are returned switched off.
 */
#include "scenes/UiBuilder.h"

#include <algorithm>

#include "engine/ui/Appear.h"
#include "game/core/RtlText.h"

namespace scenes {

namespace {

// True when `parent` is the canvas itself or stretches over it, all the way up: a box in it is
// laid out at screen level.
bool AtScreenLevel(const engine::GameObject* parent) {
    // One ancestor that is not stretched is enough for false, and a null parent passes at once.
    // The answer is taken when a child is placed, so stretching a parent afterwards does not move
    // children it already has.
    for (; parent; parent = parent->parent()) {
        const engine::RectTransform& t = parent->transform();
        const bool stretched =
            t.anchorMin() == engine::Vec2{0, 0} && t.anchorMax() == engine::Vec2{1, 1} &&
            t.sizeDelta() == engine::Vec2{0, 0} && t.anchoredPosition() == engine::Vec2{0, 0};
        if (!stretched) {
            return false;
        }
    }
    return true;
}

void Place(engine::GameObject* object, Box box) {
    engine::RectTransform& rect = object->transform();
    // With the pivot in the middle, the anchored position is that of the box's centre, hence the
    // half widths and heights added below.
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({box.width, box.height});
    const float middleY = box.top + box.height / 2;
    if (!AtScreenLevel(object->parent())) {
        // Inside another object the pin is ignored and the box hangs from the parent's top left
        // corner. Y grows upwards while top counts downwards, so a box with top 560 and height 200
        // gets y = -660.
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetAnchoredPosition({box.x + box.width / 2, -middleY});
        return;
    }
    constexpr float kWidth = engine::RectTransform::kCanvasWidth;
    constexpr float kHeight = engine::RectTransform::kCanvasHeight;
    const float x = box.x + box.width / 2 - kWidth / 2;
    // All three pins give the same spot on a canvas of the reference height. They differ on a
    // taller or shorter one: Top keeps the distance to the upper edge, Bottom to the lower edge
    // and Middle to the centre.
    switch (box.pin) {
        case Pin::Top:
            rect.SetAnchors({0.5f, 1}, {0.5f, 1});
            rect.SetAnchoredPosition({x, -middleY});
            break;
        case Pin::Bottom:
            rect.SetAnchors({0.5f, 0}, {0.5f, 0});
            // Measured up from the lower edge: a box whose centre lies 100 units above the bottom
            // of the reference canvas gets y = 100.
            rect.SetAnchoredPosition({x, kHeight - middleY});
            break;
        case Pin::Middle:
            rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rect.SetAnchoredPosition({x, kHeight / 2 - middleY});
            break;
    }
}

// The pictured buttons have a lip under their face: captions centre on the face.
constexpr float kFaceShare = 0.925f;

constexpr engine::Color kQuietLip = engine::Color::Rgb8(0xE3, 0xD3, 0xC0);
constexpr engine::Color kQuietFace = engine::Color::Rgb8(0xF6, 0xEE, 0xE4);

}  // namespace

// Gives the path of a numbered picture without padding the number: kind "page" and page 3 give
// "pictures/page_3.svg".
std::string Art::Page(std::string_view kind, int page) {
    return "pictures/" + std::string(kind) + "_" + std::to_string(page) + ".svg";
}

// The object needs its parent before Place runs, since the layout depends on the chain of parents.
engine::GameObject* UiBuilder::Node(std::string name, engine::GameObject* parent, Box box) {
    engine::GameObject* object = world_.CreateObject(std::move(name), parent);
    Place(object, box);
    return object;
}

engine::GameObject* UiBuilder::Fill(std::string name, engine::GameObject* parent) {
    engine::GameObject* object = world_.CreateObject(std::move(name), parent);
    object->transform().Stretch();
    return object;
}

engine::CanvasGroup* UiBuilder::Panel(std::string name, engine::GameObject* parent,
                                      engine::Color background, std::string_view sprite) {
    engine::GameObject* object = Fill(std::move(name), parent);
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(background);
    if (!sprite.empty()) {
        // Backgrounds are drawn with room to spare around the reference canvas: cut to the
        // screen, they fill it undistorted whatever its proportions.
        image->SetSprite(engine::Sprite::Get(std::string(sprite)));
        image->SetType(engine::Image::Type::Cropped);
    }
    return object->AddComponent<engine::CanvasGroup>();
}

engine::Image* UiBuilder::Picture(std::string name, engine::GameObject* parent, Box box,
                                  engine::Color color, std::string_view sprite,
                                  float cornerRadius) {
    auto* image = Node(std::move(name), parent, box)->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetCornerRadius(cornerRadius);
    if (!sprite.empty()) {
        image->SetSprite(engine::Sprite::Get(std::string(sprite)));
    }
    return image;
}

// Does not take touches, so an icon lying on a button leaves the tap to the button beneath it.
engine::Image* UiBuilder::Sticker(std::string name, engine::GameObject* parent, Box box,
                                  std::string_view sprite) {
    engine::Image* image = Picture(std::move(name), parent, box, engine::Color::White(), sprite);
    image->SetRaycastTarget(false);
    return image;
}

// Expects unshaped text in logical order; text that is already shaped belongs in RawLabel, or it
// would be shaped twice.
engine::Text* UiBuilder::Label(std::string name, engine::GameObject* parent, Box box,
                               std::u16string_view text, float fontSize, engine::Color color,
                               engine::Text::Alignment alignment) {
    engine::Text* label =
        RawLabel(std::move(name), parent, box, game::RtlText::Shape(text), fontSize, color);
    label->SetAlignment(alignment);
    return label;
}

engine::Text* UiBuilder::RawLabel(std::string name, engine::GameObject* parent, Box box,
                                  std::u16string text, float fontSize, engine::Color color) {
    auto* label = Node(std::move(name), parent, box)->AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    label->SetColor(color);
    return label;
}

engine::Button* UiBuilder::TextButton(std::string name, engine::GameObject* parent, Box box,
                                      std::u16string_view caption, ButtonLook look, float fontSize,
                                      std::string_view icon) {
    engine::GameObject* object = Node(std::move(name), parent, box);
    auto* image = object->AddComponent<engine::Image>();
    float faceHeight = box.height * kFaceShare;
    // Under the highlight band of the pictured buttons' faces.
    float captionTop = box.height * 0.16f;
    float captionBottom = box.height * 0.9f;
    engine::Color ink = Palette::onButton;
    // A clear shadow means no shadow label. The pictured looks replace it, and Quiet leaves it as
    // it is.
    engine::Color shadow = Palette::clear;
    switch (look) {
        case ButtonLook::Primary:
            image->SetColor(engine::Color::White());
            image->SetSprite(engine::Sprite::Get(Art::buttonPrimary));
            shadow = Palette::primaryDark;
            break;
        case ButtonLook::Secondary:
            image->SetColor(engine::Color::White());
            image->SetSprite(engine::Sprite::Get(Art::buttonSecondary));
            shadow = Palette::secondaryDark;
            break;
        case ButtonLook::Quiet: {
            image->SetColor(kQuietLip);
            image->SetCornerRadius(box.height * 0.36f);
            // The face is 10 units shorter than the button, and the darker body showing below it
            // forms the lip.
            faceHeight = box.height - 10;
            captionTop = 0;
            captionBottom = faceHeight;
            Picture("face", object, {0, 0, box.width, faceHeight}, kQuietFace, {},
                    box.height * 0.36f)
                ->SetRaycastTarget(false);
            ink = Palette::ink;
            break;
        }
    }
    float captionLeft = box.height * 0.3f;
    float captionRight = box.width - box.height * 0.3f;
    if (!icon.empty()) {
        // The icon is limited by the face height and by 30% of the width, so it cannot crowd out
        // the caption of a narrow button. For a pictured button of 600 by 150 the side is
        // min(99.9, 180) = 99.9, its left edge is 470.1 and the caption ends at 462.1.
        const float side = std::min(faceHeight * 0.72f, box.width * 0.3f);
        const float left = box.width - side - box.height * 0.2f;
        Sticker("icon", object, {left, (faceHeight - side) / 2, side, side}, icon);
        captionRight = left - 8;
    }
    const Box captionBox{captionLeft, captionTop, captionRight - captionLeft,
                         captionBottom - captionTop};
    if (shadow.a > 0) {
        // A soft shadow keeps white letters readable on the light faces.
        shadow.a = 0.55f;
        Box below = captionBox;
        below.top += 4;
        // The shadow is a second text object with its own copy of the caption, 4 units lower. Code
        // that changes the caption later has to set both labels.
        Label("labelShadow", object, below, caption, fontSize, shadow)->SetBold(true);
    }
    Label("label", object, captionBox, caption, fontSize, ink)->SetBold(true);
    return object->AddComponent<engine::Button>();
}

engine::Button* UiBuilder::IconButton(std::string name, engine::GameObject* parent, Box box,
                                      std::string_view sprite) {
    engine::Image* image = Picture(std::move(name), parent, box, engine::Color::White(), sprite);
    return image->gameObject().AddComponent<engine::Button>();
}

engine::Button* UiBuilder::RoundButton(std::string name, engine::GameObject* parent, Box box,
                                       std::u16string_view caption, engine::Color face,
                                       engine::Color lip) {
    engine::Image* body = Picture(std::move(name), parent, box, lip, {}, box.height / 2);
    engine::GameObject* object = &body->gameObject();
    // Leaves 7% of the height as the lip. A box 100 high gets a face of 93 with a radius of 46.5,
    // half its height, so the ends stay fully round.
    const float faceHeight = box.height - box.height * 0.07f;
    Picture("face", object, {0, 0, box.width, faceHeight}, face, {}, faceHeight / 2)
        ->SetRaycastTarget(false);
    Label("label", object, {0, 0, box.width, faceHeight}, caption, box.height * 0.55f,
          Palette::onButton)
        ->SetBold(true);
    return object->AddComponent<engine::Button>();
}

engine::Image* UiBuilder::Card(std::string name, engine::GameObject* parent, Box box) {
    return Picture(std::move(name), parent, box, engine::Color::White(), Art::panel);
}

engine::Text* UiBuilder::Counter(std::string labelName, engine::GameObject* parent, Box box,
                                 std::string_view icon) {
    const float h = box.height;
    // The pill uses the middle 80% of the box height, which lets the icon use all of it. The pin
    // has to be handed on because this is a new Box; otherwise the caller's choice would be lost.
    engine::Image* border = Picture(labelName + "Counter", parent,
                                    {box.x, box.top + h * 0.1f, box.width, h * 0.8f, box.pin},
                                    Palette::cardBorder, {}, h * 0.4f);
    border->SetRaycastTarget(false);
    engine::GameObject* pill = &border->gameObject();
    Picture("face", pill, {4, 4, box.width - 8, h * 0.8f - 8}, Palette::card, {}, h * 0.4f - 4)
        ->SetRaycastTarget(false);
    // The negative top undoes the pill's inset, so the icon starts at the top of the original box.
    // It also sticks out 0.05 h beyond the right end, and the label stops 0.05 h before it.
    Sticker("icon", pill, {box.width - h * 0.95f, -h * 0.1f, h, h}, icon);
    engine::Text* label =
        Label(std::move(labelName), pill, {h * 0.25f, 0, box.width - h * 1.25f, h * 0.8f}, u"0",
              h * 0.5f, Palette::ink);
    label->SetBold(true);
    return label;
}

// Returns the card so that the caller can add buttons to it, not the object to show: that is the
// card's parent, which stays inactive until it is switched on.
engine::GameObject* UiBuilder::Popup(std::string name, engine::GameObject* parent, Box card,
                                     std::u16string_view message, std::string_view icon) {
    engine::GameObject* popup = Fill(std::move(name), parent);
    popup->AddComponent<engine::Image>()->SetColor(Palette::shade);
    engine::GameObject* cardObject = &Card("card", popup, card)->gameObject();
    const float iconSide = 190;
    float top = 70;
    if (!icon.empty()) {
        // About half of the icon stands above the card. Its lower edge is at 104.5 and the message
        // starts at 114, so they do not overlap.
        Sticker("icon", cardObject,
                {(card.width - iconSide) / 2, -iconSide * 0.45f, iconSide, iconSide}, icon);
        top = iconSide * 0.6f;
    }
    // Keeps 230 units free below the message. A card 600 high leaves the message 300 without an
    // icon and 256 with one; the height has to exceed 300 or 344 for any room to remain.
    Label("message", cardObject, {60, top, card.width - 120, card.height - top - 230}, message, 52);
    popup->AddComponent<engine::CanvasGroup>();
    // Aimed at the card rather than the popup, because the popup object also carries the shade
    // over the whole screen.
    popup->AddComponent<engine::Appear>()->scaled = cardObject;
    popup->SetActive(false);
    return cardObject;
}

engine::GameObject* UiBuilder::Toast(std::string name, engine::GameObject* parent, Box box,
                                     std::u16string_view message, std::string_view icon) {
    engine::Image* toast = Picture(std::move(name), parent, box, Palette::ink, {}, box.height / 2);
    // Taps pass through the toast's body to the screen behind it.
    toast->SetRaycastTarget(false);
    engine::GameObject* object = &toast->gameObject();
    float right = box.width - box.height * 0.4f;
    if (!icon.empty()) {
        // On a cream disc: the pictures' outlines are the toast's own colour.
        const float side = box.height * 0.8f;
        const Box at{box.width - side - box.height * 0.25f, box.height * 0.1f, side, side};
        Picture("iconDisc", object, at, Palette::card, {}, side / 2)->SetRaycastTarget(false);
        Sticker("icon", object,
                {at.x + side * 0.1f, at.top + side * 0.1f, side * 0.8f, side * 0.8f}, icon);
        // Ends the text 0.1 of the height before the disc. With a height of 100 the disc is 80
        // wide and starts 105 from the right end, and the text stops at 115.
        right = box.width - side - box.height * 0.35f;
    }
    const float left = box.height * 0.4f;
    Label("message", object, {left, 0, right - left, box.height}, message, box.height * 0.42f,
          Palette::onButton);
    object->AddComponent<engine::CanvasGroup>();
    engine::Appear* appear = object->AddComponent<engine::Appear>();
    appear->scaleFrom = 0.8f;
    object->SetActive(false);
    return object;
}

// Builds names for elements of a series, such as "pageDot[3]" for index 3, so siblings made in a
// loop can be told apart.
std::string UiBuilder::Indexed(std::string_view field, int index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

}  // namespace scenes
