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

// Which edge of the screen a box at screen level keeps to.
enum class Pin {
    Middle,  // the reference canvas centred on the screen: the board, cards, menus
    Top,     // the top edge: the top bar
    Bottom,  // the bottom edge: the keyboard, the buttons at the foot
};

// A rectangle inside the parent's rectangle, measured from the parent's top-left corner with y
// going down: how layouts are usually drawn. Canvas pixels of the 1080 x 1920 reference canvas.
// At screen level (in a parent that stretches over the whole canvas, or in none) the box is
// measured on the reference canvas, which the screen may exceed in height or width: the box
// keeps its place across the screen's middle, and lies at the same distance from the edge it
// is pinned to as on the reference.
struct Box {
    float x = 0;
    float top = 0;
    float width = 100;
    float height = 100;
    Pin pin = Pin::Middle;
};

// The scenes' colours, in one place: those of the pictures (assets/pictures/README.md), so that
// what the code draws and what the pictures show look like one set.
struct Palette {
    static constexpr engine::Color ink = engine::Color::Rgb8(0x5A, 0x4A, 0x42);
    static constexpr engine::Color background = engine::Color::Rgb8(0xFF, 0xF7, 0xEC);
    static constexpr engine::Color card = engine::Color::Rgb8(0xFF, 0xFB, 0xF4);
    static constexpr engine::Color cardBorder = engine::Color::Rgb8(0xF0, 0xDC, 0xC2);
    static constexpr engine::Color primary = engine::Color::Rgb8(0x64, 0xBE, 0x68);
    static constexpr engine::Color primaryDark = engine::Color::Rgb8(0x4A, 0x9E, 0x50);
    static constexpr engine::Color secondary = engine::Color::Rgb8(0x6A, 0xB2, 0xE2);
    static constexpr engine::Color secondaryDark = engine::Color::Rgb8(0x4C, 0x8F, 0xC0);
    static constexpr engine::Color orange = engine::Color::Rgb8(0xFF, 0x9F, 0x43);
    static constexpr engine::Color orangeDark = engine::Color::Rgb8(0xE0, 0x7B, 0x22);
    static constexpr engine::Color red = engine::Color::Rgb8(0xF2, 0x66, 0x5A);
    static constexpr engine::Color gold = engine::Color::Rgb8(0xFF, 0xCB, 0x3D);
    static constexpr engine::Color sky = engine::Color::Rgb8(0xBF, 0xE6, 0xF2);
    static constexpr engine::Color muted = engine::Color::Rgb8(0xD3, 0xCC, 0xC6);
    static constexpr engine::Color quiet = engine::Color::Rgb8(0x8A, 0x83, 0x80);
    static constexpr engine::Color locked = engine::Color::Rgb8(0xB8, 0xA6, 0x92);
    static constexpr engine::Color onButton = engine::Color::White();
    static constexpr engine::Color shade = {0x5A / 255.f, 0x4A / 255.f, 0x42 / 255.f, 0.55f};
    static constexpr engine::Color clear = {1, 1, 1, 0};
    // Tiles and keys are white pictures that the game tints with its verdict colours.
    static constexpr engine::Color key = engine::Color::White();
    static constexpr engine::Color tile = engine::Color::White();
};

// The pictures the scenes use, by their path under the assets folder.
struct Art {
    static std::string Page(std::string_view kind, int page);  // "page_bg", 1 -> its path

