#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "scenes/UiBuilder.h"

namespace game {
class KeyboardKey;
class WordContainer;
}  // namespace game

namespace scenes {

// The guess board of a mode's game panel and its keyboard.
struct Board {
    engine::GameObject* rows = nullptr;                // holds the rows, tight around them
    std::vector<game::WordContainer*> wordContainers;  // row 0 takes the first guess
    // The keyboard's panel at the screen's foot, which the tablet layout makes smaller, and in
    // it the root of the keys, scaled to fit it.
    engine::GameObject* keyboardPanel = nullptr;
    engine::GameObject* keyboard = nullptr;
    std::vector<game::KeyboardKey*> keys;  // in layout order
    engine::Button* tryButton = nullptr;
    engine::Button* backspaceButton = nullptr;  // named BackspacePressedCallback
};

// Six rows of five tiles, tile 0 on the right since Persian reads right to left, and the
// standard Persian keyboard: 33 letter keys with alef-madda, then backspace and the try button.
class BoardBuilder {
public:
    static constexpr int kRows = 6;
    static constexpr int kTiles = 5;
    static constexpr float kTileSize = 146;
    static constexpr float kTileGap = 14;
    // Top of the board and of the keyboard in the game panel, on the reference canvas.
    static constexpr float kBoardTop = 176;
    static constexpr float kBoardHeight = kRows * kTileSize + (kRows - 1) * kTileGap;
    static constexpr float kKeyboardTop = 1282;
    static constexpr float kKeyboardHeight = 4 * 130 + 3 * 12;
    // The name of the label on each letter key that shows its letter.
    static constexpr const char* kKeyLabel = "letterText";

    // The key rows, right to left as they stand on screen.
    static const std::array<std::u16string, 3>& KeyRows();
    // Where tile `tile` of row `row` stands in the board, the top row's top at 0.
    static Box TileBox(int row, int tile);

    static Board Build(UiBuilder& ui, engine::GameObject* gamePanel);
};

}  // namespace scenes
