#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace scenes {

// A rectangle inside the parent's rectangle, measured from the parent's top-left corner with y
// going down: how layouts are usually drawn. Canvas pixels of the 1080 x 1920 reference canvas.
struct Box {
    float x = 0;
    float top = 0;
    float width = 100;
    float height = 100;
};

// The scenes' colours, in one place.
struct Palette {
    static constexpr engine::Color background = engine::Color::Rgb8(250, 244, 232);
    static constexpr engine::Color card = engine::Color::Rgb8(255, 255, 255);
    static constexpr engine::Color primary = engine::Color::Rgb8(94, 168, 120);
    static constexpr engine::Color secondary = engine::Color::Rgb8(240, 170, 90);
    static constexpr engine::Color muted = engine::Color::Rgb8(200, 196, 188);
    static constexpr engine::Color ink = engine::Color::Rgb8(52, 48, 44);
    static constexpr engine::Color onButton = engine::Color::Rgb8(255, 255, 255);
    static constexpr engine::Color shade = {0, 0, 0, 0.45f};
    static constexpr engine::Color key = engine::Color::White();
    static constexpr engine::Color tile = engine::Color::White();
};

// Makes panels, buttons, labels and pictures in a line each. Labels given through Label are
// shaped with the game's Persian shaper; RawLabel sets its text as it is.
class UiBuilder {
public:
    explicit UiBuilder(engine::World& world) : world_(world) {}

    engine::World& world() const { return world_; }

    // An empty object in `box` of its parent (or of the canvas).
    engine::GameObject* Node(std::string name, engine::GameObject* parent, Box box);
    // An empty object over the whole parent.
    engine::GameObject* Fill(std::string name, engine::GameObject* parent);
    // A panel over the whole parent: a canvas group and a background that catches touches.
    engine::CanvasGroup* Panel(std::string name, engine::GameObject* parent,
                               engine::Color background);
    engine::Image* Picture(std::string name, engine::GameObject* parent, Box box,
                           engine::Color color, std::string_view sprite = {},
                           float cornerRadius = 0);
    engine::Text* Label(std::string name, engine::GameObject* parent, Box box,
                        std::u16string_view text, float fontSize,
                        engine::Color color = Palette::ink,
                        engine::Text::Alignment alignment = engine::Text::Alignment::Center);
    engine::Text* RawLabel(std::string name, engine::GameObject* parent, Box box,
                           std::u16string text, float fontSize, engine::Color color = Palette::ink);
    // A rounded button with a shaped caption in a child named "label".
    engine::Button* TextButton(std::string name, engine::GameObject* parent, Box box,
                               std::u16string_view caption, engine::Color color = Palette::primary,
                               float fontSize = 56);
    // A button showing a picture.
    engine::Button* IconButton(std::string name, engine::GameObject* parent, Box box,
                               std::string_view sprite, engine::Color color = Palette::card);
    // A popup: a shade over the parent with a card in `card`, inactive until shown. Returns the
    // card; the popup object is its parent.
    engine::GameObject* Popup(std::string name, engine::GameObject* parent, Box card,
                              std::u16string_view message);

    // Calls target->method() on every click while the target lives; a click after it is gone
    // logs a warning.
    template <class T, class M>
    static void Bind(engine::Button* button, T* target, void (M::*method)()) {
        static_assert(std::is_base_of_v<M, T>);
        if (!button || !target) {
            engine::Log::Error("UiBuilder::Bind: a button or its target is missing");
            return;
        }
        button->AddListener([ref = engine::Ref<T>(target), method, name = button->name()] {
            if (T* live = ref.get()) {
                (live->*method)();
            } else {
                engine::Log::Warning("button " + name + " pressed after its controller was gone");
            }
        });
    }

    static std::string Indexed(std::string_view field, int index);

private:
    engine::World& world_;
};

}  // namespace scenes
