#include "scenes/UiBuilder.h"

#include "game/core/Fa.h"

namespace scenes {

namespace {

void Place(engine::GameObject* object, Box box) {
    engine::RectTransform& rect = object->transform();
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({box.width, box.height});
    rect.SetAnchoredPosition({box.x + box.width / 2, -(box.top + box.height / 2)});
}

}  // namespace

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
                                      engine::Color background) {
    engine::GameObject* object = Fill(std::move(name), parent);
    object->AddComponent<engine::Image>()->SetColor(background);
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

engine::Text* UiBuilder::Label(std::string name, engine::GameObject* parent, Box box,
                               std::u16string_view text, float fontSize, engine::Color color,
                               engine::Text::Alignment alignment) {
    engine::Text* label =
        RawLabel(std::move(name), parent, box, game::Fa::faConvert(text), fontSize, color);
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
                                      std::u16string_view caption, engine::Color color,
                                      float fontSize) {
    engine::GameObject* object = Node(std::move(name), parent, box);
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetCornerRadius(box.height / 3);
    Label("label", object, {0, 0, box.width, box.height}, caption, fontSize, Palette::onButton);
    return object->AddComponent<engine::Button>();
}

engine::Button* UiBuilder::IconButton(std::string name, engine::GameObject* parent, Box box,
                                      std::string_view sprite, engine::Color color) {
    engine::GameObject* object = Node(std::move(name), parent, box);
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetCornerRadius(box.height / 3);
    auto* icon =
        Picture("icon", object,
                {box.width * 0.15f, box.height * 0.15f, box.width * 0.7f, box.height * 0.7f},
                engine::Color::White(), sprite);
    icon->SetRaycastTarget(false);
    return object->AddComponent<engine::Button>();
}

engine::GameObject* UiBuilder::Popup(std::string name, engine::GameObject* parent, Box card,
                                     std::u16string_view message) {
    engine::GameObject* popup = Fill(std::move(name), parent);
    popup->AddComponent<engine::Image>()->SetColor(Palette::shade);
    engine::Image* cardImage = Picture("card", popup, card, Palette::card, {}, 36);
    Label("message", &cardImage->gameObject(), {40, 40, card.width - 80, card.height / 2 - 40},
          message, 52);
    popup->SetActive(false);
    return &cardImage->gameObject();
}

std::string UiBuilder::Indexed(std::string_view field, int index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

}  // namespace scenes
