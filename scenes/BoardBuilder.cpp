#include "scenes/BoardBuilder.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/KeyboardKey.h"
#include "game/core/LetterContainer.h"
#include "game/core/WordContainer.h"
#include "scenes/Texts.h"

namespace scenes {

namespace {

constexpr float kCanvasWidth = 1080;
constexpr float kTileSize = 140;
constexpr float kTileGap = 14;
constexpr float kKeyWidth = 80;
constexpr float kKeyHeight = 130;
constexpr float kKeyGap = 8;
constexpr float kKeyRowGap = 14;

// x of the left edge of item `index` counted from the right of a centred run of `count` items.
float FromRight(int index, int count, float width, float gap) {
    const float run = count * width + (count - 1) * gap;
    const float left = (kCanvasWidth - run) / 2;
    return left + static_cast<float>(count - 1 - index) * (width + gap);
}

}  // namespace

const std::array<std::u16string, 3>& BoardBuilder::KeyRows() {
    static const std::array<std::u16string, 3> rows = {
        u"ضصثقفغعهخحجچ",
        u"شسیبلاتنمکگ",
        u"ظطزرذدپوژآ",
    };
    return rows;
}

Board BoardBuilder::Build(UiBuilder& ui, engine::GameObject* gamePanel) {
    Board board;
    engine::GameObject* rows =
        ui.Node("board", gamePanel,
                {0, kBoardTop, kCanvasWidth, kRows * kTileSize + (kRows - 1) * kTileGap});
    for (int r = 0; r < kRows; ++r) {
        engine::GameObject* row = ui.Node(UiBuilder::Indexed("wordContainers", r), rows,
                                          {0, r * (kTileSize + kTileGap), kCanvasWidth, kTileSize});
        // Tiles first, so the row finds all five when it is created.
        for (int t = 0; t < kTiles; ++t) {
            engine::Image* background =
                ui.Picture(UiBuilder::Indexed("letterContainers", t), row,
                           {FromRight(t, kTiles, kTileSize, kTileGap), 0, kTileSize, kTileSize},
                           Palette::tile, {}, 22);
            engine::Text* letter = ui.RawLabel("letter", &background->gameObject(),
                                               {0, 0, kTileSize, kTileSize}, u"", 88);
            letter->SetBold(true);
            auto* tile = background->gameObject().AddComponent<game::LetterContainer>();
            tile->letterContainer = background;
            tile->letter = letter;
        }
        board.wordContainers.push_back(row->AddComponent<game::WordContainer>());
    }

    board.keyboard = ui.Node("keyboard", gamePanel,
                             {0, kKeyboardTop, kCanvasWidth, 4 * kKeyHeight + 3 * kKeyRowGap});
    int keyIndex = 0;
    for (std::size_t r = 0; r < KeyRows().size(); ++r) {
        const std::u16string& letters = KeyRows()[r];
        const int count = static_cast<int>(letters.size());
        for (int k = 0; k < count; ++k) {
            engine::Image* renderer = ui.Picture(
                UiBuilder::Indexed("keys", keyIndex++), board.keyboard,
                {FromRight(k, count, kKeyWidth, kKeyGap),
                 static_cast<float>(r) * (kKeyHeight + kKeyRowGap), kKeyWidth, kKeyHeight},
                Palette::key, {}, 14);
            engine::GameObject& object = renderer->gameObject();
            engine::Text* label = ui.RawLabel("letterText", &object, {0, 0, kKeyWidth, kKeyHeight},
                                              std::u16string(1, letters[k]), 60);
            object.AddComponent<engine::Button>();
            auto* key = object.AddComponent<game::KeyboardKey>();
            key->renderer = renderer;
            key->letterText = label;
            board.keys.push_back(key);
        }
    }
    const float lastRowTop = 3 * (kKeyHeight + kKeyRowGap);
    board.backspaceButton = ui.IconButton("BackspacePressedCallback", board.keyboard,
                                          {800, lastRowTop, 240, kKeyHeight},
                                          "pictures/icon_backspace.svg", Palette::secondary);
    board.tryButton = ui.TextButton("tryButton", board.keyboard, {140, lastRowTop, 620, kKeyHeight},
                                    Texts::tryWord, Palette::primary, 60);
    return board;
}

}  // namespace scenes