    static constexpr const char* backgroundMenu = "pictures/background_menu.svg";
    static constexpr const char* backgroundGame = "pictures/background_game.svg";
    static constexpr const char* buttonPrimary = "pictures/button_primary.svg";
    static constexpr const char* buttonSecondary = "pictures/button_secondary.svg";
    static constexpr const char* panel = "pictures/panel.svg";
    static constexpr const char* tile = "pictures/tile.svg";
    static constexpr const char* key = "pictures/key.svg";
    static constexpr const char* levelButton = "pictures/level_button.svg";
    static constexpr const char* levelButtonDone = "pictures/level_button_done.svg";
    static constexpr const char* levelButtonLocked = "pictures/level_button_locked.svg";
    static constexpr const char* markFilled = "pictures/mark_filled.svg";
    static constexpr const char* markEmpty = "pictures/mark_empty.svg";
    static constexpr const char* titleBadge = "pictures/title_badge.svg";
    static constexpr const char* lock = "pictures/lock.svg";
    static constexpr const char* carrotBack = "pictures/carrot_back.svg";
    static constexpr const char* cloud = "pictures/cloud.svg";
    static constexpr const char* coin = "pictures/coin.svg";
    static constexpr const char* star = "pictures/star.svg";
    static constexpr const char* iconLevels = "pictures/icon_levels.svg";
    static constexpr const char* iconDaily = "pictures/icon_daily.svg";
    static constexpr const char* iconRecord = "pictures/icon_record.svg";
    static constexpr const char* iconShop = "pictures/icon_shop.svg";
    static constexpr const char* iconSettings = "pictures/icon_settings.svg";
    static constexpr const char* iconBack = "pictures/icon_back.svg";
    static constexpr const char* iconBackspace = "pictures/icon_backspace.svg";
    static constexpr const char* iconEnter = "pictures/icon_enter.svg";
    static constexpr const char* iconHintLetter = "pictures/icon_hint_letter.svg";
    static constexpr const char* iconHintKeyboard = "pictures/icon_hint_keyboard.svg";
    static constexpr const char* iconSoundOn = "pictures/icon_sound_on.svg";
    static constexpr const char* iconSoundOff = "pictures/icon_sound_off.svg";
    static constexpr const char* iconMusicOn = "pictures/icon_music_on.svg";
    static constexpr const char* iconMusicOff = "pictures/icon_music_off.svg";
    static constexpr const char* iconPaletteNormal = "pictures/icon_palette_normal.svg";
    static constexpr const char* iconPaletteAlt = "pictures/icon_palette_alt.svg";
    static constexpr const char* iconNext = "pictures/icon_next.svg";
    static constexpr const char* iconPrev = "pictures/icon_prev.svg";
    static constexpr const char* iconClose = "pictures/icon_close.svg";
    static constexpr const char* iconPlay = "pictures/icon_play.svg";
    static constexpr const char* iconRetry = "pictures/icon_retry.svg";
    static constexpr const char* iconNoNetwork = "pictures/icon_no_network.svg";
    static constexpr const char* iconVideo = "pictures/icon_video.svg";
};

// The two kinds of pictured buttons, and a quiet flat one for the lesser choice of a popup.
enum class ButtonLook { Primary, Secondary, Quiet };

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
    // A panel over the whole parent: a canvas group and a background that catches touches, a
    // plain colour or a picture (cropped: see Image::Type::Cropped).
    engine::CanvasGroup* Panel(std::string name, engine::GameObject* parent,
                               engine::Color background, std::string_view sprite = {});
    engine::Image* Picture(std::string name, engine::GameObject* parent, Box box,
                           engine::Color color, std::string_view sprite = {},
                           float cornerRadius = 0);
    // A picture that only decorates: touches go through it.
    engine::Image* Sticker(std::string name, engine::GameObject* parent, Box box,
                           std::string_view sprite);
    engine::Text* Label(std::string name, engine::GameObject* parent, Box box,
                        std::u16string_view text, float fontSize,
                        engine::Color color = Palette::ink,
                        engine::Text::Alignment alignment = engine::Text::Alignment::Center);
    engine::Text* RawLabel(std::string name, engine::GameObject* parent, Box box,
                           std::u16string text, float fontSize, engine::Color color = Palette::ink);
    // A button with a shaped caption in a child named "label", and an optional icon at its
    // right end (where a right-to-left line starts).
    engine::Button* TextButton(std::string name, engine::GameObject* parent, Box box,
                               std::u16string_view caption, ButtonLook look = ButtonLook::Primary,
                               float fontSize = 60, std::string_view icon = {});
    // A button that is its picture.
    engine::Button* IconButton(std::string name, engine::GameObject* parent, Box box,
                               std::string_view sprite);
    // A round button with a short caption, a darker lip under its face.
    engine::Button* RoundButton(std::string name, engine::GameObject* parent, Box box,
                                std::u16string_view caption, engine::Color face, engine::Color lip);
    // The popup card (panel.svg) in `box`.
    engine::Image* Card(std::string name, engine::GameObject* parent, Box box);
    // A cream pill with an icon at its right end and a number label named `labelName`.
    engine::Text* Counter(std::string labelName, engine::GameObject* parent, Box box,
                          std::string_view icon);
    // A popup: a shade over the parent with a card in `card` and its message, inactive until
    // shown; it fades in with its card growing (engine::Appear). An icon, when given, sits over the
    // card's top edge. Returns the card; the popup object is its parent.
    engine::GameObject* Popup(std::string name, engine::GameObject* parent, Box card,
                              std::u16string_view message, std::string_view icon = {});
    // A short notice: a dark pill that lets touches through, inactive until shown; it fades in
    // growing (engine::Appear).
    engine::GameObject* Toast(std::string name, engine::GameObject* parent, Box box,
                              std::u16string_view message, std::string_view icon = {});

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
